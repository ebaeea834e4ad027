// A user's mouse and keys on a shown widget, as the window system delivers
// them: presses and releases on an item view's viewport, the context-menu
// event that follows a right click, and keys on the widget with the focus.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <QWidget>

namespace omtest
{

// The widget that takes the mouse: an item view's viewport, else the widget.
inline QWidget* mouse_target(QWidget* w)
{
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        return view->viewport();
    }
    return w;
}

// A right click at pos (in the mouse target's coordinates): the press and
// release, then the context-menu event the window system sends after them.
inline void right_click(QWidget* w, const QPoint& pos)
{
    QWidget* target = mouse_target(w);
    QTest::mousePress(target, Qt::RightButton, Qt::NoModifier, pos);
    QTest::mouseRelease(target, Qt::RightButton, Qt::NoModifier, pos);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &menu);
}

// A left click, or a double click as the window system delivers one: a
// click, then a second press that comes as a double click, and its release.
inline void click(QWidget* w, const QPoint& pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::mouseClick(mouse_target(w), Qt::LeftButton, mods, pos);
}
inline void double_click(QWidget* w, const QPoint& pos)
{
    QWidget* target = mouse_target(w);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, pos);
}

// The centre of an item view's row, in its viewport's coordinates.
inline QPoint row_centre(const QAbstractItemView& view, const QModelIndex& index)
{
    return view.visualRect(index).center();
}

} // namespace omtest
