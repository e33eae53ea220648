// morvalen-convert --send against a stand-in for the device on 127.0.0.1:
// what the device receives, what the user reads when it fails and the exit
// status, and that the password shows up nowhere but in its header.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/send_options.h"
#include "support/http_test_server.h"

// POSIX defines this array but no header has to declare it. Convert copies it to build the
// environment of each child.
extern char** environ;

namespace morvalen {
namespace {

namespace fs = std::filesystem;
using testing::HttpTestServer;
using testing::UnservedPort;
using testing::ScriptedAnswer;

// The samples folder is fixed at build time. Convert changes the child's directory, so the picture
// is named by this path and not looked up in work().
const fs::path Picture = fs::path(MORVALEN_SAMPLES_DIR) / "chelsea.jpg";
// The desktop program's start-up settings convert in milliseconds.
const std::vector<std::string> QuickConversion = {"--colors", "6,14,3", "--scale", "100"};
// The space and the ampersand would be changed or split by a shell. Convert starts the program
// with an argument array, so they arrive as written.
constexpr const char* Password = "Tr0ub4dor&3 x";

// Reads the bytes unchanged, with no line-end conversion. A file that cannot be opened gives an
// empty string and no error, so a test that compares two files also has to check that there is
// something in them.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the whole text is on disk before
// a program started next reads it.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// What one finished run left behind. exitCode stays -1 when the process did not exit by itself,
// for example when a signal killed it.
struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The tests fill this by position, as in {c.password} or {std::nullopt, true}, so the order of the
// fields matters. Fields left out keep the defaults below.
struct RunSetup {
    std::optional<std::string> password;  // MORVALEN_ULTIMATE_PASSWORD, unset without one
    bool ownNetwork = false;              // in a network namespace of its own, with no way out
    std::chrono::milliseconds interruptAfter{0};  // SIGINT this long after the start, unless 0
};

// A folder of the test's own, with the program's folder inside: what the
// program writes is all in work().
class SendTest : public ::testing::Test {
protected:
    // The test name and the process id keep tests that run at the same time in separate folders. A
    // folder left by an earlier process with the same id is removed first, so work() starts empty.
    SendTest() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("morvalen-send-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "work");
    }
    ~SendTest() override { fs::remove_all(root); }

    // Password files and captured output go directly into root, outside this folder.
    // EveryFileWritten can therefore search here for a leaked password without finding the copy
    // the test itself made.
    fs::path work() const { return root / "work"; }

