#include "cli/convert_picture.h"

#include "core/user_error.h"

namespace morvalen {

void ConvertPicture(const std::string& path, const CliOptions& options, PictureDocument& document,
                    ConversionObserver& observer) {
    // One framing for the whole run, nothing panned afterwards: at actual size
    // only the window's part is decoded, a photo scaled down is decoded
    // reduced. The desktop program ignores a file it cannot open; a batch says why.
    const bool actualSize = IsActualSize(options.framing);
    const OpenResult opened = actualSize ? document.OpenWindow(path, {options.offsetX, options.offsetY}, observer)
                                         : document.OpenFramed(path, options.framing, observer);
    if (opened.outcome == OpenOutcome::CannotOpen) throw UserError(opened.problem);
    if (opened.outcome == OpenOutcome::NotAPicture) throw UserError("not a JPEG, PNG or BMP picture");
    // Fit and Fill start centred; a given offset, or a scale in percent, puts
    // the window there. Negative offsets land at 0, as a scroll bar keeps its
    // position in range.
    if (!actualSize && (options.offsetGiven || options.framing.preset == ScalePreset::Percent))
        document.SetOffset({options.offsetX, options.offsetY});

    ConversionSettings settings = options.settings;
    settings.colors = options.colors;
    document.SetSettings(settings);
    document.SetProgramMachine(options.machine);
    if (options.autoColors) document.SuggestColors();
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
