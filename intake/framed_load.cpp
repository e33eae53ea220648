#include "intake/framed_load.h"

#include <utility>

#include "intake/decode_picture.h"
#include "intake/jpeg_header.h"
#include "intake/upright.h"

namespace morvalen {

namespace {

constexpr int FirstQuarterTurn = 5;

// libjpeg's output side at scale eighths / 8: the side rounded up.
long long ReducedSide(int side, int eighths) {
    return (static_cast<long long>(side) * eighths + FullScaleEighths - 1) / FullScaleEighths;
}

}  // namespace

bool JpegFrame::Turned() const { return orientation >= FirstQuarterTurn; }

JpegFrame ReadJpegFrame(std::span<const std::uint8_t> bytes) {
    const JpegHeader header = ReadJpegHeader(bytes);
    return {header.width, header.height, ExifOrientation(header.exif)};
}

int DecodeEighthsFor(const JpegFrame& frame, const Framing& framing) {
    if (IsActualSize(framing)) return FullScaleEighths;
    const ScaledSize size = FramedSize(frame.UprightWidth(), frame.UprightHeight(), framing);
    const ScaledSize stored = frame.Turned() ? ScaledSize{size.height, size.width} : size;
    for (int eighths = 1; eighths < FullScaleEighths; ++eighths)
        if (ReducedSide(frame.storedWidth, eighths) >= static_cast<long long>(stored.width) * ReducedDecodeMargin &&
            ReducedSide(frame.storedHeight, eighths) >= static_cast<long long>(stored.height) * ReducedDecodeMargin)
            return eighths;
    return FullScaleEighths;
}

Picture DecodeJpegAt(std::span<const std::uint8_t> bytes, const JpegFrame& frame, int eighths, std::int64_t maxPixels) {
    return Upright(DecodeJpeg(bytes, maxPixels, eighths), frame.orientation);
}

FramedLoad DecodeForFraming(PictureKind kind, std::span<const std::uint8_t> bytes, const Framing& framing,
                            std::int64_t maxPixels) {
    FramedLoad load{kind, {}, 0, 0, {}, FullScaleEighths};
    if (kind != PictureKind::Jpeg) {
        load.picture = DecodePicture(kind, bytes, maxPixels);
    } else if (IsActualSize(framing)) {
        // Decoded before the header is read alone, so that a broken file
        // fails with the message a whole decode has always given.
        load.picture = DecodePicture(kind, bytes, maxPixels);
        load.jpeg = ReadJpegFrame(bytes);
    } else {
        load.jpeg = ReadJpegFrame(bytes);
        load.eighths = DecodeEighthsFor(load.jpeg, framing);
        load.picture = DecodeJpegAt(bytes, load.jpeg, load.eighths, maxPixels);
    }
    load.fullWidth = kind == PictureKind::Jpeg ? load.jpeg.UprightWidth() : load.picture.width;
    load.fullHeight = kind == PictureKind::Jpeg ? load.jpeg.UprightHeight() : load.picture.height;
    return load;
}

FramedLoad LoadPictureForFraming(const PictureFile& file, const Framing& framing, std::int64_t maxPixels) {
    const PictureKind kind = Classify(SignatureOf(file.ReadStart(SignatureReadLength)));
    if (kind == PictureKind::Unknown) return {};
    return DecodeForFraming(kind, file.ReadWhole(kind), framing, maxPixels);
}

}  // namespace morvalen
