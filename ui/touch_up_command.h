// One Undo step of touching up the result: the image before and after a
// stroke, named after its tool ("Undo Pencil"). Its first redo, when
// QUndoStack::push makes it, finds the stroke already done.
#pragma once

#include <QUndoCommand>
#include <array>
#include <cstdint>
#include <functional>

#include "core/workspace.h"

namespace morvalen {

using ImageState = std::array<std::uint8_t, MemoryImageSize>;

class TouchUpCommand final : public QUndoCommand {
public:
    // show puts an image back; edited: whether that image is a touched-up one.
    using Show = std::function<void(const ImageState& image, bool edited)>;

    TouchUpCommand(const QString& name, Show show, const ImageState& before, bool editedBefore, const ImageState& after)
        : QUndoCommand(name), ShowImage(std::move(show)), Before(before), EditedBefore(editedBefore), After(after) {}

    void redo() override {
        if (Done) ShowImage(After, true);
        Done = true;
    }
    void undo() override { ShowImage(Before, EditedBefore); }

private:
    Show ShowImage;
    ImageState Before;
    bool EditedBefore;
    ImageState After;
    bool Done = false;
};

}  // namespace morvalen

namespace morvalen {

// The Undo step of touch-ups given up for a conversion: its undo puts them
// back over the result converted again, its redo converts them away again.
class DiscardTouchUpsCommand final : public QUndoCommand {
public:
    DiscardTouchUpsCommand(const QString& name, std::function<void()> restore, std::function<void()> discard)
        : QUndoCommand(name), Restore(std::move(restore)), Discard(std::move(discard)) {}

    void redo() override {
        if (Done) Discard();
        Done = true;
    }
    void undo() override { Restore(); }

private:
    std::function<void()> Restore;
    std::function<void()> Discard;
    bool Done = false;
};

}  // namespace morvalen
