/*
 * Follows one finger from touch begin to touch end and sorts its movement into left, right, up or
 * down. recognize handles the events and the timing and passes one-finger moves to update, which
 * changes the gesture's fields and picks the result for Qt. The phase is 0 after a reset, 1 after
 * touch begin and 2 from the first accepted update; moves in phase 0 are cancelled.
 */
#include "omswipegesture.h"
#include "omswipegesturerecognizer.h"

#include "LibCore/omdump.h"

#include <QLineF>
#include <QTouchEvent>
#include <QWidget>

#include <cstdlib>

int OmSwipeGesture::C_OmSwipeGestureID = Qt::CustomGesture;

OmSwipeGesture::OmSwipeGesture(QObject* parent) : QGesture(parent)
{
    set_defaults(true);
}

OmSwipeGesture::~OmSwipeGesture() = default;

void OmSwipeGesture::set_defaults(bool)
{
    m_horizontal = m_vertical = 0;
    m_angle = 0.0;
    m_fixedX = m_fixedY = m_startX = m_startY = 0;
    m_phase = 0;
    m_velocity = 0.0;
    m_timer.invalidate();
}

std::ostream& OmSwipeGesture::dump(std::ostream& os, int indent) const
{
    OmDump d("OmSwipeGesture", os, indent);
    return os;
}

QGesture* OmSwipeGestureRecognizer::create(QObject* target)
{
    if (auto* w = qobject_cast<QWidget*>(target)) {
        // Without this attribute Qt does not deliver touch events to the widget.
        w->setAttribute(Qt::WA_AcceptTouchEvents);
    }
    return new OmSwipeGesture();
}

void OmSwipeGestureRecognizer::reset(QGesture* gesture)
{
    if (auto* g = qobject_cast<OmSwipeGesture*>(gesture)) {
        g->set_defaults(true);
    }
    // The base call resets Qt's own part of the gesture, including the state that recognize reads.
    QGestureRecognizer::reset(gesture);
}

std::ostream& OmSwipeGestureRecognizer::dump(std::ostream& os, int indent) const
{
    OmDump d("OmSwipeGestureRecognizer", os, indent);
    return os;
}

QGestureRecognizer::Result OmSwipeGestureRecognizer::update(OmSwipeGesture& g, QPoint start,
                                                            QPoint current, int touches,
                                                            qint64 elapsed, Qt::GestureState state)
{
    if (g.m_phase == 0 || touches != 1) {
        return CancelGesture;
    }
    g.m_phase = 2;
    // Zero in both coordinates means not set yet. The fixed point later moves along with the
    // finger, while the start point stays for the whole swipe.
    if (g.m_fixedX == 0 && g.m_fixedY == 0) {
        g.m_fixedX = start.x();
        g.m_fixedY = start.y();
    }
    if (g.m_startX == 0 && g.m_startY == 0) {
        g.m_startX = start.x();
        g.m_startY = start.y();
    }
    const int dx = current.x() - g.m_fixedX;
    const int dy = current.y() - g.m_fixedY;
    // Two events within the same millisecond would otherwise divide by zero.
    const qint64 ms = elapsed == 0 ? 1 : elapsed;
    // Nine tenths of the old velocity carry over. With 1.0 from touch begin, dx 80 and dy 10 after
    // 20 ms give 80 / 20 + 0.9 = 4.9.
    g.m_velocity =
        static_cast<double>(dx > dy ? dx : dy) / static_cast<double>(ms) + 0.9 * g.m_velocity;
    g.m_angle = QLineF(start, current).angle();

    Result result;
    // Inside this box no new direction is recorded and the fixed point stays, so small moves add
    // up: steps of 20 pixels leave it at the third, with 60.
    if (std::abs(dx) <= 50 && std::abs(dy) <= 50) {
        result = state == Qt::NoGesture ? MayBeGesture : TriggerGesture;
    } else {
        g.m_fixedX = current.x();
        g.m_fixedY = current.y();
        result = TriggerGesture;
        if (g.m_vertical == 0) {
            g.m_vertical = dy > 0 ? 4 : 3;
        } else if (std::abs(dy) > 6) {
            // A reversal by more than 6 pixels cancels the swipe, while a smaller one is ignored
            // as jitter. The horizontal axis below follows the same rule.
            const int v = dy > 0 ? 4 : 3;
            if (v != g.m_vertical) {
                result = CancelGesture;
            }
            g.m_vertical = v;
        }
        if (g.m_horizontal == 0 || std::abs(dx) > 6) {
            const int h = dx > 0 ? 2 : 1;
            if (g.m_horizontal != 0 && h != g.m_horizontal) {
                result = CancelGesture;
            }
            g.m_horizontal = h;
        }
    }
    // One axis survives, judged by the distance from the start point, and a tie keeps the vertical
    // one. From (100,100) to (180,110) both right and down are set above, then 10 against 80
    // clears down. A cleared axis is set afresh at the next decisive move, without a reversal
    // check.
    if (std::abs(current.y() - g.m_startY) >= std::abs(current.x() - g.m_startX)) {
        g.m_horizontal = 0;
    } else {
        g.m_vertical = 0;
    }
    return result;
}

QGestureRecognizer::Result OmSwipeGestureRecognizer::recognize(QGesture* gesture, QObject*,
                                                               QEvent* event)
{
    auto* g = qobject_cast<OmSwipeGesture*>(gesture);
    if (g == nullptr) {
        return Ignore;
    }
    switch (event->type()) {
    case QEvent::TouchBegin:
        g->m_velocity = 1.0;
        g->m_timer.start();
        g->m_phase = 1;
        return MayBeGesture;
    case QEvent::TouchEnd:
        // A touch that never triggered, such as a tap, still has no gesture state and is
        // cancelled.
        return g->state() != Qt::NoGesture ? FinishGesture : CancelGesture;
    case QEvent::TouchUpdate: {
        const auto* touch = static_cast<QTouchEvent*>(event);
        const QList<QTouchEvent::TouchPoint>& points = touch->touchPoints();
        if (g->m_phase == 0 || points.size() != 1) {
            return CancelGesture;
        }
        const QTouchEvent::TouchPoint& p = points.first();
        // restart() returns the time since the previous touch event and begins the next interval
        // in one step.
        const qint64 elapsed = g->m_timer.isValid() ? g->m_timer.restart() : 0;
        if (!g->m_timer.isValid()) {
            g->m_timer.start();
        }
        return update(*g, p.startScreenPos().toPoint(), p.screenPos().toPoint(), 1, elapsed,
                      g->state());
    }
    default:
        return Ignore;
    }
}
