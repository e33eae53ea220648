// A decoded picture at its full size: 8-bit RGB, 3 bytes per pixel, rows top first.
#pragma once

#include <cstdint>
#include <vector>

namespace morvalen {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3 bytes: R, G, B
    // The file ended before the decoder had all the picture's data; what was
    // missing is filled in by the decoder (grey for JPEG).
    bool dataEndsEarly = false;
};

}  // namespace morvalen
