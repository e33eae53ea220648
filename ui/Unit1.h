// The main window: previews, pan scroll bars, palette and colour slots, role
// labels, dithering choice, colour sliders with their edit boxes, Convert and
// Defaults, the menu, the progress bar and the status bar. It is a view of one
// PictureDocument: its handlers turn widget events into document calls and show
// what the document reports. Its code lies in Unit1_*.cpp, one concern a
// file; Unit1.cpp assembles the window from them.
//
// The controls keep the names the program has always had; what each one is:
//   Image3                 banner            Image1 / Image2         source / result preview
//   Panel1 / Panel2        preview frames    ScrollBar1 / ScrollBar2 horizontal / vertical pan
//   ProgressBar1           progress          GroupBox1, Panel3..18   C64 palette swatches 0..15
//   GroupBox2              Selected Colors   Panel19..21             colour slots 1..3
//   RadioButton1..3        slot choice       CheckBox1               Swap Ink/Paper
//   Label3, Label4         ink caption, name Label5, Label6          paper caption, name
//   Label1, Label2         sprite caption, name
//   GroupBox3              Dithering         RadioButton7, 4, 5, 6   None, Ordered 4x4, Ordered 8x8, Custom
//   GroupBox4, TrackBar1..3, Edit1..3        red, green, blue offsets
//   GroupBox5, TrackBar4..5, Edit4..5        brightness, contrast
//   BitBtn1                Convert           BitBtn2                 Defaults
//   StatusBar1             status bar        Form2                   About window
// Controls added since have names that say what they are (ClientArea,
// PictureArea, ControlsArea, SliderCaption1..5, SuggestButton, the kernel
// buttons DitherFloydSteinberg .. DitherSierra and Serpentine, ScaleLabel,
// ScoreLabel, ResultMark, the menus and their actions: ViewMenu,
// ConvertAsYouChange, Zoom1x .. Zoom4x, ExportPreview, EditMenu, Undo, Redo,
// CopyResult, AskBeforeQuitting, RecentMenu, BeforeAfter, SaveDiskImage, ShowOnEmulator,
// EmulatorSettings, ShowOnNetwork, NetworkSettings, RunsOnAnyC64, PaletteMenu, ConvertMenu with ConvertAction,
// SuggestAction, ThreeColors, PerCell, CompareAction and DefaultsAction,
// HelpMenu, UsingHelp, the touch-up mode TouchUp with its tools and
// SourceNote). About1 is an item of the Help menu. The progress bar
// sits in the status bar and shows only while work runs.
#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/conversion_observer.h"
#include "core/conversion_settings.h"
#include "core/display_palette.h"
#include "core/picture_geometry.h"
#include "ui/edit_state.h"
#include "ui/preview_view.h"
#include "ui/window_layout.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSettings;
class QSlider;
class QStatusBar;
class QTemporaryDir;
class QUndoStack;

namespace morvalen {

class ColourSwatch;
class CompareView;
class PictureArea;
class ConversionScheduler;
class CellSearchRunner;
class EmulatorMenu;
class NetworkMenu;
class PictureDocument;
class Preferences;
class ProgressDisplay;
class RecentFiles;
class TouchUpTools;
class QtUserDialogs;
class UserDialogs;
struct Framing;
struct SaveCommand;
enum class PictureTurn;
enum class UndoControl;

inline constexpr int SliderCount = 5;
inline constexpr int SlotCount = 3;
// The zoom a first start opens at when it fits the screen.
inline constexpr int FirstStartZoom = MaxZoom;

class TForm1 final : public QMainWindow, private ConversionObserver {
    Q_OBJECT

public:
    // With no dialogs given the window asks through the desktop's own. The
    // view preferences and recent files are kept in the store; without one
    // they last as long as the window.
    explicit TForm1(UserDialogs* dialogs = nullptr, QSettings* store = nullptr);
    ~TForm1() override;

