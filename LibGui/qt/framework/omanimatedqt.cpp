/*
 * Moves a widget between open, hidden and closed by animating its geometry. The slide and in-place
 * methods set a state of transition and, for slides, hand a start and an end rectangle to
 * start_animation. open_complete and hide_complete set the final state; nothing here calls them
 * when a slide ends, so that is left to the panel's user. The modes given to push_mode sit in one
 * stack shared by all panels.
 */
#include "omanimatedqt.h"

#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"

#include <QPropertyAnimation>
#include <QWidget>

std::vector<OmAnimatedQt::E_Mode>& OmAnimatedQt::mode_stack()
{
    static std::vector<E_Mode> stack;
    return stack;
}

OmAnimatedQt::OmAnimatedQt() : m_animation(new QPropertyAnimation())
{
    m_mode = E_All;
    set_defaults(true);
}

OmAnimatedQt::~OmAnimatedQt()
{
    m_animation->stop();
    delete m_animation;
}

void OmAnimatedQt::set_defaults(bool)
{
    m_state = E_Closed;
    m_closing = false;
    m_fullscreen = false;
    m_replace = false;
    m_autoClose = false;
    std::vector<E_Mode>& stack = mode_stack();
    // Each call takes one pushed mode, and with an empty stack the mode stays as it was. After
    // push_mode(E_None) and push_mode(E_Opening), the first panel made gets E_Opening, the second
    // E_None and a third E_All.
    if (!stack.empty()) {
        m_mode = stack.back();
        stack.pop_back();
    }
}

void OmAnimatedQt::push_mode(E_Mode mode)
{
    mode_stack().push_back(mode);
}

std::ostream& OmAnimatedQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmAnimatedQt", os, indent);
    d.add_entry("m_closing", m_closing ? "1" : "0");
    d.add_entry("m_replace", m_replace ? "1" : "0");
    d.add_entry("m_autoClose", m_autoClose ? "1" : "0");
    d.add_entry("m_mode", std::to_string(static_cast<int>(m_mode)));
    return os;
}

int OmAnimatedQt::open_complete()
{
    if (QWidget* w = get_widget()) {
        w->show();
    }
    m_state = E_Open;
    return OmErrC_ok;
}

int OmAnimatedQt::update_display()
{
    return OmErrC_ok;
}

int OmAnimatedQt::initialise()
{
    QWidget* w = get_widget();
    m_state = (w != nullptr && w->isVisible()) ? E_Open : E_Closed;
    return OmErrC_ok;
}

void OmAnimatedQt::start_animation(const QRect& start, const QRect& end, bool hiding)
{
    QWidget* w = get_widget();
    // Without a widget nothing runs and finished() is not emitted, though slide_open and slide_to
    // have already changed the state.
    if (w == nullptr) {
        return;
    }
    bool animate = true;
    switch (m_mode) {
    case E_None:
        animate = false;
        break;
    case E_Opening:
        animate = !hiding;
        break;
    case E_Closing:
        animate = hiding;
        break;
    default:
        break;
    }
    // Qt refuses to change the target or property of a running animation, so it is stopped first.
    // Stopping a slide midway does not emit finished().
    m_animation->stop();
    m_animation->setTargetObject(w);
    m_animation->setPropertyName("geometry");
    if (animate) {
        w->setGeometry(start);
        w->show();
        m_animation->setDuration(C_Duration);
        m_animation->setStartValue(start);
    } else {
        // A 1 ms run to the same place still reports finished().
        w->setGeometry(end);
        w->show();
        m_animation->setDuration(1);
        m_animation->setStartValue(end);
    }
    m_animation->setEndValue(end);
    m_animation->start();
}

QRect OmAnimatedQt::open_start(const QRect& target, E_Direction direction)
{
    // direction names the way the panel travels, so it starts on the opposite side, one full width
    // or height away: a target at x 10 and 200 wide, opened E_Left, starts at x 210.
    switch (direction) {
    case E_Left:
        return target.translated(target.width(), 0);
    case E_Right:
        return target.translated(-target.width(), 0);
    case E_Down:
        return target.translated(0, -target.height());
    case E_Up:
    default:
        return target.translated(0, target.height());
    }
}

QRect OmAnimatedQt::hide_end(const QRect& from, E_Direction direction)
{
    QRect r = from;
    const int l = from.left(), t = from.top(), rt = from.right(), b = from.bottom();
    switch (direction) {
    case E_Down:
        // setTop moves one edge and leaves the bottom in place, so the panel shrinks to a strip 2
        // pixels high.
        r.setTop(b - 1);
        break;
    case E_Up:
        r.setTop(2 * t - b - 3);
        break;
    case E_Right:
        r.setLeft(rt - 1);
        break;
    case E_Left:
    default:
        r.setLeft(2 * l - rt + 1);
        break;
    }
    return r;
}

QRect OmAnimatedQt::close_end(const QRect& from, E_Direction direction)
{
    const int l = from.left(), t = from.top(), rt = from.right(), b = from.bottom();
    QRect r = from;
    // A QRect's right() is left() + width() - 1. From x 0 and 100 wide, right() is 99: E_Right
    // moves the panel to x 98, and E_Left to x -102, where its right edge is at -3.
    switch (direction) {
    case E_Down:
        r.moveTop(b - 1);
        break;
    case E_Up:
        r.moveTop(2 * t - b - 3);
        break;
    case E_Right:
        r.moveLeft(rt - 1);
        break;
    case E_Left:
    default:
        r.moveLeft(2 * l - rt - 3);
        break;
    }
    return r;
}

int OmAnimatedQt::slide_open(const QRect& target, E_Direction direction)
{
    m_state = E_OpeningState;
    start_animation(open_start(target, direction), target, false);
    return OmErrC_ok;
}

int OmAnimatedQt::slide_to(const QRect& target)
{
    m_state = E_OpeningState;
    QWidget* w = get_widget();
    start_animation(w ? w->geometry() : target, target, false);
    return OmErrC_ok;
}

int OmAnimatedQt::slide_hide(E_Direction direction)
{
    m_state = E_Hiding;
    if (QWidget* w = get_widget()) {
        start_animation(w->geometry(), hide_end(w->geometry(), direction), true);
    }
    return OmErrC_ok;
}

int OmAnimatedQt::slide_close(E_Direction direction)
{
    m_state = E_ClosingState;
    if (QWidget* w = get_widget()) {
        // A fixed size makes the animation a pure move.
        w->setFixedSize(w->width(), w->height());
        start_animation(w->geometry(), close_end(w->geometry(), direction), true);
    }
    return OmErrC_ok;
}

int OmAnimatedQt::open_inplace(const QRect& target)
{
    m_state = E_OpeningState;
    if (QWidget* w = get_widget()) {
        w->setGeometry(target);
        w->show();
        // lower() puts it beneath its siblings, so a panel that overlaps it stays in view. The
        // state remains E_OpeningState until open_complete.
        w->lower();
    }
    return OmErrC_ok;
}

int OmAnimatedQt::hide_inplace()
{
    if (QWidget* w = get_widget()) {
        // The widget is still shown after this; hide_complete hides it.
        w->lower();
    }
    m_state = E_Hiding;
    return OmErrC_ok;
}

int OmAnimatedQt::hide_complete()
{
    if (QWidget* w = get_widget()) {
        w->hide();
    }
    m_state = E_Hidden;
    return OmErrC_ok;
}

std::ostream& operator<<(std::ostream& os, const OmAnimatedQt& panel)
{
    return panel.dump(os, 0);
}
