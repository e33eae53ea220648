// The boundary between the program and its sender module, the part of
// SendProgram that speaks HTTP through libcurl. The module is a shared object
// of the program's own, opened only when a picture is sent, so that no start
// of either program pays for libcurl and the 29 libraries it brings (TLS,
// Kerberos, LDAP, SSH). Only plain C types cross it.
#pragma once

#include <cstddef>

extern "C" {

// One POST of a program file, filled in by the caller; the module writes the
// answer, or the sentence saying why there is none, into its last fields.
struct MorvalenTransfer {
    const char* url;
    const char* resolve;  // curl's "NAME:PORT:ADDRESS,..." for a name looked up already, or nullptr
    const char* password;  // "" for none
    const unsigned char* body;
    std::size_t bodySize;
    const char* host;  // how a sentence names the device
    long connectMilliseconds;
    long totalMilliseconds;
    int (*cancelled)();  // not 0: the transfer ends at once

    long status;  // the HTTP status of the answer
    char* answer;  // room for answerCapacity bytes of the answer's body
    std::size_t answerCapacity;
    std::size_t answerSize;
    int answerCutShort;  // the answer went on past answerCapacity
    char problem[1024];  // a sentence when no answer came, otherwise empty
};

using MorvalenSendFunction = void (*)(MorvalenTransfer*);
}

namespace morvalen {

inline constexpr const char* SenderEntryName = "morvalen_send";

}  // namespace morvalen
