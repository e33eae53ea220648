#include "encoder/encode_image.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "encoder/assign_roles.h"
#include "encoder/encode_pixel_pair.h"
#include "encoder/memory_image.h"

namespace morvalen {

namespace {

constexpr int RoleCount = 3;
constexpr int NoRole = -1;
constexpr int ScreenMatrixSize = ScreenAreaSize / 2;

constexpr std::string_view EncodingStatus = "Converting to Morvalen Hires";
constexpr std::string_view DoneStatus = "Done";

// The encodings of the nine pairs of a cell's three role colours, worked out
// once per distinct ink and paper: a dithered picture holds only those colours,
// and a pair with any other colour goes through the full comparison.
class KnownPairs {
public:
    const RoleColors& Roles() const { return roles_; }

    // Makes the table that of this cell's colours.
    void For(const ColorPlan& plan, const PaletteColors& palette, int x, int y) {
        const CellColors& cell = plan.CellAt(x, y);
        if (valid_ && cell == cell_) return;
        cell_ = cell;
        valid_ = true;
        roles_ = RoleColorsAt(plan, palette, x, y);
        colors_ = {roles_.ink, roles_.paper, roles_.sprite};
        for (int a = 0; a < RoleCount; ++a)
            for (int b = 0; b < RoleCount; ++b) known_[a][b] = ChoosePairEncoding(roles_, colors_[a], colors_[b]);
    }

    int RoleOf(std::uint32_t color) const {
        for (int k = 0; k < RoleCount; ++k)
            if (color == colors_[k]) return k;
        return NoRole;
    }

    const PairEncoding& Encoding(int left, int right) const { return known_[left][right]; }

private:
    bool valid_ = false;
    CellColors cell_;
    RoleColors roles_{};
    std::array<std::uint32_t, RoleCount> colors_{};
    std::array<std::array<PairEncoding, RoleCount>, RoleCount> known_{};
};

// Encodes every pair, row by row, with the tables of the row of cells.
void EncodeAllPairs(const ColorPlan& plan, ConversionWorkspace& ws, ConversionObserver& observer) {
    std::array<KnownPairs, CellsAcross> cellsOfRow;
    for (int y = 0; y < PictureHeight; ++y) {
        observer.Progress(y);
        if (y % CellSize == 0)
            for (int cell = 0; cell < CellsAcross; ++cell) cellsOfRow[cell].For(plan, ws.Palette, cell * CellSize, y);
        for (int x = 0; x < PictureWidth; x += 2) {
            const KnownPairs& known = cellsOfRow[x / CellSize];
            const int left = known.RoleOf(ws.GetWorkPixel(x, y));
            const int right = known.RoleOf(ws.GetWorkPixel(x + 1, y));
            if (left == NoRole || right == NoRole) {
                EncodePixelPair(ws, known.Roles(), x, y);
                continue;
            }
            const PairEncoding& encoding = known.Encoding(left, right);
            PlotRole(ws, known.Roles(), encoding.left, x, y);
            PlotRole(ws, known.Roles(), encoding.right, x + 1, y);
        }
    }
    observer.Progress(0);
}

void EncodePlan(const ColorPlan& plan, ConversionWorkspace& ws, ConversionObserver& observer) {
    EncodeAllPairs(plan, ws, observer);

    // Set bits show ink (high nibble), clear bits paper; both matrices alike,
    // sprite pointer places included, since the viewer shows either.
    for (int matrix = 0; matrix < 2; ++matrix) {
        const auto start = ws.MemoryImage.begin() + ScreenAreaOffset + matrix * ScreenMatrixSize;
        std::fill_n(start, ScreenMatrixSize, plan.ScreenByte(0));
        for (int cell = 0; cell < CellCount; ++cell) start[cell] = plan.ScreenByte(cell);
    }

    BuildSpriteLayer(ws);
    ws.ViewerProgram[ViewerSpriteColorOffset] = static_cast<std::uint8_t>(plan.sprite & 0xFF);
}

}  // namespace

void EncodeImage(ConversionWorkspace& ws, bool swapInkPaper, ConversionObserver& observer) {
    observer.Status(EncodingStatus);
    ws.SpritePairMap.fill(0);
    ws.MemoryImage.fill(0);
    AssignRoles(ws, swapInkPaper, observer);
    EncodePlan(ColorPlan::Uniform(ws.SpriteColor.index, {ws.InkColor.index, ws.PaperColor.index}), ws, observer);
    observer.Status(DoneStatus);
}

void EncodeImage(const ColorPlan& plan, ConversionWorkspace& ws, ConversionObserver& observer) {
    observer.Status(EncodingStatus);
    ws.SpritePairMap.fill(0);
    ws.MemoryImage.fill(0);
    const auto role = [&](std::int32_t index) { return ColorRole{ws.Palette[index], index}; };
    ws.SpriteColor = role(plan.sprite);
    ws.InkColor = role(plan.cells[0].ink);
    ws.PaperColor = role(plan.cells[0].paper);
    EncodePlan(plan, ws, observer);
    observer.Status(DoneStatus);
}

}  // namespace morvalen
