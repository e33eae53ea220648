// Phone and web photos in the window: a WebP, a HEIC and an AVIF open like
// any picture and convert to the same program file as their pixels in a PNG.
#include "window_fixture.h"

namespace morvalen::testing {
namespace {

class PhotoFormatsTest : public PictureWindowTest {
protected:
    // The program file the window writes for the picture at path.
    QByteArray ConvertedProgram(const QString& path, const char* saved) {
        Open(path);
        ConvertButton()->click();
        const QString target = dir.filePath(QString::fromLatin1(saved));
        dialogs.saveAnswers.push_back(target);
        Find<QAction>("SaveC64Prg1")->trigger();
        QFile file(target);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(PhotoFormatsTest, ConvertLikeTheirPixelsInAPng) {
    const QString data = QStringLiteral(MORVALEN_TEST_DATA_DIR "/");
    struct Case {
        const char* picture;
        const char* png;
    };
    for (const Case& c : {Case{"webp/chelsea_lossless.webp", "webp/chelsea.png"},
                          Case{"heif/chelsea.heic", "heif/chelsea_heic_decoded.png"},
                          Case{"heif/chelsea.avif", "heif/chelsea_avif_decoded.png"}}) {
        SCOPED_TRACE(c.picture);
        const QByteArray expected = ConvertedProgram(data + QString::fromLatin1(c.png), "png.prg");
        QFile::remove(dir.filePath(QStringLiteral("png.prg")));
        const QByteArray program = ConvertedProgram(data + QString::fromLatin1(c.picture), "photo.prg");
        QFile::remove(dir.filePath(QStringLiteral("photo.prg")));
        ASSERT_EQ(expected.size(), 17922);
        EXPECT_TRUE(program == expected);
        // The photo itself was converted, not the PNG's result again.
        EXPECT_TRUE(window.windowTitle().contains(QString::fromLatin1(c.picture).section(QLatin1Char('/'), -1)))
            << window.windowTitle().toStdString();
    }
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace morvalen::testing
