/*
 * Turns mouse and key events on the result preview into changes of the document, each stroke or
 * cell change closing as one undo step. The event filter maps a point to a picture pixel and hands
 * it to Press, Drag and Release; keys go to Key, which works on the cell under the cursor. Begin
 * keeps the image as it was, the edits follow, and End pushes a command if the image differs.
 * StrokeStart holds a value only between Begin and End, so it also tells whether a pencil stroke
 * is open. AddToMenu must run before the mode or a tool is set, as it creates the actions they
 * use.
 */
#include "ui/touch_up_tools.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUndoStack>
#include <QWidget>

#include "core/palette.h"
#include "document/picture_document.h"
#include "ui/preview_view.h"

namespace morvalen {

// The frame of the cell the keys work on, drawn over the result while editing.
class CellCursor final : public QWidget {
public:
    explicit CellCursor(QWidget* result) : QWidget(result) {
        // The frame covers the whole result, so without this it would take the clicks meant for
        // the preview below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(result->size());
        // A child widget does not follow its parent's size by itself; the filter passes each
        // resize on.
        result->installEventFilter(this);
    }
    void Show(int cell) {
        Cell = cell;
        show();
        raise();
        update();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) resize(parentWidget()->size());
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        const double across = static_cast<double>(width()) / PictureWidth;
        const double down = static_cast<double>(height()) / PictureHeight;
        // Cell / CellsAcross is a whole-number division done before the multiplication, which
        // leaves the row. Cell CellsAcross + 2 is column 2, row 1; in a widget twice the picture's
        // size its frame starts at x = 2 * CellSize * 2 and y = CellSize * 2.
        const QRectF frame(Cell % CellsAcross * CellSize * across, Cell / CellsAcross * CellSize * down, CellSize * across,
                           CellSize * down);
        QPainter painter(this);
        // Black inside white, seen on every colour.
        painter.setPen(QPen(Qt::white, 1));
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so one is
        // taken off to stay within the cell.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(frame.adjusted(1, 1, -2, -2));
    }

private:
    int Cell = 0;
};

namespace {

struct ToolEntry {
    TouchUpTool tool;
    const char* text;
    Qt::Key key;
    const char* objectName;
    const char* tip;
};

// The rows must stand in the order of TouchUpTool. The texts are only marked for translation here;
// AddToMenu passes them through tr when it builds the actions.
constexpr std::array<ToolEntry, 6> ToolEntries = {{
    {TouchUpTool::PencilInk, QT_TRANSLATE_NOOP("TouchUpTools", "Pencil: &Ink"), Qt::Key_I, "PencilInk",
     QT_TRANSLATE_NOOP("TouchUpTools", "Draw pixels in their cell's ink")},
    {TouchUpTool::PencilPaper, QT_TRANSLATE_NOOP("TouchUpTools", "Pencil: &Paper"), Qt::Key_P, "PencilPaper",
     QT_TRANSLATE_NOOP("TouchUpTools", "Draw pixels in their cell's paper")},
    {TouchUpTool::PencilSprite, QT_TRANSLATE_NOOP("TouchUpTools", "Pencil: &Sprite Color"), Qt::Key_S, "PencilSprite",
     QT_TRANSLATE_NOOP("TouchUpTools", "Draw pixels in the sprite color")},
    {TouchUpTool::CellColors, QT_TRANSLATE_NOOP("TouchUpTools", "&Cell Colors"), Qt::Key_C, "CellColors",
     QT_TRANSLATE_NOOP("TouchUpTools",
                       "Click a cell to give its ink the color chosen in the palette, Shift+click for its paper")},
    {TouchUpTool::Picker, QT_TRANSLATE_NOOP("TouchUpTools", "Pic&k Color"), Qt::Key_K, "PickColor",
     QT_TRANSLATE_NOOP("TouchUpTools", "Click the result to take its color for Cell Colors")},
    {TouchUpTool::Swap, QT_TRANSLATE_NOOP("TouchUpTools", "S&wap Ink/Paper"), Qt::Key_W, "SwapCell",
     QT_TRANSLATE_NOOP("TouchUpTools", "Click a cell to swap its ink and paper")},
}};

// ToolActions are indexed by the tool.
constexpr bool InToolOrder() {
    for (std::size_t i = 0; i < ToolEntries.size(); ++i)
        if (static_cast<std::size_t>(ToolEntries[i].tool) != i) return false;
    return true;
}
// A row out of order stops the build, where otherwise SetTool would check another tool's action.
static_assert(InToolOrder());

// A pause in painting this long measures the picture again.
constexpr int MeasureDelayMs = 150;

// Press calls this only after it has dealt with the other tools, so the ink default stands for
// PencilInk.
PixelRole RoleOf(TouchUpTool tool) {
    switch (tool) {
        case TouchUpTool::PencilPaper: return PixelRole::Paper;
        case TouchUpTool::PencilSprite: return PixelRole::Sprite;
        default: break;
    }
    return PixelRole::Ink;
}

bool IsPencil(TouchUpTool tool) {
    return tool == TouchUpTool::PencilInk || tool == TouchUpTool::PencilPaper || tool == TouchUpTool::PencilSprite;
}

}  // namespace

