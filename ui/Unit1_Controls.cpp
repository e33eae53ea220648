// The window's controls below the pictures, made once: the palette swatches,
// the colour slots with their roles and the colour mode, the dithering
// choice with Defaults, and the five sliders with their edit boxes beside
// Convert, each with the tooltip that says what it does. Their handlers live
// with the commands they serve (Unit1_Colors.cpp).
#include "ui/Unit1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>
#include <array>
#include <utility>

#include "core/palette.h"
#include "document/best_picture.h"
#include "document/convert_sequence.h"
#include "ui/colour_swatch.h"
#include "ui/dither_choices.h"
#include "ui/radio_group_keys.h"
#include "ui/slider_edit.h"
#include "ui/window_parts.h"

namespace morvalen {
namespace {

constexpr int SwatchSize = 16;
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

QString Numbered(const char* kind, int number) { return QString::fromLatin1(kind) + QString::number(number); }

QLabel* RoleLabel(QWidget* parent, int number, const QString& text) {
    return Named(new QLabel(text, parent), Numbered("Label", number));
}

// The name of the dithering a first start and Defaults choose.
QString DefaultDitherName() { return QString::fromUtf8(DitherChoices[DitherPlace(BestPictureDither)].text); }

}  // namespace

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
        // Per cell hides what it does not use; the rest stays where it is.
        QSizePolicy kept = SlotSwatches[slot]->sizePolicy();
        kept.setRetainSizeWhenHidden(true);
        SlotSwatches[slot]->setSizePolicy(kept);
        SlotButtons[slot] = Named(new QRadioButton(tr("Color %1").arg(slot + 1), GroupBox2), Numbered("RadioButton", 1 + slot));
        SlotButtons[slot]->setSizePolicy(kept);
        grid->addWidget(SlotSwatches[slot], slot, 0);
        grid->addWidget(SlotButtons[slot], slot, 1, 1, 2);
    }
    SlotButtons[0]->setChecked(true);
    new RadioGroupKeys({SlotButtons.begin(), SlotButtons.end()});
    CheckBox1 = Named(new QCheckBox(tr("Swap Ink/Paper"), GroupBox2), QStringLiteral("CheckBox1"));
    SuggestButton = Named(new QPushButton(tr("Suggest"), GroupBox2), QStringLiteral("SuggestButton"));
    SuggestButton->setMinimumSize(SuggestSize);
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
    // Room for the longest name a conversion writes, so that nothing moves
    // when the names come.
    const QFontMetrics metrics = Label4->fontMetrics();
    const auto width = [&metrics](std::string_view text) {
        return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
    int widest = std::max(width(NoRole), width(PerCellRole));
    for (std::string_view name : ColorNames) widest = std::max(widest, width(name));
    for (QLabel* name : {Label4, Label6, Label2}) name->setMinimumWidth(widest);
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
    new RadioGroupKeys({DitherRadios.begin(), DitherRadios.end()});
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
    // The captions of both groups as wide as the widest, so the sliders start alike.
    int captionWidth = SliderCaptionWidth;
    for (QLabel* caption : controls->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^SliderCaption"))))
        captionWidth = std::max(captionWidth, caption->sizeHint().width());
    for (QLabel* caption : controls->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^SliderCaption"))))
        caption->setMinimumWidth(captionWidth);
    for (std::size_t i = 0; i < RgbEditBackgrounds.size(); ++i) {
        QPalette colours = Edits[i]->palette();
        colours.setColor(QPalette::Base, QColor::fromRgb(RgbEditBackgrounds[i]));
        colours.setColor(QPalette::Text, Qt::white);
        Edits[i]->setPalette(colours);
    }
    for (QGridLayout* grid : {rgb, light}) grid->setVerticalSpacing(SliderSpacing);
    // Both groups in one column, so that their sliders and boxes line up;
    // Convert to the right of the brightness and contrast, at the bottom.
    auto* layout = Tight(new QGridLayout);
    layout->addWidget(GroupBox4, 0, 0);
    layout->addWidget(GroupBox5, 1, 0);
    layout->addWidget(BitBtn1, 1, 1, Qt::AlignBottom);
    layout->setColumnStretch(0, 1);
    return layout;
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

}  // namespace morvalen