    // Runs morvalen-convert in work() on the sample picture, written to photo.prg.
    CliRun Convert(std::vector<std::string> args, const RunSetup& setup = {}) const {
        // The command is a chain in which each program starts the next: unshare (if asked for),
        // timeout, then the converter. The limit of 60 seconds turns a hang into a failed test.
        // Because args come before the output name and the picture, a picture in args makes two
        // inputs.
        std::vector<std::string> command;
        if (setup.ownNetwork) command = {"unshare", "--net"};
        command.insert(command.end(), {"timeout", "60", MORVALEN_CONVERT});
        command.insert(command.end(), QuickConversion.begin(), QuickConversion.end());
        command.insert(command.end(), args.begin(), args.end());
        command.insert(command.end(), {"-o", "photo.prg", Picture.string()});

        std::vector<std::string> environment;
        // A password set in the shell that runs the tests must not reach the program, so that
        // variable is dropped from the copy. The "=" in the prefix keeps other variables whose
        // names merely begin the same way.
        for (char** variable = environ; *variable != nullptr; ++variable)
            if (!std::string_view(*variable).starts_with(std::string(PasswordVariable) + "=")) environment.emplace_back(*variable);
        // An empty password still sets the variable, to nothing, while std::nullopt leaves it
        // unset. The first test covers both.
        if (setup.password) environment.push_back(std::string(PasswordVariable) + "=" + *setup.password);

        const fs::path out = root / "stdout.txt";
        const fs::path err = root / "stderr.txt";
        const pid_t child = ::fork();
        if (child == 0) {
            // execvpe wants null-terminated arrays of pointers to writable characters. They point
            // into the strings of command and environment, which must stay unchanged until the
            // call.
            std::vector<char*> argv;
            for (auto& arg : command) argv.push_back(arg.data());
            argv.push_back(nullptr);
            std::vector<char*> envp;
            for (auto& variable : environment) envp.push_back(variable.data());
            envp.push_back(nullptr);
            // Reopening the standard streams lets the new program inherit the two files and an
            // empty input. If a step or the exec fails, _exit ends the child without running the
            // test framework's exit handlers a second time, and the parent sees status 127.
            if (::chdir(work().c_str()) != 0 || !std::freopen(out.c_str(), "w", stdout) ||
                !std::freopen(err.c_str(), "w", stderr) || !std::freopen("/dev/null", "r", stdin))
                ::_exit(127);
            ::execvpe(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        // The time counts from the fork, so it has to cover program start and conversion if the
        // signal is meant to hit the send.
        if (setup.interruptAfter.count() != 0) {
            std::this_thread::sleep_for(setup.interruptAfter);
            ::kill(child, SIGINT);  // timeout passes it on
        }
        // Waiting for the child to end comes before reading the files, which are complete only
        // then. timeout hands on the exit status of the program it ran, so this is the converter's
        // own status unless the limit was reached.
        int status = 0;
        ::waitpid(child, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), ReadText(err)};
    }

    // What the program wrote besides its output on the console.
    std::string EveryFileWritten() const {
        // The contents are joined in whatever order the directory gives them, which is good enough
        // for searching but not for comparing.
        std::string all;
        for (const auto& entry : fs::recursive_directory_iterator(work()))
            if (entry.is_regular_file()) all += ReadText(entry.path());
        return all;
    }

    fs::path root;
};

TEST_F(SendTest, SendsTheProgramFileItWroteWithThePasswordExactlyWhenOneIsGiven) {
    struct Case {
        const char* name;
        std::optional<std::string> password;      // in the environment
        std::optional<std::string> passwordFile;  // its content
        std::optional<std::string> sent;          // the X-Password header expected
    };
    // The last case gives both sources different values, so the header shows which one won. The
    // two file cases end in "\r\n" and "\n", and neither line break may appear in the header.
    const Case cases[] = {
        {"no password", std::nullopt, std::nullopt, std::nullopt},
        {"an empty variable is none", std::string(), std::nullopt, std::nullopt},
        {"from the environment", Password, std::nullopt, Password},
        {"from a file, its line break left off", std::nullopt, std::string(Password) + "\r\n", Password},
        {"a file before the environment", "other", std::string(Password) + "\n", Password},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case starts with no requests, so the count of one below belongs to
        // this run alone.
        HttpTestServer device;
        std::vector<std::string> args = {"--send", device.Address()};
        if (c.passwordFile) {
            WriteText(root / "password", *c.passwordFile);
            args.insert(args.end(), {"--password-file", (root / "password").string()});
        }
        const CliRun run = Convert(args, {c.password});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find(Picture.string() + ": sent to " + device.Address() + "\n"), std::string::npos) << run.out;

        const auto requests = device.Requests();
        // This must stop the test on failure, since the lines below index requests[0].
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "POST");
        EXPECT_EQ(requests[0].path, "/v1/runners:run_prg");
        EXPECT_EQ(requests[0].headers.at("content-type"), "application/octet-stream");
        const std::string program = ReadText(work() / "photo.prg");
        // The fixed size guards the comparison that follows: a missing file reads as empty and
        // would equal an empty body.
        EXPECT_EQ(program.size(), 17922u);
        EXPECT_EQ(requests[0].body, program);
        // Without a password the header has to be absent altogether, not present with an empty
        // value. An empty variable counts as no password here.
        EXPECT_EQ(requests[0].Has("x-password"), c.sent.has_value());
        if (c.sent) {
            EXPECT_EQ(requests[0].headers.at("x-password"), *c.sent);
        }
        for (const std::string& shown : {run.out, run.err, EveryFileWritten()})
            EXPECT_EQ(shown.find(Password), std::string::npos);
    }
}

// Each failure is one sentence naming the device, exit status 1, and the
// program file stays as written.
TEST_F(SendTest, EachFailureSaysWhyAndKeepsTheFiles) {
    // A run without --send gives the reference bytes. The same picture and settings are used in
    // each case below, so the file must match them after a failed send too.
    const CliRun plain = Convert({});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const std::string written = ReadText(work() / "photo.prg");

    struct Case {
        const char* name;
        std::optional<ScriptedAnswer> answer;  // none: nothing listens
        std::optional<std::string> password;
        std::string message;  // after "HOST"
    };
    const Case cases[] = {
        {"nothing listening", std::nullopt, std::nullopt,
         ": nothing there accepts connections on that port (is the machine's network interface switched on?)"},
        {"a password is needed", ScriptedAnswer{403, R"({"errors":["Forbidden"]})"}, std::nullopt,
         " asks for a network password (403 Forbidden), and none was given"},
        {"a wrong password", ScriptedAnswer{403, ""}, Password, " did not accept the network password given (403 Forbidden)"},
        {"firmware without the interface", ScriptedAnswer{404, "Not found"}, std::nullopt,
         " has no REST interface to run programs (404 Not Found): it needs Ultimate firmware 3.11 or later"},
        {"the device's errors", ScriptedAnswer{200, R"({"errors":["Not enough memory","Cannot run"]})"}, std::nullopt,
         " could not run the picture: Not enough memory; Cannot run"},
        {"not JSON", ScriptedAnswer{200, "<html><body>Router login</body></html>"}, std::nullopt,
         " answered with something other than JSON: it does not look like an Ultimate 64 or 1541 Ultimate"},
        {"a header line longer than curl takes",
         ScriptedAnswer{.headerLine = "X-Long: " + std::string(300 * 1024, 'a')}, std::nullopt,
         " answered with headers longer than any device sends: it does not look like an Ultimate 64 or 1541 Ultimate"},
        {"control characters in the device's errors",
         ScriptedAnswer{200, R"({"errors":["no\r\nway\u001b[2J\u009b31m"]})"}, std::nullopt,
         " could not run the picture: no\\r\\nway\\x1b[2J\\u009b31m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Just one of these is filled per case, and it lives until the end of the loop body, so
        // the address stays valid for the whole run.
        std::optional<HttpTestServer> device;
        std::optional<UnservedPort> nobody;
        if (c.answer)
            device.emplace(*c.answer);
        else
            nobody.emplace(UnservedPort::Kind::Refusing);
        const std::string host = device ? device->Address() : nobody->Address();
        const CliRun run = Convert({"--send", host}, {c.password});
        EXPECT_EQ(run.exitCode, 1);
        // When the device answered, the sentence starts with its address, as in "HOST asks for a
        // network password". When no connection was made it starts with "Could not send to HOST",
        // followed by the colon that opens the message.
        const std::string sentence = (c.answer ? host : "Could not send to " + host) + c.message;
        // Comparing the whole of stderr also proves that nothing else was printed there, such as a
        // second message.
        EXPECT_EQ(run.err, "morvalen-convert: " + sentence + "\n");
        EXPECT_EQ(run.out.find("sent to"), std::string::npos);
        EXPECT_EQ(ReadText(work() / "photo.prg"), written);
        for (const std::string& shown : {run.out, run.err, EveryFileWritten()})
            EXPECT_EQ(shown.find(Password), std::string::npos);
    }
}

TEST_F(SendTest, ADeviceThatDoesNotAnswerTimesOutWithinElevenSeconds) {
    // The delay is far beyond the 10 seconds the program waits, so the program's own limit ends
    // the run, well before the 60 seconds of timeout in Convert.
    HttpTestServer device(ScriptedAnswer{.delay = std::chrono::seconds(60)});
    const auto start = std::chrono::steady_clock::now();
    const CliRun run = Convert({"--send", device.Address()});
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "morvalen-convert: Could not send to " + device.Address() + ": it gave no answer within 10 seconds\n");
    // The measured time includes program start and conversion, which leaves them about one second
    // on top of the 10 second wait.
    EXPECT_LT(took, std::chrono::seconds(11));
    EXPECT_EQ(ReadText(work() / "photo.prg").size(), 17922u);
}

// The first SIGINT ends a send that waits for an answer at once; the
// program file is written already.
TEST_F(SendTest, AnInterruptEndsAHungSendAtOnce) {
    HttpTestServer device(ScriptedAnswer{.delay = std::chrono::seconds(60)});
    const auto start = std::chrono::steady_clock::now();
    // One second is meant to be enough for the quick conversion to finish and the request to be
    // waiting. An earlier signal could interrupt the conversion and give a different message.
    const CliRun run = Convert({"--send", device.Address()}, {std::nullopt, false, std::chrono::milliseconds(1000)});
    const auto took = std::chrono::steady_clock::now() - start;
    // By shell convention this is 128 plus the signal number, and SIGINT is 2.
    EXPECT_EQ(run.exitCode, 130);
    // The picture counts as done although its send failed, because the conversion was complete
    // before the signal came.
    EXPECT_EQ(run.err, "morvalen-convert: Could not send to " + device.Address() +
                           ": the transfer was interrupted\nmorvalen-convert: interrupted: 1 of 1 pictures done\n");
    // The 1000 ms before the signal are part of this time, so the program has at most 500 ms to
    // stop after it.
    EXPECT_LT(took, std::chrono::milliseconds(1500));
    EXPECT_EQ(ReadText(work() / "photo.prg").size(), 17922u);
}

TEST_F(SendTest, AMachineThatDoesNotConnectTimesOutWithinFourSeconds) {
    // Here the connection itself is never made, which has a shorter limit of 3 seconds than the 10
    // seconds for an answer over an open connection. The two cases also have different messages.
    const UnservedPort nobody(UnservedPort::Kind::Silent);
    const auto start = std::chrono::steady_clock::now();
    const CliRun run = Convert({"--send", nobody.Address()});
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "morvalen-convert: Could not send to " + nobody.Address() +
                           ": it did not answer within 3 seconds (is the machine switched on and on this network?)\n");
    EXPECT_LT(took, std::chrono::seconds(4));
}

// In a network namespace of its own the name cannot be looked up: the name
// server is out of reach, so no query leaves this machine.
TEST_F(SendTest, ANameThatDoesNotResolve) {
    // Making a network namespace usually needs rights that an ordinary user or a container may
    // lack. Trying it with a harmless command first skips the test there, where Convert would
    // otherwise fail for an unrelated reason.
    if (std::system("unshare --net true 2>/dev/null") != 0) GTEST_SKIP() << "no network namespace can be made here";
    // The .invalid ending is reserved and never names a real host.
    const CliRun run = Convert({"--send", "c64u.invalid"}, {std::nullopt, true});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "morvalen-convert: Could not send to c64u.invalid: no machine of that name was found on the network\n");
    EXPECT_EQ(ReadText(work() / "photo.prg").size(), 17922u);
}

