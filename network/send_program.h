// Sends a C64 program file to an Ultimate 64 or 1541 Ultimate, which resets
// the machine, loads the file and runs it: POST /v1/runners:run_prg on the
// device's REST interface (firmware 3.11 and later), the program file as the
// body, the network password (firmware 3.12 and later) as the X-Password
// header when one is given. Plain HTTP to the device itself, never through a
// proxy and never redirected; nothing but the program file is sent.
//
// Blocks for at most TotalTimeout, so front ends call it off their GUI thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "network/device_address.h"

namespace morvalen {

inline constexpr std::chrono::seconds ConnectTimeout{3};
inline constexpr std::chrono::seconds TotalTimeout{10};

// Whether a password can travel in a header: no line breaks or other control characters.
bool IsSendablePassword(const std::string& password);

// Throws UserError with one sentence that names the device when the program
// did not run: a name that does not resolve, nothing listening, no answer in
// time, a wrong or missing password, firmware without the interface, the
// device's own errors, or an answer that is not the device's. An empty
// password is none.
void SendProgram(const DeviceAddress& device, std::span<const std::uint8_t> program, const std::string& password);

}  // namespace morvalen
