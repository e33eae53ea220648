// One picture's whole life: the loaded picture, its framing in the 320 x 200
// window, the settings, the workspace, Convert, the two previews and the files.
// Both front ends drive documents; nothing else calls the stages. The document
// reports progress and status through the observer each call is given.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/conversion_observer.h"
#include "core/conversion_settings.h"
#include "core/preview_surface.h"
#include "core/viewer_machine.h"
#include "core/workspace.h"
#include "document/choose_cell_colors.h"
#include "document/large_pages.h"
#include "intake/file_bytes.h"
#include "intake/framed_load.h"
#include "intake/framing.h"
#include "intake/picture.h"
#include "intake/signature.h"
#include "encoder/touch_up.h"
#include "output/finished_file.h"

namespace morvalen {

class PicturePyramid;

// Pixel of the framed (scaled) picture shown at the window's top-left corner.
struct PictureOffset {
    int x = 0;
    int y = 0;
    friend bool operator==(const PictureOffset&, const PictureOffset&) = default;
};

// NotAPicture: the file is no picture of a kind intake reads; a front end says
// NotAPictureMessage. CannotOpen: the file is missing, unreadable or a folder.
// NeedsSpriteColor: a raw image, which opens once SetRawSpriteColor gave it one.
enum class OpenOutcome { Opened, NotAPicture, CannotOpen, NeedsSpriteColor };

// What the front ends say of a picture whose file ends before its data does
// (Picture::dataEndsEarly); it still opens and converts.
inline constexpr const char* DataEndsEarlyWarning = "the picture data ends early; the rest is grey";

// How Rotate Left, Rotate Right and Flip (mirrored left to right) turn a picture.
enum class PictureTurn { Left, Right, Flip };

// The window as shown at one moment, to convert apart from its document.
struct WindowCapture {
    PreviewSurface source;
    WindowArea covered;  // what the picture covers; the rest converts as black
};

// A conversion made apart from any document, with its score.
struct ApartConversion {
    PreviewSurface result;
    double score = 0;
};

// The search of a quick per-cell conversion, and which conversion it belongs to.
struct PendingSearch {
    std::uint64_t conversion = 0;
    std::shared_ptr<const CellSearchJob> job;
};

struct OpenResult {
    OpenOutcome outcome = OpenOutcome::Opened;
    std::string problem;  // with CannotOpen: why, for a front end that says so
    bool finished = false;  // Opened a picture this program saved, not a photo
    friend bool operator==(const OpenResult&, const OpenResult&) = default;
};

class PictureDocument {
public:
    // As after start-up: no picture, black previews, default settings.
    PictureDocument();
    ~PictureDocument();
    PictureDocument(const PictureDocument&) = delete;
    PictureDocument& operator=(const PictureDocument&) = delete;

    // Opens the file once, recognises, decodes and shows it in the current
    // framing, at offset (0, 0) or centred for Fit and Fill, capturing the
    // source preview with a progress report per row. A JPEG that the framing
    // shrinks is decoded reduced (intake/framed_load.h) and its bytes are
    // kept, so that each later framing is shown from the decode made for it.
    // A file that cannot be opened or is no picture changes nothing; neither
    // does one that fails, which throws UserError (also "not a regular file"
    // for a FIFO or a device, and "Not enough memory to open PATH").
    OpenResult Open(const std::string& path, ConversionObserver& observer);
    // Opens the file as Open does, straight into this framing, for a one-shot
    // conversion; it shows the same pixels as Open followed by SetFraming.
    OpenResult OpenFramed(const std::string& path, const Framing& framing, ConversionObserver& observer);
    // Opens the file as Open does at actual size, for a one-shot conversion of
    // the window at this offset: only the window's part of the picture is kept
    // (a JPEG is decoded row by row into it), so it cannot pan afterwards.
    OpenResult OpenWindow(const std::string& path, PictureOffset offset, ConversionObserver& observer);
    // OpenFramed and OpenWindow of a picture read from the stream open at fd
    // (standard input) up to its end, which `name` stands for in messages.
    // It is recognised by its first bytes as a file is; a stream that is no
    // picture is read no further. A stream of more than MaxStreamBytes throws
    // UserError("Picture too large").
    OpenResult OpenFramedStream(int fd, const std::string& name, const Framing& framing, ConversionObserver& observer);
    OpenResult OpenWindowStream(int fd, const std::string& name, PictureOffset offset, ConversionObserver& observer);

    bool HasPicture() const { return !picture_.rgb.empty(); }

    // Every Open also opens what this program saves (output/finished_file.h),
    // recognised by content: the picture becomes the result, as converted, with
    // no picture behind it. A damaged one throws UserError with its sentence.
    // A raw image takes this sprite colour (without one, NeedsSpriteColor);
    // on a disk image the program of this PETSCII name, or the first picture.
    void SetRawSpriteColor(std::optional<std::int32_t> sprite) { rawSprite_ = sprite; }
    void SetDiskPicture(std::string name) { diskPicture_ = std::move(name); }
    // What the shown result was opened from, when it is a finished picture.
    const std::optional<FinishedPicture>& Finished() const { return finished_; }

