// A failure a user must see, carrying the exact text a front end shows.
#pragma once

#include <stdexcept>
#include <string>

namespace morvalen {

class UserError : public std::runtime_error {
public:
    explicit UserError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace morvalen
