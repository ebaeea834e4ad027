// The strip at the foot of the entry details pane that lists the task
// commands of the shown entry, a tick on those already run, beside a row
// the planner main window fills with its command actions. It shows itself
// while a command is pending, else only when the user asked for it.
#pragma once

#include "LibGui/qt/framework/omwidgetqt.h"
#include "LibObject/object/omidlist.h"

#include <iosfwd>

class OmButtonBoxQt;
class OmTreeWidgetQt;
class QHBoxLayout;
class Zizev;

class EntryCommandQt : public OmWidgetQt
{
    Q_OBJECT
public:
    explicit EntryCommandQt(QWidget* parent = nullptr);
    ~EntryCommandQt() override;
    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool base);

    // The list is refilled by the next update_display.
    void set_entry(Zizev& ririz, int entry);
    // The entry for which the user asked to see the box; negative hides it.
    void do_show(int entry);
    int update_display() override;

    OmButtonBoxQt* get_button_box() const { return m_buttonBox; }
    OmTreeWidgetQt* get_list() const { return m_commandList; }
    // Row ids are command positions: (position, -1, -1).
    OmIdList& get_selected_cmds();

    static constexpr int C_MinListHeight = 42;
    static constexpr int C_MaxListHeight = 100;

Q_SIGNALS:
    void update_display_needed();
    void update_toolbar_needed();

public Q_SLOTS:
    void command_selected();

private:
    QHBoxLayout* m_layout = nullptr;
    OmTreeWidgetQt* m_commandList = nullptr;
    OmButtonBoxQt* m_buttonBox = nullptr;
    Zizev* m_ririz = nullptr;
    int m_entry = -1;
    int m_shownEntry = -1;
};
