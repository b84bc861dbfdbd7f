/*
 * Checks how Locale finds the text for a key, fills its placeholders and chooses the language
 * file. The files reach it as byte arrays that the asset manager holds under names such as
 * "en_locale"; provide() puts them there. After setLocale() the next getText() reads the file, and
 * later lookups reuse what was read, so a test that swaps a file must call setLocale() again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "game/Common/Resources/ResourceManager.h"
#include "game/Services/Locale.h"
#include "platform/core/MainQueue.h"
#include "platform/runtime/AppDirectory.h"
#include "platform/runtime/Runtime.h"
#include "support/CrashReportCatcher.h"
#include "support/GameAssets.h"
#include "support/GameTestEnvironment.h"

using tozzle::Locale;
using tozzle::ResourceGroup;
using tozzle::ResourceManager;

namespace {

class LocaleTest : public ::testing::Test {
protected:
    // These objects are shared by the whole process; without the resets a language or file of one
    // test would leak into the next. TearDown() runs while env still exists.
    void TearDown() override {
        Locale::reset();
        ResourceManager::reset();
        platform::MainQueue::reset();
        platform::AppDirectory::reset();
    }

    // Puts a locale file of that content into the asset manager as `name` ("en_locale").
    void provide(const std::string& name, const std::string& content) {
        auto path = env.storageFolder() / (name + ".properties");
        // Binary mode keeps "\r\n" and a lone "\r" as the cases wrote them. The unnamed stream is
        // closed at the end of this statement, so the content is on disk before the load below.
        std::ofstream(path, std::ios::binary) << content;
        auto& am = ResourceManager::am();
        // Tests provide the same name repeatedly, so the earlier content has to go before the new
        // file is queued.
        am.removeByteArray(name);
        am.enqueue(name, path.string());
        ASSERT_TRUE(tozzle::test::loadQueuedAssets());
        ASSERT_NE(am.getByteArray(name), nullptr);
    }

    tozzle::test::GameTestEnvironment env;
};

// A complete locale file, one lookup in it and the text that must come back.
struct LookUp {
    const char* file;
    const char* key;
    Locale::Args args;
    const char* expected;
};

TEST_F(LocaleTest, LookUpRules) {
    // Placeholders are filled in order of their index: with the arguments "{1}" and "B", "{0}-{1}"
    // first becomes "{1}-{1}" and then "B-B". A failed lookup returns a text instead of throwing,
    // and which one depends on the file: "nope" occurs nowhere and gives "text not found", while
    // "title" occurs only inside a longer key and gives "error parse string".
    const LookUp cases[] = {
        // Placeholders, filled by position.
        {"{{pop_EnterLevel/title}}=Level {0}\n", "pop_EnterLevel/title", {5}, "Level 5"},
        {"{{a/b}}={0} and {0}\n", "a/b", {7}, "7 and 7"},
        {"{{a/b}}={0};{1}\n", "a/b", {2.5, -3}, "2.5;-3"},
        {"{{a/b}}={1}, {0}\n", "a/b", {"x", "y"}, "y, x"},
        {"{{a/b}}=Level {0}\n", "a/b", {}, "Level {0}"},
        {"{{a/b}}={0} {1}\n", "a/b", {"x"}, "x {1}"},
        // An argument holding its own placeholder is put in once; one holding a later
        // placeholder has it filled in that placeholder's turn.
        {"{{a/b}}=[{0}]\n", "a/b", {"{0}"}, "[{0}]"},
        {"{{a/b}}={0}-{1}\n", "a/b", {"{1}", "B"}, "B-B"},
        // The value: from the first "=" to the end of its line.
        {"{{a/b}}=One\\nTwo\\nThree\n", "a/b", {}, "One\nTwo\nThree"},
        {"{{a/b}}=x=y=z\n{{c/d}}=w\n", "a/b", {}, "x=y=z"},
        {"{{a/b}}=\n{{c/d}}=w\n", "a/b", {}, ""},
        {"{{a/b}}=x\n{{c/d}}=end", "c/d", {}, "end"},
        {"{{a/b}}=first\r\n{{c/d}}=second\r\n", "a/b", {}, "first"},
        {"{{a/b}}=first\r{{c/d}}=second", "a/b", {}, "first"},
        {"{{a/b}}=Zürich ünd Ærø\n", "a/b", {}, "Zürich ünd Ærø"},
        {"{{pop_AskUnlock/title}}=pop_AskUnlock/title\n", "pop_AskUnlock/title", {}, "pop_AskUnlock/title"},
        // Keys missing, repeated or only inside other text.
        {"{{pop/title}}=T\n", "nope", {}, "text not found"},
        {"{{pop/title}}=T\n", "title", {}, "error parse string"},
        {"{{a/b}}=see c/d\n", "c/d", {}, "error parse string"},
        {"{{k/k}}=1\n{{k/k}}=2\n", "k/k", {}, "k/k"},
        {"{{k/k}}=1\n{{k/k}}=2\n{{k/k}}=3\n", "k/k", {}, "error parse string"},
        // A damaged file: a marker with no "=" after it.
        {"{{a/b}}=x\n{{c/d}}", "c/d", {}, "error parse string"},
    };
    for (const LookUp& c : cases) {
        // Names the file and key in a failure message, since the cases share the same checks.
        SCOPED_TRACE(std::string(c.file) + " / " + c.key);
        provide("en_locale", c.file);
        Locale::getInstance().setLocale("en");  // read the new file
        EXPECT_EQ(Locale::getText(c.key, c.args), c.expected);
    }
}

TEST_F(LocaleTest, AFileIsReadOncePerLanguage) {
    provide("en_locale", "{{a/b}}=old\n");
    EXPECT_EQ(Locale::getText("a/b"), "old");
    provide("en_locale", "{{a/b}}=new\n");
    // The asset manager already holds the new file, but the text read earlier stays in use.
    EXPECT_EQ(Locale::getText("a/b"), "old");
    // Naming the same language again is enough to have the file read anew, and the case of the
    // letters does not matter.
    Locale::getInstance().setLocale("EN");
    EXPECT_EQ(Locale::getText("a/b"), "new");
}

TEST_F(LocaleTest, AnotherLanguageIsReadFromItsOwnFile) {
    // With the English file present as well, a wrong fallback would show up as "Play".
    provide("en_locale", "{{a/b}}=Play\n");
    provide("ro_locale", "{{a/b}}=Joacă\n");
    Locale::getInstance().setLocale("RO");
    EXPECT_EQ(Locale::getInstance().getLocale(), "ro");
    EXPECT_EQ(Locale::getText("a/b"), "Joacă");
    EXPECT_EQ(Locale::getInstance().getLocale(), "ro");
}

TEST_F(LocaleTest, ALanguageWithoutAFileFallsBackToEnglishForGood) {
    provide("en_locale", "{{a/b}}=Play\n");
    Locale::getInstance().setLocale("RO");
    // setLocale() does not look for the file. Only the lookup below finds it missing, and from
    // then on the language itself is "en".
    EXPECT_EQ(Locale::getInstance().getLocale(), "ro");
    EXPECT_EQ(Locale::getText("a/b"), "Play");
    EXPECT_EQ(Locale::getInstance().getLocale(), "en");
}

TEST_F(LocaleTest, NoEnglishFileIsReportedAsACrashAndThrows) {
    env.useDevice("android");
    tozzle::test::CrashReportCatcher reports;
    // Neither "de" nor the English fallback has a file here, so the lookup has nowhere left to go.
    Locale::getInstance().setLocale("de");
    try {
        Locale::getText("a/b");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "locale EN can not be found");
    }
    ASSERT_TRUE(reports.waitFor(1));
    // The reported trace and the exception above word the same failure differently; both texts are
    // matched exactly.
    EXPECT_EQ(reports.traces(), std::vector<std::string>{"EN locale can not be found"});
    // The exit request is waited for while pumping, as it need not be set when getText() throws.
    EXPECT_TRUE(tozzle::test::GameTestEnvironment::pumpUntil([] { return platform::Runtime::instance().exitRequested(); }));
}

TEST_F(LocaleTest, ShippedEnglishTextsComeThroughTheLocalesGroup) {
    // Has to be set before the load, which resolves the shipped files from this folder.
    platform::AppDirectory::setPath(std::filesystem::path(TOZZLE_BUNDLE_DIR).parent_path());
    bool done = false;
    ResourceManager::Instance().LoadResource({ResourceGroup::LOCALES}, [&] { done = true; });
    // The limit of 100 rounds turns a load that never finishes into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 100 && !done; ++i) platform::MainQueue::instance().drain();
    ASSERT_TRUE(done);
    EXPECT_EQ(Locale::getText("pop_EnterLevel/title", {5}), "Level 5");
    EXPECT_EQ(Locale::getText("sideBar/confirm_exit_level_title"), "Quit this level?\nYou will lose a life.");
    EXPECT_EQ(Locale::getText("pop_AskUnlock/title"), "pop_AskUnlock/title");
}

TEST_F(LocaleTest, ASecondLocaleIsRefused) {
    // The first call creates the one instance; only then must constructing another one throw.
    Locale::getInstance();
    EXPECT_THROW({ Locale second; }, std::logic_error);
}

}  // namespace
