/*
 * Keeps the size limits of the content widget in step with the area. set_scrollmode() stores the
 * mode and sets the scroll bar policies; size_content() turns the mode and the current size into
 * limits for the content. The area filters its own events and those of its two scroll bars, so
 * that a resize, or a bar that appears or goes, calls size_content(). Other input passes through
 * handle_event() first and reaches QScrollArea if that does not take it.
 */
#include "omscrollareaqt.h"
#include "LibGui/qt/framework/omswipegesture.h"
#include "LibGui/qt/framework/omswiperule.h"

#include "LibCore/omdump.h"

#include <QEvent>
#include <QScrollBar>

namespace
{
// Stands for "no maximum".
const int C_NoLimit = 1000000;
} // namespace

OmScrollAreaQt::OmScrollAreaQt(QWidget* parent)
    : QScrollArea(parent), OmGestureHandlerQt(false, parent)
{
    set_defaults(false);
}

void OmScrollAreaQt::set_defaults(bool)
{
    set_scrollmode(1, 0, 0);
    // Only the area's own resize events matter, so it watches itself rather
    // than every event of the application.
    installEventFilter(this);
    // The content leaves room for a scroll bar only while the bar is shown,
    // and the bars come and go without resizing the area.
    verticalScrollBar()->installEventFilter(this);
    // Installing the same filter again does not make it run twice, so set_defaults() may be
    // repeated.
    horizontalScrollBar()->installEventFilter(this);
}

// Leaves the content as it is: the new values take effect at the next call of size_content(), from
// a resize, a bar's show or hide, or the caller. Modes other than 1 and 2 let both bars appear as
// needed.
void OmScrollAreaQt::set_scrollmode(E_ScrollMode mode, int min_width, int min_height)
{
    m_scrollMode = mode;
    m_minContentWidth = min_width;
    m_minContentHeight = min_height;
    if (mode == 1) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else if (mode == 2) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
}

bool OmScrollAreaQt::eventFilter(QObject* watched, QEvent* event)
{
    // By the time a resize event arrives, width() and height() already give the new size, so
    // size_content() can read them here.
    if (watched == this && event->type() == QEvent::Resize) {
        size_content();
    } else if ((watched == verticalScrollBar() || watched == horizontalScrollBar()) &&
               (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        size_content();
    }
    return QScrollArea::eventFilter(watched, event);
}

void OmScrollAreaQt::size_content()
{
    QWidget* content = widget();
    // Without content there is nothing to size.
    if (content == nullptr) {
        return;
    }
    const int w = width();
    const int h = height();
    switch (m_scrollMode) {
    case 3:
        // Equal minimum and maximum pin the content to the area's size, so it follows the area
        // both when growing and when shrinking.
        content->setMinimumSize(w, h);
        content->setMaximumSize(w, h);
        break;
    case 1:
        // Tall enough for the content: with a minimum of 600 and an area 400 by 700, the content
        // is 400 wide and 700 high and nothing scrolls. A minimum of 0 goes to the other branch.
        if (m_minContentHeight > 0 && h >= m_minContentHeight) {
            content->setMinimumHeight(h);
            content->setMaximumHeight(C_NoLimit);
            content->setMinimumWidth(w);
            content->setMaximumWidth(w);
            if (m_minContentHeight < h) {
                // The minimum height can only push the content up. This also brings it back down
                // to h after the area was taller before.
                content->setGeometry(content->x(), content->y(), content->width(), h);
            }
        } else {
            // For an area 400 by 500, a minimum of 600 and a visible bar 15 wide, the content is
            // 385 wide and at least 600 high, so it scrolls vertically without running under the
            // bar.
            const int bar = verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0;
            content->setMinimumWidth(w - bar);
            content->setMaximumWidth(w - bar);
            content->setMinimumHeight(m_minContentHeight);
            // Lifts the maximum that mode 3 may have set earlier, which would otherwise keep the
            // content from growing.
            content->setMaximumHeight(C_NoLimit);
        }
        break;
    case 2:
        // The same as mode 1 with width and height exchanged: the height is pinned, and the width
        // may exceed the area.
        if (m_minContentWidth > 0 && w >= m_minContentWidth) {
            content->setMinimumHeight(h);
            content->setMaximumHeight(h);
            content->setMinimumWidth(w);
            content->setMaximumWidth(C_NoLimit);
            if (m_minContentWidth < w) {
                content->setGeometry(content->x(), content->y(), w, content->height());
            }
        } else {
            const int bar =
                horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0;
            content->setMinimumHeight(h - bar);
            content->setMaximumHeight(h - bar);
            content->setMinimumWidth(m_minContentWidth);
            content->setMaximumWidth(C_NoLimit);
        }
        break;
    default:
        break;
    }
}

bool OmScrollAreaQt::event(QEvent* event)
{
    // An event that the gesture handler takes ends here and does not reach the scroll area.
    if (handle_event(event, pos(), hasFocus(), false)) {
        return true;
    }
    // These come from QScroller, which does not start scrolling unless the prepare event is
    // accepted. The base class still gets both, to report its range and to move the content.
    if (event->type() == QEvent::ScrollPrepare || event->type() == QEvent::Scroll) {
        event->accept();
    }
    return QScrollArea::event(event);
}

bool OmScrollAreaQt::handle_swipe(const OmSwipeGesture& swipe)
{
    return omswipe::apply(this, swipe, OM_SWIPE_SIGNALS(OmScrollAreaQt));
}

std::ostream& OmScrollAreaQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmScrollAreaQt", os, indent);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmScrollAreaQt& area)
{
    return area.dump(os, 0);
}
