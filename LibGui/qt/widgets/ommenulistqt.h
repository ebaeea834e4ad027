// A menu shown as a modal list of large buttons, one per usable action; a
// chosen action runs, a sub-menu opens a list of its own. The touch-friendly
// alternative to a drop-down menu.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"

#include <QMenu>
#include <QPointer>

#include <iosfwd>

class OmTreeWidgetQt;

class OmMenuListQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    OmMenuListQt(QMenu& menu, QWidget* parent);

    static int start(QMenu& menu, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    // The height of each row for a list of the given height.
    static int row_height(int list_height, int rows);

    void do_update();
    void list_selected();
    void close_pressed();

    OmTreeWidgetQt* menuList = nullptr;

private:
    // Guarded: a list still waiting for its deferred deletion may outlive
    // the menu it showed.
    QPointer<QMenu> m_menu;
};
