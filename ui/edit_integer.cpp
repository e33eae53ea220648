#include "ui/edit_integer.h"

#include <limits>
#include <optional>

namespace morvalen {
namespace {

constexpr int Decimal = 10;
constexpr int Hexadecimal = 16;

std::optional<int> DigitValue(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == Hexadecimal && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == Hexadecimal && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// Length of the hex prefix at the start of text, 0 when there is none.
std::size_t HexPrefixLength(std::string_view text) {
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) return 1;
    if (text.starts_with("0x") || text.starts_with("0X")) return 2;
    return 0;
}

}  // namespace

std::int32_t ParseEditInteger(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);

    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }

    const std::size_t prefix = HexPrefixLength(text);
    const int base = prefix > 0 ? Hexadecimal : Decimal;
    text.remove_prefix(prefix);
    if (text.empty()) return 0;

    // Accumulate the magnitude in 64 bits; anything beyond 2^31 is out of range
    // for either sign, so the loop can stop there.
    constexpr std::int64_t Limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        const auto digit = DigitValue(c, base);
        if (!digit) return 0;
        magnitude = magnitude * base + *digit;
        if (magnitude > Limit) return 0;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max()) return 0;
    return static_cast<std::int32_t>(value);
}

}  // namespace morvalen
