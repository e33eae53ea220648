// When the window converts again after a change ("Convert As You Change").
// A request is served once the event loop is idle, so a burst of changes (a
// slider dragged, a pan, Defaults resetting five sliders) costs one
// conversion, made with the state after the last of them. No conversion
// starts before the result of the previous one was painted, so dragging stays
// fluid: at most one conversion per repaint, and the last change is always
// converted. Nor does one start while the source preview waits to show a
// change (a picture opened, a pan), so that what the user did shows first.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace morvalen {

class ConversionScheduler final : public QObject {
public:
    // convert makes one conversion and tells whether its result is going to
    // be painted (false while the preview is hidden: nothing to wait for);
    // live is set for the conversions of requests served when idle, which
    // may be quick ones that are finished later.
    explicit ConversionScheduler(std::function<bool(bool live)> convert, QObject* parent = nullptr);

    // A change to convert, soon.
    void Request();
    // Converts at once, serving any pending request with it.
    void ConvertNow();
    // Converts at once only when a request is pending, so that what follows
    // (a save) sees the state the user last set.
    void Flush();
    // The result preview has been painted.
    void ResultPainted();
    // The source preview is going to be repainted, and has been.
    void SourceChanged();
    void SourcePainted();

    bool Pending() const { return ChangePending; }

private:
    void Schedule();
    void ConvertLive();

    std::function<bool(bool live)> Convert;
    QTimer Idle;
    bool ChangePending = false;
    bool AwaitingPaint = false;
    bool AwaitingSource = false;
};

}  // namespace morvalen
