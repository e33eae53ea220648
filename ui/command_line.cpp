#include "ui/command_line.h"

namespace morvalen {

WindowRequest RequestOf(std::span<const std::string_view> arguments) {
    for (const std::string_view argument : arguments) {
        if (argument == "--") break;
        if (argument == "-h" || argument == "--help") return WindowRequest::Help;
        if (argument == "--version") return WindowRequest::Version;
    }
    return WindowRequest::Run;
}

}  // namespace morvalen
