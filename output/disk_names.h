// The names on a disk image, made from file names as a C64 user would type
// them: upper-case PETSCII, at most 16 characters, no two files alike.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "output/disk_image.h"

namespace morvalen {

// The directory name for a file name's stem (UTF-8): letters in upper case,
// accented Latin letters without their accents ("É" as "E", "ß" as "SS"),
// digits, the space and the punctuation that LOAD"NAME" reads as itself
// (! % & ' ( ) + - . ; < > [ ]) kept; every run of other characters, those
// PETSCII lacks or that LOAD reads as wildcards or separators (* ? , : = and
// the like), becomes one "-". At most 16 characters, without spaces at either
// end; fallback when no character could be kept.
std::string PetsciiName(std::string_view stem, std::string_view fallback);

// Renames every name equal to an earlier one: "NAME-2", "NAME-3", ... with
// NAME shortened so that each stays within 16 characters.
void MakeNamesUnique(std::vector<std::string>& names);

// A disk ID of two letters or digits, worked out from the files: the same
// files give the same ID, different disks almost always different ones (the
// drive takes a new ID for a new disk).
std::string DiskIdFor(std::span<const DiskFile> files);

}  // namespace morvalen
