// Start-up: the application with its title, the main window, the About window
// created hidden, then the event loop until the main window closes. An
// exception escaping any of it is shown in the standard error box.
#include <QScreen>
#include <exception>

#include "output/replace_file.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/application.h"
#include "ui/error_box.h"

namespace {

void CentreOnScreen(QWidget& window) {
    const QRect desktop = window.screen()->availableGeometry();
    window.move(desktop.center() - window.frameGeometry().center() + window.frameGeometry().topLeft());
}

}  // namespace

int main(int argc, char** argv) {
    morvalen::MorvalenApplication application(argc, argv);
    morvalen::IgnoreFileSizeSignal();
    try {
        application.setWindowIcon(QIcon(QStringLiteral(":/icons/morvalen-hires.png")));
        morvalen::TForm1 form1;
        morvalen::TForm2 form2(&form1);
        form1.SetAboutWindow(&form2);
        CentreOnScreen(form1);
        form1.show();
        // A picture named on the command line (as a file manager passes it) is
        // opened as if chosen in the open dialog.
        const QStringList arguments = QApplication::arguments();
        if (arguments.size() > 1) form1.OpenImageFile(arguments.at(1));
        QApplication::exec();
    } catch (const std::exception& error) {
        morvalen::ShowErrorBox(nullptr, QString::fromUtf8(error.what()));
    } catch (...) {
        morvalen::ShowErrorBox(nullptr, QString());
    }
    return 0;
}
