/*
 * Carries one picture from an opened file through framing and conversion to touch-ups and saved
 * files. Load and LoadWindow recognise the bytes, then either OpenFinished puts a finished picture
 * straight into the workspace or Show frames a decoded photo. Framing, panning and turning redraw
 * the source preview but leave the workspace alone, so the result can still be measured against
 * the window it came from. A pending score is therefore settled before an open or a colour
 * suggestion captures another window. The counter conversions_ changes whenever a search becomes
 * stale, which keeps late results from replacing newer ones.
 */
#include "document/picture_document.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <system_error>

#include "core/palette.h"
#include "core/user_error.h"
#include "encoder/read_image.h"
#include "colour/adjustments.h"
#include "colour/clash.h"
#include "colour/score.h"
#include "colour/seen_difference.h"
#include "document/convert_sequence.h"
#include "document/picture_disk.h"
#include "document/silent_observer.h"
#include "document/suggest_colors.h"
#include "intake/file_bytes.h"
#include "intake/framed_load.h"
#include "intake/window_decode.h"
#include "intake/open_image.h"
#include "intake/picture_pyramid.h"
#include "intake/upright.h"
#include "output/preview_png.h"
#include "output/program_file.h"
#include "output/save_files.h"
#include "output/viewer/viewer_program.h"

