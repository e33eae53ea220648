// View › "Show on C64 over the Network" and "Network Settings...", against a
// stand-in for the device on 127.0.0.1: the item, the dialog, what the
// status bar and the error box say, the window in use while a send runs,
// and the password kept in memory only when no keyring can be reached.
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include "document/picture_document.h"
#include "support/http_test_server.h"
#include "ui/network_sender.h"
#include "ui/network_settings_dialog.h"
#include "window_fixture.h"

namespace morvalen::testing {
namespace {

// Drives the main window and the settings dialog through their named child objects, with a local
// HTTP server in the device's place and scripted dialogs in the user's. An answer is queued in
// dialogs.networkAnswers before the action that asks for it; what was asked collects in
// dialogs.networkQuestions and what failed in dialogs.errors. A send ends on the event loop, so
// the tests wait for a status text, an error or a recorded request instead of checking right after
// the trigger. The dialog test at the end needs neither the server nor a main window.
constexpr int WaitMilliseconds = 15000;
// With an ampersand and an inner space in it, a header that escaped or cut the value would not
// compare equal.
const QString Password = QStringLiteral("Tr0ub4dor&3 x");

QString Host(const HttpTestServer& device) { return QString::fromStdString(device.Address()); }

// Built from the iterator range, so zero bytes inside the program are kept and the comparison with
// a request body covers its full length.
std::string Bytes(const std::vector<std::uint8_t>& program) { return {program.begin(), program.end()}; }

// No session bus, so no keyring can be reached, whatever the machine has.
class NoKeyring {
public:
    // The flag is kept beside the value because qgetenv gives an empty array both for an unset
    // variable and for an empty one. Both members are read before the body overwrites the
    // variable.
    NoKeyring() : saved_(qgetenv("DBUS_SESSION_BUS_ADDRESS")), had_(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/morvalen-test-bus");
    }
    // Puts the environment back for later tests in the same process; a variable that was not set
    // is removed, not left behind empty.
    ~NoKeyring() {
        if (had_)
            qputenv("DBUS_SESSION_BUS_ADDRESS", saved_);
        else
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

private:
    QByteArray saved_;
    bool had_;
};

class NetworkTest : public PictureWindowTest {
protected:
    QAction* ShowItem() { return Find<QAction>("ShowOnNetwork"); }
    QAction* SettingsItem() { return Find<QAction>("NetworkSettings"); }

    // The send item is disabled until there is a result, so the send tests on the fixture's window
    // start from here.
    void OpenAndConvert() {
        Open(WriteFilled("photo.jpg", 320, 200, Green));
        ConvertButton()->click();
    }

    // Waits until the status bar of form says the send went through.
    static bool Sent(TForm1& form, const QString& host) {
        const QLabel* status = form.findChild<QLabel*>(QStringLiteral("StatusPanel"));
        // qWaitFor keeps the event loop running between looks at the label. The whole text must
        // match, so an error message or another host lets the time run out and gives false.
        return QTest::qWaitFor([&] { return status->text() == QStringLiteral("Sent to ") + host; }, WaitMilliseconds);
    }
    // Errors are not cleared in between, so this tells only of the first one in a test: with an
    // error already in the list it returns true at once.
    bool ErrorShown() {
        return QTest::qWaitFor([&] { return !dialogs.errors.isEmpty(); }, WaitMilliseconds);
    }

