#include "ui/Unit1.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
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
#include "document/best_picture.h"
#include "document/picture_document.h"
#include "ui/artwork.h"
#include "ui/colour_swatch.h"
#include "ui/cell_search_runner.h"
#include "ui/conversion_scheduler.h"
#include "ui/dither_choices.h"
#include "ui/emulator_menu.h"
#include "ui/network_menu.h"
#include "ui/pan_gesture.h"
#include "ui/picture_area.h"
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
#include "ui/work_progress_bar.h"

namespace morvalen {
namespace {

// The banner, previews and bars take the room above the controls, which lie
// in rows below them as wide as the window. Everything lies inside the
// client area, which keeps this room from the window's edges, the menu bar
// and the status bar.
constexpr QMargins WindowMargins(6, 4, 6, 6);
constexpr int StatusBarHeight = 19;
// Between the picture area and the controls, and between groups.
constexpr int RowSpacing = 4;
constexpr int GroupSpacing = 7;
// The progress bar in the status bar, drawn while work runs.
constexpr int ProgressBarWidth = 160;
// Room between the mark of the adjusted picture and the result preview's
// bottom-right corner, where a picture's subject is least often.
constexpr int BeforeMarkRoom = 4;

constexpr int SwatchSize = 16;
// The buttons keep their classic sizes at least.
constexpr QSize ButtonSize(73, 25);
constexpr QSize SuggestSize(46, 21);
constexpr int EditWidth = 41;
constexpr int SliderCaptionWidth = 58;
// The dithering buttons stand in columns of three, the serpentine switch below.
constexpr int DitherRows = 3;
// Where the role labels start in the slots' group.
constexpr int RoleColumn = 4;
constexpr int SliderSpacing = 2;
constexpr int SlotSpacing = 2;
constexpr int SliderMinimumWidth = 96;

// Room between the scale in the status bar and the window's edge.
constexpr int ScaleLabelMargin = 8;

// Each slider: its range, its name and what it does.
struct SliderSpec {
    int minimum;
    int maximum;
    const char* caption;
    const char* tip;
};
constexpr std::array<SliderSpec, SliderCount> Sliders = {{
    {-255, 255, "Red", "Added to the red of every pixel before the conversion"},
    {-255, 255, "Green", "Added to the green of every pixel before the conversion"},
    {-255, 255, "Blue", "Added to the blue of every pixel before the conversion"},
    {-255, 255, "Brightness", "Added to all three colors of every pixel before the conversion"},
    {-100, 100, "Contrast", "Spreads the colors apart (above 0) or draws them together (below 0) around the middle"},
}};
// Sliders 1..3 sit in the RGB group, the others in the brightness group.
constexpr int RgbSliders = 3;

// Backgrounds of the three RGB edit boxes; the text is white to stay readable.
constexpr std::array<QRgb, 3> RgbEditBackgrounds = {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255)};

constexpr const char* NoRole = "n/a";

template <typename Widget>
Widget* Named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QString Numbered(const char* kind, int number) { return QString::fromLatin1(kind) + QString::number(number); }

QLabel* RoleLabel(QWidget* parent, int number, const QString& text) {
    return Named(new QLabel(text, parent), Numbered("Label", number));
}

QFrame* SunkenFrame(QWidget* parent, const char* name) {
    auto* frame = Named(new QFrame(parent), QString::fromLatin1(name));
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return frame;
}

// The name of the dithering a first start and Defaults choose.
QString DefaultDitherName() { return QString::fromUtf8(DitherChoices[DitherPlace(BestPictureDither)].text); }

// A window not shown yet lays out its pieces only when it shows; this lays
// them out now, from the outside in, so that what it says of them holds.
void LayOutHidden(QWidget* widget) {
    if (QLayout* layout = widget->layout()) {
        layout->invalidate();
        layout->activate();
    }
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow()) LayOutHidden(child);
}

