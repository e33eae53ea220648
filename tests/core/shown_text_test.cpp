#include <gtest/gtest.h>

#include <string>

#include "core/quoted.h"
#include "core/shown_text.h"

namespace morvalen {
namespace {

// Nothing from outside reaches a terminal raw: every control character, C1
// included, and every byte that is no UTF-8 is escaped; the rest of UTF-8
// passes unchanged, and a cut never splits a character.
TEST(ShownText, EscapesControlsAndCutsOnCharacterBoundaries) {
    const struct {
        const char* name;
        std::string text;
        std::size_t maxBytes;
        std::string shown;
    } cases[] = {
        {"plain", "c64u.lan", std::string::npos, "c64u.lan"},
        {"line breaks and an escape sequence", "h\r\nX\x1B[31m", std::string::npos, "h\\r\\nX\\x1b[31m"},
        {"tab and delete", "a\tb\x7F", std::string::npos, "a\\tb\\x7f"},
        {"C1 control sequence introducer U+009B", "x\xC2\x9B" "31m", std::string::npos, "x\\u009b31m"},
        {"letters beyond ASCII pass", "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80", std::string::npos,
         "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"a stray byte", "a\xFF" "b", std::string::npos, "a\\xffb"},
        {"an overlong form", "\xC0\xAF", std::string::npos, "\\xc0\\xaf"},
        {"a surrogate", "\xED\xA0\x80", std::string::npos, "\\xed\\xa0\\x80"},
        {"a sequence cut off", "ab\xE2\x82", std::string::npos, "ab\\xe2\\x82"},
        {"cut before a two-byte letter it would split", "abc\xC3\xBC", 4, "abc..."},
        {"cut after a whole letter", "ab\xC3\xBC" "cd", 4, "ab\xC3\xBC..."},
        {"short enough, not cut", "abcd", 4, "abcd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShownText(c.text, c.maxBytes), c.shown);
    }
    EXPECT_EQ(Quoted("two\nlines"), "'two\\nlines'");
}

}  // namespace
}  // namespace morvalen
