// A main window that answers its dialogs through FakeDialogs, with lookups of
// its controls by name, and a fixture that also writes test pictures.
#pragma once

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>

#include "core/palette.h"
#include "support/fake_dialogs.h"
#include "ui/Unit1.h"
#include "ui/preferences.h"

namespace morvalen::testing {

// Preferences in a scratch file that remember the classic start: the picture
// at actual size in three colours with Custom dithering, at zoom 1, converted
// when Convert is pressed. Most window tests check what the classic controls
// do from there; the first start's own defaults have tests of their own.
struct ClassicStore {
    ClassicStore() {
        Preferences prefs(&settings);
        prefs.SetZoom(1);
        prefs.SetConvertAsYouChange(false);
        prefs.SetPictureFraming({});
        prefs.SetColors(ColorMode::ThreeColors);
        prefs.SetDither(DitherMode::Custom, false);
    }
    QTemporaryDir scratch;
    QSettings settings{scratch.filePath(QStringLiteral("classic.conf")), QSettings::IniFormat};
};

// The control of this name inside parent; the test fails where there is none.
template <typename Control>
Control* FindIn(const QObject& parent, const char* name) {
    auto* control = parent.findChild<Control*>(QString::fromLatin1(name));
    if (control == nullptr) ADD_FAILURE() << "no control " << name;
    return control;
}

class WindowTest : public ::testing::Test {
protected:
    // A desktop on which every zoom fits.
    WindowTest() { window.SetScreenArea(QRect(0, 0, 3840, 2160)); }

    template <typename Control>
    Control* Find(const char* name) { return FindIn<Control>(window, name); }

    QLineEdit* Edit(int number) { return Find<QLineEdit>(("Edit" + std::to_string(number)).c_str()); }
    QSlider* TrackBar(int number) { return Find<QSlider>(("TrackBar" + std::to_string(number)).c_str()); }

    FakeDialogs dialogs;
    ClassicStore classic;
    TForm1 window{&dialogs, &classic.settings};
};

inline constexpr QRgb Red = qRgb(255, 0, 0);
inline constexpr QRgb Green = qRgb(0, 255, 0);
inline constexpr QRgb Blue = qRgb(0, 0, 255);
inline constexpr QRgb Yellow = qRgb(255, 255, 0);
inline constexpr QRgb Grey = qRgb(128, 128, 128);

// The test pictures are JPEG files, so colours come back within a few steps.
inline constexpr int JpegTolerance = 6;

// Whether a preview pixel (display order 0x00BBGGRR) shows about this colour.
inline ::testing::AssertionResult Shows(std::uint32_t display, QRgb expected) {
    const int red = static_cast<int>(display & 0xFF);
    const int green = static_cast<int>((display >> 8) & 0xFF);
    const int blue = static_cast<int>((display >> 16) & 0xFF);
    if (std::abs(red - qRed(expected)) <= JpegTolerance && std::abs(green - qGreen(expected)) <= JpegTolerance &&
        std::abs(blue - qBlue(expected)) <= JpegTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "shows " << red << "," << green << "," << blue << " instead of "
                                         << qRed(expected) << "," << qGreen(expected) << "," << qBlue(expected);
}

inline QColor SwatchColor(QWidget* swatch) { return swatch->palette().color(QPalette::Window); }
inline QColor PaletteColor(int k) { return QColor::fromRgb(PaletteRGB[k]); }

class PictureWindowTest : public WindowTest {
protected:
    // A JPEG file of the given size, one colour per quarter (top-left,
    // top-right, bottom-left, bottom-right), so panning shows which part is where.
    QString WriteQuarters(const char* name, int width, int height, std::array<QRgb, 4> quarters) {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, quarters[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)]);
        return Save(image, name);
    }

    QString WriteFilled(const char* name, int width, int height, QRgb colour) {
        return WriteQuarters(name, width, height, {colour, colour, colour, colour});
    }

    QString WriteBytes(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    void Open(const QString& path) {
        dialogs.openAnswers.push_back(path);
        Find<QAction>("OpenImage1")->trigger();
    }

    QString StatusText() { return Find<QLabel>("StatusPanel")->text(); }
    QString StatusScale() { return Find<QLabel>("ScaleLabel")->text(); }
    QScrollBar* Horizontal() { return Find<QScrollBar>("ScrollBar1"); }
    QScrollBar* Vertical() { return Find<QScrollBar>("ScrollBar2"); }
    QPushButton* ConvertButton() { return Find<QPushButton>("BitBtn1"); }
    QString RoleName(const char* label) { return Find<QLabel>(label)->text(); }

    QTemporaryDir dir;

private:
    QString Save(const QImage& image, const char* name) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        constexpr int BestQuality = 100;
        EXPECT_TRUE(image.save(path, "JPEG", BestQuality));
        return path;
    }
};

}  // namespace morvalen::testing
