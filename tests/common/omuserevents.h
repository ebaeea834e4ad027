// A user's mouse and keys on a shown widget, as the window system delivers
// them: presses and releases on an item view's viewport, the context-menu
// event that follows a right click, and keys on the widget with the focus.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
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

// A left click on a tree's row, scrolled into view first; false if there
// is no row or the tree's window is not shown.
inline bool click_item(QTreeWidget* tree, QTreeWidgetItem* row)
{
    if (row == nullptr || !QTest::qWaitForWindowExposed(tree->window())) {
        return false;
    }
    tree->scrollToItem(row);
    click(tree, tree->visualItemRect(row).center());
    return true;
}

// The centre of an item view's row, in its viewport's coordinates.
inline QPoint row_centre(const QAbstractItemView& view, const QModelIndex& index)
{
    return view.visualRect(index).center();
}

// The user takes a field: its window becomes the active one and the field
// gets the focus, as a click into it gives. False if the focus did not come.
inline bool take_focus(QWidget* field)
{
    QWidget* window = field->window();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    field->setFocus(Qt::MouseFocusReason);
    return QTest::qWaitFor([field] { return field->hasFocus(); });
}

// The user tabs out of a field (its text as it is): true if the focus left it.
inline bool leave_field(QWidget* field)
{
    if (!field->hasFocus() && !take_focus(field)) {
        return false;
    }
    QTest::keyClick(field, Qt::Key_Tab);
    return !field->hasFocus();
}

// The user selects a field's whole text, types over it key by key and tabs
// out: true if the focus left it.
inline bool type_and_leave(QLineEdit* field, const QString& typed)
{
    if (!take_focus(field)) {
        return false;
    }
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (typed.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Delete);
    } else {
        QTest::keyClicks(field, typed);
    }
    return leave_field(field);
}

// The user opens a combo box's list with the keyboard (Alt+Down), steps to
// the row with the arrow keys and takes it with Return. False if the list
// did not open or close.
inline bool choose(QComboBox* combo, int index)
{
    if (!take_focus(combo)) {
        return false;
    }
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* list = combo->view();
    if (!QTest::qWaitFor([list] { return list->isVisible(); })) {
        return false;
    }
    QWidget* keys = list->viewport()->hasFocus() ? list->viewport() : static_cast<QWidget*>(list);
    int at = list->currentIndex().isValid() ? list->currentIndex().row() : 0;
    for (; at < index; ++at) {
        QTest::keyClick(keys, Qt::Key_Down);
    }
    for (; at > index; --at) {
        QTest::keyClick(keys, Qt::Key_Up);
    }
    QTest::keyClick(keys, Qt::Key_Return);
    return QTest::qWaitFor([list] { return !list->isVisible(); });
}

// The user clicks a menu's title in the window's menu bar, then the action
// in the menu that opens. False if the menu did not open or close.
inline bool menu_pick(QMenuBar* bar, QMenu* menu, QAction* action)
{
    const QRect title = bar->actionGeometry(menu->menuAction());
    if (title.isEmpty()) {
        return false;
    }
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, title.center());
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); })) {
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
    return QTest::qWaitFor([menu] { return !menu->isVisible(); });
}

// The centre of the first character of the first link whose target starts
// with href, in the browser's viewport coordinates; a null point if none.
inline QPoint link_point(QTextEdit* view, const QString& href)
{
    QTextDocument* doc = view->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto f = b.begin(); !f.atEnd(); ++f) {
            const QTextFragment part = f.fragment();
            if (part.charFormat().isAnchor() && part.charFormat().anchorHref().startsWith(href)) {
                QTextCursor c(doc);
                c.setPosition(part.position() + (part.length() > 1 ? 1 : 0));
                return view->cursorRect(c).center();
            }
        }
    }
    return QPoint();
}

// A left click on that link, as a user clicks it; false if there is none.
inline bool click_link(QTextEdit* view, const QString& href)
{
    const QPoint at = link_point(view, href);
    if (at.isNull()) {
        return false;
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

} // namespace omtest
