#include "colour/cell_search.h"

#include <algorithm>
#include <array>

#include "colour/seen_difference.h"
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
constexpr int MostPairRounds = 10;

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

// How far a change of one pixel reaches into the others' share of the sum.
int ChangeReach() {
    int reach = 0;
    for (const SeenKernel& a : SeenBlurCorrelations()) reach = std::max(reach, a.reach);
    return reach;
}

class Search {
public:
    Search(SeenErrorField& field, const ColorPlan& plan)
        : field_(field), plan_(plan), reach_(ChangeReach()), unsettled_(PairCount, true) {}

    // Gives the pair at pixel i the look of its cell's colours that lowers
    // the sum most, if any does; whether it changed.
    bool ChooseLook(int i) {
        const CellColors& cell = plan_.CellAt(i % PictureWidth, i / PictureWidth);
        float best = -LeastGain;
        int bestLeft = -1;
        int bestRight = -1;
        for (const Look& look : Looks) {
            const int left = ColourOf(look.left, cell, plan_.sprite);
            const int right = ColourOf(look.right, cell, plan_.sprite);
            const float change = field_.PairChange(i, left, right);
            if (change < best) {
                best = change;
                bestLeft = left;
                bestRight = right;
            }
        }
        if (bestLeft < 0) return false;
        field_.Show(i, bestLeft);
        field_.Show(i + 1, bestRight);
        Unsettle(i);
        return true;
    }

    // Rounds over the pairs until one changes fewer than one in SettledShare.
    // A pair is looked at again only once a pixel within the change's reach
    // changed: otherwise its looks weigh as before, and it kept the best.
    void PairRounds() {
        for (int round = 0; round < MostPairRounds; ++round) {
            int changed = 0;
            for (int pair = 0; pair < PairCount; ++pair) {
                if (!unsettled_[pair]) continue;
                unsettled_[pair] = false;
                changed += ChooseLook(2 * pair) ? 1 : 0;
            }
            if (changed * SettledShare < PairCount) break;
            // Many updates gather rounding; the next round starts from exact values.
            field_.Refresh();
        }
    }

private:
    // Marks the pairs within reach of the pair at pixel i to be looked at again.
    void Unsettle(int i) {
        const int x = i % PictureWidth;
        const int y = i / PictureWidth;
        const int left = std::max(0, x - reach_) / 2;
        const int right = std::min(PictureWidth - 1, x + 1 + reach_) / 2;
        for (int row = std::max(0, y - reach_); row <= std::min(PictureHeight - 1, y + reach_); ++row)
            std::fill(unsettled_.begin() + row * (PictureWidth / 2) + left,
                      unsettled_.begin() + row * (PictureWidth / 2) + right + 1, true);
    }

    SeenErrorField& field_;
    const ColorPlan& plan_;
    int reach_;
    std::vector<bool> unsettled_;  // by pair, rows top first
};

}  // namespace

void SearchCellPicture(const LinearPicture& target, const LinearPalette& palette, const ColorPlan& plan,
                       std::vector<std::uint8_t>& shown) {
    SeenErrorField field(target, palette, shown);
    Search(field, plan).PairRounds();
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
