// The scroll area of the calendar, entry, finance and calorie pages: its
// scroll mode decides which way the page scrolls and how the content widget
// is sized to the area.
#pragma once

#include "LibGui/qt/framework/omgesturehandlerqt.h"

#include <QScrollArea>

#include <iosfwd>

class OmScrollAreaQt : public QScrollArea, public OmGestureHandlerQt
{
    Q_OBJECT
public:
    // 0 no sizing, 1 vertical scrolling, 2 horizontal scrolling, 3 the content fits the area.
    using E_ScrollMode = int;

    explicit OmScrollAreaQt(QWidget* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;
    std::ostream& dump(std::ostream& os, int indent) const override;
    bool handle_swipe(const OmSwipeGesture& swipe) override;

    void set_defaults(bool all);
    void set_scrollmode(E_ScrollMode mode, int min_width, int min_height);
    E_ScrollMode get_scrollmode() const { return m_scrollMode; }
    // Sizes the content widget to the area's current size.
    void size_content();

Q_SIGNALS:
    void swipe_left();
    void swipe_right();
    void swipe_up();
    void swipe_down();

protected:
    bool event(QEvent* event) override;

private:
    E_ScrollMode m_scrollMode = 1;
    int m_minContentWidth = 0;
    int m_minContentHeight = 0;
};

std::ostream& operator<<(std::ostream& os, const OmScrollAreaQt& area);
