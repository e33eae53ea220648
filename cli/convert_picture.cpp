#include "cli/convert_picture.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include "cli/preview_png.h"
#include "core/convert.h"
#include "core/user_error.h"
#include "intake/open_image.h"
#include "output/save_files.h"

namespace morvalen {

namespace {

// The scroll-bar position that puts picture pixel `offset` at the preview's
// edge, kept inside minimum..0 as a scroll bar keeps its position.
int PanPosition(int offset, int minimum) {
    return static_cast<int>(std::clamp(-static_cast<long long>(offset), static_cast<long long>(minimum), 0LL));
}

// Picture loading treats an unreadable file like an unknown one and says
// nothing; a batch must tell the user which it was.
[[noreturn]] void ReportProblem(const FileProblem& problem) {
    switch (problem.kind) {
        case FileProblem::Kind::Folder: throw UserError("is a folder, not a picture");
        case FileProblem::Kind::NotRegular: throw UserError(NotRegularFileMessage);
        case FileProblem::Kind::CannotOpen: break;
    }
    throw UserError("cannot open: " + std::system_category().message(problem.error));
}

}  // namespace

bool ConvertPicture(const std::string& path, const CliOptions& options, ConversionWorkspace& ws,
                    PreviewSurface& result, ConversionObserver& observer) {
    auto opened = PictureFile::Open(path);
    if (const auto* problem = std::get_if<FileProblem>(&opened)) ReportProblem(*problem);
    Picture picture;
    const auto source = std::make_unique<PreviewSurface>();
    const auto range = OpenImage(path, std::get<PictureFile>(opened), picture, *source, ws, observer);
    if (!range) throw UserError("not a JFIF JPEG or BMP picture");

    const int px = PanPosition(options.offsetX, range->minX);
    const int py = PanPosition(options.offsetY, range->minY);
    if (px != 0 || py != 0) DrawPicture(picture, *source, px, py);

    ws.SelectedColors = options.colors;
    Convert(ws, *source, result, options.settings, observer);
    return picture.dataEndsEarly;
}

void SaveResults(const std::string& input, const CliOptions& options, const ConversionWorkspace& ws,
                 const PreviewSurface& result) {
    if (!NamesOutputFiles(options)) {
        SaveProgram(ws, DefaultProgramFile(input));
        return;
    }
    if (!options.programFile.empty()) SaveProgram(ws, options.programFile);
    if (!options.rawFile.empty()) SaveRaw(ws, options.rawFile);
    if (!options.previewFile.empty()) SavePreviewPng(result, options.previewFile);
}

}  // namespace morvalen
