#include "ui/Unit1.h"

#include <QAction>
#include <QAbstractItemView>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QScreen>
#include <QUndoStack>
#include <QWindow>

#include "core/palette.h"
#include "document/picture_document.h"
#include "ui/artwork.h"
#include "ui/colour_swatch.h"
#include "ui/conversion_scheduler.h"
#include "ui/dither_kernels.h"
#include "ui/emulator_menu.h"
#include "ui/network_menu.h"
#include "ui/pan_gesture.h"
#include "ui/preferences.h"
#include "ui/preview_view.h"
#include "ui/product_names.h"
#include "ui/progress_display.h"
#include "ui/recent_files.h"
#include "ui/scale_steps.h"
#include "ui/screen_fit.h"
#include "ui/settings_command.h"
#include "ui/slider_edit.h"
#include "ui/user_dialogs.h"
#include "ui/using_help.h"
#include "ui/window_font.h"
#include "ui/window_layout.h"
#include "ui/work_progress_bar.h"

namespace morvalen {
namespace {

// Control geometry: x, y of the top-left corner inside the parent, width, height.
// The previews with their frames and bars sit where WindowLayout puts them for
// the zoom; the controls below them at these places, moved as a block. All of
// them lie inside the client area, which keeps this room from the window's
// edges, the menu bar and the status bar.
constexpr QMargins WindowMargins(8, 4, 8, 8);
constexpr int StatusBarHeight = 19;
// The progress bar in the status bar, drawn while work runs.
constexpr int ProgressBarWidth = 160;
// Room between the mark of the adjusted picture and the result preview's
// bottom-right corner, where a picture's subject is least often.
constexpr int BeforeMarkRoom = 4;

constexpr QRect Image3Place(2, 0, BannerWidth, BannerHeight);

constexpr QRect GroupBox1Place(8, 328, 273, 41);
constexpr int SwatchLeft = 8;
constexpr int SwatchTop = 16;
constexpr int SwatchSize = 16;

constexpr QRect GroupBox2Place(0, 368, 161, 161);
constexpr std::array<QRect, SlotCount> SlotSwatchPlaces = {
    QRect(8, 16, 16, 16), QRect(8, 32, 16, 16), QRect(8, 48, 16, 16)};
constexpr std::array<QRect, SlotCount> SlotButtonPlaces = {
    QRect(32, 16, 73, 17), QRect(32, 32, 81, 17), QRect(32, 48, 81, 17)};
constexpr QRect CheckBox1Place(8, 72, 105, 17);
constexpr int RoleCaptionLeft = 8;
constexpr int RoleNameLeft = 110;
constexpr int InkRow = 96;
constexpr int PaperRow = 112;
constexpr int SpriteRow = 128;
constexpr QRect ColorModePlace(8, 142, 145, 17);

constexpr QRect GroupBox3Place(168, 368, 113, 89);
constexpr QRect RadioButton7Place(8, 16, 65, 17);
constexpr QRect RadioButton4Place(8, 32, 81, 17);
constexpr QRect RadioButton5Place(8, 48, 81, 17);
constexpr QRect RadioButton6Place(8, 64, 73, 17);
constexpr QRect BitBtn2Place(168, 464, 113, 25);
// In the free space beside "Swap Ink/Paper" and below "Defaults".
constexpr QRect SuggestPlace(112, 70, 46, 21);
// Below the dithering buttons and Defaults, as wide as its longest name.
constexpr QPoint KernelPlace(168, 500);


constexpr QRect GroupBox4Place(288, 328, 417, 97);
constexpr QRect GroupBox5Place(288, 424, 417, 73);
// Each slider's name to its left, then the slider up to its edit box.
constexpr int SliderCaptionLeft = 8;
constexpr int SliderCaptionWidth = 58;
constexpr int SliderLeft = 68;
constexpr int SliderWidth = 298;
constexpr int SliderHeight = 20;
constexpr int EditLeft = 368;
constexpr int EditWidth = 41;
constexpr int EditHeight = 21;
constexpr std::array<int, 3> SliderRows = {16, 40, 64};

constexpr QRect BitBtn1Place(632, 504, 73, 25);

// Room between the scale in the status bar and the window's edge.
constexpr int ScaleLabelMargin = 8;
// Room beside the longest kernel name in the open kernel list.
constexpr int KernelListMargin = 24;

// Each slider: its range, the group box row it sits in, its name and what it does.
struct SliderSpec {
    int minimum;
    int maximum;
    int row;
    const char* caption;
    const char* tip;
};
constexpr std::array<SliderSpec, SliderCount> Sliders = {{
    {-255, 255, 0, "Red", "Added to the red of every pixel before the conversion"},
    {-255, 255, 1, "Green", "Added to the green of every pixel before the conversion"},
    {-255, 255, 2, "Blue", "Added to the blue of every pixel before the conversion"},
    {-255, 255, 0, "Brightness", "Added to all three colors of every pixel before the conversion"},
    {-100, 100, 1, "Contrast", "Spreads the colors apart (above 0) or draws them together (below 0) around the middle"},
}};

// Backgrounds of the three RGB edit boxes; the text is white to stay readable.
constexpr std::array<QRgb, 3> RgbEditBackgrounds = {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255)};

constexpr const char* NoRole = "n/a";

template <typename Widget>
Widget* Named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

template <typename Widget>
Widget* Named(Widget* widget, const QString& name, const QRect& place) {
    widget->setGeometry(place);
    return Named(widget, name);
}

QString Numbered(const char* kind, int number) { return QString::fromLatin1(kind) + QString::number(number); }

QLabel* RoleLabel(QWidget* parent, int number, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(Numbered("Label", number));
    label->move(left, top);
    label->adjustSize();
    return label;
}

QRadioButton* RadioButton(QWidget* parent, int number, const QString& text, const QRect& place) {
    return Named(new QRadioButton(text, parent), Numbered("RadioButton", number), place);
}

QFrame* SunkenFrame(QWidget* parent, const char* name) {
    auto* frame = Named(new QFrame(parent), QString::fromLatin1(name));
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return frame;
}

}  // namespace

