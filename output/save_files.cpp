#include "output/save_files.h"

#include "output/replace_file.h"

namespace morvalen {

void SaveRaw(const ConversionWorkspace& ws, const std::string& path) {
    ReplaceFile(path, {ws.MemoryImage});
}

void SaveProgram(const ConversionWorkspace& ws, const std::string& path) {
    ReplaceFile(path, {ws.ViewerProgram, ws.MemoryImage});
}

}  // namespace morvalen
