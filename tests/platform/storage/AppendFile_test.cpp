/*
 * Exercises AppendFile: opening a log by bare name inside the storage folder, appending to it and
 * refusing unsuitable names. The tests read the file back through a separate stream, so they
 * compare what reached the file and not what the object remembers.
 */
#include "platform/storage/AppendFile.h"

#include "StorageTestFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using platform::AppendFile;
using platform::test::StorageTest;

namespace {

using AppendFileTest = StorageTest;

// Binary mode keeps line endings as they are. A file that cannot be opened yields an empty string.
std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(AppendFileTest, WritesAppendToWhatEarlierRunsLeft) {
    {
        // The inner scope closes this log before the same name is opened again, standing in for an
        // earlier run.
        auto log = AppendFile::open("log.txt");
        ASSERT_NE(log, nullptr);
        EXPECT_EQ(log->path(), dir.path() / "log.txt");
        EXPECT_TRUE(log->write("INFOStart App\n"));
        EXPECT_EQ(contentOf(dir.path() / "log.txt"), "INFOStart App\n");  // on disk at once
        EXPECT_TRUE(log->write("DEBUGa1b\n"));
    }
    auto log = AppendFile::open("log.txt");
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->write("INFOStart App\n"));
    EXPECT_EQ(contentOf(dir.path() / "log.txt"), "INFOStart App\nDEBUGa1b\nINFOStart App\n");
}

TEST_F(AppendFileTest, OnlyPlainFileNamesAreAccepted) {
    for (const char* bad : {"", ".", "..", "../log.txt", "a/b.txt", "/etc/passwd", "logs\\log.txt", "x..y"}) {
        EXPECT_FALSE(AppendFile::isValidName(bad)) << bad;
        EXPECT_EQ(AppendFile::open(bad), nullptr) << bad;
    }
    // The explicit length of 8 keeps the NUL inside the name; built from the bare literal, the
    // string would end at "log".
    EXPECT_FALSE(AppendFile::isValidName(std::string("log\0.txt", 8)));
    for (const char* good : {"log.txt", "crash.log", ".hidden"}) EXPECT_TRUE(AppendFile::isValidName(good)) << good;
    // This is where "../log.txt" would have landed had it been resolved against the scratch
    // folder.
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "log.txt"));
}

TEST_F(AppendFileTest, ALinkPlantedUnderTheNameIsNotFollowed) {
    const auto outside = dir.path() / "outside.txt";
    std::ofstream(outside) << "untouched";
    const auto storage = dir.path() / "storage";
    std::filesystem::create_directories(storage);
    std::filesystem::create_symlink(outside, storage / "log.txt");
    // Moves the storage folder to the one holding the link, so opening "log.txt" meets the link
    // itself.
    platform::StorageFolder::setPath(storage);
    EXPECT_EQ(AppendFile::open("log.txt"), nullptr);
    EXPECT_EQ(contentOf(outside), "untouched");
}

}  // namespace