    // Turns or mirrors the picture, for photos that carry no orientation; the
    // framing is kept and the window goes back to where an opened picture
    // starts. Throws UserError "Not enough memory to turn the picture" and
    // then leaves the picture as it was.
    void Turn(PictureTurn turn);
    const Picture& LoadedPicture() const { return picture_; }

    // How large the picture is shown. Changing it keeps the picture point at
    // the anchor (a preview pixel, the window's centre by default) in place;
    // Fit and Fill centre the picture instead. At actual size (100 %, no PAL
    // aspect) the picture is shown pixel for pixel, as it always was.
    // A JPEG is decoded again, at the scale this framing needs, where it
    // differs from the decode held: a framing is always shown from the same
    // decode whatever came before. A decode that fails throws UserError and
    // changes nothing.
    const Framing& CurrentFraming() const { return framing_; }
    void SetFraming(const Framing& framing);
    void SetFraming(const Framing& framing, int anchorX, int anchorY);
    // Whether SetFraming(framing) would decode the picture again, which for a
    // large photo takes a noticeable while.
    bool DecodesFor(const Framing& framing) const;
    // The vertical scale the framing gives this picture, in percent.
    double ScalePercent() const;
    ScaledSize FramedPictureSize() const;

    // The largest offset that keeps the window inside the framed picture;
    // (0, 0) along an axis where it is no larger than the window.
    PictureOffset MaxOffset() const;
    PictureOffset Offset() const { return offset_; }
    // Moves the window to the requested offset, clamped to 0..MaxOffset, and
    // redraws the source preview. The capture happens at the next Convert.
    void SetOffset(PictureOffset requested);

    // Which C64s the program files run on; the PAL viewer until set.
    ViewerMachine ProgramMachine() const { return programMachine_; }
    void SetProgramMachine(ViewerMachine machine) { programMachine_ = machine; }

    const ConversionSettings& Settings() const { return settings_; }
    // A finished picture, which no conversion makes again, is shown in a new
    // palette at once.
    void SetSettings(const ConversionSettings& settings);
    void SetColor(int slot, int paletteIndex) { settings_.colors[static_cast<std::size_t>(slot)] = paletteIndex; }

    // Captures the source preview and converts it with the current settings.
    void Convert(ConversionObserver& observer);
    // Convert for a picture that is still changing (a slider or the picture
    // being dragged): per cell under error diffusion it shows the quick plan
    // and its dithering, and leaves the search of its pixels, which takes
    // about twice as long, to TakeSearch.
    void ConvertQuickly(ConversionObserver& observer);
    // The search the last ConvertQuickly left, taken out to run on another
    // thread (SearchCellColors); none when it left none or it was taken.
    std::optional<PendingSearch> TakeSearch();
    // Puts a finished search in place of the quick picture when it belongs to
    // the last conversion, and tells whether it did; a later conversion has
    // made it stale.
    bool AdoptSearch(const PendingSearch& search, const CellColorChoice& searched);
    bool Converted() const { return buffers_->workspace.Converted != 0; }
    // The settings the last conversion was made with (its palette included).
    const ConversionSettings& ConvertedSettings() const { return convertedSettings_; }
    // How far the last conversion is from the adjusted window as the eye
    // sees it (colour/seen_difference.h; lower is better). Worked out when
    // first asked for, as it costs about as much as the conversion itself.
    double Score() const;

    // Touching up the result, each kept legal (encoder/touch_up.h): the
    // previews, the files and the score follow at once.
    TouchUp PaintPixel(int x, int y, PixelRole role);
    TouchUp SetCellColors(int cell, CellColors colors);
    TouchUp SwapCellColors(int cell);
    std::int32_t ColorNumberAt(int x, int y) const { return morvalen::ColorNumberAt(buffers_->workspace, x, y); }
    CellColors CellColorsAt(int cell) const;
    // Whether the result has been touched up since it was converted or opened.
    bool Edited() const { return edited_; }
    // The result's image, to put back with RestoreImage (an Undo step).
    const std::array<std::uint8_t, MemoryImageSize>& Image() const { return buffers_->workspace.MemoryImage; }
    void RestoreImage(const std::array<std::uint8_t, MemoryImageSize>& image, bool edited);
    // Whether Score and Clash measure the result: it was converted from the
    // picture shown, not opened as a finished picture.
    bool Scored() const { return Converted() && (resultSource_ || score_.has_value()); }
    // Attribute clash of the result against the adjusted window (colour/clash.h).
    double Clash() const;

    // Puts into the slots the three colours that convert the current window
    // best under the other settings, ascending by colour number; per cell,
    // sets the sprite colour that converts it best.
    void SuggestColors();

    const ConversionWorkspace& Workspace() const { return buffers_->workspace; }
    const PreviewSurface& SourcePreview() const { return buffers_->source; }
    const PreviewSurface& ResultPreview() const { return buffers_->result; }
    // The source preview with these settings' colour adjustments: what a
    // conversion with them reduces to three colours, to compare its result with.
    // What the picture does not cover stays black, as it converts.
    PreviewSurface AdjustedPreview(const ConversionSettings& settings) const;