TForm1::TForm1(UserDialogs* dialogs, QSettings* store)
    : Document_(std::make_unique<PictureDocument>()),
      Prefs(std::make_unique<Preferences>(store)),
      Recent(std::make_unique<RecentFiles>(store)) {
    if (dialogs == nullptr) {
        OwnDialogs = std::make_unique<QtUserDialogs>(this);
        dialogs = OwnDialogs.get();
    }
    Dialogs = dialogs;

    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(ProductName) + QStringLiteral(" - ") + QString::fromUtf8(MakerNotice));
    setFont(WindowFont());
    setAcceptDrops(true);
    UndoStack = new QUndoStack(this);
    CreateControls();
    CreateMenu();
    ConnectHandlers();
    ChosenZoom = Prefs->Zoom(ZoomCount);
    Scale.zoom = ChosenZoom;
    ZoomActions[static_cast<std::size_t>(Scale.zoom - 1)]->setChecked(true);
    ConvertAsYouChange->setChecked(Prefs->ConvertAsYouChange());
    RunsOnAnyC64->setChecked(Prefs->RunsOnAnyC64());
    ApplyPreviewScale();
    UseRememberedPalette();
    FormCreate();
    Shown = CurrentState();
    if (const QString folder = Prefs->LastFolder(); !folder.isEmpty()) Dialogs->StartIn(folder);
    // Space held over the result preview, whichever control has the focus.
    qApp->installEventFilter(this);
}

TForm1::~TForm1() = default;

void TForm1::CreateControls() {
    auto* frame = new QWidget(this);
    setCentralWidget(frame);
    auto* client = Named(new QWidget(frame), QStringLiteral("ClientArea"));
    client->move(WindowMargins.left(), WindowMargins.top());
    ClientArea = client;

    Image3 = Named(new QLabel(client), QStringLiteral("Image3"), Image3Place);
    Image3->setPixmap(PaintBanner());
    CreatePreviews(client);
    CreatePalette(client);
    CreateColorSlots(client);
    CreateDithering(client);
    CreateSliders(client);
    BitBtn1 = Named(new QPushButton(tr("Convert"), client), QStringLiteral("BitBtn1"), BitBtn1Place);
    BitBtn1->setEnabled(false);
    BitBtn1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    BitBtn1->setToolTip(tr("Convert the window with these settings (Ctrl+Return)"));
    CreateStatusBar();
    WhatEachControlDoes();
    Display = std::make_unique<ProgressDisplay>(ProgressBar1, StatusPanel);
    Scheduler = new ConversionScheduler([this] { return ConvertAndShow(); }, this);
}

