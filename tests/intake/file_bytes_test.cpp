#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "intake/file_bytes.h"

namespace morvalen {
namespace {

namespace fs = std::filesystem;

struct OpenCase {
    const char* name;
    std::string path;
    std::optional<FileProblem::Kind> problem;  // nothing: opens
};

// Opening never waits and never reads what is not a regular file.
TEST(PictureFile, OpensRegularFilesOnlyWithoutWaiting) {
    const fs::path folder = fs::temp_directory_path() / ("morvalen-file-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "picture.bmp") << "BM";
    fs::create_symlink("picture.bmp", folder / "link.bmp");
    ASSERT_EQ(::mkfifo((folder / "fifo.bmp").c_str(), 0644), 0);
    const OpenCase cases[] = {
        {"regular file", (folder / "picture.bmp").string(), std::nullopt},
        {"link to a regular file", (folder / "link.bmp").string(), std::nullopt},
        {"FIFO without a writer", (folder / "fifo.bmp").string(), FileProblem::Kind::NotRegular},
        {"character device", "/dev/zero", FileProblem::Kind::NotRegular},
        {"folder", folder.string(), FileProblem::Kind::Folder},
        {"missing file", (folder / "missing.bmp").string(), FileProblem::Kind::CannotOpen},
    };
    for (const auto& c : cases) {
        const auto opened = PictureFile::Open(c.path);
        const auto* problem = std::get_if<FileProblem>(&opened);
        EXPECT_EQ(problem ? std::optional(problem->kind) : std::nullopt, c.problem) << c.name;
    }
    EXPECT_EQ(std::get<FileProblem>(PictureFile::Open((folder / "missing.bmp").string())).error, ENOENT);
    fs::remove_all(folder);
}

// Every read goes through the descriptor opened first: replacing the file's
// name afterwards changes nothing of what is read.
TEST(PictureFile, ReadsTheFileItOpenedEvenAfterItsNameIsReplaced) {
    const fs::path folder = fs::temp_directory_path() / ("morvalen-file-swap-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "picture.bmp") << "BM first file, longer than the signature";
    auto opened = PictureFile::Open((folder / "picture.bmp").string());
    ASSERT_TRUE(std::holds_alternative<PictureFile>(opened));
    std::ofstream(folder / "other") << "JPEG?";
    fs::rename(folder / "other", folder / "picture.bmp");

    const auto& file = std::get<PictureFile>(opened);
    const std::string whole = "BM first file, longer than the signature";
    const auto start = file.ReadStart(16);
    const auto bytes = file.ReadWhole();
    EXPECT_EQ(std::string(start.begin(), start.end()), whole.substr(0, 16));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), whole);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace morvalen
