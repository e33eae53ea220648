// One picture through the same steps the desktop program takes after start-up:
// open it into a fresh document, frame it, convert it, save it.
#pragma once

#include <string>

#include "cli/options.h"
#include "core/conversion_observer.h"
#include "document/picture_document.h"

namespace morvalen {

// Opens path, or for "-" the stream at inputFd, into the document (fresh, as
// after start-up), frames and converts it. Throws UserError for a file that
// cannot be opened or decoded, or that is no picture of a kind it reads.
void ConvertPicture(const std::string& path, const CliOptions& options, int inputFd, PictureDocument& document,
                    ConversionObserver& observer);

// Writes the files the options ask for, "-" to outputFd, or <stem>.prg when
// they ask for none. Throws UserError naming the file that could not be written.
void SaveResults(const std::string& input, const CliOptions& options, int outputFd, const PictureDocument& document);

}  // namespace morvalen
