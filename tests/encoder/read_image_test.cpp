#include "encoder/read_image.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/palette.h"
#include "encoder/encode_image.h"
#include "output/viewer/viewer_program.h"
#include "support/recording_observer.h"

namespace morvalen {
namespace {

// Every pixel one of its cell's colours or the sprite colour, cells of all
// kinds of ink and paper (alike ones included), encoded as a conversion does.
std::unique_ptr<ConversionWorkspace> EncodedPicture(ColorPlan& plan) {
    auto ws = NewWorkspace();
    plan.sprite = 13;
    for (int cell = 0; cell < CellCount; ++cell) plan.cells[cell] = {cell % 16, cell * 7 / 5 % 16};
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            const CellColors& cell = plan.CellAt(x, y);
            const auto noise = (static_cast<std::uint32_t>(PixelIndex(x, y)) * 2654435761u) >> 30;
            const std::int32_t colors[] = {cell.ink, cell.paper, plan.sprite, cell.paper};
            ws->PutWorkPixel(x, y, ws->Palette[colors[noise]]);
        }
    }
    testing::NullObserver observer;
    EncodeImage(plan, *ws, observer);
    return ws;
}

TEST(ReadImage, IsTheExactInverseOfTheEncoder) {
    ColorPlan plan;
    const auto encoded = EncodedPicture(plan);
    const MemoryImageBytes image(encoded->MemoryImage);
    EXPECT_FALSE(ImageLayoutProblem(image));
    const ColorPlan read = PlanOfImage(image, plan.sprite);
    EXPECT_EQ(read.cells, plan.cells);

    const auto opened = NewWorkspace();
    PutFinishedImage(image, plan.sprite, *opened);
    EXPECT_EQ(opened->WorkPlanes, encoded->WorkPlanes);
    EXPECT_EQ(opened->SpritePairMap, encoded->SpritePairMap);
    EXPECT_EQ(opened->ViewerProgram, encoded->ViewerProgram);
    EXPECT_EQ(opened->MemoryImage, encoded->MemoryImage);
    EXPECT_EQ(opened->Converted, 1);
}

TEST(ReadImage, RefusesEveryByteTheEncoderNeverWrites) {
    struct Altered {
        const char* name;
        int offset;
        const char* problem;
        bool bothMatrices = false;  // the same change in the second screen matrix
    };
    const Altered cases[] = {
        {"second matrix differs", 0x0400 + 17, "its two screen matrices differ"},
        {"after the cells", 1000, "its screen matrix holds other bytes after the picture's cells", true},
        {"a sprite pointer place", 0x3F8, "its screen matrix holds other bytes after the picture's cells", true},
        {"byte 63 of a block", 0x0800 + 63, "its sprite blocks hold bytes outside the picture"},
        {"block 7 of a band", 0x0800 + 7 * 64, "its sprite blocks hold bytes outside the picture"},
        {"band 9 below the picture", 0x0800 + 9 * 512 + 33, "its sprite blocks hold bytes outside the picture"},
        {"block 6 right of the picture", 0x0800 + 6 * 64 + 2, "its sprite blocks hold bytes outside the picture"},
        {"between sprites and bitmap", 0x1C00, "it holds bytes outside the screen matrices, sprite blocks and bitmap"},
        {"after the bitmap", 0x3FFF, "it holds bytes outside the screen matrices, sprite blocks and bitmap"},
    };
    ColorPlan plan;
    const auto encoded = EncodedPicture(plan);
    for (const Altered& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = encoded->MemoryImage;
        image[static_cast<std::size_t>(c.offset)] ^= 0x01;
        if (c.bothMatrices) image[static_cast<std::size_t>(c.offset + 0x400)] ^= 0x01;
        const auto problem = ImageLayoutProblem(MemoryImageBytes(image));
        ASSERT_TRUE(problem);
        EXPECT_EQ(*problem, c.problem);
    }
    // The last bytes a pixel reaches are the picture's own.
    auto image = encoded->MemoryImage;
    image[0x1B9F] ^= 0x01;
    image[0x3F3F] ^= 0x01;
    EXPECT_FALSE(ImageLayoutProblem(MemoryImageBytes(image)));
}

}  // namespace
}  // namespace morvalen
