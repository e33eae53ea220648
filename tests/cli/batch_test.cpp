#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "cli/batch.h"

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

}  // namespace
}  // namespace morvalen
