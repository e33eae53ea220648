// The temporary files that saves are writing at this moment, in a fixed table
// that a signal handler can walk without locks or allocation: a program that
// ends on a signal removes them first, so that nothing is left beside the
// files it was replacing.
#pragma once

#include <string>

namespace morvalen {

// A place in the table for one temporary file's name (or an empty folder's),
// from before the file exists until it has been renamed or removed. The name
// is kept in the table itself, so that mkstemp fills in the name the handler
// sees.
class TemporaryFileClaim {
public:
    // pattern: the mkstemp pattern of the file to come.
    explicit TemporaryFileClaim(const std::string& pattern);
    ~TemporaryFileClaim();
    TemporaryFileClaim(const TemporaryFileClaim&) = delete;
    TemporaryFileClaim& operator=(const TemporaryFileClaim&) = delete;

    // The pattern to hand to mkstemp, which leaves the file's name in it.
    char* Name() { return name_; }

private:
    int slot_ = -1;       // -1: the table was full, or the name too long for it
    std::string spare_;   // the name then, unseen by the handler
    char* name_ = nullptr;
};

// Removes every temporary file claimed at this moment, then every such folder
// that is empty. Async-signal-safe.
void RemoveTemporaryFiles() noexcept;

}  // namespace morvalen
