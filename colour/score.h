// Picture-quality score of a conversion, lower is better: the mean CIELAB
// distance (ΔE 1976) between the adjusted source window and the result, both
// seen slightly out of focus. Each 8-bit sRGB channel goes to linear light,
// is blurred (Gaussian, σ = 1 pixel, taps -3..3, edges clamped), then goes
// through XYZ (D65) to CIELAB; the score is the mean over all 64,000 pixels of
// the Euclidean distance in CIELAB. Double precision throughout.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "colour/cielab.h"
#include "colour/packed_picture.h"
#include "core/conversion_settings.h"
#include "core/picture_geometry.h"
#include "core/workspace.h"

namespace morvalen {

// One row of a picture as the score sees it.
struct LabRow {
    std::array<double, PictureWidth> L;
    std::array<double, PictureWidth> a;
    std::array<double, PictureWidth> b;
};

// A picture's blurred CIELAB, produced one row at a time from the top. Only the
// rows the vertical blur needs are kept, so that scoring needs no large buffer:
// fresh memory is slow to fault in, and the score runs after every conversion.
class BlurredLabRows {
public:
    explicit BlurredLabRows(const PackedPicture& picture) : picture_(picture) {}

    // Fills row with the next row, 0..199 in turn.
    void Next(LabRow& row);

private:
    static constexpr int RingRows = 8;  // the seven rows of the vertical taps, rounded up

    void BlurAlongRow(int y);

    const PackedPicture& picture_;
    int nextRow_ = 0;
    int rowsBlurred_ = 0;
    // Rows blurred along themselves, in linear light: [channel][row % RingRows][x].
    std::array<std::array<std::array<double, PictureWidth>, RingRows>, 3> ring_{};
};

// A whole picture as the score sees it, for one side compared with many others.
struct BlurredLab {
    BlurredLab();

    std::vector<double> L;  // PixelCount each, rows top first
    std::vector<double> a;
    std::vector<double> b;
};

void ToBlurredLab(const PackedPicture& picture, BlurredLab& lab);

// The score of result against a source already in BlurredLab form.
double ScoreAgainst(const BlurredLab& source, const PackedPicture& result);

// The score of result against the adjusted source window.
double PictureScore(const PackedPicture& adjustedSource, const PackedPicture& result);

// The 64,000 pixels of WorkPlanes as GetWorkPixel reads them (low 8 bits of each entry).
void ReadWorkPixels(const ConversionWorkspace& ws, PackedPicture& picture);

// Puts the pixels of picture into WorkPlanes, as PutWorkPixel does.
void WriteWorkPixels(const PackedPicture& picture, ConversionWorkspace& ws);

// A finished conversion's two sides: its SourcePixels adjusted by the
// settings it was converted with, and its WorkPlanes (the result preview).
struct ConversionPictures {
    std::unique_ptr<PackedPicture> adjusted;
    std::unique_ptr<PackedPicture> result;
};
ConversionPictures PicturesOfConversion(const ConversionWorkspace& converted, const ConversionSettings& settings);

// The score of a finished conversion: its SourcePixels adjusted by the
// settings it was converted with, against its WorkPlanes (the result preview).
double ScoreConversion(const ConversionWorkspace& converted, const ConversionSettings& settings);

}  // namespace morvalen