TouchUpTools::TouchUpTools(PictureDocument& document, PreviewView& result, QUndoStack& undo, Window window,
                           QObject* parent)
    : QObject(parent), Document(document), Result(result), Undo(undo), Around(std::move(window)) {
    // Each start() begins the delay anew, so a stroke that keeps changing pixels puts the
    // measurement off until it pauses.
    MeasureSoon = new QTimer(this);
    MeasureSoon->setSingleShot(true);
    MeasureSoon->setInterval(MeasureDelayMs);
    connect(MeasureSoon, &QTimer::timeout, this, [this] { Around.measure(); });
    CursorView = new CellCursor(&Result);
    CursorView->hide();
    // Qt asks the filter installed last first, so this one sees events before CellCursor's. It
    // returns false for a resize, which therefore still reaches the cursor.
    Result.installEventFilter(this);
}

void TouchUpTools::AddToMenu(QMenu* menu) {
    EditMode = menu->addAction(tr("&Touch Up Result"));
    EditMode->setObjectName(QStringLiteral("TouchUp"));
    EditMode->setCheckable(true);
    EditMode->setEnabled(false);
    EditMode->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    EditMode->setToolTip(tr("Draw on the result with the tools below; the palette chooses their color"));
    // The signal comes for a click, the shortcut and setChecked alike, so SetActive runs whichever
    // way the mode changes.
    connect(EditMode, &QAction::toggled, this, &TouchUpTools::SetActive);
    QMenu* tools = menu->addMenu(tr("Touch-Up &Tools"));
    tools->setObjectName(QStringLiteral("TouchUpTools"));
    // A group is exclusive by default: checking one tool unchecks the one before.
    ToolGroup = new QActionGroup(this);
    for (std::size_t i = 0; i < ToolEntries.size(); ++i) {
        const ToolEntry& entry = ToolEntries[i];
        QAction* action = tools->addAction(tr(entry.text));
        action->setObjectName(QString::fromLatin1(entry.objectName));
        action->setCheckable(true);
        action->setShortcut(QKeySequence(entry.key));
        action->setToolTip(tr(entry.tip));
        // The shortcuts are plain letters; a disabled action does not answer to its key, so they
        // work only in edit mode.
        action->setEnabled(false);
        ToolGroup->addAction(action);
        // triggered comes from the user's choice and not from setChecked, so SetTool can check the
        // action without being called again.
        connect(action, &QAction::triggered, this, [this, tool = entry.tool] { SetTool(tool); });
        ToolActions[i] = action;
    }
    // Matches CurrentTool's initial value, PencilInk, which is entry 0.
    ToolActions[0]->setChecked(true);
}

// False until AddToMenu has made the switch, so the event filter can run before then.
bool TouchUpTools::Active() const { return EditMode != nullptr && EditMode->isChecked(); }

void TouchUpTools::SetAvailable(bool available) {
    EditMode->setEnabled(available);
    // Unchecking emits toggled, and SetActive(false) then disables the tools and hides the cursor.
    if (!available) EditMode->setChecked(false);
}