// The two previews in their sunken panels and the pan bars; ApplyPreviewScale
// places them.
void TForm1::CreatePreviews(QWidget* client) {
    Panel1 = SunkenFrame(client, "Panel1");
    Image1 = Named(new PreviewView(Document_->SourcePreview(), Panel1), QStringLiteral("Image1"));
    Panel2 = SunkenFrame(client, "Panel2");
    Image2 = Named(new PreviewView(Document_->ResultPreview(), Panel2), QStringLiteral("Image2"));
    BeforeMark = Named(new QLabel(tr("Before conversion"), Image2), QStringLiteral("BeforeMark"));
    BeforeMark->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 160); color: white; padding: 2px 4px; }"));
    BeforeMark->adjustSize();
    BeforeMark->hide();

    // Pan bars: the position is the picture pixel at the window's left (top)
    // edge, one pixel per arrow; a page is the window, so the thumb's length
    // shows how much of the picture is in view.
    ScrollBar1 = Named(new QScrollBar(Qt::Horizontal, client), QStringLiteral("ScrollBar1"));
    ScrollBar2 = Named(new QScrollBar(Qt::Vertical, client), QStringLiteral("ScrollBar2"));
    for (QScrollBar* bar : {ScrollBar1, ScrollBar2}) {
        bar->setRange(0, 0);
        bar->setSingleStep(1);
        bar->setEnabled(false);
    }
    ScrollBar1->setPageStep(PictureWidth);
    ScrollBar2->setPageStep(PictureHeight);
}

// The sixteen palette swatches.
void TForm1::CreatePalette(QWidget* client) {
    GroupBox1 = Named(new QGroupBox(tr("C64 Palette"), client), QStringLiteral("GroupBox1"), GroupBox1Place);
    for (int k = 0; k < PaletteSize; ++k) {
        PaletteSwatches[k] = Named(new ColourSwatch(GroupBox1), Numbered("Panel", 3 + k),
                                   QRect(SwatchLeft + SwatchSize * k, SwatchTop, SwatchSize, SwatchSize));
    }
}

// The three colour slots with their radio buttons, the swap box and the role labels.
void TForm1::CreateColorSlots(QWidget* client) {
    GroupBox2 = Named(new QGroupBox(tr("Selected Colors"), client), QStringLiteral("GroupBox2"), GroupBox2Place);
    for (int slot = 0; slot < SlotCount; ++slot) {
        SlotSwatches[slot] = Named(new ColourSwatch(GroupBox2), Numbered("Panel", 19 + slot), SlotSwatchPlaces[slot]);
        SlotButtons[slot] =
            RadioButton(GroupBox2, 1 + slot, tr("Color %1").arg(slot + 1), SlotButtonPlaces[slot]);
    }
    SlotButtons[0]->setChecked(true);
    CheckBox1 = Named(new QCheckBox(tr("Swap Ink/Paper"), GroupBox2), QStringLiteral("CheckBox1"), CheckBox1Place);
    SuggestButton = Named(new QPushButton(tr("Suggest"), GroupBox2), QStringLiteral("SuggestButton"), SuggestPlace);
    SuggestButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    SuggestButton->setToolTip(tr("Put the three colors that convert this window best into the slots, and convert (Ctrl+G)"));
    SuggestButton->setEnabled(false);
    Label3 = RoleLabel(GroupBox2, 3, tr("Color used as Ink"), RoleCaptionLeft, InkRow);
    Label4 = RoleLabel(GroupBox2, 4, tr(NoRole), RoleNameLeft, InkRow);
    Label5 = RoleLabel(GroupBox2, 5, tr("Color used as Paper"), RoleCaptionLeft, PaperRow);
    Label6 = RoleLabel(GroupBox2, 6, tr(NoRole), RoleNameLeft, PaperRow);
    Label1 = RoleLabel(GroupBox2, 1, tr("Color used as Sprite"), RoleCaptionLeft, SpriteRow);
    Label2 = RoleLabel(GroupBox2, 2, tr(NoRole), RoleNameLeft, SpriteRow);
    ColorModeChoice = Named(new QComboBox(GroupBox2), QStringLiteral("ColorModeChoice"), ColorModePlace);
    ColorModeChoice->addItems({tr("Three colors"), tr("Per cell")});
    ColorModeChoice->setToolTip(tr("Three colors for the whole picture, or an ink and a paper color chosen for "
                                   "every 8 × 8 cell over one sprite color"));
}

// The dithering choice and the Defaults button below it.
void TForm1::CreateDithering(QWidget* client) {
    GroupBox3 = Named(new QGroupBox(tr("Dithering"), client), QStringLiteral("GroupBox3"), GroupBox3Place);
    RadioButton7 = RadioButton(GroupBox3, 7, tr("None"), RadioButton7Place);
    RadioButton4 = RadioButton(GroupBox3, 4, tr("Ordered 4x4"), RadioButton4Place);
    RadioButton5 = RadioButton(GroupBox3, 5, tr("Ordered 8x8"), RadioButton5Place);
    RadioButton6 = RadioButton(GroupBox3, 6, tr("Custom"), RadioButton6Place);
    RadioButton6->setChecked(true);

    BitBtn2 = Named(new QPushButton(tr("Defaults"), client), QStringLiteral("BitBtn2"), BitBtn2Place);

    // Other kernels: choosing one sets the four buttons aside until "Kernel: none" is chosen again.
    DitherKernel = Named(new QComboBox(client), QStringLiteral("DitherKernel"));
    DitherKernel->addItem(tr("Kernel: none"));
    for (const KernelChoice& choice : KernelChoices) DitherKernel->addItem(tr(choice.name));
    DitherKernel->setToolTip(tr("Error diffusion with a classic kernel instead of the buttons above"));
    // As wide as its longest name, so that the name chosen shows whole.
    DitherKernel->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    DitherKernel->move(KernelPlace);
    DitherKernel->resize(DitherKernel->sizeHint());
    DitherKernel->view()->setMinimumWidth(DitherKernel->view()->sizeHintForColumn(0) + KernelListMargin);
}

