/*
 * Copies the viewer program image into every workspace this constructor builds.
 */
#include "core/workspace.h"

#include <algorithm>

#include "output/viewer/viewer_program.h"

namespace morvalen {

ConversionWorkspace::ConversionWorkspace() {
    const auto viewer = ViewerProgramImage();
    // The image must fit ViewerProgramSize, as std::copy checks no bounds.
    std::copy(viewer.begin(), viewer.end(), ViewerProgram.begin());
}

}  // namespace morvalen
