#include "colour/cell_search.h"

#include <algorithm>
#include <array>
#include <utility>

#include "colour/seen_error_field.h"

namespace morvalen {

namespace {

enum class Role : std::uint8_t { Ink, Paper, Sprite };

struct Look {
    Role left;
    Role right;
};

// The seven looks of a pixel pair: the sprite bit is one per pair, and the
// sprite colour shows only where the bitmap bit is clear, in place of paper.
constexpr std::array<Look, 7> Looks = {{
    {Role::Ink, Role::Ink},
    {Role::Ink, Role::Paper},
    {Role::Paper, Role::Ink},
    {Role::Paper, Role::Paper},
    {Role::Ink, Role::Sprite},
    {Role::Sprite, Role::Ink},
    {Role::Sprite, Role::Sprite},
}};

// The search stops once a round over the pairs changes fewer than one in
// SettledShare of them, or after the most rounds given: on photo windows the
// seen difference hardly moves after that.
constexpr int PairCount = PixelCount / 2;
constexpr int SettledShare = 200;
constexpr int FirstPairRounds = 8;
constexpr int LastPairRounds = 4;

// A change must gain at least this much (in the squared sum) to be taken, so
// that rounding cannot make two looks take turns for ever.
constexpr float LeastGain = 1e-3F;

int ColourOf(Role role, const CellColors& cell, int sprite) {
    switch (role) {
        case Role::Ink: return cell.ink;
        case Role::Paper: return cell.paper;
        case Role::Sprite: return sprite;
    }
    return cell.ink;
}

// Pixel changes made while a cell tries other colours, to be undone.
using UndoList = std::vector<std::pair<int, int>>;

class Search {
public:
    Search(SeenErrorField& field, ColorPlan& plan) : field_(field), plan_(plan) {}

    // Gives the pair at pixel i its best look under its cell's colours. With
    // forced, the best look even when worse than what the pair shows (which
    // may not be a look of those colours). Returns the change of the sum.
    float ChooseLook(int i, bool forced, UndoList* undo) {
        const CellColors& cell = plan_.cells[CellIndexOf(i % PictureWidth, i / PictureWidth)];
        float best = forced ? 0 : -LeastGain;
        int bestLeft = -1;
        int bestRight = -1;
        for (const Look& look : Looks) {
            const int left = ColourOf(look.left, cell, plan_.sprite);
            const int right = ColourOf(look.right, cell, plan_.sprite);
            const float change = field_.PairChange(i, left, right);
            if ((forced && bestLeft < 0) || change < best) {
                best = change;
                bestLeft = left;
                bestRight = right;
            }
        }
        if (bestLeft < 0) return 0;
        Show(i, bestLeft, undo);
        Show(i + 1, bestRight, undo);
        return best;
    }

    // One round over every pair; how many changed.
    int PairRound() {
        int changed = 0;
        for (int i = 0; i < PixelCount; i += 2)
            if (ChooseLook(i, false, nullptr) != 0) ++changed;
        return changed;
    }

    void PairRounds(int most) {
        for (int round = 0; round < most; ++round)
            if (PairRound() * SettledShare < PairCount) break;
        field_.Refresh();
    }

    // Gives cell the colours given and its pairs their best looks; the change of the sum.
    float TryColours(int cell, const CellColors& colours, UndoList* undo) {
        plan_.cells[cell] = colours;
        const int left = (cell % CellsAcross) * CellSize;
        const int top = (cell / CellsAcross) * CellSize;
        float change = 0;
        for (const bool forced : {true, false})
            for (int y = top; y < top + CellSize; ++y)
                for (int x = left; x < left + CellSize; x += 2) change += ChooseLook(PixelIndex(x, y), forced, undo);
        return change;
    }

    void CellRound(std::span<const CellPairChoices> choices) {
        UndoList undo;
        for (int cell = 0; cell < CellCount; ++cell) {
            const CellColors current = plan_.cells[cell];
            float best = -LeastGain;
            const CellColors* bestColours = nullptr;
            for (const CellColors& colours : choices[cell]) {
                if (colours == current) continue;
                undo.clear();
                const float change = TryColours(cell, colours, &undo);
                for (auto it = undo.rbegin(); it != undo.rend(); ++it) field_.Show(it->first, it->second);
                plan_.cells[cell] = current;
                if (change < best) {
                    best = change;
                    bestColours = &colours;
                }
            }
            if (bestColours) TryColours(cell, *bestColours, nullptr);
        }
        field_.Refresh();
    }

private:
    void Show(int i, int colour, UndoList* undo) {
        if (undo && field_.ShownAt(i) != colour) undo->emplace_back(i, field_.ShownAt(i));
        field_.Show(i, colour);
    }

    SeenErrorField& field_;
    ColorPlan& plan_;
};

}  // namespace

void SearchCellPicture(const LinearPicture& target, const LinearPalette& palette,
                       std::span<const CellPairChoices> choices, ColorPlan& plan, std::vector<std::uint8_t>& shown) {
    SeenErrorField field(target, palette, shown);
    Search search(field, plan);
    search.PairRounds(FirstPairRounds);
    search.CellRound(choices);
    search.PairRounds(LastPairRounds);
    shown = field.Shown();
}

std::vector<std::uint8_t> ShownColors(std::span<const std::uint32_t> picture, const ColorPlan& plan,
                                      const PaletteColors& palette) {
    std::vector<std::uint8_t> shown(PixelCount);
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; x += 2) {
            const CellColors& cell = plan.CellAt(x, y);
            const int i = PixelIndex(x, y);
            std::array<Role, 2> roles{};
            for (int k = 0; k < 2; ++k) {
                const std::uint32_t c = picture[i + k];
                roles[k] = c == palette[cell.ink]      ? Role::Ink
                           : c == palette[plan.sprite] && c != palette[cell.paper] ? Role::Sprite
                                                                                 : Role::Paper;
            }
            const bool spriteBit = roles[0] == Role::Sprite || roles[1] == Role::Sprite;
            for (int k = 0; k < 2; ++k) {
                const Role role = roles[k] == Role::Ink ? Role::Ink : (spriteBit ? Role::Sprite : Role::Paper);
                shown[i + k] = static_cast<std::uint8_t>(ColourOf(role, cell, plan.sprite));
            }
        }
    }
    return shown;
}

}  // namespace morvalen
