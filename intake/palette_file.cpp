#include "intake/palette_file.h"

#include <array>
#include <cstdio>
#include <system_error>
#include <variant>
#include <vector>

#include "core/user_error.h"
#include "intake/file_bytes.h"

namespace morvalen {

namespace {

constexpr char CommentStart = '#';
constexpr int ChannelCount = 3;      // red, green, blue
constexpr int MostValuesOnALine = 4;  // and the dither hint
constexpr int MostHexDigits = 2;
constexpr int ChannelShift[ChannelCount] = {16, 8, 0};

std::string AtLine(const std::string& path, int line) {
    return "Palette file " + path + ", line " + std::to_string(line) + ": ";
}

// A control character other than white space means the file is not text.
bool IsBinary(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') || byte == 0x7F;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One or two hex digits (VICE's own files write "0" as well as "00"), or -1.
int HexByte(std::string_view token) {
    if (token.empty() || token.size() > MostHexDigits) return -1;
    int value = 0;
    for (const char c : token) {
        const int digit = HexDigit(c);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// A token as the message quotes it: the bytes of a file may be anything.
std::string Quoted(std::string_view token) {
    constexpr std::size_t MostQuoted = 16;
    std::string text(token.substr(0, MostQuoted));
    if (token.size() > MostQuoted) text += "...";
    return "\"" + text + "\"";
}

}  // namespace

PaletteColors ParsePaletteText(std::string_view text, const std::string& path) {
    // Editors on some systems begin a UTF-8 text with a byte-order mark.
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
    PaletteColors colors{};
    int count = 0;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        for (const char c : line)
            if (IsBinary(c)) throw UserError(AtLine(path, lineNumber) + "not a text file");
        line = line.substr(0, std::min(line.find(CommentStart), line.size()));
        const std::vector<std::string_view> tokens = Tokens(line);
        if (tokens.empty()) continue;
        if (tokens.size() < ChannelCount || tokens.size() > MostValuesOnALine)
            throw UserError(AtLine(path, lineNumber) + std::to_string(tokens.size()) +
                            " values where a colour line holds red, green and blue in hexadecimal");
        if (count == PaletteSize)
            throw UserError(AtLine(path, lineNumber) + "more than " + std::to_string(PaletteSize) + " colours");
        std::uint32_t packed = 0;
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            const int value = HexByte(tokens[k]);
            if (value < 0)
                throw UserError(AtLine(path, lineNumber) + Quoted(tokens[k]) +
                                " is not a value of one or two hex digits (00 to FF)");
            if (k < ChannelCount) packed |= static_cast<std::uint32_t>(value) << ChannelShift[k];
        }
        colors[static_cast<std::size_t>(count++)] = packed;
    }
    if (lineNumber == 0) throw UserError("Palette file " + path + " is empty");
    if (count < PaletteSize)
        throw UserError(AtLine(path, lineNumber) + "the file ends after " + std::to_string(count) + " of " +
                        std::to_string(PaletteSize) + " colours");
    return colors;
}

DisplayPalette ReadPaletteFile(const std::string& path) {
    auto opened = PictureFile::Open(path);
    if (const auto* problem = std::get_if<FileProblem>(&opened)) {
        std::string why;
        switch (problem->kind) {
            case FileProblem::Kind::Folder: why = "is a folder"; break;
            case FileProblem::Kind::NotRegular: why = NotRegularFileMessage; break;
            case FileProblem::Kind::CannotOpen: why = std::system_category().message(problem->error); break;
        }
        throw UserError("Cannot open palette file " + path + ": " + why);
    }
    const std::vector<std::uint8_t> bytes = std::get<PictureFile>(opened).ReadStart(PaletteFileLimit + 1);
    if (bytes.size() > PaletteFileLimit)
        throw UserError("Palette file " + path + " is larger than " + std::to_string(PaletteFileLimit / 1024) +
                        " KB: no palette file is that long");
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return {path, ParsePaletteText(text, path)};
}

std::string PaletteFileText(const DisplayPalette& palette) {
    // The name goes into a comment: a line break in it would end the comment.
    std::string name = palette.name;
    for (char& c : name)
        if (c == '\n' || c == '\r') c = ' ';
    std::string text = "# VICE Palette file\n# NAME:" + name + "\n";
    for (const std::uint32_t color : palette.colors) {
        std::array<char, 16> line{};
        std::snprintf(line.data(), line.size(), "%02X %02X %02X\n", (color >> 16) & 0xFF, (color >> 8) & 0xFF,
                      color & 0xFF);
        text += line.data();
    }
    return text;
}

}  // namespace morvalen
