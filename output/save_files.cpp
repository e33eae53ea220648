#include "output/save_files.h"

#include "output/replace_file.h"

namespace morvalen {

void SaveRaw(const ConversionWorkspace& ws, const std::string& path) {
    ReplaceFile(path, {ws.MemoryImage});
}

std::vector<std::uint8_t> ProgramFileBytes(const ConversionWorkspace& ws) {
    std::vector<std::uint8_t> bytes(ws.ViewerProgram.begin(), ws.ViewerProgram.end());
    bytes.insert(bytes.end(), ws.MemoryImage.begin(), ws.MemoryImage.end());
    return bytes;
}

void SaveProgram(const ConversionWorkspace& ws, const std::string& path) {
    ReplaceFile(path, {ProgramFileBytes(ws)});
}

}  // namespace morvalen