    // The window as shown now, for ConvertApart.
    WindowCapture CaptureWindow() const;
    // Converts a captured window with these settings as Convert would and
    // scores it as Score does; it touches no document, so that several can
    // run at once on other threads (to compare settings side by side).
    static ApartConversion ConvertApart(const WindowCapture& window, const ConversionSettings& settings);
    // The three colours SuggestColors would choose for a captured window.
    static std::array<std::int32_t, 3> SuggestApart(const WindowCapture& window, const ConversionSettings& settings);

    // The files of the last conversion. Each throws UserError naming the file.
    void SaveRaw(const std::string& path) const;
    // The program file, with the viewer for ProgramMachine().
    void SaveProgram(const std::string& path) const;
    void SavePreviewPng(const std::string& path) const;
    // The bytes SaveRaw, SaveProgram and SavePreviewPng write, for a front end
    // that writes them elsewhere than into a file (standard output).
    std::vector<std::uint8_t> RawBytes() const;
    std::vector<std::uint8_t> ProgramBytes() const;
    std::vector<std::uint8_t> PreviewPngBytes() const;
    // A 1541 disk image holding the program file as its one file, named like
    // the disk after path's stem ("cat.d64": LOAD"CAT",8,1).
    void SaveDiskImage(const std::string& path) const;

private:
    // Scores the last conversion if that is still to do, before anything
    // captures a new window into the workspace that the score reads.
    void SettleScore() const;
    // The score of a finished conversion in the workspace.
    static double ScoreOf(const ConversionWorkspace& converted, const ConversionSettings& settings);
    // Convert and ConvertQuickly: with search, a per-cell conversion leaves
    // the search of its pixels there instead of running it.
    void ConvertLeaving(ConversionObserver& observer, std::optional<CellSearchJob>* search);
    // Makes any search left or running stale: it belongs to what was shown before.
    void DropSearch();
    // What the framed picture covers of the window; all of it at actual
    // size, whose bars have always converted as adjusted.
    WindowArea CoveredWindow() const;
    void Redraw();
    // Recognises and decodes the opened file for the framing, then shows it
    // under `name`.
    OpenResult Load(std::variant<PictureFile, FileProblem> opened, const std::string& name, const Framing& framing,
                    bool reportCapture, ConversionObserver& observer);
    // The same for a one-shot conversion of the window at offset (OpenWindow).
    OpenResult LoadWindow(std::variant<PictureFile, FileProblem> opened, const std::string& name, PictureOffset offset,
                          ConversionObserver& observer);
    // Holds a freshly decoded picture (or part of it) and shows it framed;
    // jpegBytes are kept for decoding again (empty: the picture is all there is).
    void Show(FramedLoad load, PictureBytes jpegBytes, const Framing& framing, const std::string& path,
              bool reportCapture, ConversionObserver& observer);
    // Recognises a finished picture among the file's first bytes and shows
    // it; nothing when they are a photo's (or no picture at all, kind Unknown).
    std::optional<OpenResult> OpenFinished(const PictureFile& file, PictureKind kind, const std::string& name,
                                           ConversionObserver& observer);
    // After a touch-up: the result preview and the measures follow the image.
    TouchUp Touched(TouchUp touched);
    // Decodes the held JPEG at the scale the framing needs, if it differs.
    void DecodeFor(const Framing& framing);
    // The framing's geometry and redraw, from the decode held.
    void ApplyFraming(const Framing& framing, int anchorX, int anchorY);

    // The buffers every conversion writes in full, in one block (see LargePagesPtr).
    struct Buffers {
        Buffers();
        ConversionWorkspace workspace;
        PreviewSurface source;
        PreviewSurface result;
    };
    LargePagesPtr<Buffers> buffers_;
    Picture picture_;  // the whole picture, or a reduced decode of it
    int fullWidth_ = 0;  // the whole picture's size, which framing measures
    int fullHeight_ = 0;
    // A JPEG's file, for decoding at another scale, and the scale held.
    std::string path_;
    PictureBytes jpegBytes_;
    JpegFrame jpeg_;
    int decodedEighths_ = FullScaleEighths;
    // Reduced copies for scaled framings, made when the first one is shown.
    std::unique_ptr<PicturePyramid> pyramid_;
    Framing framing_;
    PictureOffset offset_;
    ConversionSettings settings_;
    ViewerMachine programMachine_ = ViewerMachine::Pal;
    // The settings of the last conversion, which its score measures, and the
    // score once known: per cell works it out while converting, three colours
    // when first asked for.
    ConversionSettings convertedSettings_;
    mutable std::optional<double> score_;
    mutable std::optional<double> clash_;
    // Whether SourcePixels still hold the window the result was converted from.
    bool resultSource_ = false;
    bool edited_ = false;
    std::optional<std::int32_t> rawSprite_;
    std::string diskPicture_;
    std::optional<FinishedPicture> finished_;
    // Counts the conversions, so that a search knows whether its own is still shown.
    std::uint64_t conversions_ = 0;
    std::optional<CellSearchJob> search_;
};

}  // namespace morvalen
