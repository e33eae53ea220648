#include "ui/error_box.h"

#include <gtest/gtest.h>

namespace morvalen {
namespace {

// A full stop follows the message only when its last character sorts after ".".
TEST(ErrorBoxText, AddsAFullStopOnlyAfterCharactersAboveIt) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Bitmap image is not valid", "Bitmap image is not valid."},
        {"JPEG error #53", "JPEG error #53."},
        {"Stream read error.", "Stream read error."},
        {"", ""},
        {"ends with a bracket (x)", "ends with a bracket (x)"},
        {"ends with a dash -", "ends with a dash -"},
        {"ends with a blank ", "ends with a blank "},
        {"path /tmp/", "path /tmp/."},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorBoxText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown));
}

}  // namespace
}  // namespace morvalen
