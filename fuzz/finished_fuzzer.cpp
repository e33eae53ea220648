// Feeds arbitrary bytes to the reader of finished files: it must recognise a
// picture only when every byte is as the writers leave it, and otherwise say
// why in a sentence or leave the bytes to the photo readers. A picture it
// reads is then touched up at places the input's last bytes choose, and must
// stay one that the reader takes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "encoder/read_image.h"
#include "encoder/touch_up.h"
#include "output/finished_file.h"
#include "output/program_file.h"
#include "output/viewer/viewer_program.h"

namespace {

constexpr int ColorCount = 16;
constexpr std::size_t EditBytes = 4;  // per touch-up: kind, x, y, colour
constexpr std::size_t MostEdits = 16;

void TouchUpAt(std::span<const std::uint8_t> choices, morvalen::ConversionWorkspace& ws) {
    using namespace morvalen;
    for (std::size_t i = 0; i + EditBytes <= choices.size() && i < MostEdits * EditBytes; i += EditBytes) {
        const int x = choices[i + 1] * PictureWidth / 256;
        const int y = choices[i + 2] * PictureHeight / 256;
        const int cell = CellIndexOf(x, y);
        switch (choices[i] % 5) {
            case 0: PaintPixel(ws, x, y, PixelRole::Ink); break;
            case 1: PaintPixel(ws, x, y, PixelRole::Paper); break;
            case 2: PaintPixel(ws, x, y, PixelRole::Sprite); break;
            case 3: SetCellColors(ws, cell, {choices[i + 3] % ColorCount, choices[i + 3] / ColorCount}); break;
            default: SwapCellColors(ws, cell); break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalen;
    const std::span<const std::uint8_t> bytes(data, size);
    const FinishedRead read = ReadFinishedFile(bytes);
    if (!read.picture) {
        if (!read.problem.empty() || !read.ours) return 0;
        std::abort();  // ours, but no sentence
    }
    const FinishedPicture& picture = *read.picture;
    if (ImageLayoutProblem(picture.image) || (picture.sprite && *picture.sprite >= ColorCount)) std::abort();

    static const std::unique_ptr<ConversionWorkspace> ws = NewWorkspace();
    PutFinishedImage(picture.image, picture.sprite.value_or(0), *ws);
    TouchUpAt(bytes.last(std::min<std::size_t>(size, MostEdits * EditBytes)), *ws);
    const std::vector<std::uint8_t> again = ProgramFile(*ws, picture.machine);
    const FinishedRead reread = ReadFinishedFile(again);
    if (!reread.picture || reread.picture->image != ws->MemoryImage) std::abort();
    return 0;
}