void TouchUpTools::SetActive(bool on) {
    // A direct call brings the switch into line first. That emits toggled and runs this method
    // nested, with the two states now equal, so it goes no deeper.
    if (EditMode->isChecked() != on) EditMode->setChecked(on);
    for (QAction* action : ToolActions) action->setEnabled(on);
    Result.setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
    if (on) {
        CursorView->Show(Cursor);
        // text() returns a copy, so removing the mnemonic's ampersand leaves the menu as it is:
        // "Pencil: &Ink" is shown as "Pencil: Ink".
        Around.status(tr("Touching up: %1; the palette chooses the color (%2)")
                          .arg(ToolActions[static_cast<std::size_t>(CurrentTool)]->text().remove(QLatin1Char('&')),
                               ColorText()));
    } else {
        CursorView->hide();
    }
    Around.measure();
}

void TouchUpTools::SetTool(TouchUpTool tool) {
    CurrentTool = tool;
    ToolActions[static_cast<std::size_t>(tool)]->setChecked(true);
}

// The index must lie within the palette, as ColorText looks up the name with it unchecked.
void TouchUpTools::UseColor(int paletteIndex) {
    CurrentColor = paletteIndex;
    Around.status(tr("Color for Cell Colors: %1").arg(ColorText()));
}

QString TouchUpTools::ColorText() const {
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(ColorNames[CurrentColor].data(),
                                                          static_cast<qsizetype>(ColorNames[CurrentColor].size())))
        .arg(CurrentColor);
}

std::optional<QPoint> TouchUpTools::PixelAt(QPoint point) const {
    if (Result.width() <= 0 || Result.height() <= 0) return std::nullopt;
    // Scales down by whole-number division: in a widget twice as wide as the picture, point 5
    // falls on pixel 2.
    const int x = point.x() * PictureWidth / Result.width();
    const int y = point.y() * PictureHeight / Result.height();
    // The sign is tested on the point, not the pixel, because division rounds toward zero: in that
    // widget point -1 would give pixel 0.
    if (point.x() < 0 || point.y() < 0 || x >= PictureWidth || y >= PictureHeight) return std::nullopt;
    return QPoint(x, y);
}

bool TouchUpTools::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &Result || !Active() || !Document.Converted()) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (const auto pixel = PixelAt(mouse->position().toPoint()))
                Press(*pixel, mouse->button(), mouse->modifiers());
            // Every press is taken while editing, even one outside the picture, so the preview
            // does not act on it as well.
            return true;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (StrokeStart && (mouse->buttons() & Qt::LeftButton))
                if (const auto pixel = PixelAt(mouse->position().toPoint())) Drag(*pixel);
            // Moves without an open stroke go on to the preview.
            return StrokeStart.has_value();
        }
        case QEvent::MouseButtonRelease:
            Release();
            return true;
        case QEvent::KeyPress: return Key(*static_cast<QKeyEvent*>(event));
        default: break;
    }
    return false;
}

void TouchUpTools::Press(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (button != Qt::LeftButton) return;
    // Key presses reach the filter only while the result has the focus.
    Result.setFocus();
    const int cell = CellIndexOf(pixel.x(), pixel.y());
    MoveCursor(cell);
    switch (CurrentTool) {
        case TouchUpTool::Picker: return Pick(pixel);
        case TouchUpTool::CellColors:
        case TouchUpTool::Swap: return ChangeCell(cell, modifiers.testFlag(Qt::ShiftModifier));
        default: break;
    }
    // Must come before the first Paint, or the undo step would lack the stroke's first pixel.
    Begin();
    // Fixed for the whole stroke, whatever tool is chosen before the button is released.
    StrokeRole = RoleOf(CurrentTool);
    LastPixel.reset();
    Paint(pixel);
}

// A fast stroke leaves gaps between the mouse's reports; the line between
// them is painted too.
void TouchUpTools::Drag(QPoint pixel) {
    if (!LastPixel || !IsPencil(CurrentTool)) return Paint(pixel);
    // A copy, since Paint overwrites LastPixel at every step of the line.
    const QPoint from = *LastPixel;
    // The longer axis sets the count, so no step skips a pixel. From (10,5) to (14,7) there are 4
    // steps: (11,5), (12,6), (13,6), (14,7). The start is already painted, and a move within one
    // pixel gives no steps.
    const int steps = std::max(std::abs(pixel.x() - from.x()), std::abs(pixel.y() - from.y()));
    for (int step = 1; step <= steps; ++step)
        Paint({from.x() + (pixel.x() - from.x()) * step / steps, from.y() + (pixel.y() - from.y()) * step / steps});
}

void TouchUpTools::Release() {
    // The cell tools and the picker leave no stroke open, so their release ends here.
    if (!StrokeStart) return;
    End(tr("Pencil"));
    LastPixel.reset();
}

