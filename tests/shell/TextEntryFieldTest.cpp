// The company-name field's text rules: printable UTF-8 only, a length limit in characters,
// and Backspace erasing one whole character.
#include <gtest/gtest.h>

#include "shell/TextEntryField.h"

namespace gw {
namespace {

TEST(TextEntryField, KeepsPrintableCharactersUpToTheLimit) {
    struct Case { std::string before, typed; int limit; std::string after; };
    const Case cases[] = {
        {"", "Kestrel", 24, "Kestrel"},
        {"", "鹰巢 Haulage", 24, "鹰巢 Haulage"},
        {"", "a\tb\nc\x7f" "d", 24, "abcd"},                   // control characters dropped
        {"", "ok\xff\xc3(no", 24, "ok(no"},                    // malformed bytes dropped
        {"", "\xed\xa0\x80x", 24, "x"},                        // a UTF-16 surrogate is not text
        {"abcd", "efgh", 6, "abcdef"},                         // the limit counts characters
        {"鹰鹰", "鹰鹰", 3, "鹰鹰鹰"},
        {"", "\xf0\x9f\x9a\x9c truck", 24, "\xf0\x9f\x9a\x9c truck"},  // four-byte code point
    };
    for (const Case& c : cases) {
        std::string text = c.before;
        TextEntryField::AppendTyped(text, c.typed, c.limit);
        EXPECT_EQ(text, c.after) << c.typed;
    }
}

TEST(TextEntryField, BackspaceErasesOneWholeCharacter) {
    std::string text = "Ab鹰";
    TextEntryField::EraseLast(text);
    EXPECT_EQ(text, "Ab");
    TextEntryField::EraseLast(text);
    TextEntryField::EraseLast(text);
    TextEntryField::EraseLast(text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(TextEntryField::CountCharacters("鹰巢x"), 3);
}

} // namespace
} // namespace gw
