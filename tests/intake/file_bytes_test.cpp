#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <atomic>
#include <vector>
#include <algorithm>

#include "core/user_error.h"
#include "intake/file_bytes.h"
#include "intake/picture_limits.h"
#include "support/test_data.h"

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

// A pipe whose writer sends `bytes` in small pieces from another thread and
// then closes it, as a slow producer would.
class SlowPipe {
public:
    explicit SlowPipe(std::string bytes) {
        EXPECT_EQ(::pipe(ends_), 0);
        writer_ = std::thread([this, bytes = std::move(bytes)] {
            constexpr std::size_t Piece = 7;
            for (std::size_t at = 0; at < bytes.size(); at += Piece) {
                // The reader may stop early; a closed pipe ends the writing.
                if (::write(ends_[1], bytes.data() + at, std::min(Piece, bytes.size() - at)) < 0) break;
            }
            ::close(ends_[1]);
        });
    }
    ~SlowPipe() {
        ::close(ends_[0]);
        writer_.join();
    }
    int ReadEnd() const { return ends_[0]; }

private:
    int ends_[2] = {-1, -1};
    std::thread writer_;
};

// A stream is read once, in order, however it arrives: its start for the
// signature, then the rest; the descriptor is not the file's to close.
TEST(PictureFile, ReadsAStreamOnceFromItsStart) {
    const std::string content = "BM" + std::string(1000, 'x') + "end";
    for (const std::string& bytes : {content, std::string("BM"), std::string()}) {
        SCOPED_TRACE(bytes.size());
        const SlowPipe pipe(bytes);
        {
            const PictureFile stream = PictureFile::Stream(pipe.ReadEnd());
            const auto start = stream.ReadStart(16);
            EXPECT_EQ(std::string(start.begin(), start.end()), bytes.substr(0, 16));
            const auto whole = stream.ReadWhole();
            EXPECT_EQ(std::string(whole.begin(), whole.end()), bytes);
        }
        EXPECT_NE(::fcntl(pipe.ReadEnd(), F_GETFD), -1) << "still open";
    }
}

// A stream has no size to bound its decode, so its length is bounded instead:
// up to the limit it is read, one byte more is refused.
TEST(PictureFile, RefusesAStreamLongerThanItsLimit) {
    constexpr std::size_t Limit = 100000;
    {
        const SlowPipe pipe(std::string(Limit, 'B'));
        EXPECT_EQ(PictureFile::Stream(pipe.ReadEnd(), Limit).ReadWhole().size(), Limit);
    }
    const SlowPipe pipe(std::string(Limit + 1, 'B'));
    const PictureFile stream = PictureFile::Stream(pipe.ReadEnd(), Limit);
    EXPECT_EQ(stream.ReadStart(2).size(), 2u);
    try {
        stream.ReadWhole();
        ADD_FAILURE() << "a stream over its limit was read";
    } catch (const UserError& e) {
        EXPECT_STREQ(e.what(), PictureTooLargeMessage);
    }
}

// A file or stream is read only as far as its picture can reach, whatever
// follows: a JPEG to its end-of-image marker (or, cut off, as far as its frame
// can hold data), a PNG to IEND, a BMP to the end of its rows. What follows
// may be a sparse gigabyte, data that never ends, or a file still growing.
TEST(PictureFile, ReadsOnlyAsFarAsThePictureReaches) {
    const fs::path folder = fs::temp_directory_path() / ("morvalen-file-reach-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const auto jpeg = testing::ReadBytes(testing::DataPath("jpeg/jfif_colour_420.jpg"));
    const std::vector<std::uint8_t> jpegHead(jpeg.begin(), jpeg.begin() + 600);
    const auto png = testing::ReadBytes(testing::DataPath("pngsuite/basn2c08.png"));
    const auto progressive = testing::ReadBytes(testing::DataPath("jpeg/jfif_progressive.jpg"));
    const auto restarts = testing::ReadBytes(std::string(MORVALEN_SOURCE_DIR) + "/fuzz/corpus/jpeg/restart.jpg");
    const auto bmp = testing::ReadBytes(testing::DataPath("bmpsuite/g/rgb24.bmp"));
    // The head's frame of 4:2:0 blocks bounds what data it can use.
    const std::size_t headReach = 64 << 20;
    struct Case {
        const char* name;
        PictureKind kind;
        const std::vector<std::uint8_t>& picture;
        std::size_t mostRead;
    } cases[] = {
        {"whole JPEG", PictureKind::Jpeg, jpeg, jpeg.size()},
        {"progressive JPEG, its scans one after another", PictureKind::Jpeg, progressive, progressive.size()},
        {"JPEG with restart markers in its data", PictureKind::Jpeg, restarts, restarts.size()},
        {"JPEG cut off in its data", PictureKind::Jpeg, jpegHead, headReach},
        {"PNG", PictureKind::Png, png, png.size()},
        {"BMP", PictureKind::Bitmap, bmp, bmp.size()},
    };
    constexpr off_t SparseLength = off_t{1} << 31;
    constexpr std::size_t StreamLimit = std::size_t{1} << 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / "picture";
        {
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.picture.data()),
                                                        static_cast<std::streamsize>(c.picture.size()));
        }
        ASSERT_EQ(::truncate(path.c_str(), SparseLength), 0);
        const auto sparse = std::get<PictureFile>(PictureFile::Open(path.string())).ReadWhole(c.kind);
        EXPECT_GE(sparse.size(), c.picture.size());
        EXPECT_LE(sparse.size(), c.mostRead);
        EXPECT_TRUE(std::equal(c.picture.begin(), c.picture.end(), sparse.begin()));

        // The same picture followed by zeros for as long as anyone reads
        // (the writer learns of the reader's end as an error, not a signal).
        const auto oldPipeHandler = std::signal(SIGPIPE, SIG_IGN);
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        std::thread writer([&] {
            ::write(ends[1], c.picture.data(), c.picture.size());
            const std::vector<char> zeros(1 << 16);
            while (::write(ends[1], zeros.data(), zeros.size()) > 0) {
            }
            ::close(ends[1]);
        });
        {
            const PictureFile stream = PictureFile::Stream(ends[0], StreamLimit);
            stream.ReadStart(SignatureReadLength);
            const auto endless = stream.ReadWhole(c.kind);
            EXPECT_GE(endless.size(), c.picture.size());
            EXPECT_LE(endless.size(), c.mostRead);
        }
        ::close(ends[0]);
        writer.join();
        std::signal(SIGPIPE, oldPipeHandler);

        // And a file that another process keeps appending to.
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(c.picture.size())), 0);
        std::atomic<bool> reading = true;
        std::thread appender([&] {
            std::ofstream out(path, std::ios::binary | std::ios::app);
            const std::vector<char> zeros(1 << 16);
            while (reading) out.write(zeros.data(), static_cast<std::streamsize>(zeros.size())).flush();
        });
        const auto growing = std::get<PictureFile>(PictureFile::Open(path.string())).ReadWhole(c.kind);
        reading = false;
        appender.join();
        EXPECT_LE(growing.size(), c.mostRead);
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace morvalen