void TouchUpTools::Paint(QPoint pixel) {
    // Set even when the pixel does not change, so that the next line starts where the mouse was.
    LastPixel = pixel;
    const TouchUp touched = Document.PaintPixel(pixel.x(), pixel.y(), StrokeRole);
    if (!touched.changed) return;
    Noted(touched.note);
    Around.edited();
    MeasureSoon->start();
}

void TouchUpTools::ChangeCell(int cell, bool paper) {
    Begin();
    TouchUp touched;
    if (CurrentTool == TouchUpTool::Swap) {
        touched = Document.SwapCellColors(cell);
    } else {
        // Both colours are read and one is replaced, so the cell's other colour is written back as
        // it was.
        CellColors colors = Document.CellColorsAt(cell);
        (paper ? colors.paper : colors.ink) = CurrentColor;
        touched = Document.SetCellColors(cell, colors);
    }
    Noted(touched.note);
    End(CurrentTool == TouchUpTool::Swap ? tr("Swap Ink/Paper") : tr("Cell Colors"));
}

void TouchUpTools::Pick(QPoint pixel) {
    UseColor(Document.ColorNumberAt(pixel.x(), pixel.y()));
    // The picked colour is meant for the cell tool, so the next click already applies it.
    SetTool(TouchUpTool::CellColors);
}

void TouchUpTools::Begin() {
    StrokeStart = Document.Image();
    StrokeStartEdited = Document.Edited();
}

// Begin must have run, as StrokeStart is read unchecked. It is cleared before the window's
// callbacks, which thus find no stroke open.
void TouchUpTools::End(const QString& name) {
    const ImageState before = *StrokeStart;
    StrokeStart.reset();
    // A stroke over pixels that already had the colour leaves no undo step.
    if (before == Document.Image()) return;
    // The stack owns the command. Its callback holds this object, which must therefore outlive any
    // undo or redo of the step.
    Undo.push(new TouchUpCommand(
        name,
        [this](const ImageState& image, bool edited) {
            Document.RestoreImage(image, edited);
            Around.edited();
            Around.measure();
        },
        before, StrokeStartEdited, Document.Image()));
    Around.edited();
    Around.measure();
}

void TouchUpTools::Noted(std::string_view note) {
    if (!note.empty()) Around.status(QString::fromUtf8(note.data(), static_cast<qsizetype>(note.size())));
}

void TouchUpTools::MoveCursor(int cell) {
    Cursor = std::clamp(cell, 0, CellCount - 1);
    CursorView->Show(Cursor);
}

// Over the result: the arrow keys move the cell cursor, [ and ] step through
// the colours, Return gives the cursor's cell the tool's change (Shift: to
// its paper).
bool TouchUpTools::Key(const QKeyEvent& key) {
    const int column = Cursor % CellsAcross;
    const int row = Cursor / CellsAcross;
    switch (key.key()) {
        // The cursor stops at the edges: in column 0 max(-1, 0) keeps it at the start of its row
        // instead of moving to the row above.
        case Qt::Key_Left: MoveCursor(row * CellsAcross + std::max(column - 1, 0)); return true;
        case Qt::Key_Right: MoveCursor(row * CellsAcross + std::min(column + 1, CellsAcross - 1)); return true;
        case Qt::Key_Up: MoveCursor(std::max(row - 1, 0) * CellsAcross + column); return true;
        case Qt::Key_Down: MoveCursor(std::min(row + 1, CellsDown - 1) * CellsAcross + column); return true;
        // PaletteSize is added first because the remainder of a negative number is negative: from
        // colour 0 this gives PaletteSize - 1, not -1.
        case Qt::Key_BracketLeft: UseColor((CurrentColor + PaletteSize - 1) % PaletteSize); return true;
        case Qt::Key_BracketRight: UseColor((CurrentColor + 1) % PaletteSize); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // ChangeCell knows only the swap and the cell colours, so with a pencil or the picker
            // chosen Return switches to Cell Colors.
            if (CurrentTool != TouchUpTool::Swap) SetTool(TouchUpTool::CellColors);
            ChangeCell(Cursor, key.modifiers().testFlag(Qt::ShiftModifier));
            return true;
        default: break;
    }
    return false;
}

}  // namespace morvalen
