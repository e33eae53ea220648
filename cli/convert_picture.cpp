#include "cli/convert_picture.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/user_error.h"

namespace morvalen {

namespace {

// Picture loading treats an unreadable file like an unknown one and says
// nothing; a batch must tell the user which it was.
void CheckReadable(const std::string& path) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) throw UserError("is a folder, not a picture");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) throw UserError("cannot open: " + std::system_category().message(errno));
    std::fclose(file);
}

}  // namespace

void ConvertPicture(const std::string& path, const CliOptions& options, PictureDocument& document,
                    ConversionObserver& observer) {
    CheckReadable(path);
    if (document.Open(path, observer) == OpenOutcome::NotAPicture) throw UserError("not a JPEG, PNG or BMP picture");
    if (!IsActualSize(options.framing)) document.SetFraming(options.framing);
    // Fit and Fill start centred; a given offset, or a scale in percent, puts
    // the window there. Negative offsets land at 0, as a scroll bar keeps its
    // position in range.
    if (options.offsetGiven || options.framing.preset == ScalePreset::Percent)
        document.SetOffset({options.offsetX, options.offsetY});

    ConversionSettings settings = options.settings;
    settings.colors = options.colors;
    document.SetSettings(settings);
    document.Convert(observer);
}

void SaveResults(const std::string& input, const CliOptions& options, const PictureDocument& document) {
    if (!NamesOutputFiles(options)) {
        document.SaveProgram(DefaultProgramFile(input));
        return;
    }
    if (!options.programFile.empty()) document.SaveProgram(options.programFile);
    if (!options.rawFile.empty()) document.SaveRaw(options.rawFile);
    if (!options.previewFile.empty()) document.SavePreviewPng(options.previewFile);
}

}  // namespace morvalen