template <typename Layout>
Layout* Tight(Layout* layout) {
    layout->setContentsMargins(QMargins());
    layout->setSpacing(GroupSpacing);
    return layout;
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
    // A first start shows the previews as large as the screen allows, up to 3x.
    ChosenZoom = Prefs->Zoom(MaxZoom).value_or(FirstStartZoom);
    ConvertAsYouChange->setChecked(Prefs->ConvertAsYouChange());
    RunsOnAnyC64->setChecked(Prefs->RunsOnAnyC64());
    UseRememberedPalette();
    FormCreate();
    ApplyPreviewScale();
    FitToScreen();
    Shown = CurrentState();
    if (const QString folder = Prefs->LastFolder(); !folder.isEmpty()) Dialogs->StartIn(folder);
    // Space held over the result preview, whichever control has the focus.
    qApp->installEventFilter(this);
}

TForm1::~TForm1() = default;

void TForm1::CreateControls() {
    auto* frame = new QWidget(this);
    setCentralWidget(frame);
    auto* outer = new QVBoxLayout(frame);
    outer->setContentsMargins(WindowMargins);
    auto* client = Named(new QWidget(frame), QStringLiteral("ClientArea"));
    outer->addWidget(client);
    ClientArea = client;
    auto* rows = new QVBoxLayout(client);
    rows->setContentsMargins(QMargins());
    rows->setSpacing(RowSpacing);

    Pictures = Named(new PictureArea(client), QStringLiteral("PictureArea"));
    rows->addWidget(Pictures, 1);
    Image3 = Named(new QLabel(Pictures), QStringLiteral("Image3"));
    Image3->setPixmap(PaintBanner());
    Image3->resize(BannerWidth, BannerHeight);
    CreatePreviews(Pictures);

    // The controls in their classic order: palette above the slots and the
    // dithering with Defaults, the sliders to their right with Convert below.
    ControlsArea = Named(new QWidget(client), QStringLiteral("ControlsArea"));
    ControlsArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    rows->addWidget(ControlsArea);
    auto* columns = Tight(new QHBoxLayout(ControlsArea));
    auto* left = Tight(new QVBoxLayout);
    left->addLayout(CreatePalette(ControlsArea));
    left->addLayout(CreateColorSlots(ControlsArea));
    left->addStretch();
    columns->addLayout(left, 0);
    columns->addLayout(CreateDithering(ControlsArea), 0);
    BitBtn1 = Named(new QPushButton(tr("Convert"), ControlsArea), QStringLiteral("BitBtn1"));
    BitBtn1->setMinimumSize(ButtonSize);
    BitBtn1->setEnabled(false);
    BitBtn1->setToolTip(tr("Convert the window with these settings (Ctrl+Return)"));
    columns->addLayout(CreateSliders(ControlsArea), 1);

    CreateStatusBar();
    WhatEachControlDoes();
    Display = std::make_unique<ProgressDisplay>(ProgressBar1, StatusPanel);
    Scheduler = new ConversionScheduler([this](bool live) { return ConvertAndShow(live); }, this);
    Searches = new CellSearchRunner(
        [this](const PendingSearch& search, const CellColorChoice& searched) { AdoptSearch(search, searched); }, this);
}

// The two previews in their sunken panels and the pan bars; LayOutPictures
// places them.
void TForm1::CreatePreviews(QWidget* area) {
    Panel1 = SunkenFrame(area, "Panel1");
    Image1 = Named(new PreviewView(Document_->SourcePreview(), Panel1), QStringLiteral("Image1"));
    Panel2 = SunkenFrame(area, "Panel2");
    Image2 = Named(new PreviewView(Document_->ResultPreview(), Panel2), QStringLiteral("Image2"));
    BeforeMark = Named(new QLabel(tr("Before conversion"), Image2), QStringLiteral("BeforeMark"));
    BeforeMark->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 160); color: white; padding: 2px 4px; }"));
    BeforeMark->adjustSize();
    BeforeMark->hide();
    // Both previews take the focus, and then pan with the arrow keys.
    for (PreviewView* view : {Image1, Image2}) view->setFocusPolicy(Qt::StrongFocus);
    Image1->setToolTip(tr("The window over the picture: drag it, turn the wheel or press the arrow keys to pan"));

    // Pan bars: the position is the picture pixel at the window's left (top)
    // edge, one pixel per arrow; a page is the window, so the thumb's length
    // shows how much of the picture is in view.
    ScrollBar1 = Named(new QScrollBar(Qt::Horizontal, area), QStringLiteral("ScrollBar1"));
    ScrollBar2 = Named(new QScrollBar(Qt::Vertical, area), QStringLiteral("ScrollBar2"));
    for (QScrollBar* bar : {ScrollBar1, ScrollBar2}) {
        bar->setRange(0, 0);
        bar->setSingleStep(1);
        bar->setEnabled(false);
        bar->setFocusPolicy(Qt::StrongFocus);
    }
    ScrollBar1->setPageStep(PictureWidth);
    ScrollBar2->setPageStep(PictureHeight);
}