    // As a member of the derived fixture it is built after the base class's members and before the
    // test body, and it lasts until the body has ended. Windows made inside a test therefore live
    // wholly without a session bus.
    NoKeyring noKeyring;
};

TEST_F(NetworkTest, TheItemsAndTheirShortcut) {
    EXPECT_EQ(ShowItem()->text(), QStringLiteral("Show on C64 over the &Network"));
    EXPECT_EQ(ShowItem()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    EXPECT_EQ(SettingsItem()->text(), QStringLiteral("Network Settings..."));
    EXPECT_FALSE(ShowItem()->isEnabled());
    Open(WriteFilled("photo.jpg", 320, 200, Green));
    EXPECT_FALSE(ShowItem()->isEnabled()) << "a picture, but nothing converted yet";
    ConvertButton()->click();
    // Checked with no wait after the click, so the conversion has to be finished, and the item
    // enabled, by the time the click handler returns.
    EXPECT_TRUE(ShowItem()->isEnabled());
}

// With no host set the settings come first; then the device gets the
// program file of the result shown, and the status bar says so.
TEST_F(NetworkTest, SendsTheLastResultToTheHostSet) {
    HttpTestServer device;
    OpenAndConvert();
    dialogs.networkAnswers.push_back({Host(device), QString()});
    ShowItem()->trigger();
    ASSERT_TRUE(Sent(window, Host(device)));
    ASSERT_EQ(dialogs.networkQuestions.size(), 1u);
    // The first half of a question is what the dialog starts with; a default NetworkChoice means
    // that no host was known yet.
    EXPECT_EQ(dialogs.networkQuestions[0].first, NetworkChoice{});
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();

    // Sent again through the shortcut, without asking.
    window.show();
    window.activateWindow();
    // A window's shortcut is matched only while that window is active, so a key sent earlier could
    // be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    // The request count is waited for first: the status bar may still read "Sent to" from the
    // first send, and Sent alone could then return before the second has gone out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.Requests().size() == 2; }, WaitMilliseconds));
    ASSERT_TRUE(Sent(window, Host(device)));
    EXPECT_EQ(dialogs.networkQuestions.size(), 1u);
    for (const RecordedRequest& request : device.Requests()) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/v1/runners:run_prg");
        EXPECT_EQ(request.body, Bytes(window.Document().ProgramBytes()));
        // The queued answer had an empty password, and then the header must be absent, not sent
        // empty.
        EXPECT_FALSE(request.Has("x-password"));
    }
}

TEST_F(NetworkTest, AFailureIsShownInAnErrorBoxAndTheStatusBar) {
    // The errors list in the body is empty, so the expected message is made of the host, the
    // status and the fact that no password was given.
    HttpTestServer device(ScriptedAnswer{403, R"({"errors":[]})"});
    OpenAndConvert();
    dialogs.networkAnswers.push_back({Host(device), QString()});
    SettingsItem()->trigger();
    // The question need not have been asked when trigger() returns. Waiting for it makes sure the
    // settings item takes the queued answer, before the send item looks for a host.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.networkQuestions.empty(); }, WaitMilliseconds));
    ShowItem()->trigger();
    ASSERT_TRUE(ErrorShown());
    const QString message = Host(device) + QStringLiteral(" asks for a network password (403 Forbidden), and none was given");
    EXPECT_EQ(dialogs.errors, QStringList{message});
    EXPECT_EQ(StatusText(), message);
}

// A device that takes its time holds up neither the window nor a new
// conversion; the item waits for the send to end.
TEST_F(NetworkTest, TheWindowStaysInUseWhileSending) {
    // The optional lets the test destroy the server in the middle of a send. Its 60 second delay
    // is four times the 15 second wait, so no answer can arrive while the checks below run.
    std::optional<HttpTestServer> device(std::in_place, ScriptedAnswer{.delay = std::chrono::seconds(60)});
    // Read while the server exists, as the expected error text needs it after the reset.
    const QString host = Host(*device);
    OpenAndConvert();
    const std::string sent = Bytes(window.Document().ProgramBytes());
    dialogs.networkAnswers.push_back({host, QString()});
    ShowItem()->trigger();
    // The request is recorded although its answer is held back, so from here on the send is known
    // to be under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return device->Requests().size() == 1; }, WaitMilliseconds));
    EXPECT_EQ(StatusText(), QStringLiteral("Sending to ") + host + QStringLiteral("..."));
    EXPECT_FALSE(ShowItem()->isEnabled());

    Open(WriteFilled("other.jpg", 320, 200, Red));
    ConvertButton()->click();
    // The green and the red picture must give different programs, or the next check could not tell
    // which of them was sent.
    EXPECT_NE(Bytes(window.Document().ProgramBytes()), sent);
    EXPECT_EQ(device->Requests()[0].body, sent) << "the picture of the moment of the click";

    device.reset();  // closes the connection without an answer
    ASSERT_TRUE(ErrorShown());
    EXPECT_TRUE(ShowItem()->isEnabled());
    EXPECT_EQ(dialogs.errors,
              QStringList{QStringLiteral("Could not send to ") + host + QStringLiteral(": it closed the connection without an answer")});
}

// Without a keyring the password lives in memory: sent as given, in no file,
// and asked for again by the next session's window, which knows the host.
TEST_F(NetworkTest, WithoutAKeyringThePasswordIsAskedForEachSession) {
    HttpTestServer device;
    const QString prefsFile = dir.filePath(QStringLiteral("morvalen-hires.conf"));
    QSettings store(prefsFile, QSettings::IniFormat);
    const QString picture = WriteFilled("photo.jpg", 320, 200, Green);
    {
        // The block is the first session: the window is destroyed at its end, before the file is
        // read and the next window is built. The store and dialogs outlive it, so the question
        // counts run on.
        TForm1 first(&dialogs, &store);
        first.OpenImageFile(picture);
        first.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        dialogs.networkAnswers.push_back({Host(device), Password});
        first.findChild<QAction*>(QStringLiteral("NetworkSettings"))->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.networkQuestions.empty(); }, WaitMilliseconds));
        EXPECT_EQ(dialogs.networkQuestions[0].second, PasswordPlace::Session) << "the dialog says where it goes";
        const QLabel* status = first.findChild<QLabel*>(QStringLiteral("StatusPanel"));
        // Waiting for one word and comparing the whole text afterwards makes a changed wording
        // show as a mismatch of two texts instead of a timeout.
        ASSERT_TRUE(QTest::qWaitFor([&] { return status->text().contains(QStringLiteral("keyring")); }, WaitMilliseconds));
        EXPECT_EQ(status->text(), QStringLiteral("No keyring can be reached: the network password is kept until the program ends"));