    // The area of the desktop the window must stay within; its screen's
    // available area unless set (tests set one).
    void SetScreenArea(QRect area);
    // Shrinks the window to the largest zoom up to the one chosen that fits
    // the screen area (before the window shows, sizes it for that zoom),
    // enables only the zooms that fit, and keeps the window wholly on the
    // area. Runs by itself whenever the window's frame or screen changes.
    void FitToScreen();

    // The About window that About1Click shows; owned elsewhere.
    void SetAboutWindow(QDialog* about) { Form2 = about; }

    // "Open Image" for a file already chosen, as from the command line.
    void OpenImageFile(const QString& path);

    // The picture the window shows and converts.
    const PictureDocument& Document() const { return *Document_; }
    // The display palette the swatches and conversions use.
    const DisplayPalette& Palette() const { return CurrentPalette; }

    void OpenImage1Click();
    void SaveRaw1Click();
    // Save C64 Prg asks for a name the first time for each picture, and then
    // saves into that file; Save C64 Prg As always asks.
    void SaveC64Prg1Click();
    void SaveC64PrgAsClick();
    void ExportPreviewClick();
    void SaveDiskImageClick();
    // File menu: program files for any C64 (PAL and NTSC) or for PAL ones.
    void RunsOnAnyC64Toggled(bool on);
    // View menu: "Convert As You Change" and the display zoom of both
    // previews: the window takes the size that shows the previews at it.
    void ConvertAsYouChangeToggled(bool on);
    void ZoomClick(int zoom);
    // Edit › Copy: the result as an image on the clipboard.
    void CopyClick();
    // Convert › Compare: the window's picture in other settings side by side.
    void CompareClick();
    // View › Palette: a built-in palette by name, or a palette file chosen
    // in a dialog. A file that cannot be read is reported and the palette
    // in use stays.
    void PaletteClick(std::string_view name);
    void LoadPaletteFileClick();
    // Help › Open Sample Picture: a built-in photo to try the window on.
    void OpenSampleClick();
    void About1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    // Fills the slots with the suggested colours and converts; per cell, the
    // sprite colour.
    void SuggestClick();
    // "Three colours" or "Per cell": per cell, slot 1 holds the sprite colour
    // and the other slots rest.
    void ColorModeChanged();
    // Slot 1 and the swap as the colour mode of settings wants them.
    void ShowColorMode(const ConversionSettings& settings);
    // Panel3Click .. Panel18Click: palette swatch k, k = 0..15.
    void PanelClick(int k);
    void TrackBar1Change();
    void TrackBar2Change();
    void TrackBar3Change();
    void TrackBar4Change();
    void TrackBar5Change();
    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void Edit4Change();
    void Edit5Change();
    void ScrollBar1Change();
    void ScrollBar2Change();

protected:
    // A picture file dropped onto the window is opened like Open Image.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Space held over the result preview shows the adjusted source there.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Quitting with a result never saved asks first, unless turned off.
    void closeEvent(QCloseEvent* event) override;

private:
    // Assembling the window (Unit1.cpp).
    void CreateControls();
    void CreatePreviews(QWidget* area);
    void CreateStatusBar();
    void CreateMenu();
    void ConnectHandlers();
    void ConnectPanning();
    void FormCreate();

    // The controls below the pictures (Unit1_Controls.cpp).
    QLayout* CreatePalette(QWidget* controls);
    QLayout* CreateColorSlots(QWidget* controls);
    QLayout* CreateDithering(QWidget* controls);
    QLayout* CreateSliders(QWidget* controls);
    void WhatEachControlDoes();
    // Arrow keys over a palette swatch move to its neighbour, which Tab
    // then reaches first.
    void FocusSwatch(int k);

    // The menus, one file each (Unit1_FileMenu.cpp and so on).
    void CreateFileMenu();
    void CreateEditMenu(QMenu* edit);
    void CreatePictureMenu();
    void CreateConvertMenu();
    void CreateViewMenu();
    void CreatePaletteMenu(QMenu* view);
    void CreateHelpMenu();
    // Help › Using: the window's own help.
    void UsingClick();

