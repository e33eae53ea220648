#include "ui/edit_integer.h"

#include <gtest/gtest.h>

namespace morvalen {
namespace {

struct ParseCase {
    const char* text;
    std::int32_t expected;
};

class ParseEditIntegerTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseEditIntegerTest, GivesTheNumberOrZero) {
    EXPECT_EQ(ParseEditInteger(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Decimal, ParseEditIntegerTest,
    ::testing::Values(ParseCase{"0", 0}, ParseCase{"12", 12}, ParseCase{"300", 300}, ParseCase{"-300", -300},
                      ParseCase{"+7", 7}, ParseCase{" 12", 12}, ParseCase{"   -5", -5}, ParseCase{"007", 7},
                      ParseCase{"2147483647", 2147483647}, ParseCase{"-2147483648", -2147483647 - 1}));

INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, ParseEditIntegerTest,
    ::testing::Values(ParseCase{"$1F", 31}, ParseCase{"$1f", 31}, ParseCase{"x10", 16}, ParseCase{"X10", 16},
                      ParseCase{"0x1F", 31}, ParseCase{"0XfF", 255}, ParseCase{"-$10", -16},
                      ParseCase{"$7FFFFFFF", 2147483647}));

// Everything that is not a whole integer in range counts as 0.
INSTANTIATE_TEST_SUITE_P(
    NotAnInteger, ParseEditIntegerTest,
    ::testing::Values(ParseCase{"", 0}, ParseCase{"-", 0}, ParseCase{"+", 0}, ParseCase{" ", 0},
                      ParseCase{"12 ", 0}, ParseCase{"1 2", 0}, ParseCase{"12a", 0}, ParseCase{"abc", 0},
                      ParseCase{"- 5", 0}, ParseCase{"--5", 0}, ParseCase{"$", 0}, ParseCase{"0x", 0},
                      ParseCase{"$1G", 0}, ParseCase{"1F", 0}, ParseCase{"1.5", 0}, ParseCase{"2147483648", 0},
                      ParseCase{"-2147483649", 0}, ParseCase{"$80000000", 0}, ParseCase{"$FFFFFFFF", 0},
                      ParseCase{"99999999999999999999999", 0}));

}  // namespace
}  // namespace morvalen