        first.findChild<QAction*>(QStringLiteral("ShowOnNetwork"))->trigger();
        ASSERT_TRUE(Sent(first, Host(device)));
        EXPECT_EQ(dialogs.networkQuestions.size(), 1u) << "known for the rest of the session";
    }
    // QSettings may hold changes back in memory; without this the file read below could lack them.
    store.sync();
    QFile prefs(prefsFile);
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    const QByteArray kept = prefs.readAll();
    // Finding the host proves that the network settings did reach the file, which gives the
    // missing password its meaning.
    EXPECT_TRUE(kept.contains(Host(device).toUtf8()));
    EXPECT_FALSE(kept.contains(Password.toUtf8()));

    TForm1 next(&dialogs, &store);
    next.OpenImageFile(picture);
    next.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    next.findChild<QAction*>(QStringLiteral("ShowOnNetwork"))->trigger();
    // The first session used up the only queued answer, so this question counts as cancelled. The
    // 2 includes the question of the first session.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.networkQuestions.size() == 2; }, WaitMilliseconds));
    EXPECT_EQ(dialogs.networkQuestions[1].first, (NetworkChoice{Host(device), QString()})) << "the host, not the password";
    EXPECT_EQ(device.Requests().size(), 1u) << "cancelled: nothing sent";

    dialogs.networkAnswers.push_back({Host(device), Password});
    next.findChild<QAction*>(QStringLiteral("ShowOnNetwork"))->trigger();
    ASSERT_TRUE(Sent(next, Host(device)));
    ASSERT_EQ(device.Requests().size(), 2u);
    for (const RecordedRequest& request : device.Requests()) EXPECT_EQ(request.headers.at("x-password"), Password.toStdString());
    for (const QString& shown : dialogs.errors + dialogs.warnings) EXPECT_FALSE(shown.contains(Password));
}

