#include "ui/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUndoStack>

#include "core/palette.h"
#include "document/picture_document.h"
#include "ui/artwork.h"
#include "ui/colour_swatch.h"
#include "ui/cell_search_runner.h"
#include "ui/conversion_scheduler.h"
#include "ui/dither_choices.h"
#include "ui/pan_gesture.h"
#include "ui/picture_area.h"
#include "ui/preferences.h"
#include "ui/preview_view.h"
#include "ui/product_names.h"
#include "ui/progress_display.h"
#include "ui/recent_files.h"
#include "ui/score_text.h"
#include "ui/settings_command.h"
#include "ui/touch_up_tools.h"
#include "ui/user_dialogs.h"
#include "ui/window_font.h"
#include "ui/window_parts.h"
#include "ui/work_progress_bar.h"

namespace morvalen {
namespace {

// The controls stop growing here: sliders about 800 pixels long.
constexpr int ControlsMostWidth = 1280;
// The progress bar in the status bar, drawn while work runs.
constexpr int ProgressBarWidth = 160;

// Room between the scale in the status bar and the window's edge.
constexpr int ScaleLabelMargin = 8;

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
    setWindowTitle(QString::fromUtf8(ProductName));
    setFont(WindowFont());
    setAcceptDrops(true);
    UndoStack = new QUndoStack(this);
    CreateControls();
    CreateTouchUp();
    CreateMenu();
    ConnectHandlers();
    // A first start shows the previews as large as the screen allows, up to 4x.
    ChosenZoom = Prefs->Zoom(MaxZoom).value_or(FirstStartZoom);
    {
        // What the preferences say is shown, not stored again as a choice.
        const QSignalBlocker quiet(ConvertAsYouChange);
        ConvertAsYouChange->setChecked(Prefs->ConvertAsYouChange());
    }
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

// The touch-up tools watch the result preview, which the teardown deletes
// only after the document the tools work on.
TForm1::~TForm1() { delete TouchUp; }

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
    // As wide as the window up to a width a hand covers with the mouse;
    // a wider window centres them and gives the rest to the previews.
    ControlsArea = Named(new QWidget(client), QStringLiteral("ControlsArea"));
    ControlsArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ControlsArea->setMaximumWidth(ControlsMostWidth);
    auto* centred = new QHBoxLayout;
    centred->setContentsMargins(QMargins());
    constexpr int ControlsFirst = 1000;  // the controls' share, until they are at their widest
    centred->addStretch(1);
    centred->addWidget(ControlsArea, ControlsFirst);
    centred->addStretch(1);
    rows->addLayout(centred);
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
    // What to do first, until a picture is open.
    Image1->SetHint(tr("Open a picture (%1) or drop one here")
                        .arg(QKeySequence(QKeySequence::Open).toString(QKeySequence::NativeText)));
    Image2->SetHint(tr("Or try a sample: Help › Open Sample Picture"));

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
    // Rich text, so that the tooltip wraps.
    ScoreLabel->setToolTip(tr("<p>The score: difference from the adjusted picture, lower is better: %1.</p><p>It "
                              "says how faithfully the C64 shows the picture as adjusted, not how good the "
                              "adjustments are.</p>")
                               .arg(ScoreScale()));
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

// The menu bar in its classic order; each menu is made in a file of its own.
void TForm1::CreateMenu() {
    CreateFileMenu();
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    CreateEditMenu(edit);
    CreatePictureMenu();
    CreateConvertMenu();
    CreateViewMenu();

    CreateHelpMenu();
}

void TForm1::ConnectHandlers() {
    for (int k = 0; k < PaletteSize; ++k) {
        connect(PaletteSwatches[k], &ColourSwatch::clicked, this, [this, k] { PanelClick(k); });
        connect(PaletteSwatches[k], &ColourSwatch::Stepped, this, [this, k](int step) { FocusSwatch(k + step); });
    }
    connect(Pictures, &PictureArea::Resized, this, [this] {
        LayOutPictures();
        // A zoom the user reached by sizing the window is the one chosen; one
        // that a maximised window shows is not.
        if (isVisible() && Sizing == 0 && !isMaximized() && !isFullScreen() && Scale.zoom != SizedZoom) {
            ChosenZoom = Scale.zoom;
            SizedZoom = Scale.zoom;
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
    connect(Image1, &PreviewView::Painted, Scheduler, &ConversionScheduler::SourcePainted);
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
        StepScale(steps, at);
    });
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
