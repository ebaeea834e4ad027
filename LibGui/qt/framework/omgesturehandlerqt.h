// The gesture mix-in of dialogs, pages and list widgets: turns the toolkit's
// gesture events into tap-and-hold, quick-tap and swipe hooks, and owns the
// touch edit popup that the default hooks show.
#pragma once

#include <QPointer>

#include <cstdint>
#include <iosfwd>

class OmPlatformMenuQt;
class OmSwipeGesture;
class QEvent;
class QPoint;
class QWidget;

class OmGestureHandlerQt
{
public:
    OmGestureHandlerQt(bool editable, QWidget* parent);
    OmGestureHandlerQt(const OmGestureHandlerQt&) = delete;
    OmGestureHandlerQt& operator=(const OmGestureHandlerQt&) = delete;
    virtual ~OmGestureHandlerQt();

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    virtual bool handle_swipe(const OmSwipeGesture& gesture);
    virtual bool tap_and_hold(QPoint& point, bool selected);
    virtual bool quick_tap(QPoint& point, bool selected);

    void set_defaults(bool all);
    bool handle_event(QEvent* event, QPoint position, bool taps, bool selected);
    // The nearest ancestor of the widget that carries the mix-in answers.
    static bool pass_swipe(QWidget* widget, const OmSwipeGesture& gesture);

    bool get_platformmenu() const { return m_popup; }
    void set_platformmenu(bool on) { m_popup = on; }
    OmPlatformMenuQt* get_menu();

    // A finished tap counts as quick when the previous gesture lies more
    // than 500 ms before it; the time is recorded either way. Both take
    // "now" from the date layer's clock, which tests set and advance.
    bool register_tap();
    void register_hold();

private:
    bool m_editable = false;
    QPointer<QWidget> m_parent;
    QPointer<OmPlatformMenuQt> m_menu;
    // Microseconds since 1970 of the last tap or hold; negative before any.
    std::int64_t m_lastGesture = -1;
    bool m_popup = true;
};
