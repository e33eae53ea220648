#include "ui/settings_command.h"

#include <QCoreApplication>
#include <array>

namespace morvalen {
namespace {

// Each control's step as the Edit menu names it ("Undo Red"), and whether
// its steps within one gesture merge.
struct StepKind {
    const char* name;
    bool merges;
};
constexpr std::array<StepKind, 16> StepKinds = {{
    {"Color", false},
    {"Red", true},
    {"Green", true},
    {"Blue", true},
    {"Brightness", true},
    {"Contrast", true},
    {"Dithering", false},
    {"Swap Ink/Paper", false},
    {"Defaults", false},
    {"Suggest", false},
    {"Scale", false},
    {"Pan", true},
    {"Rotate Left", false},
    {"Rotate Right", false},
    {"Flip Left to Right", false},
    {"Compare", false},
}};

const StepKind& KindOf(UndoControl control) { return StepKinds[static_cast<std::size_t>(control)]; }

}  // namespace

ChangeSettings::ChangeSettings(Show show, EditState before, EditState after, UndoControl control, int gesture)
    : ShowState(std::move(show)), Before(before), After(after), Control(control), Gesture(gesture) {
    setText(QCoreApplication::translate("ChangeSettings", KindOf(control).name));
}

void ChangeSettings::redo() {
    if (Shown) ShowState(After);
    Shown = true;
}

void ChangeSettings::undo() { ShowState(Before); }

// QUndoStack merges only commands of equal ids other than -1.
int ChangeSettings::id() const { return KindOf(Control).merges ? static_cast<int>(Control) : -1; }

bool ChangeSettings::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const ChangeSettings*>(other);
    if (next->Gesture != Gesture) return false;
    After = next->After;
    // A gesture that ends where it began is no step at all.
    setObsolete(After == Before);
    return true;
}

}  // namespace morvalen