    // The layout (Unit1_Layout.cpp).
    void ApplyPreviewScale();
    // Places the banner, previews and bars in the room the picture area has,
    // at the largest zoom that fits it.
    void LayOutPictures();
    // The room the picture area takes at this zoom, with the banner or without it.
    QSize PictureRoom(int zoom, bool banner) const;
    // The window's size that shows the previews at this zoom, with the
    // banner or without it.
    QSize WindowSizeFor(int zoom, bool banner) const;

    // Fitting the screen (Unit1_ScreenFit.cpp).
    // WindowSizeFor with the frame the window manager adds.
    QSize FramedSize(int zoom, bool banner) const;
    // Sizes the window for the zoom, with the banner where that fits the screen.
    void SizeWindowFor(int zoom);
    QSize Decoration() const;
    QRect ScreenArea() const;

    // The palette (Unit1_Palette.cpp).
    // The palette remembered in the preferences, or the standard one when
    // that cannot be read any more (the status bar says why).
    void UseRememberedPalette();
    // Makes the palette the one in use: settings, swatches, menu and preferences.
    void UsePalette(const DisplayPalette& palette);
    // The palette swatches and the slots in the palette's colours.
    void ShowPalette();
    // The menu item of the palette in use checked, a palette file's among them.
    void ShowPaletteChoice();

    // The view of the picture (Unit1_View.cpp).
    // Arrow keys over a preview pan the picture; true when the key was one.
    bool PanByKey(const QKeyEvent& key);
    void FitClick();
    void FillClick();
    void ActualSizeClick();
    void ZoomInClick();
    void ZoomOutClick();
    void SetScaleClick();
    void PalPixelAspectToggled(bool on);
    void ShowPalAspect(bool on);
    void TurnClick(PictureTurn turn);
    // Turns the picture and keeps its orientation; false when a turn failed.
    bool TurnPicture(const std::vector<PictureTurn>& turns);
    // Shows the picture at this scale, keeping the picture point under the
    // anchor (a source preview pixel) in place.
    void ZoomPicture(double percent, QPoint anchor);
    // Scale Up (steps above 0) and Down, and Ctrl + wheel.
    void StepScale(int steps, QPoint anchor);
    void SetFraming(const Framing& framing);
    // The point the zoom commands and a framing chosen from the menu or
    // kept keep in place: the window's centre.
    static constexpr QPoint WindowCentre{PictureWidth / 2, PictureHeight / 2};
    bool Reframe(const Framing& framing, QPoint anchor);
    void FollowFraming();
    void PanRedraw();
    // Repaints the source preview, the live conversion after it.
    void RedrawSource();

    // The colours and the conversion (Unit1_Colors.cpp).
    // The window's default state: the best picture's framing, colour mode
    // and dithering, the sliders at 0 and the classic slots.
    void SetDefaults();
    // Puts the framing, colour mode and dithering into the preferences.
    void RememberSettings();
    // The framing, colour mode and dithering the preferences hold.
    void UseRememberedSettings();
    void RewriteRgbEdits();
    void MoveSlider(int index);
    // Converts again soon when "Convert As You Change" is on and there is a picture.
    void RequestConversion();
    // The dithering buttons and the serpentine box as the settings say.
    void ShowDither(DitherMode mode, bool serpentine);
    // One conversion with the controls' settings; true when the result
    // preview is going to be painted. A live one is quick per cell, its search
    // left to Searches.
    bool ConvertAndShow(bool live);
    // The result as the controls ask for it: the pending change converted and
    // a search under way finished, for commands that use the result.
    void SettleResult();
    void AdoptSearch(const PendingSearch& search, const CellColorChoice& searched);
    ConversionSettings ReadSettings() const;

