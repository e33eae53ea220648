// The main window: previews, pan scroll bars, palette and colour slots, role
// labels, dithering choice, colour sliders with their edit boxes, Convert and
// Defaults, the menu, the progress bar and the status bar. It is a view of one
// PictureDocument: its handlers turn widget events into document calls and show
// what the document reports.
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
// Controls added since have names that say what they are (SuggestButton,
// DitherKernel, ScaleLabel, ScoreLabel, the menu actions).
// Controls added since carry descriptive names (ViewMenu, ConvertAsYouChange,
// Zoom1x .. Zoom3x, ExportPreview).
#pragma once

#include <QMainWindow>
#include <QPoint>
#include <array>
#include <memory>
#include <string_view>

#include "core/conversion_observer.h"
#include "core/conversion_settings.h"
#include "ui/preview_view.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QStatusBar;

namespace morvalen {

class ColourSwatch;
class ConversionScheduler;
class PictureDocument;
class ProgressDisplay;
class QtUserDialogs;
class UserDialogs;
struct Framing;
struct SaveCommand;

inline constexpr int SliderCount = 5;
inline constexpr int SlotCount = 3;
inline constexpr int ZoomCount = 3;  // Zoom 1x .. 3x

class TForm1 final : public QMainWindow, private ConversionObserver {
    Q_OBJECT

public:
    // With no dialogs given the window asks through the desktop's own.
    explicit TForm1(UserDialogs* dialogs = nullptr);
    ~TForm1() override;

    // The About window that About1Click shows; owned elsewhere.
    void SetAboutWindow(QDialog* about) { Form2 = about; }

    // "Open Image" for a file already chosen, as from the command line.
    void OpenImageFile(const QString& path);

    // The picture the window shows and converts.
    const PictureDocument& Document() const { return *Document_; }

    void OpenImage1Click();
    void SaveRaw1Click();
    void SaveC64Prg1Click();
    void ExportPreviewClick();
    // View menu: "Convert As You Change" and the display zoom of both previews.
    void ConvertAsYouChangeToggled(bool on);
    void ZoomClick(int zoom);
    void About1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    // Fills the slots with the suggested colours and converts.
    void SuggestClick();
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

private:

    void CreateControls();
    void CreatePreviews(QWidget* client);
    void CreatePalette(QWidget* client);
    void CreateColorSlots(QWidget* client);
    void CreateDithering(QWidget* client);
    void CreateSliders(QWidget* client);
    void CreateStatusBar();
    void CreateMenu();
    void CreatePictureMenu();
    void CreateViewMenu();
    void FitClick();
    void FillClick();
    void ActualSizeClick();
    void ZoomInClick();
    void ZoomOutClick();
    void SetScaleClick();
    void PalPixelAspectToggled(bool on);
    // Shows the picture at this scale, keeping the picture point under the
    // anchor (a source preview pixel) in place.
    void ZoomPicture(double percent, QPoint anchor);
    void SetFraming(const Framing& framing);
    void FollowFraming();
    void ConnectHandlers();
    void ConnectPanning();
    void ApplyPreviewScale();
    void FormCreate();
    void SetDefaults();
    void RewriteRgbEdits();
    void MoveSlider(int index);
    void PanRedraw();
    // Converts again soon when "Convert As You Change" is on and there is a picture.
    void RequestConversion();
    // One conversion with the controls' settings; true when the result
    // preview is going to be painted.
    bool ConvertAndShow();
    void SaveWith(const SaveCommand& command);
    ConversionSettings ReadSettings() const;

    void Progress(int row) override;
    void Status(std::string_view text) override;
    void Roles(std::string_view ink, std::string_view paper, std::string_view sprite) override;

    std::unique_ptr<QtUserDialogs> OwnDialogs;
    UserDialogs* Dialogs;
    QDialog* Form2 = nullptr;

    std::unique_ptr<PictureDocument> Document_;
    std::unique_ptr<ProgressDisplay> Display;
    ConversionScheduler* Scheduler = nullptr;
    PreviewScale Scale;
    // The file last opened or saved, whose name the save commands propose.
    QString LastFile;
    // Pan bar positions when the source preview was grabbed.
    QPoint GrabPositions;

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
    QPushButton* SuggestButton = nullptr;
    QComboBox* DitherKernel = nullptr;
    QAction* PalAspectAction = nullptr;
    QAction* ConvertAsYouChange = nullptr;
    std::array<QAction*, ZoomCount> ZoomActions{};  // Zoom1x .. Zoom3x
};

}  // namespace morvalen