namespace morvalen {

// The workspace has to be given the viewer program's image when it is constructed; the two
// previews take their default state.
PictureDocument::Buffers::Buffers() : workspace(ViewerProgramImage()) {}

PictureDocument::PictureDocument() : buffers_(MakeOnLargePages<Buffers>()) {}

// Defined here rather than in the header because the header only forward-declares PicturePyramid,
// and destroying a unique_ptr to it needs the complete type.
PictureDocument::~PictureDocument() = default;

namespace {

std::string NotEnoughMemoryToOpen(const std::string& path) { return "Not enough memory to open " + path; }

// Splits failures into those the front end reports as an outcome and one that is thrown: a path
// that is not a regular file raises UserError, while a folder or a system error comes back as
// CannotOpen with its reason.
OpenResult CannotOpen(const FileProblem& problem) {
    switch (problem.kind) {
        case FileProblem::Kind::NotRegular: throw UserError(NotRegularFileMessage);
        case FileProblem::Kind::Folder: return {OpenOutcome::CannotOpen, "is a folder, not a picture"};
        case FileProblem::Kind::CannotOpen: break;
    }
    // The error number becomes the system's own text, so on Linux error 2 reads "cannot open: No
    // such file or directory".
    return {OpenOutcome::CannotOpen, "cannot open: " + std::system_category().message(problem.error)};
}

}  // namespace

OpenResult PictureDocument::Open(const std::string& path, ConversionObserver& observer) {
    // The framing passed on is a reference to framing_ itself, so ApplyFraming finds the same size
    // before and after, and a percent framing starts at offset (0, 0).
    return Load(PictureFile::Open(path), path, framing_, true, observer);
}

OpenResult PictureDocument::OpenFramed(const std::string& path, const Framing& framing, ConversionObserver& observer) {
    return Load(PictureFile::Open(path), path, framing, false, observer);
}

OpenResult PictureDocument::OpenWindow(const std::string& path, PictureOffset offset, ConversionObserver& observer) {
    return LoadWindow(PictureFile::Open(path), path, offset, observer);
}

OpenResult PictureDocument::OpenFramedStream(int fd, const std::string& name, const Framing& framing,
                                             ConversionObserver& observer) {
    // Load calls ReadStart twice and then ReadWhole on the same PictureFile. A stream cannot be
    // rewound, so its first bytes have to stay available to the later reads.
    return Load(PictureFile::Stream(fd), name, framing, false, observer);
}

OpenResult PictureDocument::OpenWindowStream(int fd, const std::string& name, PictureOffset offset,
                                             ConversionObserver& observer) {
    return LoadWindow(PictureFile::Stream(fd), name, offset, observer);
}

// Everything that can refuse the file comes before Show, so a failed open leaves the picture,
// framing and result as they were. Only the score may have been filled in by then.
OpenResult PictureDocument::Load(std::variant<PictureFile, FileProblem> opened, const std::string& name,
                                 const Framing& framing, bool reportCapture, ConversionObserver& observer) {
    // Has to come before Show, which captures a new window over the pixels that the last
    // conversion's score is measured against.
    SettleScore();
    if (const auto* problem = std::get_if<FileProblem>(&opened)) return CannotOpen(*problem);
    const PictureFile& file = std::get<PictureFile>(opened);
    const PictureKind kind = Classify(SignatureOf(file.ReadStart(SignatureReadLength)));
    // Finished pictures are tried before the Unknown check, because a file this program saved need
    // not carry the signature of any photo format.
    if (auto finished = OpenFinished(file, kind, name, observer)) return *finished;
    if (kind == PictureKind::Unknown) return {OpenOutcome::NotAPicture, {}};
    observer.Progress(0);
    PictureBytes bytes;
    FramedLoad load;
    try {
        bytes = file.ReadWhole(kind);
        load = DecodeForFraming(kind, bytes, framing);
    } catch (const std::bad_alloc&) {
        throw UserError(NotEnoughMemoryToOpen(name));
    }
    // Only a JPEG can be decoded again at another scale. Empty bytes are also what makes
    // DecodesFor answer false for the other kinds.
    if (kind != PictureKind::Jpeg) bytes = {};
    Show(std::move(load), std::move(bytes), framing, name, reportCapture, observer);
    return {};
}

OpenResult PictureDocument::LoadWindow(std::variant<PictureFile, FileProblem> opened, const std::string& name,
                                       PictureOffset offset, ConversionObserver& observer) {
    SettleScore();
    if (const auto* problem = std::get_if<FileProblem>(&opened)) return CannotOpen(*problem);
    const PictureFile& file = std::get<PictureFile>(opened);
    const PictureKind kind = Classify(SignatureOf(file.ReadStart(SignatureReadLength)));
    if (auto finished = OpenFinished(file, kind, name, observer)) return *finished;
    if (kind == PictureKind::Unknown) return {OpenOutcome::NotAPicture, {}};
    observer.Progress(0);
    FramedLoad load;
    load.kind = kind;
    try {
        // The requested offset is used up here: the decoded part begins at that point of the
        // picture, so it is not passed on to Show.
        load.picture = DecodeWindow(kind, file.ReadWhole(kind), {offset.x, offset.y});
    } catch (const std::bad_alloc&) {
        throw UserError(NotEnoughMemoryToOpen(name));
    }
    // The part that was decoded now counts as the whole picture, so framing and MaxOffset measure
    // it and not the file's real size.
    load.fullWidth = load.picture.width;
    load.fullHeight = load.picture.height;
    // Without JPEG bytes no later framing can trigger a new decode, which would bring back the
    // whole picture in place of this part.
    Show(std::move(load), {}, Framing{}, name, false, observer);
    return {};
}

// Has three ways out: a value ends the open, either shown or waiting for a sprite colour; nullopt
// tells the caller to go on as with a photo; a damaged finished file throws. The document is not
// changed until the sprite colour is known.
std::optional<OpenResult> PictureDocument::OpenFinished(const PictureFile& file, PictureKind kind,
                                                        const std::string& name, ConversionObserver& observer) {
    // Asking for one byte more than the limit makes a file that is too long give a longer read
    // than one that just fits.
    FinishedRead read = ReadFinishedFile(file.ReadStart(FinishedFileMaxBytes + 1), diskPicture_);
    if (!read.picture) {
        // A photo is never refused for looking like a C64 program of another kind.
        if (!read.problem.empty() && (read.ours || kind == PictureKind::Unknown)) throw UserError(read.problem);
        return std::nullopt;
    }
    if (!read.picture->sprite) {
        // The image alone does not say which sprite colour it needs. The caller can set one with
        // SetRawSpriteColor and open the file again.
        if (!rawSprite_) return OpenResult{OpenOutcome::NeedsSpriteColor, {}, true};
        read.picture->sprite = rawSprite_;
    }
    DropSearch();
    // Emptying the picture makes HasPicture false, so Turn does nothing from here on and
    // CoveredWindow falls back to its default area.
    picture_ = {};
    fullWidth_ = fullHeight_ = 0;
    path_ = name;
    jpegBytes_ = {};
    pyramid_.reset();
    offset_ = {};
    buffers_->source = {};
    ConversionWorkspace& ws = buffers_->workspace;
    ws.SourcePixels.fill(0);
    // The palette goes in before the image is put and shown, in the same order as SetSettings uses
    // when it repaints.
    ws.Palette = settings_.palette;
    PutFinishedImage(read.picture->image, *read.picture->sprite, ws);
    SilentObserver silent;
    ShowResult(ws, buffers_->result, silent);
    convertedSettings_ = settings_;
    // With both measures cleared and resultSource_ false, Scored is false and Score and Clash
    // return 0, as there is no source window to compare with.
    score_.reset();
    clash_.reset();
    resultSource_ = false;
    edited_ = false;
    const ColorPlan plan = PlanOfImage(ws.MemoryImage, ws.SpriteColor.index);
    // A colour can be named for ink and paper only if every cell has the same pair as cell 0; a
    // single differing cell turns both roles into PerCellRole.
    const bool alike = std::all_of(plan.cells.begin(), plan.cells.end(), [&](const CellColors& c) { return c == plan.cells[0]; });
    observer.Roles(alike ? ColorNames[plan.cells[0].ink] : PerCellRole, alike ? ColorNames[plan.cells[0].paper] : PerCellRole,
                   ColorNames[plan.sprite]);
    // Moved last because the image and sprite colour are read from read.picture above.
    finished_ = std::move(read.picture);
    observer.Status("Loaded " + name);
    return OpenResult{OpenOutcome::Opened, {}, true};
}

// Replaces the held picture together with everything derived from it: the full size, the JPEG
// data, the reduced copies and the offset. The old result stays on view, and finished_ with it,
// until the next conversion.
void PictureDocument::Show(FramedLoad load, PictureBytes jpegBytes, const Framing& framing,
                           const std::string& path, bool reportCapture, ConversionObserver& observer) {
    picture_ = std::move(load.picture);
    fullWidth_ = load.fullWidth;
    fullHeight_ = load.fullHeight;
    path_ = path;
    jpegBytes_ = std::move(jpegBytes);
    jpeg_ = load.jpeg;
    decodedEighths_ = load.eighths;
    pyramid_.reset();
    offset_ = {};
    // A search still running belongs to the picture before.
    DropSearch();
    // The window captured below is no longer the one the result was made from.
    resultSource_ = false;
    // Needs the new full size, a zero offset and no old pyramid, all set above, since it measures
    // the picture and redraws the source preview that is captured next.
    ApplyFraming(framing, PictureWidth / 2, PictureHeight / 2);
    if (reportCapture) {
        CaptureWithProgress(buffers_->source, buffers_->workspace, observer);
        observer.Progress(0);
    } else {
        CaptureSource(buffers_->source, buffers_->workspace);
    }
    observer.Status("Loaded " + path);
}

// Works from the source preview as it is now framed, not from the window captured for the last
// conversion, and changes nothing in the document.
PreviewSurface PictureDocument::AdjustedPreview(const ConversionSettings& settings) const {
    // Display order 0x00BBGGRR: red in the low byte.
    constexpr int ChannelBits = 8;
    constexpr std::uint32_t ChannelMask = 0xFF;
    const ConversionSettings& s = settings;
    const std::array<int, 3> offsets = {s.red, s.green, s.blue};
    PreviewSurface adjusted;
    for (std::size_t i = 0; i < adjusted.pixels.size(); ++i) {
        const std::uint32_t pixel = buffers_->source.pixels[i];
        std::uint32_t out = 0;
        for (int channel = 0; channel < 3; ++channel) {
            const int shift = channel * ChannelBits;
            // For the pixel 0x00204060, channel 0 gives red 0x60, channel 1 shifts by 8 and gives
            // green 0x40, and channel 2 shifts by 16 and gives blue 0x20.
            const int value = static_cast<int>((pixel >> shift) & ChannelMask);
            // The values are joined with OR, so AdjustChannel has to return 0 to 255; a larger one
            // would spill into the next channel.
            out |= static_cast<std::uint32_t>(AdjustChannel(value, offsets[static_cast<std::size_t>(channel)],
                                                            s.brightness, s.contrast))
                   << shift;
        }
        adjusted.pixels[i] = out;
    }
    // Blackened after the adjustment, because brightness or the channel offsets could otherwise
    // lift the uncovered bars above black.
    const WindowArea covered = CoveredWindow();
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
            if (!covered.Contains(x, y)) adjusted.SetPixel(x, y, BlackDisplay);
    return adjusted;
}

void PictureDocument::Turn(PictureTurn turn) {
    if (!HasPicture()) return;
    // The Exif orientations that undo each turn's opposite: a quarter
    // anticlockwise, a quarter clockwise, mirrored left to right.
    constexpr std::array<int, 3> Orientations = {8, 6, 2};
    // The table is indexed by the enum's value, so its order must match Left, Right, Flip.
    const int orientation = Orientations[static_cast<std::size_t>(turn)];
    try {
        // The member is assigned only once Turned has returned, so running out of memory leaves
        // the picture, its size and the JPEG orientation in step.
        picture_ = Turned(picture_, orientation);
    } catch (const std::bad_alloc&) {
        throw UserError("Not enough memory to turn the picture");
    }
    // A quarter turn exchanges the sides, so 4000 x 3000 becomes 3000 x 4000; mirroring keeps
    // them. This must precede ApplyFraming, which measures the full size.
    if (turn != PictureTurn::Flip) std::swap(fullWidth_, fullHeight_);
    // A JPEG decoded again later is turned the same way. The decode held,
    // now turned, serves the framing until a change of it needs another.
    jpeg_.orientation = ComposeOrientations(jpeg_.orientation, orientation);
    pyramid_.reset();
    offset_ = {};
    ApplyFraming(framing_, PictureWidth / 2, PictureHeight / 2);
}

ScaledSize PictureDocument::FramedPictureSize() const { return FramedSize(fullWidth_, fullHeight_, framing_); }

double PictureDocument::ScalePercent() const { return ScalePercentOf(fullWidth_, fullHeight_, framing_); }

void PictureDocument::SetFraming(const Framing& framing) { SetFraming(framing, PictureWidth / 2, PictureHeight / 2); }

bool PictureDocument::DecodesFor(const Framing& framing) const {
    // Compares decode scales, not framings: two framings that need the same number of eighths
    // share one decode.
    return !jpegBytes_.empty() && DecodeEighthsFor(jpeg_, framing) != decodedEighths_;
}

void PictureDocument::DecodeFor(const Framing& framing) {
    if (!DecodesFor(framing)) return;
    const int eighths = DecodeEighthsFor(jpeg_, framing);
    // The reduced copies go first, as they would be made again anyway; they
    // are remade from the picture held if the decode fails.
    pyramid_.reset();
    try {
        picture_ = DecodeJpegAt(jpegBytes_, jpeg_, eighths);
    } catch (const std::bad_alloc&) {
        throw UserError(NotEnoughMemoryToOpen(path_));
    }
    // Recorded only after the decode succeeded, so that after a failure it still describes the
    // picture held.
    decodedEighths_ = eighths;
}

void PictureDocument::SetFraming(const Framing& framing, int anchorX, int anchorY) {
    // Comes before ApplyFraming so that a decode that throws leaves framing_ and the offset
    // untouched.
    DecodeFor(framing);
    ApplyFraming(framing, anchorX, anchorY);
}

void PictureDocument::ApplyFraming(const Framing& framing, int anchorX, int anchorY) {
    // Taken before framing_ is overwritten, because FramedPictureSize reads that member and the
    // ratio of the two sizes is needed below.
    const ScaledSize before = FramedPictureSize();
    framing_ = framing;
    const ScaledSize after = FramedPictureSize();
    if (framing_.preset != ScalePreset::Percent) {
        const PanPosition centred = CentredPan(after);
        // A pan is where the picture's corner lies in the window, an offset is which picture pixel
        // lies in the window's corner, so one is the negative of the other.
        offset_ = {-centred.x, -centred.y};
    } else if (before.width > 0 && before.height > 0) {
        // The framed-picture point under the anchor, scaled to the new size.
        const auto keep = [](int offset, int anchor, int from, int to) {
            // With offset 100, anchor 160 and a width growing from 640 to 1280, the point at 260
            // moves to 520, and the new offset 360 puts it under the anchor again. Using double
            // avoids integer overflow and truncation.
            return static_cast<int>(std::lround(static_cast<double>(offset + anchor) * to / from)) - anchor;
        };
        offset_ = {keep(offset_.x, anchorX, before.width, after.width),
                   keep(offset_.y, anchorY, before.height, after.height)};
    }
    // Run even if the offset did not change, since this call clamps it to the new size and redraws
    // the preview.
    SetOffset(offset_);
}

PictureOffset PictureDocument::MaxOffset() const {
    const PanRange range = PanRangeFor(FramedPictureSize());
    return {-range.minX, -range.minY};
}

void PictureDocument::SetOffset(PictureOffset requested) {
    const PictureOffset most = MaxOffset();
    // The clamp needs an upper bound of at least 0, which MaxOffset gives by returning 0 along an
    // axis where the picture is no larger than the window.
    offset_ = {std::clamp(requested.x, 0, most.x), std::clamp(requested.y, 0, most.y)};
    Redraw();
}

// Clears the preview and draws the framed picture from the smallest reduced
// copy that still has every pixel the framing needs.
void PictureDocument::Redraw() {
    const ScaledSize size = FramedPictureSize();
    const Picture* from = &picture_;
    // At actual size the picture is drawn from itself and no pyramid is built. Otherwise the
    // pyramid is made once and reused, so code that replaces picture_ has to reset it.
    if (!IsActualSize(framing_)) {
        if (!pyramid_) pyramid_ = std::make_unique<PicturePyramid>(picture_);
        from = &pyramid_->SourceFor(picture_, size);
    }
    DrawFramed(*from, size, framing_, {-offset_.x, -offset_.y}, buffers_->source);
}

void PictureDocument::SetSettings(const ConversionSettings& settings) {
    // Compared before settings_ is overwritten. finished_ stays set after a photo is opened, so a
    // finished result still on view is repainted too, until a conversion clears it.
    const bool repaint = finished_ && settings.palette != settings_.palette;
    settings_ = settings;
    if (!repaint) return;
    ConversionWorkspace& ws = buffers_->workspace;
    ws.Palette = settings.palette;
    // Copied out because PutFinishedImage writes to the workspace that holds it. Taking the
    // workspace's image and not the one in finished_ keeps any touch-ups.
    const std::array<std::uint8_t, MemoryImageSize> image = ws.MemoryImage;
    PutFinishedImage(image, ws.SpriteColor.index, ws);
    SilentObserver silent;
    ShowResult(ws, buffers_->result, silent);
    // Only the palette is carried over, as no conversion ran with the other new settings.
    convertedSettings_.palette = settings.palette;
}

void PictureDocument::Convert(ConversionObserver& observer) { ConvertLeaving(observer, nullptr); }

void PictureDocument::ConvertQuickly(ConversionObserver& observer) { ConvertLeaving(observer, &search_); }

// A null search makes the conversion run its search itself; otherwise the job is left in the
// optional for TakeSearch. The score may come back empty, and SettleScore then works it out on
// demand.
void PictureDocument::ConvertLeaving(ConversionObserver& observer, std::optional<CellSearchJob>* search) {
    // Must precede the conversion, which may put its new job into the same search_ that this
    // empties.
    DropSearch();
    score_ = morvalen::Convert(buffers_->workspace, buffers_->source, buffers_->result, settings_, observer,
                               CoveredWindow(), search);
    convertedSettings_ = settings_;
    clash_.reset();
    resultSource_ = true;
    edited_ = false;
    finished_.reset();
}

// Common end of every edit, called after the workspace has been changed. An edit that changed
// nothing returns at once and leaves the score, the edited mark and any pending search alone.
TouchUp PictureDocument::Touched(TouchUp touched) {
    if (!touched.changed) return touched;
    // A search under way would put the picture before the edit back.
    DropSearch();
    SilentObserver silent;
    ShowResult(buffers_->workspace, buffers_->result, silent);
    edited_ = true;
    // The score can be worked out again only while the workspace still holds the window the result
    // was made from.
    if (resultSource_) score_.reset();
    clash_.reset();
    return touched;
}

TouchUp PictureDocument::PaintPixel(int x, int y, PixelRole role) {
    if (!Converted()) return {};
    return Touched(morvalen::PaintPixel(buffers_->workspace, x, y, role));
}

TouchUp PictureDocument::SetCellColors(int cell, CellColors colors) {
    if (!Converted()) return {};
    return Touched(morvalen::SetCellColors(buffers_->workspace, cell, colors));
}

TouchUp PictureDocument::SwapCellColors(int cell) {
    if (!Converted()) return {};
    return Touched(morvalen::SwapCellColors(buffers_->workspace, cell));
}

CellColors PictureDocument::CellColorsAt(int cell) const {
    // The plan is rebuilt from the image on each call, so it reflects touch-ups. The cell number
    // is used as an index unchecked and must be in range.
    return PlanOfImage(buffers_->workspace.MemoryImage, buffers_->workspace.SpriteColor.index).cells[cell];
}

void PictureDocument::RestoreImage(const std::array<std::uint8_t, MemoryImageSize>& image, bool edited) {
    if (!Converted()) return;
    ConversionWorkspace& ws = buffers_->workspace;
    const std::int32_t sprite = ws.SpriteColor.index;
    PutFinishedImage(image, sprite, ws);
    // A made-up change sends the restored image through the same refresh as an edit. It also sets
    // edited_, so the caller's value has to be stored afterwards.
    Touched({true, {}});
    edited_ = edited;
}

// Worked out on the first request and kept until an edit, a conversion or a finished picture
// clears it. It returns 0 when there is nothing to measure.
double PictureDocument::Clash() const {
    if (!Converted() || !resultSource_) return 0;
    if (!clash_) {
        const ConversionPictures sides = PicturesOfConversion(buffers_->workspace, convertedSettings_);
        clash_ = morvalen::Clash(*sides.adjusted, *sides.result);
    }
    return *clash_;
}

void PictureDocument::DropSearch() {
    // Counting up outdates a search already handed out, while the reset discards one not yet
    // taken. Both are needed, as a search may be in either place.
    ++conversions_;
    search_.reset();
}

std::optional<PendingSearch> PictureDocument::TakeSearch() {
    if (!search_) return std::nullopt;
    PendingSearch pending{conversions_, std::make_shared<const CellSearchJob>(std::move(*search_))};
    // Moving the job out leaves the optional engaged, so without this reset a second call would
    // hand out a moved-from job.
    search_.reset();
    return pending;
}

bool PictureDocument::AdoptSearch(const PendingSearch& search, const CellColorChoice& searched) {
    // If a search was taken at count 5 and a pixel is then painted, the count is 6 and the search
    // is refused. Panning does not count, as the result on view stays the same.
    if (search.conversion != conversions_ || !Converted()) return false;
    PutSearchedCells(searched, buffers_->workspace, buffers_->result);
    score_ = searched.score;
    return true;
}

WindowArea PictureDocument::CoveredWindow() const {
    if (!HasPicture() || IsActualSize(framing_)) return {};
    return CoveredArea(FramedPictureSize(), framing_, {-offset_.x, -offset_.y});
}

double PictureDocument::ScoreOf(const ConversionWorkspace& converted, const ConversionSettings& settings) {
    return SeenDifferenceOfConversion(converted, settings);
}

void PictureDocument::SettleScore() const {
    // Measured with convertedSettings_, since settings_ may have changed after the conversion.
    // Without resultSource_ the captured pixels belong to another picture, so no score is made.
    if (Converted() && resultSource_ && !score_) score_ = ScoreOf(buffers_->workspace, convertedSettings_);
}

WindowCapture PictureDocument::CaptureWindow() const { return {buffers_->source, CoveredWindow()}; }

ApartConversion PictureDocument::ConvertApart(const WindowCapture& window, const ConversionSettings& settings) {
    // A workspace of its own keeps this call off the document's buffers, so calls on several
    // threads do not write over one another.
    const auto ws = std::make_unique<ConversionWorkspace>(ViewerProgramImage());
    ApartConversion converted;
    SilentObserver silent;
    const std::optional<double> score =
        morvalen::Convert(*ws, window.source, converted.result, settings, silent, window.covered);
    // The conversion gives a score only in some modes; otherwise it has to be measured here, while
    // this local workspace still exists.
    converted.score = score ? *score : ScoreOf(*ws, settings);
    return converted;
}

std::array<std::int32_t, 3> PictureDocument::SuggestApart(const WindowCapture& window,
                                                          const ConversionSettings& settings) {
    const auto ws = std::make_unique<ConversionWorkspace>(ViewerProgramImage());
    CaptureSource(window.source, *ws);
    return morvalen::SuggestColors(*ws, settings).colors;
}

double PictureDocument::Score() const {
    SettleScore();
    return score_.value_or(0);
}

void PictureDocument::SuggestColors() {
    SettleScore();
    // Choosing colours reads the workspace, which holds the window of the last capture; panning or
    // reframing since then has changed only the preview.
    CaptureSource(buffers_->source, buffers_->workspace);
    if (settings_.colorMode == ColorMode::PerCell)
        settings_.spriteColor = SuggestSpriteColor(buffers_->workspace, settings_);
    else
        settings_.colors = morvalen::SuggestColors(buffers_->workspace, settings_).colors;
}

void PictureDocument::SaveRaw(const std::string& path) const { morvalen::SaveRaw(buffers_->workspace, path); }

void PictureDocument::SaveProgram(const std::string& path) const {
    morvalen::SaveProgram(buffers_->workspace, path, programMachine_);
}

void PictureDocument::SavePreviewPng(const std::string& path) const { morvalen::SavePreviewPng(buffers_->result, path); }

std::vector<std::uint8_t> PictureDocument::RawBytes() const {
    const auto& image = buffers_->workspace.MemoryImage;
    // Returns a copy, so the bytes stay as they are when a later edit or conversion rewrites the
    // workspace.
    return {image.begin(), image.end()};
}

std::vector<std::uint8_t> PictureDocument::ProgramBytes() const {
    return ProgramFile(buffers_->workspace, programMachine_);
}

std::vector<std::uint8_t> PictureDocument::PreviewPngBytes() const { return EncodePreviewPng(buffers_->result); }

void PictureDocument::SaveDiskImage(const std::string& path) const {
    // A disk with room for one picture, filled at index 0. The path serves twice: Put gets it for
    // the entry and Save as the place to write.
    PictureDisk disk(1);
    disk.Put(0, path, *this);
    disk.Save(path);
}

}  // namespace morvalen
