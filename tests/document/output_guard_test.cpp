/*
 * Runs a table of output names past an OutputGuard in a real scratch folder and compares the
 * message it throws, or its silence, with the expected one. Each row builds the folder anew and
 * makes it the current directory, so that the relative names resolve there. The guard is then
 * built from the inputs, told through Written which files earlier pictures wrote, and asked by
 * Check about the new outputs. A refusal arrives as a UserError.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/user_error.h"
#include "document/output_guard.h"

namespace morvalen {
namespace {

namespace fs = std::filesystem;

struct GuardCase {
    const char* name;
    std::vector<std::string> inputs;   // relative to the folder
    std::vector<std::string> written;  // outputs of earlier pictures, created before the check
    std::vector<std::string> outputs;  // of the picture checked
    std::string error;                 // "" when the outputs may be written
};

// The folder holds pic.bmp, sub/, link.bmp -> pic.bmp, to-new.prg -> new.prg
// (which does not exist) and hard.bmp, a second name of pic.bmp.
TEST(OutputGuard, RefusesOutputsThatAreAnInputOrAnotherOutput) {
    // The process id gives each running test process its own folder, since every row deletes it.
    const fs::path folder = fs::temp_directory_path() / ("morvalen-guard-" + std::to_string(::getpid()));
    const std::vector<GuardCase> cases = {
        {"distinct new names", {"pic.bmp"}, {}, {"a.prg", "a.raw", "sub/a.png"}, ""},
        {"an output named like the input", {"pic.bmp"}, {}, {"pic.bmp"}, "Cannot save \"pic.bmp\": it is an input picture"},
        {"through a folder and back", {"pic.bmp"}, {}, {"sub/../pic.bmp"},
         "Cannot save \"sub/../pic.bmp\": it is an input picture"},
        {"through a link", {"pic.bmp"}, {}, {"link.bmp"}, "Cannot save \"link.bmp\": it is an input picture"},
        {"through a hard link", {"pic.bmp"}, {}, {"hard.bmp"}, "Cannot save \"hard.bmp\": it is an input picture"},
        {"another input of the run", {"other.jpg", "pic.bmp"}, {}, {"link.bmp"},
         "Cannot save \"link.bmp\": it is an input picture"},
        {"a missing input names no file", {"missing.jpg"}, {}, {"missing.jpg"}, ""},
        {"one new file twice", {"pic.bmp"}, {}, {"new.prg", "./new.prg"},
         "Cannot save \"./new.prg\": another output is the same file"},
        {"a link to nothing and the name it points to", {"pic.bmp"}, {}, {"new.prg", "to-new.prg"},
         "Cannot save \"to-new.prg\": another output is the same file"},
        {"a file an earlier picture wrote", {"pic.bmp"}, {"x.prg"}, {"sub/../x.prg"},
         "Cannot save \"sub/../x.prg\": another output is the same file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The links cannot be created over existing names, so leftovers of the row before would
        // make this one throw.
        fs::remove_all(folder);
        fs::create_directories(folder / "sub");
        std::ofstream(folder / "pic.bmp") << "BM";
        fs::create_symlink("pic.bmp", folder / "link.bmp");
        fs::create_hard_link(folder / "pic.bmp", folder / "hard.bmp");
        fs::create_symlink("new.prg", folder / "to-new.prg");
        // The current directory belongs to the whole process, so it is put back before the folder
        // is removed.
        const fs::path previous = fs::current_path();
        fs::current_path(folder);

        OutputGuard guard(c.inputs);
        // Each temporary stream closes at the end of its statement, so the files exist on disk
        // when Written is called.
        for (const auto& file : c.written) std::ofstream(file) << "written";
        guard.Written(c.written);
        // Stays "" when Check returns normally, which is what rows with an empty error expect.
        std::string error;
        try {
            guard.Check(c.outputs);
        } catch (const UserError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error);
        fs::current_path(previous);
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace morvalen