// The five sliders with their edit boxes, in the RGB and the brightness/contrast groups.
void TForm1::CreateSliders(QWidget* client) {
    GroupBox4 = Named(new QGroupBox(tr("RGB Sliders"), client), QStringLiteral("GroupBox4"), GroupBox4Place);
    GroupBox5 =
        Named(new QGroupBox(tr("Brightness / Contrast"), client), QStringLiteral("GroupBox5"), GroupBox5Place);
    for (int i = 0; i < SliderCount; ++i) {
        QGroupBox* group = i < 3 ? GroupBox4 : GroupBox5;
        const int top = SliderRows[Sliders[i].row];
        TrackBars[i] = Named(new QSlider(Qt::Horizontal, group), Numbered("TrackBar", i + 1),
                             QRect(SliderLeft, top, SliderWidth, SliderHeight));
        TrackBars[i]->setRange(Sliders[i].minimum, Sliders[i].maximum);
        TrackBars[i]->setSingleStep(1);
        TrackBars[i]->setPageStep(1);
        TrackBars[i]->setTickPosition(QSlider::NoTicks);
        TrackBars[i]->setValue(0);
        auto* caption = Named(new QLabel(tr(Sliders[i].caption), group), Numbered("SliderCaption", i + 1),
                              QRect(SliderCaptionLeft, top, SliderCaptionWidth, SliderHeight));
        caption->setBuddy(TrackBars[i]);
        Edits[i] = Named(new QLineEdit(QStringLiteral("0"), group), Numbered("Edit", i + 1),
                         QRect(EditLeft, top, EditWidth, EditHeight));
        Edits[i]->setValidator(new SliderEditValidator(*TrackBars[i], Edits[i]));
    }
    for (std::size_t i = 0; i < RgbEditBackgrounds.size(); ++i) {
        QPalette colours = Edits[i]->palette();
        colours.setColor(QPalette::Base, QColor::fromRgb(RgbEditBackgrounds[i]));
        colours.setColor(QPalette::Text, Qt::white);
        Edits[i]->setPalette(colours);
    }
}

void TForm1::CreateStatusBar() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(StatusBarHeight);
    StatusBar1->setSizeGripEnabled(false);
    // A plain label as the one panel: temporary messages (menu status tips)
    // would otherwise wipe the text.
    StatusPanel = new QLabel(StatusBar1);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    StatusBar1->addWidget(StatusPanel, 1);
    ScoreLabel = new QLabel(StatusBar1);
    ScoreLabel->setObjectName(QStringLiteral("ScoreLabel"));
    ScoreLabel->setToolTip(tr("How far the result is from the adjusted picture: lower is better"));
    StatusBar1->addPermanentWidget(ScoreLabel);
    ResultMark = new QLabel(StatusBar1);
    ResultMark->setObjectName(QStringLiteral("ResultMark"));
    ResultMark->setVisible(false);
    StatusBar1->addPermanentWidget(ResultMark);
    ScaleLabel = new QLabel(StatusBar1);
    ScaleLabel->setObjectName(QStringLiteral("ScaleLabel"));
    ScaleLabel->setContentsMargins(0, 0, ScaleLabelMargin, 0);
    StatusBar1->addPermanentWidget(ScaleLabel);
    ProgressBar1 = Named(new WorkProgressBar(StatusBar1), QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, ProgressRange);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedWidth(ProgressBarWidth);
    StatusBar1->addPermanentWidget(ProgressBar1);
    setStatusBar(StatusBar1);
}