    // Undo and Redo (Unit1_Edit.cpp).
    // A change of the settings, colours or framing by this control: an Undo
    // step, a live conversion and the result's mark.
    void Changed(UndoControl control);
    // Pushes an Undo step from the last state shown to the current one.
    void RecordChange(UndoControl control);
    EditState CurrentState() const;
    // Shows a state from the Undo history: the document first, then the
    // controls without their handlers.
    void ShowState(const EditState& state);
    void ShowSettings(const ConversionSettings& settings);

    // The result's marks (Unit1_Result.cpp).
    // Whether the result shown was made from another picture or state, and
    // the marks that say so.
    bool ResultOutOfDate() const;
    void UpdateResultMark();
    // The score of the last conversion, hidden while it belongs to another
    // picture or settings.
    void ShowScore(bool stale);

    // Touching up the result (Unit1_TouchUp.cpp, the tools in touch_up_tools).
    void CreateTouchUp();
    // The result changed by a touch-up or its Undo: shown, and not saved.
    void TouchedUp();
    // Before the result is converted again over touch-ups: asks whether to
    // discard them; discarded, they are an Undo step that brings them back.
    bool DiscardTouchUps();
    // A picture this program saved, opened straight into the edit mode.
    void ShowFinishedPicture(const QString& path);
    // A raw image's sprite colour: the one remembered for the file, or asked.
    std::optional<int> RawSpriteColor(const QString& path);

    // Opening and saving (Unit1_File.cpp).
    void CreateRecentMenu(QMenu* file);
    void FillRecentMenu();
    void ShowOpenProblem(const QString& path, const QString& problem);
    static QString NamingFile(const QString& path, const QString& problem);
    // Opens the file; savedAs, when given, is the file the saves name theirs
    // after in its place (the picture is a copy), and the picture is not
    // remembered among the recent files.
    void OpenPicture(const QString& path, const QString& savedAs);
    void SaveWith(const SaveCommand& command);
    void SaveInto(const SaveCommand& command, const QString& path);

    void Progress(int row) override;
    void Status(std::string_view text) override;
    void Roles(std::string_view ink, std::string_view paper, std::string_view sprite) override;

    std::unique_ptr<QtUserDialogs> OwnDialogs;
    UserDialogs* Dialogs;
    QDialog* Form2 = nullptr;

    std::unique_ptr<PictureDocument> Document_;
    std::unique_ptr<ProgressDisplay> Display;
    ConversionScheduler* Scheduler = nullptr;
    CellSearchRunner* Searches = nullptr;
    // View › "Show on C64 Emulator" and its settings.
    EmulatorMenu* Emulator = nullptr;
    // View › "Show on C64 over the Network" and its settings.
    NetworkMenu* Network = nullptr;
    PreviewScale Scale;
    // The zoom last chosen in the View menu; Scale.zoom is at most this.
    int ChosenZoom = 1;
    // While above 0 the window sizes itself, and the zoom that follows is
    // not the user's choice.
    int Sizing = 0;
    // The zoom and size the window last sized itself for; a zoom reached
    // otherwise is the user's.
    int SizedZoom = 0;
    QSize SizedSize;
    std::unique_ptr<Preferences> Prefs;
    std::unique_ptr<RecentFiles> Recent;
    QUndoStack* UndoStack = nullptr;
    // The state the controls showed after the last Undo step; the next one
    // starts from it.
    EditState Shown;
    // Raised whenever a new gesture starts, so that Undo steps of one slider
    // drag or pan merge, and those of two do not.
    int Gesture = 0;
    // While above 0, changes are not recorded (Defaults records one step).
    int Quiet = 0;
    std::optional<QRect> FixedScreenArea;
    DisplayPalette CurrentPalette = StandardPalette();
    // The window frame the zooms on offer were last worked out with.
    QSize FittedDecoration;
    // The adjusted picture while it is shown in place of the result.
    PreviewSurface Before;

