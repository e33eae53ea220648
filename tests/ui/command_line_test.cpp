// The desktop program's --help and --version, read before any window exists.
#include <gtest/gtest.h>

#include <vector>

#include "ui/command_line.h"

namespace morvalen {
namespace {

TEST(WindowCommandLine, HelpAndVersionAnswerAndAnythingElseRunsTheWindow) {
    const struct {
        const char* name;
        std::vector<std::string_view> arguments;
        WindowRequest request;
    } cases[] = {
        {"nothing", {}, WindowRequest::Run},
        {"a picture", {"photo.jpg"}, WindowRequest::Run},
        {"--help", {"--help"}, WindowRequest::Help},
        {"-h after a picture", {"photo.jpg", "-h"}, WindowRequest::Help},
        {"--version", {"--version"}, WindowRequest::Version},
        {"a picture named --help after --", {"--", "--help"}, WindowRequest::Run},
        {"a Qt option", {"-platform", "offscreen"}, WindowRequest::Run},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RequestOf(c.arguments), c.request);
    }
    EXPECT_TRUE(WindowHelpText.starts_with("Usage: morvalen-hires [PICTURE]\n"));
}

}  // namespace
}  // namespace morvalen
