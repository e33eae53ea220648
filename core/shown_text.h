// Text from outside (what a user typed, a name, a device's answer) as a
// message shows it. Valid UTF-8 passes as it is; control characters (C0, DEL
// and the C1 range U+0080 to U+009F, which terminals obey as well) are
// escaped, "\n", "\r", "\t", "\x1b", "\u009b", and so are bytes that are no
// UTF-8, "\xff", so that nothing acts on a terminal and a message stays one
// line. A text longer than maxBytes is cut on a character boundary, "..."
// after it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace morvalen {

namespace shown_text {

constexpr std::uint32_t Delete = 0x7F;
constexpr std::uint32_t LastC1 = 0x9F;
constexpr std::string_view CutMark = "...";

// The length of the UTF-8 sequence at text[at], 0 when it is none (a stray
// continuation byte, an overlong form, a surrogate, past U+10FFFF, cut off).
inline std::size_t SequenceLength(std::string_view text, std::size_t at, std::uint32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint8_t low = 0x80;  // the range of the first continuation byte
    std::uint8_t high = 0xBF;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t next = byte(i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
        code = (code << 6) | (next & 0x3Fu);
    }
    return length;
}

inline std::string Escape(const char* format, unsigned value) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, format, value);
    return escaped;
}

}  // namespace shown_text

inline std::string ShownText(std::string_view text, std::size_t maxBytes = std::string_view::npos) {
    using namespace shown_text;
    std::string shown;
    std::size_t at = 0;
    while (at < text.size()) {
        std::uint32_t code = 0;
        const std::size_t length = SequenceLength(text, at, code);
        if (at + std::max<std::size_t>(length, 1) > maxBytes) return shown.append(CutMark);
        if (length == 0) {
            shown += Escape("\\x%02x", static_cast<std::uint8_t>(text[at]));
            ++at;
            continue;
        }
        if (code == '\n') shown += "\\n";
        else if (code == '\r') shown += "\\r";
        else if (code == '\t') shown += "\\t";
        else if (code < ' ' || code == Delete) shown += Escape("\\x%02x", code);
        else if (code > Delete && code <= LastC1) shown += Escape("\\u%04x", code);
        else shown.append(text.substr(at, length));
        at += length;
    }
    return shown;
}

}  // namespace morvalen
