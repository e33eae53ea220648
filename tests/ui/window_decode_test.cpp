// A large JPEG in the window: opened reduced as the command line opens it,
// decoded again (under the wait cursor) when a framing needs another scale,
// and a scale whose decode the file cannot afford refused with the error box.
#include <QApplication>
#include <QProgressBar>

#include "document/picture_document.h"
#include "support/jpeg_fixtures.h"
#include "support/recording_observer.h"
#include "window_fixture.h"

namespace morvalen::testing {
namespace {

class WindowDecodeTest : public PictureWindowTest {
protected:
    QString WriteJpeg(const char* name, const std::vector<std::uint8_t>& bytes) {
        return WriteBytes(name, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    }
    void Trigger(const char* action) { Find<QAction>(action)->trigger(); }
    bool Waiting() const {
        const QCursor* cursor = QApplication::overrideCursor();
        return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
    }
};

TEST_F(WindowDecodeTest, FittedPhotoShowsWhatTheCommandLineShowsAndZoomingDecodesMore) {
    const QString path = WriteJpeg("large.jpg", EncodeJpeg({.width = 2400, .height = 1600}));
    Trigger("FitPicture");
    // The wait cursor is up while the picture is decoded and captured.
    bool waitedWhileLoading = false;
    QObject::connect(Find<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged,
                     [&] { waitedWhileLoading = waitedWhileLoading || Waiting(); });
    Open(path);
    EXPECT_TRUE(waitedWhileLoading);
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(window.Document().LoadedPicture().width, 600);

    PictureDocument commandLine;
    NullObserver observer;
    ASSERT_EQ(commandLine.OpenFramed(QFile::encodeName(path).toStdString(), {ScalePreset::Fit}, observer).outcome,
              OpenOutcome::Opened);
    EXPECT_EQ(window.Document().SourcePreview().pixels, commandLine.SourcePreview().pixels);

    Trigger("ActualSize");
    EXPECT_EQ(window.Document().LoadedPicture().width, 2400);
    EXPECT_FALSE(Waiting());
    Trigger("FitPicture");
    EXPECT_EQ(window.Document().SourcePreview().pixels, commandLine.SourcePreview().pixels);
}

// 530 bytes announcing 16,128 x 8,212 pixels open fitted (a 1/8 decode), but
// the whole picture would cost 530 MB: Actual Size says why and changes nothing.
TEST_F(WindowDecodeTest, ScaleTheFileCannotAffordShowsTheErrorAndKeepsTheFraming) {
    Trigger("FitPicture");
    Open(WriteJpeg("cut.jpg", CutShortGiant()));
    ASSERT_TRUE(ConvertButton()->isEnabled());
    // Opened with the warning that the data ends early.
    ASSERT_EQ(dialogs.warnings.size(), 1);
    EXPECT_TRUE(dialogs.warnings[0].endsWith(QStringLiteral("the rest is grey")));
    EXPECT_TRUE(dialogs.errors.isEmpty());
    const QString scale = StatusScale();
    const auto preview = window.Document().SourcePreview().pixels;

    Trigger("ActualSize");
    EXPECT_EQ(dialogs.errors, QStringList{QString::fromLatin1(PictureDataTooShortMessage)});
    EXPECT_EQ(StatusScale(), scale);
    EXPECT_EQ(window.Document().CurrentFraming().preset, ScalePreset::Fit);
    EXPECT_TRUE(Find<QAction>("FitPicture")->isChecked());
    EXPECT_FALSE(Find<QAction>("ActualSize")->isChecked());
    EXPECT_EQ(window.Document().SourcePreview().pixels, preview);
    EXPECT_FALSE(Waiting());
}

}  // namespace
}  // namespace morvalen::testing
