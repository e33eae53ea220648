// The request as a device sees it, against a stand-in on 127.0.0.1. The
// failures a user meets are checked through the command line, which shows them.
#include <gtest/gtest.h>

#include <numeric>

#include "core/user_error.h"
#include "network/device_answer.h"
#include "network/send_program.h"
#include "support/http_test_server.h"

namespace morvalen {
namespace {

using testing::HttpTestServer;

DeviceAddress Address(const HttpTestServer& server) { return {"127.0.0.1", server.Port(), false}; }

// Every byte value, NULs and line breaks among them, as a program file has.
std::vector<std::uint8_t> Program() {
    std::vector<std::uint8_t> program(17922);
    std::iota(program.begin(), program.end(), std::uint8_t{0});
    return program;
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(SendProgram, PostsTheProgramFileToTheRunner) {
    struct Case {
        const char* name;
        std::string password;
    };
    for (const Case& c : {Case{"without a password", ""}, Case{"with a password", "s3cret pass"}}) {
        SCOPED_TRACE(c.name);
        HttpTestServer server;
        SendProgram(Address(server), Program(), c.password);
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        const auto& request = requests[0];
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/v1/runners:run_prg");
        EXPECT_EQ(request.body, Text(Program()));
        EXPECT_EQ(request.headers.at("content-type"), "application/octet-stream");
        EXPECT_FALSE(request.Has("expect"));
        EXPECT_EQ(request.Has("x-password"), !c.password.empty());
        if (!c.password.empty()) {
            EXPECT_EQ(request.headers.at("x-password"), c.password);
        }
    }
}

TEST(SendProgram, RefusesAPasswordThatWouldBreakTheHeader) {
    HttpTestServer server;
    for (const std::string& password : {std::string("pass\r\nX-Other: 1"), std::string("pa\0ss", 5), std::string("pass\x7f")}) {
        EXPECT_THROW(SendProgram(Address(server), Program(), password), UserError);
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST(SendProgram, StopsReadingAnAnswerFarLongerThanADevice) {
    HttpTestServer server(testing::ScriptedAnswer{200, std::string(MaxAnswerBytes + 1, ' ')});
    try {
        SendProgram(Address(server), Program(), "");
        FAIL() << "no error";
    } catch (const UserError& error) {
        EXPECT_STREQ(error.what(),
                     (server.Address() + " answered with more than 64 KB: it does not look like an Ultimate 64 or 1541 Ultimate").c_str());
    }
}

}  // namespace
}  // namespace morvalen
