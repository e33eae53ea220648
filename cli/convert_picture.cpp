#include "cli/convert_picture.h"

#include "cli/standard_streams.h"
#include "core/user_error.h"

namespace morvalen {

namespace {

OpenResult Open(const std::string& path, const CliOptions& options, int inputFd, PictureDocument& document,
                ConversionObserver& observer) {
    // One framing for the whole run, nothing panned afterwards: at actual size
    // only the window's part is decoded, a photo scaled down is decoded reduced.
    const PictureOffset offset{options.offsetX, options.offsetY};
    if (path == StandardStream) {
        const std::string name = InputName(path);
        return IsActualSize(options.framing) ? document.OpenWindowStream(inputFd, name, offset, observer)
                                             : document.OpenFramedStream(inputFd, name, options.framing, observer);
    }
    return IsActualSize(options.framing) ? document.OpenWindow(path, offset, observer)
                                         : document.OpenFramed(path, options.framing, observer);
}

// A picture this program saved is written again as it stands, in the
// viewer it came with unless --machine says otherwise.
void TakeFinished(const CliOptions& options, PictureDocument& document) {
    if (!options.conversionOptions.empty()) {
        const std::vector<std::string>& given = options.conversionOptions;
        std::string names = given.front();
        for (std::size_t i = 1; i < given.size(); ++i) names.append(i + 1 < given.size() ? ", " : " and ").append(given[i]);
        throw UserError("a picture saved by this program is converted already; " + names +
                        (options.conversionOptions.size() == 1 ? " applies" : " apply") + " only to photos");
    }
    const FinishedPicture& finished = *document.Finished();
    if (options.spriteColorGiven && finished.kind != FinishedKind::Raw)
        throw UserError("--sprite-color gives a raw image its sprite colour; a program file carries its own");
    document.SetProgramMachine(options.machineGiven ? options.machine : finished.machine);
}

}  // namespace

void ConvertPicture(const std::string& path, const CliOptions& options, int inputFd, PictureDocument& document,
                    ConversionObserver& observer) {
    // The desktop program ignores a file it cannot open; a batch says why.
    const bool actualSize = IsActualSize(options.framing);
    // The palette also shows a finished picture.
    ConversionSettings settings = options.settings;
    settings.colors = options.colors;
    document.SetSettings(settings);
    if (options.spriteColorGiven) document.SetRawSpriteColor(options.settings.spriteColor);
    document.SetDiskPicture(options.diskPicture);
    const OpenResult opened = Open(path, options, inputFd, document, observer);
    if (opened.outcome == OpenOutcome::CannotOpen) throw UserError(opened.problem);
    if (opened.outcome == OpenOutcome::NotAPicture) throw UserError("not a JPEG, PNG, BMP, WebP, HEIC or AVIF picture");
    if (opened.outcome == OpenOutcome::NeedsSpriteColor)
        throw UserError("a raw image does not hold its sprite colour; give it with --sprite-color");
    if (opened.finished) return TakeFinished(options, document);
    // Fit and Fill start centred; a given offset, or a scale in percent, puts
    // the window there. Negative offsets land at 0, as a scroll bar keeps its
    // position in range.
    if (!actualSize && (options.offsetGiven || options.framing.preset == ScalePreset::Percent))
        document.SetOffset({options.offsetX, options.offsetY});

    document.SetProgramMachine(options.machine);
    if (options.autoColors) document.SuggestColors();
    document.Convert(observer);
}

void SaveResults(const std::string& input, const CliOptions& options, int outputFd, const PictureDocument& document) {
    if (!NamesOutputFiles(options)) {
        document.SaveProgram(DefaultProgramFile(input, options.outputDir));
        return;
    }
    using Save = void (PictureDocument::*)(const std::string&) const;
    using Bytes = std::vector<std::uint8_t> (PictureDocument::*)() const;
    struct Output {
        const std::string& file;
        Save save;
        Bytes bytes;
    };
    const Output outputs[] = {
        {options.programFile, &PictureDocument::SaveProgram, &PictureDocument::ProgramBytes},
        {options.rawFile, &PictureDocument::SaveRaw, &PictureDocument::RawBytes},
        {options.previewFile, &PictureDocument::SavePreviewPng, &PictureDocument::PreviewPngBytes},
    };
    for (const Output& output : outputs) {
        if (output.file.empty()) continue;
        if (output.file == StandardStream)
            WriteStandardOutput(outputFd, (document.*output.bytes)());
        else
            (document.*output.save)(output.file);
    }
}

}  // namespace morvalen
