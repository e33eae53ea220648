// A batch whose first picture needs more memory than the allocator grants
// (see support/allocation_watch.h) reports it and converts the rest.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "cli/batch.h"
#include "support/allocation_watch.h"
#include "support/bmp_fixtures.h"
#include "support/test_data.h"

namespace morvalen {
namespace {

namespace fs = std::filesystem;

TEST(BatchMemory, PictureWithoutEnoughMemoryIsReportedAndTheBatchGoesOn) {
    // 2000 x 2000 pixels need 12 MB of RGB; coffee.jpg needs 0.7 MB.
    constexpr std::size_t Cap = 8 * 1024 * 1024;
    const fs::path folder = fs::temp_directory_path() / ("morvalen-batch-memory-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path previous = fs::current_path();
    fs::current_path(folder);  // the default program files are written here
    const testing::ScratchFile big("morvalen_big.bmp",
                                   testing::BitmapFile(2000, 2000, 1, testing::BitmapRgb,
                                                       std::vector<std::uint8_t>(2000 * 252, 0x5A)));
    CliOptions options;
    options.inputs = {big.path(), std::string(MORVALEN_SAMPLES_DIR) + "/coffee.jpg"};

    std::ostringstream out;
    std::ostringstream err;
    int status = -1;
    {
        const testing::AllocationCap cap(Cap);
        status = RunBatch(options, {out, err});
    }
    EXPECT_EQ(status, ExitSomeFailed);
    EXPECT_EQ(err.str(), "morvalen-convert: " + big.path() + ": Not enough memory to open " + big.path() + "\n");
    EXPECT_TRUE(out.str().starts_with(options.inputs[1] + ": sprite ")) << out.str();
    EXPECT_TRUE(fs::exists(folder / "coffee.prg"));
    EXPECT_FALSE(fs::exists(folder / "morvalen_big.prg"));

    fs::current_path(previous);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace morvalen
