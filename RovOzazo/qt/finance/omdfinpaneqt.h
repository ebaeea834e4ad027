// The pane of one account or budget in the finance main window: a heading
// with the name and the balance over the transactions of the account or
// budget in their list. It answers the window's transaction actions for
// what it shows: edit and delete the selected transaction (or edit the
// account or budget itself), clear, un-clear and balance.
#pragma once

#include "LibGui/qt/framework/omwidgetqt.h"

#include <iosfwd>
#include <string>

class OmDTransListQt;
class QLabel;
class ZaZorad;

class OmDFinPaneQt : public OmWidgetQt
{
    Q_OBJECT
public:
    OmDFinPaneQt(bool budget, QWidget* parent = nullptr);

    std::ostream& dump(std::ostream& os, int indent) const override;
    // An id of -1 empties the pane.
    int initialise(ZaZorad& ririz, int id);
    int update_display() override;

    // Transaction actions by number (0 edit, 1 delete, 2 clear, 3 un-clear,
    // 6 balance); the reason says why one is not available.
    bool action_available(int action, std::string& reason) const;
    int perform_action(int action);

    bool is_budget() const { return m_budget; }
    int get_id() const { return m_id; }

    QLabel* titleLabel = nullptr;
    OmDTransListQt* transList = nullptr;

Q_SIGNALS:
    void do_update_display();
    void do_update_toolbar();

public Q_SLOTS:
    void edit_finished(int) { Q_EMIT do_update_display(); }
    void list_changed() { Q_EMIT do_update_display(); }

private:
    bool m_budget = false;
    ZaZorad* m_ririz = nullptr;
    int m_id = -1;
};