// Tooltips of the classic controls, which say what each one does.
void TForm1::WhatEachControlDoes() {
    for (int i = 0; i < SliderCount; ++i) {
        const QString tip = tr(Sliders[i].tip) + tr(" (%1 to %2)").arg(Sliders[i].minimum).arg(Sliders[i].maximum);
        TrackBars[i]->setToolTip(tip);
        Edits[i]->setToolTip(tip);
    }
    CheckBox1->setToolTip(tr("Exchange which of the two colors other than the sprite color is ink and which is paper"));
    BitBtn2->setToolTip(tr("Put the sliders, the dithering and the three colors back as they were at the start"));
    RadioButton7->setToolTip(tr("Every pixel becomes the nearest of the three colors"));
    RadioButton4->setToolTip(tr("Mixes the colors in a regular 4 × 4 pattern"));
    RadioButton5->setToolTip(tr("Mixes the colors in a finer regular 8 × 8 pattern"));
    RadioButton6->setToolTip(tr("Error diffusion: each pixel's error is passed on to its neighbors"));
    ShowColorMode(ReadSettings());
}

void TForm1::CreateMenu() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("File1"));
    struct Item {
        const char* name;
        const char* text;
        QKeySequence shortcut;
        void (TForm1::*handler)();
    };
    const std::array<Item, 5> items = {{
        {"OpenImage1", "&Open Image", QKeySequence::Open, &TForm1::OpenImage1Click},
        {"SaveRaw1", "Save &Raw", QKeySequence(Qt::CTRL | Qt::Key_R), &TForm1::SaveRaw1Click},
        {"SaveC64Prg1", "Save C64 &Prg", QKeySequence::Save, &TForm1::SaveC64Prg1Click},
        {"ExportPreview", "&Export Preview...", QKeySequence(Qt::CTRL | Qt::Key_E), &TForm1::ExportPreviewClick},
        {"SaveDiskImage", "Save &Disk Image...", QKeySequence(Qt::CTRL | Qt::Key_D), &TForm1::SaveDiskImageClick},
    }};
    for (const Item& item : items) {
        QAction* action = file->addAction(tr(item.text), this, item.handler);
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(item.shortcut);
        if (item.handler == &TForm1::OpenImage1Click)
            CreateRecentMenu(file);
        else
            SaveActions.push_back(action);
    }
    // Until the first conversion there is nothing to save.
    for (QAction* save : SaveActions) save->setEnabled(false);
    RunsOnAnyC64 = file->addAction(tr("Runs on Any C64 (PAL and NTSC)"));
    RunsOnAnyC64->setObjectName(QStringLiteral("RunsOnAnyC64"));
    RunsOnAnyC64->setCheckable(true);
    connect(RunsOnAnyC64, &QAction::toggled, this, &TForm1::RunsOnAnyC64Toggled);
    file->addSeparator();
    QAction* exit = file->addAction(tr("E&xit"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("Exit1"));
    exit->setShortcut(QKeySequence::Quit);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    CreateEditMenu(edit);
    CreatePictureMenu();
    CreateViewMenu();

    CreateHelpMenu();
}

// Help: how to use the program, from the README, and the About window.
void TForm1::CreateHelpMenu() {
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    QAction* use = help->addAction(tr("&Using %1").arg(QString::fromUtf8(ProductName)), this, &TForm1::UsingClick);
    use->setObjectName(QStringLiteral("UsingHelp"));
    use->setShortcut(QKeySequence::HelpContents);
    help->addSeparator();
    QAction* about = help->addAction(tr("&About %1").arg(QString::fromUtf8(ProductName)), this, &TForm1::About1Click);
    about->setObjectName(QStringLiteral("About1"));
}

