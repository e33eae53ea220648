#include "cli/shown_name.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace morvalen {

namespace {

constexpr unsigned char FirstPrintable = 0x20;
constexpr unsigned char Delete = 0x7F;

// How many bytes the UTF-8 sequence at text[at] takes, 0 for a control
// character or a byte that starts no valid sequence.
std::size_t PrintableLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < FirstPrintable || lead == Delete) return 0;
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t lowest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    constexpr int PayloadBits = 6;
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << PayloadBits) | (next & 0x3F);
    }
    // Overlong forms, surrogates, beyond Unicode; and the C1 controls.
    constexpr std::uint32_t LastC1 = 0x9F;
    if (code < lowest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF || code <= LastC1) return 0;
    return length;
}

// One byte in $'...': C's short escapes where there is one, else octal.
std::string Escaped(unsigned char byte) {
    constexpr std::array<std::pair<unsigned char, char>, 7> Short = {
        {{'\a', 'a'}, {'\b', 'b'}, {'\f', 'f'}, {'\n', 'n'}, {'\r', 'r'}, {'\t', 't'}, {'\v', 'v'}}};
    for (const auto& [code, letter] : Short)
        if (byte == code) return {'\\', letter};
    char octal[5];
    std::snprintf(octal, sizeof octal, "\\%03o", byte);
    return octal;
}

}  // namespace

std::string ShownName(std::string_view name) {
    bool plain = true;
    for (std::size_t at = 0; at < name.size() && plain;) {
        const std::size_t length = PrintableLength(name, at);
        plain = length != 0;
        at += length;
    }
    if (plain) return std::string(name);

    std::string shown;
    bool inQuotes = false;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = PrintableLength(name, at);
        if (length == 0) {
            if (inQuotes) shown += '\'';
            inQuotes = false;
            shown += "$'";
            for (; at < name.size() && PrintableLength(name, at) == 0; ++at) shown += Escaped(static_cast<unsigned char>(name[at]));
            shown += '\'';
            continue;
        }
        if (!inQuotes) shown += '\'';
        inQuotes = true;
        const std::string_view piece = name.substr(at, length);
        shown += piece == "'" ? std::string("'\\''") : std::string(piece);
        at += length;
    }
    if (inQuotes) shown += '\'';
    return shown;
}

}  // namespace morvalen