    // The picture shown, how many pictures were opened, and how far the one
    // shown is turned.
    QString PictureFile;
    int PictureNumber = 0;
    PictureOrientation Orientation;
    // What the last conversion was made from.
    QString ResultFile;
    int ResultPicture = 0;
    EditState ResultState;
    // What the status bar said when the last conversion ended.
    QString ResultStatus;
    // The file the saves of the picture shown are named after.
    QString SaveBeside;
    // Where the sample picture is copied to, once asked for.
    std::unique_ptr<QTemporaryDir> SampleFolder;
    // The result's file or the file last saved, whose name the saves propose.
    QString SaveName;
    // The program file Save C64 Prg last wrote for the picture shown.
    QString ProgramFile;
    // Whether the result shown was saved into any file since it was made.
    bool ResultSaved = true;
    // Pan bar positions when the source preview was grabbed.
    QPoint GrabPositions;

    // The window's client area less its margins; every control lies in it.
    QWidget* ClientArea = nullptr;
    // Banner, previews and bars; the controls below them.
    PictureArea* Pictures = nullptr;
    QWidget* ControlsArea = nullptr;
    QLabel* Image3 = nullptr;
    QFrame* Panel1 = nullptr;
    PreviewView* Image1 = nullptr;
    QFrame* Panel2 = nullptr;
    PreviewView* Image2 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    QScrollBar* ScrollBar2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    std::array<ColourSwatch*, 16> PaletteSwatches{};  // Panel3 .. Panel18
    QGroupBox* GroupBox2 = nullptr;
    std::array<ColourSwatch*, SlotCount> SlotSwatches{};   // Panel19 .. Panel21
    std::array<QRadioButton*, SlotCount> SlotButtons{};    // RadioButton1 .. RadioButton3
    QCheckBox* CheckBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QRadioButton* RadioButton5 = nullptr;
    QRadioButton* RadioButton6 = nullptr;
    QRadioButton* RadioButton7 = nullptr;
    // Every dithering button in DitherChoices' order, the four above among them.
    std::array<QRadioButton*, 9> DitherRadios{};
    QCheckBox* SerpentineBox = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QGroupBox* GroupBox5 = nullptr;
    std::array<QSlider*, SliderCount> TrackBars{};  // TrackBar1 .. TrackBar5
    std::array<QLineEdit*, SliderCount> Edits{};    // Edit1 .. Edit5
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel = nullptr;
    QLabel* ScaleLabel = nullptr;
    QLabel* ScoreLabel = nullptr;
    QLabel* ResultMark = nullptr;
    // On the result preview while it shows the adjusted picture.
    QLabel* BeforeMark = nullptr;
    QPushButton* SuggestButton = nullptr;
    QComboBox* ColorModeChoice = nullptr;
    QAction* PalAspectAction = nullptr;
    QAction* ConvertAsYouChange = nullptr;
    QAction* RunsOnAnyC64 = nullptr;
    QAction* AskBeforeQuitting = nullptr;
    std::array<QAction*, MaxZoom> ZoomActions{};  // Zoom1x .. Zoom4x
    std::array<QAction*, 3> FramingActions{};       // Fit, Fill, Actual Size
    QAction* BeforeAfter = nullptr;
    QAction* ConvertAction = nullptr;
    QAction* SuggestAction = nullptr;
    QAction* CompareAction = nullptr;
    QAction* CopyAction = nullptr;
    std::array<QAction*, 2> ColorModeActions{};  // Three Colors, Per Cell
    CompareView* Comparison = nullptr;
    TouchUpTools* TouchUp = nullptr;
    // Over the source preview when the result was opened from a finished file.
    QLabel* SourceNote = nullptr;
    // The saves of the File menu, enabled once there is a result.
    std::vector<QAction*> SaveActions;
    QMenu* RecentMenu = nullptr;
    QMenu* PaletteMenu = nullptr;
    QActionGroup* PaletteChoices = nullptr;
    // The item of the palette file in use, hidden while a built-in one is.
    QAction* PaletteFileChoice = nullptr;
};

}  // namespace morvalen
