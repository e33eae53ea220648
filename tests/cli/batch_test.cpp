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
#include "support/bmp_file.h"

namespace morvalen {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view EraseLine = "\r\x1b[K";

struct BatchRun {
    int status;
    std::string out;
    std::string err;
};

BatchRun RunWith(const CliOptions& options, bool showProgress) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunBatch(options, out, err, showProgress);
    return {status, out.str(), err.str()};
}

struct BatchTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("morvalen-batch-" + std::to_string(::getpid()));
    CliOptions options;
    void SetUp() override {
        fs::create_directories(folder);
        options.inputs = {std::string(MORVALEN_SAMPLES_DIR) + "/coffee.jpg"};
        options.programFile = (folder / "coffee.prg").string();
    }
    void TearDown() override { fs::remove_all(folder); }
};

TEST_F(BatchTest, ProgressLineOnATerminalIsErasedBeforeTheRolesArePrinted) {
    const auto run = RunWith(options, true);
    EXPECT_EQ(run.status, ExitSuccess);
    EXPECT_TRUE(run.err.starts_with(std::string(EraseLine) + "[1/1] " + options.inputs[0])) << run.err;
    for (const char* status : {"Loaded ", "custom dither using selected colors", "Converting to Morvalen Hires", "Done"})
        EXPECT_NE(run.err.find(status), std::string::npos) << status;
    EXPECT_TRUE(run.err.ends_with(EraseLine)) << run.err;
    EXPECT_TRUE(run.out.starts_with(options.inputs[0] + ": sprite ")) << run.out;
    EXPECT_TRUE(fs::exists(options.programFile));
}

TEST_F(BatchTest, WithoutATerminalStderrCarriesOnlyErrors) {
    options.programFile.clear();
    options.rawFile = (folder / "x.raw").string();
    EXPECT_EQ(RunWith(options, false).err, "");

    options.inputs = {(folder / "missing.jpg").string()};
    const auto failed = RunWith(options, false);
    EXPECT_EQ(failed.status, ExitSomeFailed);
    EXPECT_EQ(failed.err, "morvalen-convert: " + options.inputs[0] + ": cannot open: No such file or directory\n");
    EXPECT_EQ(failed.out, "");
}

TEST_F(BatchTest, AnErrorOnATerminalStartsOnACleanLine) {
    options.inputs = {(folder / "missing.jpg").string()};
    options.programFile.clear();
    const auto run = RunWith(options, true);
    EXPECT_EQ(run.status, ExitSomeFailed);
    EXPECT_TRUE(run.err.ends_with(std::string(EraseLine) + "morvalen-convert: " + options.inputs[0] +
                                  ": cannot open: No such file or directory\n"))
        << run.err;
}

// The current folder set to `folder` while it lives: pictures without -o are
// written there.
class InFolder {
public:
    explicit InFolder(const fs::path& folder) : saved_(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(saved_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    fs::path saved_;
};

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
        return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                           static_cast<std::uint8_t>(x ^ y)};
    });
    std::ofstream(in / "notes.txt") << "no picture";
    std::ofstream(in / "broken.bmp") << "BM but nothing after";
    CliOptions batch;
    batch.inputs = {(in / "large.bmp").string(), samples + "/coffee.jpg",  (in / "notes.txt").string(),
                    samples + "/chelsea.jpg",   (in / "missing.jpg").string(), (in / "broken.bmp").string(),
                    samples + "/astronaut.jpg"};
    batch.settings.dither = DitherMode::Ordered8x8;

    for (const bool showProgress : {false, true}) {
        std::map<int, BatchRun> runs;
        std::map<int, std::map<std::string, std::string>> files;
        for (const int jobs : {1, 2, 7}) {
            const fs::path work = folder / ("work-" + std::to_string(jobs) + (showProgress ? "-terminal" : ""));
            fs::create_directories(work);
            batch.jobs = jobs;
            {
                const InFolder at(work);
                runs[jobs] = RunWith(batch, showProgress);
            }
            files[jobs] = FilesIn(work);
        }
        EXPECT_EQ(runs[1].status, ExitSomeFailed);
        EXPECT_EQ(files[1].size(), 4u);
        for (const int jobs : {2, 7}) {
            SCOPED_TRACE(std::to_string(jobs) + " jobs" + (showProgress ? " on a terminal" : ""));
            EXPECT_EQ(runs[jobs].status, runs[1].status);
            EXPECT_EQ(runs[jobs].out, runs[1].out);
            EXPECT_EQ(runs[jobs].err, runs[1].err);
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
    const mode_t after = ::umask(saved);
    EXPECT_EQ(after, mode_t{027});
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
