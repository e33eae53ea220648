// Golden conversions: the SHA-256 of the .prg and of the result preview's
// pixels for a table of pictures and settings, recorded from a trusted build.
// A conversion that existed when a row was recorded must never change its bytes.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/png_image.h"

namespace morvalen {
namespace {

namespace fs = std::filesystem;

std::string Sha256(const std::vector<std::uint8_t>& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

struct GoldenCase {
    const char* name;
    std::string picture;  // "samples/..." or "data/..."
    std::vector<std::string> options;
    const char* prgSha256;
    const char* previewSha256;  // of the preview's 8-bit RGB pixels, rows top first
};

fs::path PicturePath(const std::string& picture) {
    if (picture.starts_with("samples/")) return fs::path(MORVALEN_SAMPLES_DIR) / picture.substr(8);
    return fs::path(MORVALEN_TEST_DATA_DIR) / picture.substr(5);
}

TEST(Golden, ConversionsKeepTheirBytes) {
    const std::vector<GoldenCase> cases = {
        {"defaults on a photo", "samples/chelsea.jpg", {}, "3e92284fa9e8008e7bb84812056695093822706e54cd8aac99f2fd97bf84639a",
         "5d07f138e7e43b66fd83de1d26df56ce387aefebcc23837f0c4bdd83846f411b"},
        {"offset and named colours", "samples/chelsea.jpg", {"--offset", "60,40", "--colors", "brown,orange,l grey"}, "2c7d5677a36ac4fdf55ea2c850e564c85320e33ce5c37d6bc0fee3c4fa851109",
         "4e932b65a2ccbd080b807c1b74d335dcd0e9efc2adc1aa670373ef1de030b78a"},
        {"no dithering", "samples/coffee.jpg", {"--dither", "none"}, "c9c5d30fa19a0f1176e5f0d35c6566e021e4a22cc9bf3044096be4bd02aa9eac",
         "a93edd4f0f0c7be9c4bca6ba2fe59a739cadf41d09d55c107fecd9999370a48d"},
        {"ordered 4x4 with RGB shifts", "samples/coffee.jpg",
         {"--dither", "ordered4x4", "--red", "40", "--green", "-20", "--blue", "10"}, "49d1b9226818d931bf32854f38adfc76b31a43092278f378ff785d9bbbe94f7c",
         "ffbaeb8c092352f00a1428184f940f74aada5551808dc2ee954d3d290cd9b70a"},
        {"ordered 8x8 with brightness and contrast", "samples/astronaut.jpg",
         {"--dither", "ordered8x8", "--brightness", "30", "--contrast", "25"}, "570eadb3da10bbcc0cddf56f9deaa477151077b2bee29a2c00edb7f7fe9aef24",
         "96099f4261ff68137cb1f34506b1beefc5539f6d97b00fa7856ec57b531ed723"},
        {"swap with black, white, dark grey", "samples/astronaut.jpg", {"--swap", "--colors", "0,1,11"}, "0e69e916d45066dd92a4de1c013ea7c40171ffe2f6ab4ab6d32272a051e19643",
         "9d2e6bf654e464af5685267e9a2171be79f1a6c42488162d071052d013801cde"},
        {"offset clamped at the far corner", "samples/astronaut.jpg", {"--offset", "5000,5000", "--dither", "none"}, "15357a84117c9f9e6483534dc64e88ff85de6603bd42836300617dad8855c0e9",
         "9b1078509d49743380e935397975e633d6c796ea1fbf4d78103fbc3d9254e7cd"},
        {"extreme sliders", "samples/coffee.jpg",
         {"--red", "-255", "--green", "255", "--brightness", "-255", "--contrast", "100"}, "6df07ee6246c370cf4494ac8b3b2d12978a053f82aad08d34999eb1a5f22cd7e",
         "af5105b4c9e60e7bbf02e9057c52e2f77733ff23e8d6c6eb65c9ff4001b3c2fc"},
        {"lowest contrast", "samples/chelsea.jpg", {"--contrast", "-100", "--colors", "2,7,15"}, "4076e86a1cdf5be2926ab281419a433a577f6d3a51bc72608d1632474cf95b96",
         "090ccb8056d85d9e42208ce962dc2843e999a26697513976bc9f9568796c0e0d"},
        {"BMP smaller than the window", "data/photos/chelsea_small_200x133.bmp", {}, "80b2fe283ec91daabf077f17a65e4f0d24d45e12feee31e19b78d712d4e698a4",
         "5c58a80db9f9d36c633951bfbd03bf29fa111fccfce0ec50f3d2c6c30fda1258"},
        {"JPEG smaller than the window, ordered", "data/photos/chelsea_small_200x133.jpg", {"--dither", "ordered4x4"}, "6b81cb451bd421c81dfa4ca09e6d397b3e3374749e93baffcf397e47850c8ea3",
         "7989c7120d001d238d7715cbd84be73346e53576694036247a23f5f5abe7387f"},
        {"greyscale JPEG", "data/jpeg/jfif_grey.jpg", {"--colors", "0,12,1"}, "d0d73d49e53df64aa02b84e0758e464057419f76a4f6ba3a3f52389862fa6ee5",
         "5c4b454aae071493b6c6dab20fbdee0d1f4c378cd91542eb17645f099cf4e91b"},
        {"progressive JPEG", "data/jpeg/jfif_progressive.jpg", {"--dither", "ordered8x8"}, "5d28151dbd6dfb8a72660226979b3a24e068484ba81f4f0931e7395d3bafa216",
         "58feba3ee2ee2aca0e7528c85ca4aa451885a012c83ed22e2687113baee03415"},
        {"4:2:0 JPEG with offset", "data/jpeg/jfif_colour_420.jpg", {"--offset", "17,9", "--swap"}, "fa6344199992666c7e3b0cebd2ac298f215e3302a2b839b9a5042a96b2773d4e",
         "aef74f13d7742fba802fbcfd725034f15a5752783f239fd39dbc812a2f5ac050"},
        {"JPEG cut short in its scan", "data/jpeg/truncated_in_scan.jpg", {}, "f175d4842aa8725f1ee01bfbf7ae8938280d189a4f52cabbce176af4dea2994c",
         "6c2c725b617df0c651154be58b90e753d3bea880b0dcff47c920cda631fea273"},
        {"8-bit palette BMP", "data/bmpsuite/g/pal8.bmp", {"--colors", "5,8,13"}, "9950645210a129e94c9a4ad157dc8a3610201bc56425dea59bdf7ce739227633",
         "b4e4eab2d4f7e8ca28ff53e62da8b03acbadb1a43f43050c51e084a01ca919f7"},
        {"4-bit RLE BMP", "data/bmpsuite/g/pal4rle.bmp", {"--dither", "none"}, "c90496738faab3c88c64dc8f5d820b156f9dde11c3e57a9f5c45e6cf254ce425",
         "6ecd8fdcf95b24332094dc17fe9b8705747d364faa068938e34f62df28d2275e"},
        {"16-bit BMP", "data/bmpsuite/g/rgb16.bmp", {"--dither", "ordered4x4"}, "c1e7bca180f9f8592288ca823389a0b393276cb3746146e44a4d6e4bea892866",
         "b333aad6bc2287f9f396ee26d5c6c373dba6d4ed712e81407f3783b0f3df2b16"},
        {"32-bit bitfields BMP", "data/bmpsuite/g/rgb32bf.bmp", {"--swap"}, "812da761bb8f68b7a105875d92fa444c1b5e4ad660f91e62eafe5916bdcfc03b",
         "d1a81272061b487d09757ab4e1d21e366a5ceb55f980e6123dab5e3506885f51"},
        {"top-down BMP", "data/bmpsuite/g/pal8topdown.bmp", {"--blue", "-80"}, "b6c1168e0298677669ec8edc61c263b01b2c5689e294744dd85680f75eba1440",
         "b903d3a6f59494babb2ecf5826bd4d28c38d964392f3eb3fdaa079d9e4a27be0"},
        {"1-bit BMP", "data/bmpsuite/g/pal1.bmp", {"--colors", "0,1,6"}, "ab6fa832b288c7b9e3dd62ac452311b69137d7a20df4fe903f8ba0d7cd81cbe1",
         "90e3997f5d73707802d0f6f2a29f7f64ea730d017abe5e83c0684db6c72bd5e2"},
    };

    const fs::path folder = fs::temp_directory_path() / ("morvalen-golden-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path prg = folder / "out.prg";
        const fs::path png = folder / "out.png";
        fs::remove(prg);
        fs::remove(png);
        // Each row's options apply over the desktop program's defaults, which
        // the command line no longer starts from.
        std::string command = ShellQuoted(MORVALEN_CONVERT) + " --colors 6,14,3 --scale 100";
        for (const auto& option : c.options) command += " " + ShellQuoted(option);
        command += " -o " + ShellQuoted(prg.string()) + " --preview " + ShellQuoted(png.string()) + " " +
                   ShellQuoted(PicturePath(c.picture).string()) + " >/dev/null 2>&1 </dev/null";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        EXPECT_EQ(Sha256(ReadBytes(prg)), c.prgSha256);
        const auto preview = testing::ReadPng(png.string());
        ASSERT_EQ(preview.width, 320);
        EXPECT_EQ(Sha256(preview.rgb), c.previewSha256);
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace morvalen
