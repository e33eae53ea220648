// Start-up: --help and --version answered without a window; otherwise the
// application with its title, the main window, the About window created
// hidden, then the event loop until the main window closes. An exception
// escaping any of it is shown in the standard error box.
#include <fcntl.h>
#include <unistd.h>

#include <QScreen>
#include <QSettings>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "core/interruption.h"
#include "document/interrupt_handling.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/application.h"
#include "ui/command_line.h"
#include "ui/error_box.h"
#include "ui/product_names.h"

namespace {

constexpr const char* ProgramName = "morvalen-hires";
// Where the preferences and recent files are kept: ~/.config/morvalen/morvalen-hires.conf.
constexpr const char* SettingsOrganisation = "morvalen";

void CentreOnScreen(QWidget& window) {
    const QRect desktop = window.screen()->availableGeometry();
    window.move(desktop.center() - window.frameGeometry().center() + window.frameGeometry().topLeft());
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    switch (morvalen::RequestOf(arguments)) {
        case morvalen::WindowRequest::Help: std::cout << morvalen::WindowHelpText; return 0;
        case morvalen::WindowRequest::Version: std::cout << ProgramName << ' ' << morvalen::Version << '\n'; return 0;
        case morvalen::WindowRequest::Run: break;
    }
    morvalen::MorvalenApplication application(argc, argv);
    // SIGINT, SIGTERM and SIGHUP (a session or terminal ending) close the
    // window as its Quit does, once what it is doing is done.
    int wake[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> interrupted;
    if (::pipe2(wake, O_CLOEXEC) == 0) {
        interrupted = std::make_unique<QSocketNotifier>(wake[0], QSocketNotifier::Read);
        QObject::connect(interrupted.get(), &QSocketNotifier::activated, [] {
            QApplication::exit(morvalen::InterruptExitStatus(morvalen::InterruptSignal()));
        });
        morvalen::HandleInterrupts(wake[1]);
    }
    morvalen::RemoveTemporaryFilesAtExit();
    int status = 0;
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(SettingsOrganisation),
                    QString::fromLatin1(ProgramName));
    try {
        application.setWindowIcon(QIcon(QStringLiteral(":/icons/morvalen-hires.png")));
        morvalen::TForm1 form1(nullptr, &store);
        morvalen::TForm2 form2(&form1);
        form1.SetAboutWindow(&form2);
        CentreOnScreen(form1);
        form1.show();
        // A picture named on the command line (as a file manager passes it) is
        // opened as if chosen in the open dialog.
        const QStringList names = QApplication::arguments();
        if (names.size() > 1) form1.OpenImageFile(names.at(1));
        status = QApplication::exec();
    } catch (const std::exception& error) {
        morvalen::ShowErrorBox(nullptr, QString::fromUtf8(error.what()));
    } catch (...) {
        morvalen::ShowErrorBox(nullptr, QString());
    }
    // Nothing is left to do once the window has closed and the preferences
    // are written: the system takes the memory back at once, where tearing
    // down the toolkit and the document would keep the process alive for
    // a second or more.
    store.sync();
    std::fflush(nullptr);
    std::_Exit(status);
}
