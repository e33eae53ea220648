// Convert › Compare: the window's picture converted in several settings side
// by side, each with its score. The conversions run on the thread pool, each
// on a copy of the window taken when the view opened, and come back to the
// GUI thread as plain results, so the window stays in use meanwhile. A click
// on one (or Space on it) takes its setting.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

#include "core/conversion_settings.h"
#include "document/picture_document.h"

class QGridLayout;
class QToolButton;

namespace morvalen {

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
    // call still converts.
    void Compare(const WindowCapture& window, std::vector<CompareCase> cases, int columns);
    // How many results have come back since the last Compare.
    int Finished() const { return Done; }
    int Cases() const { return static_cast<int>(Tiles.size()); }

signals:
    // The settings of a case clicked, its colours as found.
    void Chosen(const ConversionSettings& settings);

private:
    struct Outcome {
        ApartConversion conversion;
        ConversionSettings settings;
    };
    void Show(int index, int run, const Outcome& outcome);

    QGridLayout* Grid;
    std::vector<QToolButton*> Tiles;
    std::vector<ConversionSettings> Found;
    std::vector<QString> Names;
    int Run = 0;
    int Done = 0;
};

}  // namespace morvalen
