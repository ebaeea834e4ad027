// The mix-in that makes a dialog or page a panel of a widget manager: panel
// state, layout flags, animation mode and the 250 ms geometry slides. It is no
// toolkit object; it reaches its widget through get_widget.
#pragma once

#include <QRect>

#include <iosfwd>
#include <vector>

class QPropertyAnimation;
class QWidget;

class OmAnimatedQt
{
public:
    enum E_Mode { E_None = 0, E_Opening = 1, E_Closing = 2, E_All = 3 };
    enum E_Direction { E_Down = 0, E_Up = 1, E_Right = 2, E_Left = 3 };
    enum E_State {
        E_Closed = 0,
        E_ClosingState = 1,
        E_Hidden = 2,
        E_Hiding = 3,
        E_Open = 4,
        E_OpeningState = 5
    };
    static constexpr int C_Duration = 250;

    OmAnimatedQt();
    OmAnimatedQt(const OmAnimatedQt&) = delete;
    OmAnimatedQt& operator=(const OmAnimatedQt&) = delete;
    virtual ~OmAnimatedQt();

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    virtual QWidget* get_widget() { return nullptr; }
    virtual int open_complete();
    virtual int update_display();
    virtual bool enable_menus() const { return false; }

    void set_defaults(bool all);
    // The next panel constructed takes this mode instead of 3 (last in, first out).
    static void push_mode(E_Mode mode);

    int initialise();

    bool get_fullscreen() const { return m_fullscreen; }
    void set_fullscreen(bool on) { m_fullscreen = on; }
    bool get_replace() const { return m_replace; }
    void set_replace(bool on) { m_replace = on; }
    bool get_autoclose() const { return m_autoClose; }
    void set_autoclose(bool on) { m_autoClose = on; }
    E_Mode get_animate() const { return m_mode; }
    void set_animate(E_Mode mode) { m_mode = mode; }
    bool is_closing() const { return m_closing; }
    int get_state() const { return m_state; }
    QPropertyAnimation* get_animation() const { return m_animation; }

    int slide_open(const QRect& target, E_Direction direction);
    int slide_to(const QRect& target);
    int slide_hide(E_Direction direction);
    int slide_close(E_Direction direction);
    int open_inplace(const QRect& target);
    int hide_inplace();
    int hide_complete();
    void start_animation(const QRect& start, const QRect& end, bool hiding);

    // The rectangles of the moves, for the widget at the given geometry.
    static QRect open_start(const QRect& target, E_Direction direction);
    static QRect hide_end(const QRect& from, E_Direction direction);
    static QRect close_end(const QRect& from, E_Direction direction);

protected:
    void set_closing(bool on) { m_closing = on; }
    void set_state(int state) { m_state = state; }

private:
    QPropertyAnimation* m_animation = nullptr;
    bool m_closing = false;
    int m_state = E_Closed;
    bool m_fullscreen = false;
    bool m_replace = false;
    bool m_autoClose = false;
    E_Mode m_mode = E_All;

    static std::vector<E_Mode>& mode_stack();
};

std::ostream& operator<<(std::ostream& os, const OmAnimatedQt& panel);