// The dialog lets no such host through, but a preferences file is text.
TEST_F(NetworkTest, AHostEditedIntoThePreferencesIsRefused) {
    QSettings store(dir.filePath(QStringLiteral("edited.conf")), QSettings::IniFormat);
    // Put straight into an address, this value would bring its own path along with the host, so it
    // has to be checked at the send and not only in the dialog.
    store.setValue(QStringLiteral("network/host"), QStringLiteral("c64u/v1/machine:reset"));
    TForm1 form(&dialogs, &store);
    form.OpenImageFile(WriteFilled("photo.jpg", 320, 200, Green));
    form.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    form.findChild<QAction*>(QStringLiteral("ShowOnNetwork"))->trigger();
    ASSERT_TRUE(ErrorShown());
    EXPECT_EQ(dialogs.errors.front(),
              QStringLiteral("The host in Network Settings, \"c64u/v1/machine:reset\", is not usable: give the host alone "
                             "(such as c64u or 192.168.1.64:8080), without 'http://', a user, a path or a query"));
    // An unusable host is not treated like a missing one: it gives the error and does not open the
    // settings.
    EXPECT_TRUE(dialogs.networkQuestions.empty());
}

using NetworkDialogTest = ::testing::Test;

TEST_F(NetworkDialogTest, TakesAHostOnlyAndThePasswordHidden) {
    NetworkSettingsDialog dialog({QStringLiteral("c64u"), Password}, PasswordPlace::Keyring);
    auto* host = FindIn<QLineEdit>(dialog, "NetworkHost");
    auto* password = FindIn<QLineEdit>(dialog, "NetworkPassword");
    auto* problem = FindIn<QLabel>(dialog, "HostProblem");
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password->text(), Password);
    EXPECT_EQ(FindIn<QLabel>(dialog, "PasswordPlace")->text(), QStringLiteral("The password is kept in the desktop's keyring."));
    EXPECT_TRUE(ok->isEnabled());

    struct Case {
        const char* typed;
        // Not always a complaint: for an address that can be cut down to a host it is a notice,
        // and taken stays true.
        const char* problem;  // the line under the fields
        bool taken;
        const char* host = "";  // what OK takes
    };
    const Case cases[] = {
        {"http://c64u/", "Taken as the host c64u", true, "c64u"},
        {"http://192.168.1.64:8080", "Taken as the host 192.168.1.64:8080", true, "192.168.1.64:8080"},
        {"http://c64u/v1/machine:reset",
         "Give the host alone (such as c64u or 192.168.1.64:8080), without 'http://', a user, a path or a query", false},
        {"c64u:99999", "'99999' is not a port number from 1 to 65535", false},
        {"  192.168.1.64:8080 ", "", true, "192.168.1.64:8080"},
        {"", "", true},
    };
    // All cases run through the same dialog, so each also checks that the state before it is
    // replaced: after the refused port 99999 the next entry must clear the line and enable OK
    // again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        host->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(problem->text(), QString::fromLatin1(c.problem));
        EXPECT_EQ(ok->isEnabled(), c.taken);
        if (c.taken) {
            EXPECT_EQ(dialog.Choice().host, QString::fromLatin1(c.host));
        }
    }
    EXPECT_GE(host->minimumWidth(), host->fontMetrics().horizontalAdvance(host->placeholderText()))
        << "the placeholder is not cut off";
    host->setText(QStringLiteral(" c64u:8080 "));
    // The password given at the start has to come through all the edits of the host unchanged.
    EXPECT_EQ(dialog.Choice(), (NetworkChoice{QStringLiteral("c64u:8080"), Password}));

    NetworkSettingsDialog session({}, PasswordPlace::Session);
    EXPECT_EQ(FindIn<QLabel>(session, "PasswordPlace")->text(),
              QStringLiteral("No keyring can be reached: the password is kept only until the program ends, and asked "
                             "for again in the next session."));
}

}  // namespace
}  // namespace morvalen::testing
