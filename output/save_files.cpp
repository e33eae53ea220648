/*
 * Hands workspace bytes to ReplaceFile, whose errors reach the caller.
 */
#include "output/save_files.h"

#include "output/program_file.h"
#include "output/replace_file.h"

namespace morvalen {

void SaveRaw(const ConversionWorkspace& ws, const std::string& path) {
    ReplaceFile(path, {ws.MemoryImage});
}

void SaveProgram(const ConversionWorkspace& ws, const std::string& path, ViewerMachine machine) {
    // The temporary vector lives until ReplaceFile returns, so the span over it stays valid.
    ReplaceFile(path, {ProgramFile(ws, machine)});
}

}  // namespace morvalen