// Picture: how large the picture is shown in the source preview, and whether
// it is widened for the C64's narrow pixels.
void TForm1::CreatePictureMenu() {
    QMenu* picture = menuBar()->addMenu(tr("&Picture"));
    picture->setObjectName(QStringLiteral("PictureMenu"));
    struct Item {
        const char* name;
        const char* text;
        QList<QKeySequence> shortcuts;
        void (TForm1::*handler)();
    };
    // Scale Up and Down change the picture's scale; the View menu's zooms the
    // size of the previews. Both take the desktop's standard zoom keys, and
    // Ctrl+= as well, where + needs Shift.
    const QList<QKeySequence> scaleUpKeys = QKeySequence::keyBindings(QKeySequence::ZoomIn)
                                            << QKeySequence(Qt::CTRL | Qt::Key_Equal);
    const std::array<Item, 6> items = {{
        {"FitPicture", "&Fit", {QKeySequence(Qt::CTRL | Qt::Key_F)}, &TForm1::FitClick},
        {"FillPicture", "F&ill", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)}, &TForm1::FillClick},
        {"ActualSize", "&Actual Size", {QKeySequence(Qt::CTRL | Qt::Key_0)}, &TForm1::ActualSizeClick},
        {"ZoomIn", "Scale &Up", scaleUpKeys, &TForm1::ZoomInClick},
        {"ZoomOut", "Scale &Down", QKeySequence::keyBindings(QKeySequence::ZoomOut), &TForm1::ZoomOutClick},
        {"SetScale", "&Scale...", {}, &TForm1::SetScaleClick},
    }};
    // The first three are the framings, checked only while the picture is
    // framed so; another scale checks none.
    auto* framings = new QActionGroup(this);
    framings->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (std::size_t i = 0; i < items.size(); ++i) {
        QAction* action = picture->addAction(tr(items[i].text), this, items[i].handler);
        action->setObjectName(QString::fromLatin1(items[i].name));
        action->setShortcuts(items[i].shortcuts);
        if (i < FramingActions.size()) {
            action->setCheckable(true);
            framings->addAction(action);
            FramingActions[i] = action;
        }
    }
    picture->addSeparator();
    const struct {
        const char* name;
        const char* text;
        QKeySequence shortcut;
        PictureTurn turn;
    } turns[] = {
        {"RotateLeft", "Rotate &Left", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), PictureTurn::Left},
        {"RotateRight", "Rotate &Right", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), PictureTurn::Right},
        {"FlipPicture", "Fli&p Left to Right", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H), PictureTurn::Flip},
    };
    for (const auto& item : turns) {
        QAction* action = picture->addAction(tr(item.text), this, [this, turn = item.turn] { TurnClick(turn); });
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(item.shortcut);
    }
    picture->setToolTipsVisible(true);
    picture->actions().constLast()->setToolTip(tr("Mirror the picture: its left side goes to the right"));
    picture->addSeparator();
    PalAspectAction = picture->addAction(tr("PAL Pixel Aspect"));
    PalAspectAction->setObjectName(QStringLiteral("PalPixelAspect"));
    PalAspectAction->setCheckable(true);
    connect(PalAspectAction, &QAction::toggled, this, &TForm1::PalPixelAspectToggled);
}

// View: live conversion, the display zoom, the emulator and the C64 on the network.
void TForm1::CreateViewMenu() {
    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->setObjectName(QStringLiteral("ViewMenu"));
    // A zoom that does not fit the screen says why in its tooltip.
    view->setToolTipsVisible(true);
    ConvertAsYouChange = view->addAction(tr("Convert As You Change"));
    ConvertAsYouChange->setObjectName(QStringLiteral("ConvertAsYouChange"));
    ConvertAsYouChange->setCheckable(true);
    connect(ConvertAsYouChange, &QAction::toggled, this, &TForm1::ConvertAsYouChangeToggled);
    BeforeAfter = view->addAction(tr("Show &Before Conversion"));
    BeforeAfter->setObjectName(QStringLiteral("BeforeAfter"));
    BeforeAfter->setCheckable(true);
    BeforeAfter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    BeforeAfter->setToolTip(tr("Show the adjusted picture in place of the result (or hold Space over the result)"));
    connect(BeforeAfter, &QAction::toggled, this, &TForm1::UpdateResultMark);
    CreatePaletteMenu(view);
    view->addSeparator();

    constexpr std::array<QKeyCombination, ZoomCount> zoomKeys = {Qt::CTRL | Qt::Key_1, Qt::CTRL | Qt::Key_2,
                                                                 Qt::CTRL | Qt::Key_3};
    auto* zooms = new QActionGroup(this);
    for (int i = 0; i < ZoomCount; ++i) {
        const int zoom = i + 1;
        QAction* action = view->addAction(tr("Zoom %1×").arg(zoom), this, [this, zoom] { ZoomClick(zoom); });
        action->setObjectName(QStringLiteral("Zoom%1x").arg(zoom));
        action->setShortcut(zoomKeys[static_cast<std::size_t>(i)]);
        action->setCheckable(true);
        action->setChecked(zoom == Scale.zoom);
        // A disabled zoom still shows its tooltip, which says why.
        action->setToolTip(action->text());
        zooms->addAction(action);
        ZoomActions[static_cast<std::size_t>(i)] = action;
    }
    view->addSeparator();
    const auto settledConversion = [this]() -> const PictureDocument* {
        Scheduler->Flush();
        return Document_->Converted() ? Document_.get() : nullptr;
    };
    const auto pictureName = [this] {
        return SaveName.isEmpty() ? QStringLiteral("picture") : QFileInfo(SaveName).completeBaseName();
    };
    Emulator = new EmulatorMenu(*view, *Dialogs, *Prefs, {settledConversion, pictureName}, this);
    view->addSeparator();
    const auto status = [this](const QString& text) { Display->Status(text); };
    Network = new NetworkMenu(*view, *Dialogs, *Prefs, {settledConversion, status}, this);
}