// The sixteen palette swatches, one stop for Tab; the arrow keys move along them.
QLayout* TForm1::CreatePalette(QWidget* controls) {
    GroupBox1 = Named(new QGroupBox(tr("C64 Palette"), controls), QStringLiteral("GroupBox1"));
    auto* row = new QHBoxLayout(GroupBox1);
    row->setSpacing(0);
    for (int k = 0; k < PaletteSize; ++k) {
        auto* swatch = Named(new ColourSwatch(GroupBox1), Numbered("Panel", 3 + k));
        swatch->setMinimumSize(SwatchSize, SwatchSize);
        swatch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        swatch->setFocusPolicy(k == 0 ? Qt::StrongFocus : Qt::ClickFocus);
        row->addWidget(swatch);
        PaletteSwatches[static_cast<std::size_t>(k)] = swatch;
    }
    auto* layout = Tight(new QVBoxLayout);
    layout->addWidget(GroupBox1);
    return layout;
}

void TForm1::FocusSwatch(int k) {
    const int chosen = std::clamp(k, 0, PaletteSize - 1);
    for (int i = 0; i < PaletteSize; ++i)
        PaletteSwatches[static_cast<std::size_t>(i)]->setFocusPolicy(i == chosen ? Qt::StrongFocus : Qt::ClickFocus);
    PaletteSwatches[static_cast<std::size_t>(chosen)]->setFocus(Qt::OtherFocusReason);
}

// The three colour slots with their radio buttons, the swap box, Suggest,
// the role labels and the colour mode.
QLayout* TForm1::CreateColorSlots(QWidget* controls) {
    GroupBox2 = Named(new QGroupBox(tr("Selected Colors"), controls), QStringLiteral("GroupBox2"));
    auto* grid = new QGridLayout(GroupBox2);
    grid->setVerticalSpacing(SlotSpacing);
    for (int slot = 0; slot < SlotCount; ++slot) {
        SlotSwatches[slot] = Named(new ColourSwatch(GroupBox2), Numbered("Panel", 19 + slot));
        SlotSwatches[slot]->setFixedSize(SwatchSize, SwatchSize);
        // Slot 1's swatch hides while per cell chooses its colour; the
        // buttons stay where they are.
        QSizePolicy kept = SlotSwatches[slot]->sizePolicy();
        kept.setRetainSizeWhenHidden(true);
        SlotSwatches[slot]->setSizePolicy(kept);
        SlotButtons[slot] = Named(new QRadioButton(tr("Color %1").arg(slot + 1), GroupBox2), Numbered("RadioButton", 1 + slot));
        grid->addWidget(SlotSwatches[slot], slot, 0);
        grid->addWidget(SlotButtons[slot], slot, 1, 1, 2);
    }
    SlotButtons[0]->setChecked(true);
    CheckBox1 = Named(new QCheckBox(tr("Swap Ink/Paper"), GroupBox2), QStringLiteral("CheckBox1"));
    SuggestButton = Named(new QPushButton(tr("Suggest"), GroupBox2), QStringLiteral("SuggestButton"));
    SuggestButton->setMinimumSize(SuggestSize);
    SuggestButton->setToolTip(tr("Put the three colors that convert this window best into the slots, and convert (Ctrl+G)"));
    SuggestButton->setEnabled(false);
    grid->addWidget(CheckBox1, SlotCount, 0, 1, 2);
    grid->addWidget(SuggestButton, SlotCount, 2, Qt::AlignRight);
    Label3 = RoleLabel(GroupBox2, 3, tr("Color used as Ink"));
    Label4 = RoleLabel(GroupBox2, 4, tr(NoRole));
    Label5 = RoleLabel(GroupBox2, 5, tr("Color used as Paper"));
    Label6 = RoleLabel(GroupBox2, 6, tr(NoRole));
    Label1 = RoleLabel(GroupBox2, 1, tr("Color used as Sprite"));
    Label2 = RoleLabel(GroupBox2, 2, tr(NoRole));
    const std::array<std::pair<QLabel*, QLabel*>, 3> roles = {{{Label3, Label4}, {Label5, Label6}, {Label1, Label2}}};
    // The roles and the colour mode beside the slots.
    for (std::size_t i = 0; i < roles.size(); ++i) {
        const int row = static_cast<int>(i);
        grid->addWidget(roles[i].first, row, RoleColumn);
        grid->addWidget(roles[i].second, row, RoleColumn + 1);
    }
    ColorModeChoice = Named(new QComboBox(GroupBox2), QStringLiteral("ColorModeChoice"));
    ColorModeChoice->addItems({tr("Three colors"), tr("Per cell")});
    ColorModeChoice->setToolTip(tr("Three colors for the whole picture, or an ink and a paper color chosen for "
                                   "every 8 × 8 cell over one sprite color (Ctrl+T, Ctrl+L)"));
    grid->addWidget(ColorModeChoice, SlotCount, RoleColumn, 1, 2);
    grid->setColumnMinimumWidth(RoleColumn - 1, GroupSpacing);
    // What the swap box needs beyond the buttons goes to their column.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(RoleColumn + 1, 1);
    auto* layout = Tight(new QVBoxLayout);
    layout->addWidget(GroupBox2);
    return layout;
}

