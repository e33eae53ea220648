// One Undo step of the main window: the edit state before and after a change
// by one control. Steps of one control within one gesture (a slider dragged,
// a number typed, the picture panned) merge into one.
#pragma once

#include <QUndoCommand>
#include <functional>

#include "ui/edit_state.h"

namespace morvalen {

// The controls whose changes are Undo steps; the step's name in the Edit menu
// comes from the table beside ChangeSettings.
enum class UndoControl { Colors, Red, Green, Blue, Brightness, Contrast, Dither, Swap, Defaults, Suggest, Framing, Pan, RotateLeft, RotateRight, Flip, Compare };

class ChangeSettings final : public QUndoCommand {
public:
    using Show = std::function<void(const EditState&)>;

    // show puts a state on screen; it is not called for the first redo,
    // which QUndoStack::push makes when the change is already shown.
    ChangeSettings(Show show, EditState before, EditState after, UndoControl control, int gesture);

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    Show ShowState;
    EditState Before;
    EditState After;
    UndoControl Control;
    int Gesture;
    bool Shown = false;
};

}  // namespace morvalen
