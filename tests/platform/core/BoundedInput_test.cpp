/*
 * Feeds the bounded JSON and XML parsers input nested exactly to the depth limit, one level past
 * it and far past it, and checks how long text is shortened for quoting. Small helpers generate
 * the nested documents, so the cases follow the limit constants if these change.
 */
#include <gtest/gtest.h>

#include <string>

#include <pugixml.hpp>

#include "platform/core/BoundedInput.h"

using platform::BoundedInput;

namespace {

std::string nestedJson(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string nestedXml(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>";
    for (int i = 0; i < depth; ++i) text += "</a>";
    return text;
}

TEST(BoundedInput, JsonNestedUpToTheLimitParsesAndDeeperIsRefused) {
    EXPECT_FALSE(BoundedInput::parseJson(nestedJson(BoundedInput::kMaxDepth)).is_discarded());
    EXPECT_TRUE(BoundedInput::parseJson(nestedJson(BoundedInput::kMaxDepth + 1)).is_discarded());
    EXPECT_TRUE(BoundedInput::parseJson(nestedJson(200000)).is_discarded());
    // Truncated text gives the same discarded result as text nested too deeply, so callers have
    // one failure to test for.
    EXPECT_TRUE(BoundedInput::parseJson("{\"a\": [").is_discarded());
    EXPECT_EQ(BoundedInput::parseJson("{\"a\":[1,{\"b\":2}]}")["a"][1]["b"], 2);
}

TEST(BoundedInput, XmlNestedUpToTheLimitParsesAndDeeperIsRefused) {
    pugi::xml_document doc;
    EXPECT_TRUE(BoundedInput::parseXml(doc, nestedXml(BoundedInput::kMaxDepth), pugi::parse_default));
    EXPECT_FALSE(BoundedInput::parseXml(doc, nestedXml(BoundedInput::kMaxDepth + 1), pugi::parse_default));
    EXPECT_FALSE(doc.first_child());  // nothing of a refused document is kept
    EXPECT_FALSE(BoundedInput::parseXml(doc, nestedXml(200000), pugi::parse_default));
    // Siblings and a self-closed element nest only three deep here, and parsing has to carry on to
    // the last of them.
    EXPECT_TRUE(BoundedInput::parseXml(doc, "<r><a/><b><c/></b><d/></r>", pugi::parse_default));
    EXPECT_TRUE(doc.child("r").child("d"));
}

TEST(BoundedInput, QuotesAreCutAtACharacterBoundary) {
    EXPECT_EQ(BoundedInput::quote("short"), "short");
    // A two-byte character straddles the limit: it goes whole.
    const std::string text = std::string(BoundedInput::kMaxQuoted - 1, 'a') + "\xC3\xA9" + "tail";
    const std::string cut = BoundedInput::quote(text);
    // The byte count is that of the whole text, kMaxQuoted + 5: the letters, two bytes for the
    // split character and four for the tail.
    EXPECT_EQ(cut, std::string(BoundedInput::kMaxQuoted - 1, 'a') + "... (" + std::to_string(text.size()) + " bytes)");
}

}  // namespace
