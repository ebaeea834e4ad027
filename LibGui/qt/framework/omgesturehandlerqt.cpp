/*
 * Sorts a toolkit gesture event into a hold, a tap or a swipe and calls the matching virtual hook,
 * accepting the event when the hook returns true. The default hold and tap hooks show a popup menu
 * that is created on first use, while the default swipe hook declines. Holds and finished taps
 * share one time stamp, which decides whether a tap counts as quick.
 */
#include "omgesturehandlerqt.h"
#include "LibGui/qt/widgets/omplatformmenuqt.h"
#include "omswipegesture.h"

#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"

#include <QGestureEvent>
#include <QTapAndHoldGesture>
#include <QTapGesture>
#include <QWidget>

namespace
{

constexpr std::int64_t C_QuickTapUs = 500 * 1000;

} // namespace

OmGestureHandlerQt::OmGestureHandlerQt(bool editable, QWidget* parent)
    : m_editable(editable), m_parent(parent)
{
    set_defaults(true);
}

OmGestureHandlerQt::~OmGestureHandlerQt()
{
    // The menu may already have been deleted along with its parent widget; the QPointer is null
    // then and the delete does nothing.
    delete m_menu.data();
}

void OmGestureHandlerQt::set_defaults(bool)
{
    m_popup = true;
}

OmPlatformMenuQt* OmGestureHandlerQt::get_menu()
{
    // Made on first use, so screens that never see a touch carry no popup.
    if (m_menu.isNull()) {
        m_menu = new OmPlatformMenuQt(m_editable, m_parent.data());
    }
    return m_menu.data();
}

std::ostream& OmGestureHandlerQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmGestureHandlerQt", os, indent);
    return os;
}

bool OmGestureHandlerQt::handle_swipe(const OmSwipeGesture&)
{
    return false;
}

bool OmGestureHandlerQt::tap_and_hold(QPoint& point, bool selected)
{
    if (m_popup) {
        get_menu()->show_at(point, selected);
    }
    // The gesture counts as handled even when the popup is switched off, so handle_event still
    // accepts it.
    return true;
}

bool OmGestureHandlerQt::quick_tap(QPoint& point, bool selected)
{
    if (m_popup) {
        get_menu()->show_at(point, selected);
    }
    return true;
}

bool OmGestureHandlerQt::register_tap()
{
    const std::int64_t previous = m_lastGesture;
    m_lastGesture = OmDateUtils::clock_microseconds();
    // The first tap only records its time, as the stamp starts negative. After a gesture at
    // 1,000,000 us, a tap at 1,500,000 returns false and one at 1,500,001 returns true.
    return previous >= 0 && previous + C_QuickTapUs < m_lastGesture;
}

void OmGestureHandlerQt::register_hold()
{
    m_lastGesture = OmDateUtils::clock_microseconds();
}

bool OmGestureHandlerQt::handle_event(QEvent* event, QPoint position, bool taps, bool selected)
{
    if (event->type() != QEvent::Gesture) {
        return false;
    }
    auto* ge = static_cast<QGestureEvent*>(event);
    // A hold is looked for first, and a tap only when the event carries no hold. If neither is
    // consumed, control falls through to the swipe check.
    if (QGesture* hold = ge->gesture(Qt::TapAndHoldGesture)) {
        register_hold();
        QPoint point = position;
        if (auto* h = qobject_cast<QTapAndHoldGesture*>(hold)) {
            point = h->position().toPoint();
        }
        if (tap_and_hold(point, selected)) {
            ge->accept();
            return true;
        }
    } else if (QGesture* tap = ge->gesture(Qt::TapGesture)) {
        if (taps && tap->state() == Qt::GestureFinished) {
            QPoint point = position;
            if (auto* t = qobject_cast<QTapGesture*>(tap)) {
                point = t->position().toPoint();
            }
            // register_tap stands first so that the time is recorded before the hook is
            // considered. When taps is false, no time is recorded at all.
            if (register_tap() && quick_tap(point, selected)) {
                ge->accept();
                return true;
            }
        }
    }
    QGesture* g = ge->gesture(static_cast<Qt::GestureType>(OmSwipeGesture::C_OmSwipeGestureID));
    auto* swipe = qobject_cast<OmSwipeGesture*>(g);
    if (swipe != nullptr && swipe->state() == Qt::GestureFinished && handle_swipe(*swipe)) {
        ge->accept();
        return true;
    }
    return false;
}

bool OmGestureHandlerQt::pass_swipe(QWidget* widget, const OmSwipeGesture& gesture)
{
    // The search starts at the parent, so a widget never gets its own swipe back. The first
    // handler found settles the result, even if it declines.
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w != nullptr;
         w = w->parentWidget()) {
        if (auto* h = dynamic_cast<OmGestureHandlerQt*>(w)) {
            return h->handle_swipe(gesture);
        }
    }
    return false;
}
