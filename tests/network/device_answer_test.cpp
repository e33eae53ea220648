#include <gtest/gtest.h>

#include "network/device_answer.h"

namespace morvalen {
namespace {

struct AnswerCase {
    const char* name;
    DeviceAnswer answer;
    bool passwordGiven;
    std::optional<std::string> problem;
};

TEST(DeviceAnswer, SaysWhyTheProgramDidNotRun) {
    const std::string notUltimate = ": it does not look like an Ultimate 64 or 1541 Ultimate";
    const AnswerCase cases[] = {
        {"ran", {200, R"({"errors": []})"}, false, std::nullopt},
        {"ran, with more in the answer", {200, R"({"errors":[],"version":"0.1"})"}, true, std::nullopt},
        {"no password", {403, ""}, false, "c64u asks for a network password (403 Forbidden), and none was given"},
        {"a wrong password, whatever the body says", {403, R"({"errors":["x"]})"}, true,
         "c64u did not accept the network password given (403 Forbidden)"},
        {"firmware before the interface", {404, "<html>Not found</html>"}, false,
         "c64u has no REST interface to run programs (404 Not Found): it needs Ultimate firmware 3.11 or later"},
        {"the device's own errors", {200, R"({"errors":["Cannot open file","DMA failed"]})"}, false,
         "c64u could not run the picture: Cannot open file; DMA failed"},
        {"errors with another status", {400, R"({"errors":["Bad request"]})"}, false,
         "c64u could not run the picture: Bad request"},
        {"control characters in an error are escaped, C1 and DEL too",
         {200, "{\"errors\":[\"a\\r\\nb\\u001b[2J\\u009b31m\\u007f\"]}"}, false,
         "c64u could not run the picture: a\\r\\nb\\x1b[2J\\u009b31m\\x7f"},
        {"a long list is cut short", {200, R"({"errors":["1","2","3","4","5","6"]})"}, false,
         "c64u could not run the picture: 1; 2; 3; 4 (and 2 more)"},
        {"another status", {500, "{}"}, false, "c64u answered with HTTP status 500 instead of running the picture"},
        {"not JSON", {200, "<html>hello</html>"}, false, "c64u answered with something other than JSON" + notUltimate},
        {"an empty answer", {200, ""}, false, "c64u answered with something other than JSON" + notUltimate},
        {"JSON without the list", {200, R"({"status":"ok"})"}, false,
         "c64u answered without the list of errors an Ultimate sends" + notUltimate},
        {"a list that is no list of strings", {200, R"({"errors":[1]})"}, false,
         "c64u answered without the list of errors an Ultimate sends" + notUltimate},
        {"JSON that is no object", {200, R"(["errors"])"}, false,
         "c64u answered without the list of errors an Ultimate sends" + notUltimate},
        {"an answer cut short, whatever its status", {403, R"({"errors":[)", true}, true,
         "c64u answered with more than 64 KB" + notUltimate},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AnswerProblem(c.answer, "c64u", c.passwordGiven), c.problem);
    }
}

TEST(DeviceAnswer, CutsALongErrorShort) {
    const std::string error(1000, 'e');
    const auto problem = AnswerProblem({200, R"({"errors":[")" + error + R"("]})"}, "c64u", false);
    ASSERT_TRUE(problem);
    EXPECT_LT(problem->size(), 250u);
    EXPECT_TRUE(problem->ends_with("eee..."));

    // 159 bytes and a two-byte letter: the cut at 160 leaves the letter out whole.
    const auto split = AnswerProblem({200, R"({"errors":[")" + std::string(159, 'e') + "\u00fc" + R"("]})"}, "c64u", false);
    ASSERT_TRUE(split);
    EXPECT_TRUE(split->ends_with(std::string(159, 'e') + "...")) << *split;
}

}  // namespace
}  // namespace morvalen
