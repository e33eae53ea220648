// What the WebP and HEIF decoder tests share: a picture held to its reference,
// a file cut short, and a table of refused files with the sentence each gets.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/user_error.h"
#include "intake/picture.h"
#include "intake/picture_limits.h"

namespace morvalen::testing {

inline void ExpectSamePixels(const Picture& picture, const Picture& reference) {
    EXPECT_EQ(picture.width, reference.width);
    EXPECT_EQ(picture.height, reference.height);
    EXPECT_TRUE(picture.rgb == reference.rgb);
}

inline std::vector<std::uint8_t> CutShort(std::vector<std::uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

struct Refusal {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string message;
    std::int64_t maxPixels = MaxPicturePixels;
};

// Each file fails to decode with exactly its sentence.
template <typename Decode>
void ExpectRefusals(Decode decode, const std::vector<Refusal>& refusals) {
    for (const Refusal& refusal : refusals) {
        std::string error = "no error";
        try {
            decode(std::span<const std::uint8_t>(refusal.bytes), refusal.maxPixels);
        } catch (const UserError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, refusal.message) << refusal.name;
    }
}

}  // namespace morvalen::testing
