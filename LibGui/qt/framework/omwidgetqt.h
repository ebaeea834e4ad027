// The base of every embeddable page (and of the widget manager): a widget
// with the gesture, animated-panel and window mix-ins that passes display
// updates on to the window or container that shows it.
#pragma once

#include "omanimatedqt.h"
#include "omgesturehandlerqt.h"
#include "omwindowqt.h"

#include <QWidget>

class OmWidgetContainerQt;

class OmWidgetQt : public QWidget, public OmGestureHandlerQt, public OmAnimatedQt, public OmWindowQt
{
    Q_OBJECT
public:
    explicit OmWidgetQt(QWidget* parent = nullptr);
    ~OmWidgetQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    QWidget* get_widget() override { return this; }
    virtual QWidget* get_window();
    int update_display() override;
    void mark_update_display() override;
    virtual bool validate_display();
    virtual int read_display(bool final);
    virtual int cancel_display();
    virtual bool enable_widget_menus() const { return false; }
    bool handle_swipe(const OmSwipeGesture& gesture) override;

    void set_defaults(bool all);
    int update_all_display();
    bool is_container() const { return m_container; }
    void set_container(bool hosted, OmWidgetContainerQt* container);
    OmWidgetContainerQt* get_container() const { return m_containerDialog; }

Q_SIGNALS:
    void swipe_left();
    void swipe_right();
    void swipe_up();
    void swipe_down();
    void widget_closed(int result);

protected:
    bool event(QEvent* e) override;

private:
    int refresh_window();

    bool m_container = false;
    OmWidgetContainerQt* m_containerDialog = nullptr;
    // Set while this page's base refresh runs: the window it asks may ask
    // the page back (its container, or a main window refreshing its panels).
    bool m_refreshing = false;
};
