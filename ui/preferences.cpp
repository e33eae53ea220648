#include "ui/preferences.h"

#include <QSettings>

#include <array>

#include "core/display_palette.h"
#include "core/dither_names.h"
#include "document/best_picture.h"

namespace morvalen {
namespace {

const QString ZoomKey = QStringLiteral("view/zoom");
const QString ConvertAsYouChangeKey = QStringLiteral("view/convertAsYouChange");
const QString RunsOnAnyC64Key = QStringLiteral("files/runsOnAnyC64");
const QString LastFolderKey = QStringLiteral("files/lastFolder");
const QString EmulatorProgramKey = QStringLiteral("emulator/program");
const QString EmulatorNtscKey = QStringLiteral("emulator/ntsc");
const QString PaletteKey = QStringLiteral("view/palette");
const QString SaveFolderGroup = QStringLiteral("saveFolders/");
const QString NetworkHostKey = QStringLiteral("network/host");
const QString NetworkPasswordUsedKey = QStringLiteral("network/passwordUsed");
const QString AskBeforeQuittingKey = QStringLiteral("view/askBeforeQuitting");
const QString FramingKey = QStringLiteral("conversion/framing");
const QString ColorModeKey = QStringLiteral("conversion/colors");
const QString DitherKey = QStringLiteral("conversion/dither");
const QString SerpentineKey = QStringLiteral("conversion/serpentine");
const QString RawSpriteColorsKey = QStringLiteral("files/rawSpriteColors");
constexpr int ColorCount = 16;

const QString FitName = QStringLiteral("fit");
const QString FillName = QStringLiteral("fill");
const QString PerCellName = QStringLiteral("cells");
const QString ThreeColorsName = QStringLiteral("three");

// A switch as written by QSettings ("true", "false") or by hand ("1", "0");
// anything else is no switch.
std::optional<bool> ReadSwitch(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1")) return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0")) return false;
    return std::nullopt;
}

}  // namespace

Preferences::Preferences(QSettings* store) : Store(store) {}

QVariant Preferences::Value(const QString& key) const { return Store != nullptr ? Store->value(key) : Memory.value(key); }

void Preferences::SetValue(const QString& key, const QVariant& value) {
    if (Store != nullptr)
        Store->setValue(key, value);
    else
        Memory.insert(key, value);
}

std::optional<int> Preferences::Zoom(int maximum) const {
    bool ok = false;
    const int zoom = Value(ZoomKey).toInt(&ok);
    if (ok && zoom >= 1 && zoom <= maximum) return zoom;
    return std::nullopt;
}

void Preferences::SetZoom(int zoom) { SetValue(ZoomKey, zoom); }

bool Preferences::Switch(const QString& key, bool absent) const {
    const QVariant stored = Value(key);
    return stored.isValid() ? ReadSwitch(stored).value_or(absent) : absent;
}

bool Preferences::ConvertAsYouChange() const { return Switch(ConvertAsYouChangeKey, true); }

void Preferences::SetConvertAsYouChange(bool on) { SetValue(ConvertAsYouChangeKey, on); }

bool Preferences::RunsOnAnyC64() const { return Switch(RunsOnAnyC64Key); }

void Preferences::SetRunsOnAnyC64(bool on) { SetValue(RunsOnAnyC64Key, on); }

QString Preferences::LastFolder() const { return Value(LastFolderKey).toString(); }

void Preferences::SetLastFolder(const QString& folder) { SetValue(LastFolderKey, folder); }

QString Preferences::SaveFolder(const QString& extension) const { return Value(SaveFolderGroup + extension).toString(); }

void Preferences::SetSaveFolder(const QString& extension, const QString& folder) {
    SetValue(SaveFolderGroup + extension, folder);
}

EmulatorChoice Preferences::Emulator() const {
    return {Value(EmulatorProgramKey).toString(), Switch(EmulatorNtscKey)};
}

void Preferences::SetEmulator(const EmulatorChoice& choice) {
    SetValue(EmulatorProgramKey, choice.program);
    SetValue(EmulatorNtscKey, choice.ntsc);
}

QString Preferences::Palette() const {
    const QString stored = Value(PaletteKey).toString();
    return stored.isEmpty() ? QString::fromUtf8(StandardPaletteName.data(), StandardPaletteName.size()) : stored;
}

void Preferences::SetPalette(const QString& nameOrPath) { SetValue(PaletteKey, nameOrPath); }

QString Preferences::NetworkHost() const { return Value(NetworkHostKey).toString(); }

void Preferences::SetNetworkHost(const QString& host) { SetValue(NetworkHostKey, host); }

bool Preferences::NetworkPasswordUsed() const { return Switch(NetworkPasswordUsedKey); }

void Preferences::SetNetworkPasswordUsed(bool used) { SetValue(NetworkPasswordUsedKey, used); }

bool Preferences::AskBeforeQuitting() const { return Switch(AskBeforeQuittingKey, true); }

void Preferences::SetAskBeforeQuitting(bool ask) { SetValue(AskBeforeQuittingKey, ask); }

Framing Preferences::PictureFraming() const {
    const QString stored = Value(FramingKey).toString().trimmed();
    if (stored == FitName) return {.preset = ScalePreset::Fit};
    if (stored == FillName) return {.preset = ScalePreset::Fill};
    bool ok = false;
    const double percent = stored.toDouble(&ok);
    if (ok && percent >= MinScalePercent && percent <= MaxScalePercent) return {.percent = percent};
    return BestPictureFraming;
}

void Preferences::SetPictureFraming(const Framing& framing) {
    switch (framing.preset) {
        case ScalePreset::Fit: SetValue(FramingKey, FitName); return;
        case ScalePreset::Fill: SetValue(FramingKey, FillName); return;
        case ScalePreset::Percent: SetValue(FramingKey, QString::number(framing.percent)); return;
    }
}

ColorMode Preferences::Colors() const {
    const QString stored = Value(ColorModeKey).toString();
    if (stored == PerCellName) return ColorMode::PerCell;
    if (stored == ThreeColorsName) return ColorMode::ThreeColors;
    return BestPictureColorMode;
}

void Preferences::SetColors(ColorMode mode) {
    SetValue(ColorModeKey, mode == ColorMode::PerCell ? PerCellName : ThreeColorsName);
}

DitherMode Preferences::Dither() const {
    const std::optional<DitherMode> stored = DitherNamed(Value(DitherKey).toString().toStdString());
    return stored ? *stored : BestPictureDither;
}

bool Preferences::Serpentine() const { return IsKernelMode(Dither()) && Switch(SerpentineKey, BestPictureSerpentine); }

void Preferences::SetDither(DitherMode mode, bool serpentine) {
    const std::string_view name = NameOf(mode);
    SetValue(DitherKey, QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    SetValue(SerpentineKey, serpentine);
}

std::optional<int> Preferences::RawSpriteColor(const QString& file) const {
    bool ok = false;
    const int color = Value(RawSpriteColorsKey).toMap().value(file).toInt(&ok);
    if (!ok || color < 0 || color >= ColorCount) return std::nullopt;
    return color;
}

void Preferences::SetRawSpriteColor(const QString& file, int color) {
    QVariantMap colors = Value(RawSpriteColorsKey).toMap();
    colors.insert(file, color);
    SetValue(RawSpriteColorsKey, colors);
}

}  // namespace morvalen
