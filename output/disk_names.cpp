#include "output/disk_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace morvalen {

namespace {

// Stands for every run of characters a name cannot hold.
constexpr char Replacement = '-';

// ASCII punctuation that PETSCII has at the same code and that LOAD"NAME"
// takes as itself; * ? , : = " $ # @ / and the rest mean something else to
// the drive, a file system or BASIC, or are missing from PETSCII.
constexpr std::string_view KeptPunctuation = " !%&'()+-.;<>[]";

// Latin letters with accents, and ligatures, from U+00C0 to U+017F, by the
// letters they are written with on a keyboard without them. The gaps (× and
// ÷) are no letters.
struct LetterFold {
    char32_t first;
    char32_t last;
    std::string_view letters;
};
constexpr std::array<LetterFold, 48> LetterFolds = {{
    {U'\u00C0', U'\u00C5', "A"}, {U'\u00C6', U'\u00C6', "AE"}, {U'\u00C7', U'\u00C7', "C"},
    {U'\u00C8', U'\u00CB', "E"}, {U'\u00CC', U'\u00CF', "I"},  {U'\u00D0', U'\u00D0', "D"},
    {U'\u00D1', U'\u00D1', "N"}, {U'\u00D2', U'\u00D6', "O"},  {U'\u00D8', U'\u00D8', "O"},
    {U'\u00D9', U'\u00DC', "U"}, {U'\u00DD', U'\u00DD', "Y"},  {U'\u00DE', U'\u00DE', "TH"},
    {U'\u00DF', U'\u00DF', "SS"}, {U'\u00E0', U'\u00E5', "A"}, {U'\u00E6', U'\u00E6', "AE"},
    {U'\u00E7', U'\u00E7', "C"}, {U'\u00E8', U'\u00EB', "E"},  {U'\u00EC', U'\u00EF', "I"},
    {U'\u00F0', U'\u00F0', "D"}, {U'\u00F1', U'\u00F1', "N"},  {U'\u00F2', U'\u00F6', "O"},
    {U'\u00F8', U'\u00F8', "O"}, {U'\u00F9', U'\u00FC', "U"},  {U'\u00FD', U'\u00FD', "Y"},
    {U'\u00FE', U'\u00FE', "TH"}, {U'\u00FF', U'\u00FF', "Y"}, {U'\u0100', U'\u0105', "A"},
    {U'\u0106', U'\u010D', "C"}, {U'\u010E', U'\u0111', "D"},  {U'\u0112', U'\u011B', "E"},
    {U'\u011C', U'\u0123', "G"}, {U'\u0124', U'\u0127', "H"},  {U'\u0128', U'\u0131', "I"},
    {U'\u0132', U'\u0133', "IJ"}, {U'\u0134', U'\u0135', "J"}, {U'\u0136', U'\u0138', "K"},
    {U'\u0139', U'\u0142', "L"}, {U'\u0143', U'\u014B', "N"},  {U'\u014C', U'\u0151', "O"},
    {U'\u0152', U'\u0153', "OE"}, {U'\u0154', U'\u0159', "R"}, {U'\u015A', U'\u0161', "S"},
    {U'\u0162', U'\u0167', "T"}, {U'\u0168', U'\u0173', "U"},  {U'\u0174', U'\u0175', "W"},
    {U'\u0176', U'\u0178', "Y"}, {U'\u0179', U'\u017E', "Z"},  {U'\u017F', U'\u017F', "S"},
}};

// What a character becomes in a name; nothing when PETSCII has no counterpart.
std::optional<std::string> Spelled(char32_t c) {
    if (c < 0x80) {
        const char ascii = static_cast<char>(c);
        if (ascii >= 'a' && ascii <= 'z') return std::string(1, static_cast<char>(ascii - 'a' + 'A'));
        if ((ascii >= 'A' && ascii <= 'Z') || (ascii >= '0' && ascii <= '9') ||
            KeptPunctuation.find(ascii) != std::string_view::npos)
            return std::string(1, ascii);
        return std::nullopt;
    }
    for (const LetterFold& fold : LetterFolds)
        if (c >= fold.first && c <= fold.last) return std::string(fold.letters);
    return std::nullopt;
}

// Decodes one UTF-8 character from the front of text and removes it; a byte
// that starts no well-formed character is taken alone, as U+FFFD.
char32_t TakeCharacter(std::string_view& text) {
    constexpr char32_t Invalid = 0xFFFD;
    const auto lead = static_cast<unsigned char>(text.front());
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || text.size() < static_cast<std::size_t>(length)) {
        text.remove_prefix(1);
        return lead < 0x80 ? lead : Invalid;
    }
    constexpr std::array<unsigned char, 5> LeadBits = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t c = lead & LeadBits[static_cast<std::size_t>(length)];
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            text.remove_prefix(1);
            return Invalid;
        }
        c = c << 6 | (next & 0x3F);
    }
    text.remove_prefix(static_cast<std::size_t>(length));
    return c;
}

std::string_view WithoutTrailingSpaces(std::string_view name) {
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
}

}  // namespace

std::string PetsciiName(std::string_view stem, std::string_view fallback) {
    std::string name;
    bool replacing = false;  // the last character written stands for a run
    bool spelledAny = false;
    while (!stem.empty() && name.size() <= DiskNameLength) {
        if (const auto spelled = Spelled(TakeCharacter(stem))) {
            if (name.empty() && *spelled == " ") continue;  // no name starts with a space
            name += *spelled;
            replacing = false;
            spelledAny = true;
        } else if (!replacing) {
            name += Replacement;
            replacing = true;
        }
    }
    const std::string_view kept = WithoutTrailingSpaces(std::string_view(name).substr(0, DiskNameLength));
    return kept.empty() || !spelledAny ? std::string(fallback) : std::string(kept);
}

void MakeNamesUnique(std::vector<std::string>& names) {
    for (auto name = names.begin(); name != names.end(); ++name) {
        const auto taken = [&](const std::string& candidate) { return std::find(names.begin(), name, candidate) != name; };
        if (!taken(*name)) continue;
        const std::string base = *name;
        for (int number = 2;; ++number) {
            const std::string suffix = "-" + std::to_string(number);
            const std::string candidate = base.substr(0, DiskNameLength - suffix.size()) + suffix;
            if (!taken(candidate)) {
                *name = candidate;
                break;
            }
        }
    }
}

std::string DiskIdFor(std::span<const DiskFile> files) {
    // FNV-1a over the names and contents.
    constexpr std::uint32_t OffsetBasis = 2166136261U;
    constexpr std::uint32_t Prime = 16777619U;
    std::uint32_t hash = OffsetBasis;
    const auto mix = [&hash](std::uint8_t byte) { hash = (hash ^ byte) * Prime; };
    for (const DiskFile& file : files) {
        for (const char c : file.name) mix(static_cast<std::uint8_t>(c));
        for (const std::uint8_t byte : file.bytes) mix(byte);
    }
    constexpr std::string_view IdCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const auto count = static_cast<std::uint32_t>(IdCharacters.size());
    return {IdCharacters[hash % count], IdCharacters[hash / count % count]};
}

}  // namespace morvalen
