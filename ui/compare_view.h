// Convert › Compare: the window's picture converted in several settings, to
// choose one. The cases are listed with their scores, the setting in use and
// the best score marked; the case picked in the list is shown at the zoom of
// the window's previews, large enough to judge its dithering. The conversions
// run on the thread pool, each on a copy of the window taken when the view
// opened, and come back to the GUI thread as plain results, so the window
// stays in use meanwhile. "Use This Setting" (Enter, or a double click) takes
// the case and closes the view, so that the window shows its result.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "core/conversion_settings.h"
#include "core/preview_surface.h"
#include "document/picture_document.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace morvalen {

class PreviewView;

struct CompareCase {
    QString name;
    ConversionSettings settings;
    // Three colours: the set Suggest would choose, found on the thread pool too.
    bool suggestColors = false;
};

class CompareView final : public QDialog {
    Q_OBJECT

public:
    explicit CompareView(QWidget* parent);

    // Starts converting the cases of this window, dropping what a previous
    // call still converts. current is the case of the settings in use (marked
    // and picked first); the picked case is shown at zoom, or at the largest
    // zoom below it whose view the screen area holds.
    void Compare(const WindowCapture& window, std::vector<CompareCase> cases, int current, int zoom, QRect screen);
    // How many results have come back since the last Compare.
    int Finished() const { return Done; }
    int Cases() const { return static_cast<int>(Names.size()); }
    // The finished case with the lowest score; -1 while none has finished.
    int Best() const;
    // The case picked in the list.
    int Picked() const;
    void Pick(int index);
    // Takes the picked case, once converted.
    void UsePicked();

signals:
    // The settings of the case taken, its colours as found.
    void Chosen(const ConversionSettings& settings);

private:
    struct Outcome {
        ApartConversion conversion;
        ConversionSettings settings;
    };
    void Show(int index, int run, const Outcome& outcome);
    // The list's texts with the marks, and the large view of the picked case.
    void ShowMarks();
    void ShowPicked();

    QListWidget* List;
    PreviewView* Large;
    QLabel* Caption;
    QPushButton* Use;
    std::vector<QString> Names;
    std::vector<ConversionSettings> Found;
    std::vector<PreviewSurface> Results;
    std::vector<double> Scores;
    std::vector<bool> Ready;
    // Shown for a case still converting.
    PreviewSurface Waiting;
    int Current = 0;
    int Run = 0;
    int Done = 0;
};

}  // namespace morvalen
