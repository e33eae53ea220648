/*
 * Joins a viewer and the memory image into one newly allocated program, leaving the workspace
 * unchanged.
 */
#include "output/program_file.h"

#include "output/viewer/viewer_program.h"

namespace morvalen {

std::vector<std::uint8_t> ProgramFile(const ConversionWorkspace& ws, ViewerMachine machine) {
    std::vector<std::uint8_t> file;
    if (machine == ViewerMachine::Pal) {
        file.assign(ws.ViewerProgram.begin(), ws.ViewerProgram.end());
    } else {
        // Held in a local because begin and end must come from the same returned array.
        const auto viewer = AnyViewerProgram(ws.SpriteColor.index);
        file.assign(viewer.begin(), viewer.end());
    }
    file.insert(file.end(), ws.MemoryImage.begin(), ws.MemoryImage.end());
    return file;
}

}  // namespace morvalen
