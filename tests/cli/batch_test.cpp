/*
 * Runs whole batches through RunBatch with string streams in place of stdout and stderr, and
 * checks the exit status, the text on each stream and the files left behind. BatchTest gives a
 * test its own folder and a ready set of options, RunWith turns a run into plain values, and
 * InFolder with FilesIn let runs with different job counts be compared byte for byte. The progress
 * line is tested on made-up time points, so no test waits for a clock, and PictureMessages is
 * tested by itself.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "cli/batch.h"
#include "cli/picture_messages.h"
#include "cli/progress_line.h"
#include "support/bmp_file.h"
#include "support/terminal_screen.h"

namespace morvalen {
namespace {

namespace fs = std::filesystem;

// Back to the first column, then erase to the end of the line. Each redraw is expected to start
// with it, so a shorter text leaves no rest of a longer one.
constexpr std::string_view EraseLine = "\r\x1b[K";

struct BatchRun {
    int status;
    std::string out;
    std::string err;
};

// A string stream is no terminal, so errIsTerminal is what tells the batch whether a progress line
// may appear.
BatchRun RunWith(const CliOptions& options, bool errIsTerminal) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunBatch(options, {out, err, errIsTerminal});
    return {status, out.str(), err.str()};
}

// GoogleTest makes a new object for each test, so changes to options in one test do not reach the
// next.
struct BatchTest : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("morvalen-batch-" + std::to_string(::getpid()));
    CliOptions options;
    void SetUp() override {
        fs::create_directories(folder);
        options.inputs = {std::string(MORVALEN_SAMPLES_DIR) + "/coffee.jpg"};
        options.programFile = (folder / "coffee.prg").string();
    }
    void TearDown() override { fs::remove_all(folder); }
};

TEST_F(BatchTest, WithoutATerminalStderrCarriesOnlyErrors) {
    // The raw file now names the output, still inside the folder that TearDown removes.
    options.programFile.clear();
    options.rawFile = (folder / "x.raw").string();
    EXPECT_EQ(RunWith(options, false).err, "");

    options.inputs = {(folder / "missing.jpg").string()};
    const auto failed = RunWith(options, false);
    // The status is ExitSomeFailed even when the only picture of the batch failed.
    EXPECT_EQ(failed.status, ExitSomeFailed);
    EXPECT_EQ(failed.err, "morvalen-convert: " + options.inputs[0] + ": cannot open: No such file or directory\n");
    EXPECT_EQ(failed.out, "");
}

// Quiet leaves only the failures: no picture's line, no warning, no progress line.
TEST_F(BatchTest, QuietPrintsOnlyTheFailures) {
    // Half of the JPEG's bytes: still converted, as cut.prg below shows, so it counts as no
    // failure and must leave nothing on stderr in quiet mode.
    const std::string cut = (folder / "cut.jpg").string();
    {
        std::ifstream in(options.inputs[0], std::ios::binary);
        const std::string photo{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::ofstream(cut, std::ios::binary) << photo.substr(0, photo.size() / 2);
    }
    options.programFile.clear();
    options.inputs = {options.inputs[0], cut, (folder / "missing.jpg").string()};
    // The test does not create this folder; cut.prg can appear in it only if the batch does.
    options.outputDir = (folder / "out").string();
    options.quiet = true;
    for (const bool terminal : {false, true}) {
        const auto run = RunWith(options, terminal);
        EXPECT_EQ(run.status, ExitSomeFailed);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "morvalen-convert: " + options.inputs[2] + ": cannot open: No such file or directory\n");
        EXPECT_TRUE(fs::exists(folder / "out" / "cut.prg"));
    }
}

TEST(ProgressText, CountsPicturesAndTheTimeLeft) {
    using std::chrono::seconds;
    using std::chrono::milliseconds;
    struct Case {
        std::size_t done;
        std::size_t count;
        ProgressClock::duration elapsed;
        std::string text;
    };
    // The time left is the mean time per finished picture times the pictures still to do. 1 of
    // 1000 in 4 s leaves 999 x 4 = 3996 s, shown as 1:06:36. With nothing finished there is no
    // mean, so the text ends after the count.
    const Case cases[] = {
        {0, 120, seconds(5), "0/120 pictures"},
        {37, 120, milliseconds(18700), "37/120 pictures · 0:42 left"},  // 83 x 0.505 s = 41.9 s, rounded up
        {1, 3, seconds(1), "1/3 pictures · 0:02 left"},
        {3, 3, seconds(9), "3/3 pictures · 0:00 left"},
        {1, 1000, seconds(4), "1/1000 pictures · 1:06:36 left"},
        {10, 70, seconds(100), "10/70 pictures · 10:00 left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressText(c.done, c.count, TimeLeft(c.done, c.count, c.elapsed)), c.text) << c.text;
}

TEST(ProgressLine, ShowsOnlyAfterASecondRedrawsInPlaceAndIsErased) {
    using std::chrono::milliseconds;
    const ProgressClock::time_point start{};
    std::ostringstream terminal;
    ProgressLine line(terminal, true, 4, start);
    line.Tick(start + milliseconds(500));
    line.PictureDone(start + milliseconds(900));
    EXPECT_EQ(terminal.str(), "") << "nothing in the first second";

    // One picture is done and three are left: about a second each gives 0:03. The picture finished
    // at 900 ms drew nothing but was counted.
    line.Tick(start + milliseconds(1000));
    EXPECT_EQ(terminal.str(), std::string(EraseLine) + "1/4 pictures · 0:03 left");
    // The whole stream is compared, so even writing the same text again would fail here.
    line.Tick(start + milliseconds(1100));
    EXPECT_EQ(terminal.str(), std::string(EraseLine) + "1/4 pictures · 0:03 left") << "not redrawn at once";
    // A finished picture does not wait for the next redraw. Two done in 1.15 s and two left make
    // 1.15 s, rounded up to 0:02.
    line.PictureDone(start + milliseconds(1150));
    EXPECT_TRUE(terminal.str().ends_with(std::string(EraseLine) + "2/4 pictures · 0:02 left")) << "a new count at once";
    line.Clear();
    // The second call must write nothing: with two erase sequences at the end, "left" would no
    // longer stand directly before the last one.
    line.Clear();
    EXPECT_TRUE(terminal.str().ends_with("left" + std::string(EraseLine))) << "erased once";
    EXPECT_EQ(testing::ScreenText(terminal.str()), "");

    // Without a terminal even Clear stays silent, or escape codes would end up in a redirected
    // log.
    std::ostringstream pipe;
    ProgressLine hidden(pipe, false, 4, start);
    hidden.Tick(start + std::chrono::seconds(5));
    hidden.PictureDone(start + std::chrono::seconds(6));
    hidden.Clear();
    EXPECT_EQ(pipe.str(), "");
}

// The current folder set to `folder` while it lives: pictures without -o are
// written there.
class InFolder {
public:
    // The current folder belongs to the whole process, so the object must outlive the batch and
    // its threads. Relative input paths would be looked up in the new folder too. saved_ is read
    // before the switch.
    explicit InFolder(const fs::path& folder) : saved_(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(saved_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    fs::path saved_;
};

// File name to content, so comparing two maps checks both which files exist and every byte in
// them.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return files;
}

TEST_F(BatchTest, SeveralJobsPrintAndWriteExactlyWhatOneJobDoes) {
    const fs::path in = folder / "in";
    fs::create_directories(in);
    const std::string samples = MORVALEN_SAMPLES_DIR;
    // The large first picture takes longest, so later ones finish before it.
    std::ofstream(in / "large.bmp", std::ios::binary) << testing::Bmp24(1600, 1200, [](int x, int y) {
        // The casts keep the low 8 bits, so the pattern repeats every 256 pixels: x = 300 gives
        // 44.
        return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                           static_cast<std::uint8_t>(x ^ y)};
    });
    std::ofstream(in / "notes.txt") << "no picture";
    std::ofstream(in / "broken.bmp") << "BM but nothing after";
    // Not the fixture's options: those name one program file, while here each picture gets its own
    // <stem>.prg in the current folder.
    CliOptions batch;
    batch.inputs = {(in / "large.bmp").string(), samples + "/coffee.jpg",  (in / "notes.txt").string(),
                    samples + "/chelsea.jpg",   (in / "missing.jpg").string(), (in / "broken.bmp").string(),
                    samples + "/astronaut.jpg"};
    batch.settings.dither = DitherMode::Ordered8x8;

    // The progress line comes and goes with the time taken; what stays on
    // the terminal is the same.
    for (const bool showProgress : {false, true}) {
        std::map<int, BatchRun> runs;
        std::map<int, std::map<std::string, std::string>> files;
        // One job is the reference, two must share the seven inputs, and seven allow one job per
        // input.
        for (const int jobs : {1, 2, 7}) {
            const fs::path work = folder / ("work-" + std::to_string(jobs) + (showProgress ? "-terminal" : ""));
            fs::create_directories(work);
            batch.jobs = jobs;
            {
                // The inner block ends before FilesIn runs, so the former current folder is back
                // for the next round.
                const InFolder at(work);
                runs[jobs] = RunWith(batch, showProgress);
            }
            files[jobs] = FilesIn(work);
        }
        // Pins the reference itself, or equal but empty results would pass. Four of the seven
        // inputs are pictures; the text file, the missing file and the broken bitmap fail.
        EXPECT_EQ(runs[1].status, ExitSomeFailed);
        EXPECT_EQ(files[1].size(), 4u);
        for (const int jobs : {2, 7}) {
            SCOPED_TRACE(std::to_string(jobs) + " jobs" + (showProgress ? " on a terminal" : ""));
            EXPECT_EQ(runs[jobs].status, runs[1].status);
            EXPECT_EQ(runs[jobs].out, runs[1].out);
            EXPECT_EQ(testing::ScreenText(runs[jobs].err), testing::ScreenText(runs[1].err));
            // EXPECT_TRUE on == reports just a false result, where EXPECT_EQ would print whole
            // binary files.
            EXPECT_TRUE(files[jobs] == files[1]);
        }
    }
}

TEST_F(BatchTest, NewFilesOfAParallelBatchGetTheUmasksPermissions) {
    // Reading the umask means setting it for a moment; saves on other threads
    // must neither see that value nor keep it.
    const mode_t saved = ::umask(027);
    CliOptions batch;
    batch.jobs = 4;
    // The loop below replaces each entry with a copy of its own name: equal stems would all lead
    // to the same coffee.prg.
    for (int i = 0; i < 12; ++i) batch.inputs.push_back(std::string(MORVALEN_SAMPLES_DIR) + "/coffee.jpg");
    for (int i = 0; i < 12; ++i) {
        const fs::path copy = folder / ("photo" + std::to_string(i) + ".jpg");
        fs::copy_file(batch.inputs[static_cast<std::size_t>(i)], copy);
        batch.inputs[static_cast<std::size_t>(i)] = copy.string();
    }
    const fs::path work = folder / "work";
    fs::create_directories(work);
    {
        const InFolder at(work);
        EXPECT_EQ(RunWith(batch, false).status, ExitSuccess);
    }
    // umask returns the value it replaces, so this one call restores the old mask and shows what
    // the batch left.
    const mode_t after = ::umask(saved);
    EXPECT_EQ(after, mode_t{027});
    // A new file asks for 0666; without the bits of 027 that leaves 0640, read and write for the
    // owner and read for the group.
    for (const auto& entry : fs::directory_iterator(work))
        EXPECT_EQ(entry.status().permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
            << entry.path();
}

TEST(PictureMessages, PassesOnStdoutAndStderrInTheOrderTheyWereWritten) {
    PictureMessages messages;
    messages.Err() << "warning: ";
    messages.Err() << 42 << '\n';
    messages.Out() << "summary" << '\n';
    messages.Err() << "late\n";
    // Sending both kinds to one stream makes their common order visible. The second WriteTo below
    // finds the same messages, so writing does not use them up.
    std::ostringstream both;
    messages.WriteTo(both, both);
    EXPECT_EQ(both.str(), "warning: 42\nsummary\nlate\n");
    std::ostringstream out;
    std::ostringstream err;
    messages.WriteTo(out, err);
    EXPECT_EQ(out.str(), "summary\n");
    EXPECT_EQ(err.str(), "warning: 42\nlate\n");
}

}  // namespace
}  // namespace morvalen