TEST_F(SendTest, WrongCommandLinesAreRefusedBeforeAnythingIsConverted) {
    WriteText(root / "good", std::string(Password) + "\n");
    WriteText(root / "empty", "");
    WriteText(root / "two-lines", "first\nsecond\n");
    // One byte over the limit is the smallest file that must be refused. The message expected
    // below gives the limit as 4096.
    WriteText(root / "large", std::string(MaxPasswordFileBytes + 1, 'p'));
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::optional<std::string> password;  // in the environment
        std::string message;
    };
    // Appending an empty name leaves a trailing slash, so each case only adds the file name and
    // the rest: ".../" and "empty' holds no password" make the full path in quotes.
    const std::string file = "--password-file: '" + (root / "").string();
    // Convert adds the output name and the picture to each of these, which is why one extra
    // picture makes two inputs. The line break in the variable would start a second header line if
    // it were sent on. In the last four cases the expected text leaves out the value typed, so an
    // exact match shows that the password is not repeated.
    const Case cases[] = {
        {"a URL", {"--send", "http://c64u/"}, std::nullopt,
         "--send: give the host alone (such as c64u or 192.168.1.64:8080), without 'http://', a user, a path or a query"},
        {"a bad port", {"--send", "c64u:http"}, std::nullopt, "--send: 'http' is not a port number from 1 to 65535"},
        {"two pictures", {"--send", "c64u", Picture.string()}, std::nullopt,
         "-o, --raw and --preview name the file of one picture, but 2 inputs were given"},
        {"a password file alone", {"--password-file", (root / "good").string()}, std::nullopt,
         "--password-file works only with --send"},
        {"an empty password file", {"--send", "c64u", "--password-file", (root / "empty").string()}, std::nullopt,
         file + "empty' holds no password"},
        {"a missing password file", {"--send", "c64u", "--password-file", (root / "none").string()}, std::nullopt,
         file + "none' cannot be read: No such file or directory"},
        {"two lines", {"--send", "c64u", "--password-file", (root / "two-lines").string()}, std::nullopt,
         file + "two-lines' holds more than one line or a control character; it should hold the password alone, on one line"},
        {"too large", {"--send", "c64u", "--password-file", (root / "large").string()}, std::nullopt,
         file + "large' is larger than 4096 bytes; it should hold the password alone, on one line"},
        {"a line break in the variable", {"--send", "c64u"}, "pass\nX-Other: 1",
         "MORVALEN_ULTIMATE_PASSWORD holds a line break or another control character"},
        // Never taken for --password-file, and never shown.
        {"--password=", {"--send", "c64u", std::string("--password=") + Password}, std::nullopt, PasswordOptionRefused()},
        {"--pass=", {"--send", "c64u", std::string("--pass=") + Password}, std::nullopt, PasswordOptionRefused()},
        {"--password and a word", {"--send", "c64u", "--password", Password}, std::nullopt, PasswordOptionRefused()},
        {"an unknown option's value", {"--send", "c64u", std::string("--passwd=") + Password}, std::nullopt,
         "unknown option '--passwd'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = Convert(c.args, {c.password});
        // Status 2 marks a wrong command line, as against 1 for a send that failed.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "morvalen-convert: " + c.message + "\nTry 'morvalen-convert --help' for more information.\n");
        // No case may create the file and the folder starts without it, so its absence shows that
        // this run stopped before converting.
        EXPECT_FALSE(fs::exists(work() / "photo.prg"));
    }
}

