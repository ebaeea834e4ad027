// The swipe rule of scroll areas, labels and text browsers: a swipe goes to
// the widget's matching signal when something listens to it, otherwise to
// the nearest ancestor with swipe handling.
#pragma once

#include "omgesturehandlerqt.h"
#include "omswipegesture.h"

#include <QMetaMethod>
#include <QWidget>

namespace omswipe
{

// The widget's swipe signals in the order left, right, up, down; the
// caller tells which of them have receivers (isSignalConnected is protected).
template <class W> struct Signals {
    void (W::*signal[4])();
    bool connected[4];
};

template <class W> bool apply(W* widget, const OmSwipeGesture& swipe, const Signals<W>& s)
{
    const bool dirs[] = {swipe.is_left(), swipe.is_right(), swipe.is_up(), swipe.is_down()};
    for (int i = 0; i < 4; ++i) {
        if (!dirs[i]) {
            continue;
        }
        if (s.connected[i]) {
            (widget->*s.signal[i])();
            return false;
        }
        return OmGestureHandlerQt::pass_swipe(widget, swipe);
    }
    return false;
}

// Fills the table from inside a member function of W.
#define OM_SWIPE_SIGNALS(W)                                                                        \
    omswipe::Signals<W>                                                                            \
    {                                                                                              \
        {&W::swipe_left, &W::swipe_right, &W::swipe_up, &W::swipe_down},                           \
        {                                                                                          \
            isSignalConnected(QMetaMethod::fromSignal(&W::swipe_left)),                            \
                isSignalConnected(QMetaMethod::fromSignal(&W::swipe_right)),                       \
                isSignalConnected(QMetaMethod::fromSignal(&W::swipe_up)),                          \
                isSignalConnected(QMetaMethod::fromSignal(&W::swipe_down))                         \
        }                                                                                          \
    }

} // namespace omswipe