void TForm1::ConnectHandlers() {
    for (int k = 0; k < PaletteSize; ++k)
        connect(PaletteSwatches[k], &ColourSwatch::clicked, this, [this, k] { PanelClick(k); });

    using Handler = void (TForm1::*)();
    constexpr std::array<Handler, SliderCount> trackBarChanges = {
        &TForm1::TrackBar1Change, &TForm1::TrackBar2Change, &TForm1::TrackBar3Change,
        &TForm1::TrackBar4Change, &TForm1::TrackBar5Change};
    constexpr std::array<Handler, SliderCount> editChanges = {&TForm1::Edit1Change, &TForm1::Edit2Change,
                                                              &TForm1::Edit3Change, &TForm1::Edit4Change,
                                                              &TForm1::Edit5Change};
    // QSlider signals only a real change of a clamped position; QLineEdit
    // signals textChanged only when the text differs, and at every keystroke.
    for (int i = 0; i < SliderCount; ++i) {
        connect(TrackBars[i], &QSlider::valueChanged, this, trackBarChanges[i]);
        connect(Edits[i], &QLineEdit::textChanged, this, editChanges[i]);
        // A number typed as "+5" or "$1F" reads as the slider shows it once done.
        connect(Edits[i], &QLineEdit::editingFinished, this,
                [this, i] { Edits[i]->setText(QString::number(TrackBars[i]->value())); });
    }
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm1::ScrollBar1Change);
    connect(ScrollBar2, &QScrollBar::valueChanged, this, &TForm1::ScrollBar2Change);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connect(SuggestButton, &QPushButton::clicked, this, &TForm1::SuggestClick);
    connect(DitherKernel, &QComboBox::currentIndexChanged, this, [this](int index) {
        for (QRadioButton* button : {RadioButton7, RadioButton4, RadioButton5, RadioButton6}) button->setEnabled(index == 0);
        Changed(UndoControl::Dither);
    });

    // Changes that the slider, pan and colour handlers do not see.
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { Changed(UndoControl::Swap); });
    connect(ColorModeChoice, &QComboBox::currentIndexChanged, this, &TForm1::ColorModeChanged);
    for (QRadioButton* dither : {RadioButton7, RadioButton4, RadioButton5, RadioButton6})
        connect(dither, &QRadioButton::toggled, this, [this](bool on) {
            if (on) Changed(UndoControl::Dither);
        });
    // A slider grabbed again is a new Undo step.
    for (QSlider* slider : TrackBars) connect(slider, &QSlider::sliderPressed, this, [this] { ++Gesture; });
    connect(Image2, &PreviewView::Painted, Scheduler, &ConversionScheduler::ResultPainted);
    ConnectPanning();
}

// Grabbing the source preview or turning the wheel over it moves the pan
// bars, which move the picture.
void TForm1::ConnectPanning() {
    auto* gesture = new PanGesture(Image1);
    connect(gesture, &PanGesture::Grabbed, this, [this] {
        GrabPositions = QPoint(ScrollBar1->value(), ScrollBar2->value());
        ++Gesture;
    });
    // The picture follows the hand: moving it left shows more of its right.
    connect(gesture, &PanGesture::Dragged, this, [this](QPoint distance) {
        ScrollBar1->setValue(GrabPositions.x() - distance.x());
        ScrollBar2->setValue(GrabPositions.y() - distance.y());
    });
    connect(gesture, &PanGesture::Wheeled, this, [this](QPoint distance) {
        ScrollBar1->setValue(ScrollBar1->value() - distance.x());
        ScrollBar2->setValue(ScrollBar2->value() - distance.y());
    });
    connect(gesture, &PanGesture::ZoomWheeled, this, [this](QPoint at, int steps) {
        ZoomPicture(ScaleStep(Document_->ScalePercent(), steps), at);
    });
}

