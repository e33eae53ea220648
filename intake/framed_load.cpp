#include "intake/framed_load.h"

#include <utility>

#include "intake/decode_picture.h"
#include "intake/exif_orientation.h"
#include "intake/file_bytes.h"
#include "intake/jpeg_decoder.h"
#include "intake/jpeg_header.h"
#include "intake/signature.h"
#include "intake/upright.h"

namespace morvalen {

namespace {

// Orientations 5 to 8 store the picture turned a quarter: width and height swap.
constexpr int FirstQuarterTurn = 5;

// libjpeg's output side at scale eighths / 8: the side rounded up.
long long ReducedSide(int side, int eighths) {
    return (static_cast<long long>(side) * eighths + FullScaleEighths - 1) / FullScaleEighths;
}

// The smallest scale of n / 8 whose decode is at least the margin times the
// framed size on both axes (stored orientation).
int EighthsFor(int storedWidth, int storedHeight, ScaledSize storedSize) {
    for (int eighths = 1; eighths < FullScaleEighths; ++eighths)
        if (ReducedSide(storedWidth, eighths) >= static_cast<long long>(storedSize.width) * ReducedDecodeMargin &&
            ReducedSide(storedHeight, eighths) >= static_cast<long long>(storedSize.height) * ReducedDecodeMargin)
            return eighths;
    return FullScaleEighths;
}

FramedLoad Whole(PictureKind kind, Picture picture) {
    FramedLoad load{kind, std::move(picture), 0, 0};
    load.fullWidth = load.picture.width;
    load.fullHeight = load.picture.height;
    return load;
}

}  // namespace

FramedLoad DecodeForFraming(PictureKind kind, std::span<const std::uint8_t> bytes, const Framing& framing,
                            std::int64_t maxPixels) {
    if (kind != PictureKind::Jpeg || IsActualSize(framing)) return Whole(kind, DecodePicture(kind, bytes, maxPixels));

    const JpegHeader header = ReadJpegHeader(bytes);
    const int orientation = ExifOrientation(header.exif);
    const bool turned = orientation >= FirstQuarterTurn;
    const int fullWidth = turned ? header.height : header.width;
    const int fullHeight = turned ? header.width : header.height;
    const ScaledSize size = FramedSize(fullWidth, fullHeight, framing);
    const ScaledSize storedSize = turned ? ScaledSize{size.height, size.width} : size;
    const int eighths = EighthsFor(header.width, header.height, storedSize);
    if (eighths == FullScaleEighths) return Whole(kind, DecodePicture(kind, bytes, maxPixels));
    return {kind, Upright(DecodeJpeg(bytes, maxPixels, eighths), orientation), fullWidth, fullHeight};
}

FramedLoad LoadPictureForFraming(const PictureFile& file, const Framing& framing, std::int64_t maxPixels) {
    const PictureKind kind = Classify(SignatureOf(file.ReadStart(SignatureReadLength)));
    if (kind == PictureKind::Unknown) return {};
    return DecodeForFraming(kind, file.ReadWhole(), framing, maxPixels);
}

}  // namespace morvalen
