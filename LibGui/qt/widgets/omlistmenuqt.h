// The actions of one list row: a strip of Delete, Edit and "..." buttons that
// pops up over the row's right end on touch screens, and a Delete/Edit
// context menu to which the list's owner may add its own actions.
#pragma once

#include <QWidget>

#include <iosfwd>

class QFrame;
class QHBoxLayout;
class QMenu;
class QPoint;
class QPushButton;

class OmListMenuQt : public QWidget
{
    Q_OBJECT
public:
    OmListMenuQt();
    ~OmListMenuQt() override;

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    void set_defaults(bool all);
    void set_options(bool del, bool edit, bool ellipsis);
    bool has_menu() const { return m_showDelete || m_showEdit || m_showEllipsis; }
    // x is the screen x the strip ends at; top and bottom the row's screen edges.
    int show_at(int x, int top, int bottom);
    int context_at(QWidget* widget, const QPoint& pos);

    QFrame* m_deleteFrame = nullptr;
    QFrame* m_editFrame = nullptr;
    QFrame* m_ellipsisFrame = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_ellipsisButton = nullptr;

Q_SIGNALS:
    void delete_selected();
    void edit_selected();
    void ellipsis_selected();
    void menu_item(QMenu& menu);

public Q_SLOTS:
    void delete_pressed();
    void edit_pressed();
    void ellipsis_pressed();

private:
    void setup_ui();

    bool m_showDelete = false;
    bool m_showEdit = false;
    bool m_showEllipsis = false;
    bool m_firstShow = true;
};

std::ostream& operator<<(std::ostream& os, const OmListMenuQt& menu);
