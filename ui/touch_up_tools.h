// The result preview's edit mode: the tools that touch up a finished picture
// (a pencil in ink, paper or the sprite colour, a cell's colours, a colour
// picker, a cell's ink and paper swapped), their keys, a cell cursor that the
// arrow keys move over the result, and each stroke as one named Undo step.
// The edits go into the document (encoder/touch_up.h); this only turns mouse
// and keys into them and shows where they land.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "core/color_plan.h"
#include "ui/touch_up_command.h"

class QAction;
class QActionGroup;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QTimer;
class QUndoStack;
class QWidget;

namespace morvalen {

class PictureDocument;
class PreviewView;
class CellCursor;
enum class PixelRole : std::uint8_t;

enum class TouchUpTool { PencilInk, PencilPaper, PencilSprite, CellColors, Picker, Swap };

class TouchUpTools final : public QObject {
    Q_OBJECT

public:
    // What the window does around an edit: edited after every change of the
    // result (repaint, marks, unsaved), measured once painting pauses (the
    // score and the clash), status for each note.
    struct Window {
        std::function<void()> edited;
        std::function<void()> measure;
        std::function<void(const QString&)> status;
    };

    TouchUpTools(PictureDocument& document, PreviewView& result, QUndoStack& undo, Window window, QObject* parent);

    // The Edit menu's part: the mode's switch and the tools with their keys.
    void AddToMenu(QMenu* menu);

    bool Active() const;
    void SetActive(bool on);
    // Whether there is a result to edit; the mode is off without one.
    void SetAvailable(bool available);
    // The colour the cell tool gives, chosen from the palette while editing.
    void UseColor(int paletteIndex);
    int Color() const { return CurrentColor; }
    TouchUpTool Tool() const { return CurrentTool; }
    void SetTool(TouchUpTool tool);
    int CursorCell() const { return Cursor; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The picture pixel under a point of the result preview, if any.
    std::optional<QPoint> PixelAt(QPoint widgetPoint) const;
    void Press(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void Drag(QPoint pixel);
    void Release();
    bool Key(const QKeyEvent& key);
    void Paint(QPoint pixel);
    // Gives the cell the tool's change: the cell tool's colour to its ink, or
    // with paper set to its paper; the swap.
    void ChangeCell(int cell, bool paper);
    void Pick(QPoint pixel);
    // Opens and closes one Undo step around the changes between them.
    void Begin();
    void End(const QString& name);
    void Noted(std::string_view note);
    void MoveCursor(int cell);
    QString ColorText() const;

    PictureDocument& Document;
    PreviewView& Result;
    QUndoStack& Undo;
    Window Around;
    QAction* EditMode = nullptr;
    QActionGroup* ToolGroup = nullptr;
    std::array<QAction*, 6> ToolActions{};
    QTimer* MeasureSoon = nullptr;
    CellCursor* CursorView = nullptr;
    TouchUpTool CurrentTool = TouchUpTool::PencilInk;
    int CurrentColor = 1;  // White
    int Cursor = 0;
    // A stroke under way: the image before it, and the pixel last painted.
    std::optional<ImageState> StrokeStart;
    bool StrokeStartEdited = false;
    std::optional<QPoint> LastPixel;
    PixelRole StrokeRole{};
};

}  // namespace morvalen
