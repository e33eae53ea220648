#include <gtest/gtest.h>

#include <string>

#include "cli/shown_name.h"

namespace morvalen {
namespace {

// Names that print safely stay as they are; any other is quoted as ls quotes
// it, so that one picture stays one line and nothing reaches the terminal raw.
TEST(ShownName, QuotesOnlyNamesThatWouldBreakTheLineOrTheTerminal) {
    const struct {
        const char* name;
        std::string file;
        std::string shown;
    } cases[] = {
        {"plain", "photo.jpg", "photo.jpg"},
        {"spaces, quotes and UTF-8 print as they are", "my cat's caf\xC3\xA9.jpg", "my cat's caf\xC3\xA9.jpg"},
        {"a newline", "a\nb.jpg", "'a'$'\\n''b.jpg'"},
        {"an escape sequence", "\x1B[2Jx.jpg", "$'\\033''[2Jx.jpg'"},
        {"a quote beside a control character", "it's\t.jpg", "'it'\\''s'$'\\t''.jpg'"},
        {"a byte that is no UTF-8, at the end", "x\xFF", "'x'$'\\377'"},
        {"a C1 control in UTF-8", "a\xC2\x9B" "b", "'a'$'\\302\\233''b'"},
        {"an overlong slash", "a\xC0\xAF" "b", "'a'$'\\300\\257''b'"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownName(c.file), c.shown) << c.name;
}

}  // namespace
}  // namespace morvalen