// Without -o every picture of a batch is a file of its own; --send still
// shows only one.
TEST(SendOptions, OnePictureOnlyAndAPasswordFileOnlyWithSend) {
    // Calls the parser directly, with no process and no added -o, which lets these cases reach
    // messages that Convert cannot. The views point at string literals and stay valid.
    const auto parse = [](std::vector<std::string_view> args) { return ParseOptions(args); };
    // With -o the same two inputs get the message about -o instead, as in the "two pictures" case
    // above.
    const auto two = parse({"--send", "c64u", "a.jpg", "b.jpg"});
    ASSERT_TRUE(std::holds_alternative<UsageError>(two));
    EXPECT_EQ(std::get<UsageError>(two).message, "--send shows one picture on the C64, but 2 inputs were given");

    // Covers the joined form with "=" and an IPv6 address. The brackets separate the address from
    // the port and are not part of the host: "[::1]:8080" gives "::1" and 8080.
    const auto one = parse({"--send=[::1]:8080", "a.jpg"});
    ASSERT_TRUE(std::holds_alternative<CliOptions>(one));
    EXPECT_EQ(std::get<CliOptions>(one).sendTo, (DeviceAddress{"::1", 8080, true}));
    EXPECT_TRUE(std::get<CliOptions>(one).password.empty());
}

}  // namespace
}  // namespace morvalen