// Sizes both previews for the scale and lays the window out around them.
void TForm1::ApplyPreviewScale() {
    Image1->SetScale(Scale);
    Image2->SetScale(Scale);
    BeforeMark->move(Image2->width() - BeforeMark->width() - BeforeMarkRoom,
                     Image2->height() - BeforeMark->height() - BeforeMarkRoom);
    const WindowLayout layout = LayoutFor(PreviewDisplaySize(Scale));
    Panel1->setGeometry(layout.panel1);
    Panel2->setGeometry(layout.panel2);
    Image1->move(layout.preview.topLeft());
    Image2->move(layout.preview.topLeft());
    ScrollBar1->setGeometry(layout.scrollBar1);
    ScrollBar2->setGeometry(layout.scrollBar2);
    Image3->move(Image3Place.topLeft() + layout.bannerShift);
    const std::array<std::pair<QWidget*, QRect>, 8> lower = {{{GroupBox1, GroupBox1Place},
                                                              {GroupBox2, GroupBox2Place},
                                                              {GroupBox3, GroupBox3Place},
                                                              {BitBtn2, BitBtn2Place},
                                                              {DitherKernel, QRect(KernelPlace, QSize())},
                                                              {GroupBox4, GroupBox4Place},
                                                              {GroupBox5, GroupBox5Place},
                                                              {BitBtn1, BitBtn1Place}}};
    for (const auto& [control, place] : lower) control->move(place.topLeft() + layout.lowerShift);
    ClientArea->setFixedSize(layout.client);
    const QSize framed = layout.client.grownBy(WindowMargins);
    centralWidget()->setFixedSize(framed);
    setFixedSize(framed.width(), menuBar()->sizeHint().height() + framed.height() + StatusBarHeight);
    FitToScreen();
}

void TForm1::SetScreenArea(QRect area) {
    FixedScreenArea = area;
    FitToScreen();
}

QRect TForm1::ScreenArea() const {
    if (FixedScreenArea) return *FixedScreenArea;
    return screen() != nullptr ? screen()->availableGeometry() : QRect();
}

// The window's outer size at a zoom: the client with the menu and status
// bars, in the frame the window manager puts around it.
QSize TForm1::FramedSize(int zoom) const {
    const QSize client = LayoutFor(PreviewDisplaySize({zoom, Scale.widthFactor})).client.grownBy(WindowMargins);
    return QSize(client.width(), client.height() + menuBar()->sizeHint().height() + StatusBarHeight) + Decoration();
}

// Known only once the window is shown and framed; until then as large as the
// common desktops' frames, so that a zoom that fits now still fits framed.
QSize TForm1::Decoration() const {
    const QSize frame = frameGeometry().size() - geometry().size();
    return isVisible() && !frame.isNull() ? frame : UnframedWindowDecoration;
}

// Zoom 1x is always offered: the window cannot be smaller. The zoom shown is
// the one chosen or, when that does not fit (another screen, the frame, the
// PAL aspect), the largest that does; the chosen one comes back once it fits
// again, and stays the one remembered.
void TForm1::FitToScreen() {
    const QRect area = ScreenArea();
    if (area.isEmpty()) return;
    FittedDecoration = Decoration();
    const auto framed = [this](int zoom) { return FramedSize(zoom); };
    if (const int zoom = FittingZoom(ChosenZoom, framed, area); zoom != Scale.zoom) {
        ShowZoom(zoom);  // lays the window out again, and comes back here
        return;
    }
    for (int i = 0; i < ZoomCount; ++i) {
        const int zoom = i + 1;
        const QSize size = framed(zoom);
        const bool fits = zoom == 1 || FitsArea(size, area);
        QAction* action = ZoomActions[static_cast<std::size_t>(i)];
        action->setEnabled(fits);
        action->setToolTip(fits ? action->text()
                                : tr("Zoom %1× needs %2 × %3 pixels; the screen has %4 × %5")
                                      .arg(zoom)
                                      .arg(size.width())
                                      .arg(size.height())
                                      .arg(area.width())
                                      .arg(area.height()));
    }
    if (!isVisible()) return;
    const QRect kept = KeptInside(frameGeometry(), area);
    if (kept.topLeft() != frameGeometry().topLeft()) move(kept.topLeft());
}

// The zooms on offer follow the screen the window is on.
void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (windowHandle() != nullptr)
        connect(windowHandle(), &QWindow::screenChanged, this, &TForm1::FitToScreen, Qt::UniqueConnection);
    FitToScreen();
}

// The window manager frames the window after it is shown, and may change the
// frame later: the zoom is fitted again with the real frame.
void TForm1::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (Decoration() != FittedDecoration) FitToScreen();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (isVisible() && Decoration() != FittedDecoration) FitToScreen();
}

// The document starts as after start-up: no picture, black previews, not converted.
void TForm1::FormCreate() {
    ShowPalette();
    SetDefaults();
}

void TForm1::UsingClick() { ShowUseSection(this); }

void TForm1::About1Click() {
    if (Form2 != nullptr) Form2->exec();
}

void TForm1::Progress(int row) { Display->Progress(row); }

void TForm1::Status(std::string_view text) {
    Display->Status(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TForm1::Roles(std::string_view ink, std::string_view paper, std::string_view sprite) {
    const auto name = [](std::string_view text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    };
    Label4->setText(name(ink));
    Label6->setText(name(paper));
    Label2->setText(name(sprite));
    for (QLabel* label : {Label4, Label6, Label2}) label->adjustSize();
}

}  // namespace morvalen
