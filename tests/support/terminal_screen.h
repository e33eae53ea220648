// What a terminal shows once output written to it has been played: "\r"
// returns to the line's start, "\x1b[K" erases to its end, "\n" moves on.
// A line rewritten in place and erased at the end leaves nothing behind.
#pragma once

#include <string>
#include <string_view>

namespace morvalen::testing {

inline std::string ScreenText(std::string_view played) {
    constexpr std::string_view EraseToEnd = "\x1b[K";
    std::string screen;
    std::string line;
    std::size_t cursor = 0;
    for (std::size_t i = 0; i < played.size(); ++i) {
        const char c = played[i];
        if (played.substr(i).starts_with(EraseToEnd)) {
            line.resize(cursor);
            i += EraseToEnd.size() - 1;
        } else if (c == '\r') {
            cursor = 0;
        } else if (c == '\n') {
            screen += line + '\n';
            line.clear();
            cursor = 0;
        } else {
            if (cursor < line.size())
                line[cursor] = c;
            else
                line.push_back(c);
            ++cursor;
        }
    }
    return screen + line;
}

}  // namespace morvalen::testing