// The one dithering choice, the serpentine switch for the kernels, and the
// Defaults button below.
QLayout* TForm1::CreateDithering(QWidget* controls) {
    GroupBox3 = Named(new QGroupBox(tr("Dithering"), controls), QStringLiteral("GroupBox3"));
    auto* grid = new QGridLayout(GroupBox3);
    grid->setVerticalSpacing(0);
    for (std::size_t i = 0; i < DitherChoices.size(); ++i) {
        const DitherChoice& choice = DitherChoices[i];
        auto* button =
            Named(new QRadioButton(tr(choice.text), GroupBox3), QString::fromLatin1(choice.name));
        button->setToolTip(tr(choice.tip));
        const int index = static_cast<int>(i);
        // Down the columns: the classic four first, then the kernels.
        grid->addWidget(button, index % DitherRows, index / DitherRows);
        DitherRadios[i] = button;
    }
    RadioButton7 = DitherRadios[0];
    RadioButton4 = DitherRadios[1];
    RadioButton5 = DitherRadios[2];
    RadioButton6 = DitherRadios[3];
    RadioButton6->setChecked(true);
    SerpentineBox = Named(new QCheckBox(tr("Serpentine"), GroupBox3), QStringLiteral("Serpentine"));
    SerpentineBox->setToolTip(tr("With a kernel: every other row runs right to left, which breaks up its patterns"));
    SerpentineBox->setEnabled(false);
    grid->addWidget(SerpentineBox, DitherRows, 0, 1, 3);

    BitBtn2 = Named(new QPushButton(tr("Defaults"), controls), QStringLiteral("BitBtn2"));
    BitBtn2->setMinimumSize(ButtonSize);
    auto* layout = Tight(new QVBoxLayout);
    layout->addWidget(GroupBox3);
    layout->addWidget(BitBtn2, 0, Qt::AlignLeft);
    layout->addStretch();
    return layout;
}

// The five sliders with their edit boxes, in the RGB and the
// brightness/contrast groups; the sliders take the width there is.
QLayout* TForm1::CreateSliders(QWidget* controls) {
    GroupBox4 = Named(new QGroupBox(tr("RGB Sliders"), controls), QStringLiteral("GroupBox4"));
    GroupBox5 = Named(new QGroupBox(tr("Brightness / Contrast"), controls), QStringLiteral("GroupBox5"));
    auto* rgb = new QGridLayout(GroupBox4);
    auto* light = new QGridLayout(GroupBox5);
    for (int i = 0; i < SliderCount; ++i) {
        const bool inRgb = i < RgbSliders;
        QGroupBox* group = inRgb ? GroupBox4 : GroupBox5;
        QGridLayout* grid = inRgb ? rgb : light;
        const int row = inRgb ? i : i - RgbSliders;
        TrackBars[i] = Named(new QSlider(Qt::Horizontal, group), Numbered("TrackBar", i + 1));
        TrackBars[i]->setRange(Sliders[i].minimum, Sliders[i].maximum);
        TrackBars[i]->setSingleStep(1);
        TrackBars[i]->setPageStep(1);
        TrackBars[i]->setTickPosition(QSlider::NoTicks);
        TrackBars[i]->setMinimumWidth(SliderMinimumWidth);
        TrackBars[i]->setValue(0);
        auto* caption = Named(new QLabel(tr(Sliders[i].caption), group), Numbered("SliderCaption", i + 1));
        caption->setMinimumWidth(SliderCaptionWidth);
        caption->setBuddy(TrackBars[i]);
        Edits[i] = Named(new QLineEdit(QStringLiteral("0"), group), Numbered("Edit", i + 1));
        Edits[i]->setFixedWidth(EditWidth);
        Edits[i]->setValidator(new SliderEditValidator(*TrackBars[i], Edits[i]));
        grid->addWidget(caption, row, 0);
        grid->addWidget(TrackBars[i], row, 1);
        grid->addWidget(Edits[i], row, 2);
    }
    for (QGridLayout* grid : {rgb, light}) grid->setColumnStretch(1, 1);
    for (std::size_t i = 0; i < RgbEditBackgrounds.size(); ++i) {
        QPalette colours = Edits[i]->palette();
        colours.setColor(QPalette::Base, QColor::fromRgb(RgbEditBackgrounds[i]));
        colours.setColor(QPalette::Text, Qt::white);
        Edits[i]->setPalette(colours);
    }
    for (QGridLayout* grid : {rgb, light}) grid->setVerticalSpacing(SliderSpacing);
    // Convert to the right of the brightness and contrast, at the bottom.
    auto* lower = Tight(new QHBoxLayout);
    lower->addWidget(GroupBox5, 1);
    lower->addWidget(BitBtn1, 0, Qt::AlignBottom);
    auto* layout = Tight(new QVBoxLayout);
    layout->addWidget(GroupBox4);
    layout->addLayout(lower);
    return layout;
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
    ScoreLabel->setToolTip(tr("The score: difference from the adjusted picture, lower is better. It says how "
                              "faithfully the C64 shows the picture as adjusted, not how good the adjustments are"));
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
    BitBtn2->setToolTip(tr("Back to the start: the picture filling the window, an ink and a paper color per cell "
                           "over a sprite color chosen at each conversion, %1 dithering, the sliders at 0 and the "
                           "three color slots at Blue, L Blue and Cyan")
                            .arg(DefaultDitherName()));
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
    QAction* ask = file->addAction(tr("Ask Before Quitting Unsaved"));
    ask->setObjectName(QStringLiteral("AskBeforeQuitting"));
    ask->setCheckable(true);
    ask->setChecked(Prefs->AskBeforeQuitting());
    connect(ask, &QAction::toggled, this, [this](bool on) { Prefs->SetAskBeforeQuitting(on); });
    AskBeforeQuitting = ask;
    file->addSeparator();
    QAction* exit = file->addAction(tr("E&xit"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("Exit1"));
    exit->setShortcut(QKeySequence::Quit);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    CreateEditMenu(edit);
    CreatePictureMenu();
    CreateConvertMenu();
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

    constexpr std::array<QKeyCombination, MaxZoom> zoomKeys = {Qt::CTRL | Qt::Key_1, Qt::CTRL | Qt::Key_2,
                                                               Qt::CTRL | Qt::Key_3, Qt::CTRL | Qt::Key_4};
    auto* zooms = new QActionGroup(this);
    for (int i = 0; i < MaxZoom; ++i) {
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
        SettleResult();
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
    for (int k = 0; k < PaletteSize; ++k) {
        connect(PaletteSwatches[k], &ColourSwatch::clicked, this, [this, k] { PanelClick(k); });
        connect(PaletteSwatches[k], &ColourSwatch::Stepped, this, [this, k](int step) { FocusSwatch(k + step); });
    }
    connect(Pictures, &PictureArea::Resized, this, [this] {
        LayOutPictures();
        // A zoom the user reached by sizing the window is the one chosen.
        if (isVisible() && Sizing == 0 && Scale.zoom != ChosenZoom) {
            ChosenZoom = Scale.zoom;
            Prefs->SetZoom(ChosenZoom);
        }
    });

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

    // Changes that the slider, pan and colour handlers do not see.
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { Changed(UndoControl::Swap); });
    connect(ColorModeChoice, &QComboBox::currentIndexChanged, this, &TForm1::ColorModeChanged);
    for (std::size_t i = 0; i < DitherRadios.size(); ++i)
        connect(DitherRadios[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on) return;
            SerpentineBox->setEnabled(IsKernelMode(DitherChoices[i].mode));
            Changed(UndoControl::Dither);
        });
    connect(SerpentineBox, &QCheckBox::toggled, this, [this] { Changed(UndoControl::Dither); });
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

// Sizes both previews for the pixel shape and lays the pictures out again in
// the room they have.
void TForm1::ApplyPreviewScale() {
    const QSize smallest = PreviewBlockSize(PreviewDisplaySize({1, Scale.widthFactor}));
    Pictures->SetSizes(smallest, Pictures->sizeHint().expandedTo(smallest));
    LayOutPictures();
}

void TForm1::LayOutPictures() {
    const auto previewAt = [this](int zoom) { return PreviewDisplaySize({zoom, Scale.widthFactor}); };
    const PictureLayout layout = morvalen::LayOutPictures(Pictures->size(), previewAt);
    Scale.zoom = layout.zoom;
    Image1->SetScale(Scale);
    Image2->SetScale(Scale);
    ZoomActions[static_cast<std::size_t>(Scale.zoom - 1)]->setChecked(true);
    BeforeMark->move(Image2->width() - BeforeMark->width() - BeforeMarkRoom,
                     Image2->height() - BeforeMark->height() - BeforeMarkRoom);
    Image3->setVisible(layout.banner);
    Image3->move(layout.bannerPlace.topLeft());
    Panel1->setGeometry(layout.panel1);
    Panel2->setGeometry(layout.panel2);
    Image1->move(layout.preview.topLeft());
    Image2->move(layout.preview.topLeft());
    ScrollBar1->setGeometry(layout.scrollBar1);
    ScrollBar2->setGeometry(layout.scrollBar2);
}

void TForm1::SetScreenArea(QRect area) {
    FixedScreenArea = area;
    FitToScreen();
}

QRect TForm1::ScreenArea() const {
    if (FixedScreenArea) return *FixedScreenArea;
    return screen() != nullptr ? screen()->availableGeometry() : QRect();
}

// The picture area gets exactly the room of the previews at the zoom; the
// rest of the window is the controls' height and the margins, and it is at
// least as wide as the controls need.
QSize TForm1::PictureRoom(int zoom, bool banner) const {
    return PreviewBlock(PreviewDisplaySize({zoom, Scale.widthFactor}), banner);
}

QSize TForm1::WindowSizeFor(int zoom, bool banner) const {
    const QSize room = PictureRoom(zoom, banner);
    const int sides = WindowMargins.left() + WindowMargins.right();
    const int width = std::max(room.width(), ControlsArea->minimumSizeHint().width()) + sides;
    const int height = menuBar()->sizeHint().height() + WindowMargins.top() + room.height() + RowSpacing +
                       ControlsArea->sizeHint().height() + WindowMargins.bottom() + StatusBarHeight;
    return {width, height};
}

QSize TForm1::FramedSize(int zoom, bool banner) const { return WindowSizeFor(zoom, banner) + Decoration(); }

void TForm1::SizeWindowFor(int zoom) {
    ++Sizing;
    if (isMaximized() || isFullScreen()) showNormal();
    const QRect area = ScreenArea();
    const bool banner = area.isEmpty() || FitsArea(FramedSize(zoom, true), area);
    const QSize size = WindowSizeFor(zoom, banner);
    Pictures->SetSizes(Pictures->minimumSizeHint(), PictureRoom(zoom, banner));
    resize(size);
    if (!isVisible()) LayOutHidden(this);
    LayOutPictures();
    if (isVisible() && !area.isEmpty()) {
        const QRect kept = KeptInside(frameGeometry(), area);
        if (kept.topLeft() != frameGeometry().topLeft()) move(kept.topLeft());
    }
    --Sizing;
}

// Known only once the window is shown and framed; until then as large as the
// common desktops' frames, so that a zoom that fits now still fits framed.
QSize TForm1::Decoration() const {
    const QSize frame = frameGeometry().size() - geometry().size();
    return isVisible() && !frame.isNull() ? frame : UnframedWindowDecoration;
}

// Zoom 1x is always offered: the window cannot be smaller. A zoom is offered
// where its window without the banner fits the screen.
void TForm1::FitToScreen() {
    const QRect area = ScreenArea();
    if (area.isEmpty()) return;
    FittedDecoration = Decoration();
    const auto framed = [this](int zoom) { return FramedSize(zoom, false); };
    const int fitting = FittingZoom(ChosenZoom, framed, area);
    if (!isVisible())
        SizeWindowFor(fitting);
    else if (!isMaximized() && !isFullScreen() && !FitsArea(frameGeometry().size(), area))
        SizeWindowFor(std::min(fitting, Scale.zoom));
    for (int i = 0; i < MaxZoom; ++i) {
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
// frame later: the zooms on offer are worked out again with the real frame.
void TForm1::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (Decoration() != FittedDecoration) FitToScreen();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (isVisible() && Decoration() != FittedDecoration) FitToScreen();
}

// The document starts as after start-up: no picture, black previews, not
// converted, in the framing, colour mode and dithering last used.
void TForm1::FormCreate() {
    ++Quiet;
    ShowPalette();
    SetDefaults();
    UseRememberedSettings();
    --Quiet;
}

// Convert: the commands of the conversion, each with its key.
void TForm1::CreateConvertMenu() {
    QMenu* convert = menuBar()->addMenu(tr("&Convert"));
    convert->setObjectName(QStringLiteral("ConvertMenu"));
    convert->setToolTipsVisible(true);
    ConvertAction = convert->addAction(tr("&Convert"), this, &TForm1::BitBtn1Click);
    ConvertAction->setObjectName(QStringLiteral("ConvertAction"));
    ConvertAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    SuggestAction = convert->addAction(tr("&Suggest Colors"), this, &TForm1::SuggestClick);
    SuggestAction->setObjectName(QStringLiteral("SuggestAction"));
    SuggestAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    CompareAction = convert->addAction(tr("Co&mpare..."), this, &TForm1::CompareClick);
    CompareAction->setObjectName(QStringLiteral("CompareAction"));
    CompareAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    CompareAction->setToolTip(tr("The window in every dithering, and per cell against three colors, side by side"));
    for (QAction* action : {ConvertAction, SuggestAction, CompareAction}) action->setEnabled(false);
    convert->addSeparator();
    auto* modes = new QActionGroup(this);
    const struct {
        const char* name;
        const char* text;
        QKeyCombination key;
    } items[] = {{"ThreeColors", "&Three Colors", Qt::CTRL | Qt::Key_T}, {"PerCell", "&Per Cell", Qt::CTRL | Qt::Key_L}};
    for (std::size_t i = 0; i < ColorModeActions.size(); ++i) {
        QAction* action = convert->addAction(tr(items[i].text));
        action->setObjectName(QString::fromLatin1(items[i].name));
        action->setShortcut(items[i].key);
        action->setCheckable(true);
        modes->addAction(action);
        connect(action, &QAction::triggered, this, [this, i] { ColorModeChoice->setCurrentIndex(static_cast<int>(i)); });
        ColorModeActions[i] = action;
    }
    convert->addSeparator();
    QAction* defaults = convert->addAction(tr("&Defaults"), BitBtn2, &QPushButton::click);
    defaults->setObjectName(QStringLiteral("DefaultsAction"));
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
}

}  // namespace morvalen
