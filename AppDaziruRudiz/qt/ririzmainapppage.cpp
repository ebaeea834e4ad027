// The planner's entries on the application page: search and link, its
// sort, query and tools menus and the timesheet. The page adds the entries
// every application shares, with the window's preferences as Settings.
#include "ririzmainqt.h"

#include "LibCore/error/omerror.h"
#include "LibDatabase/qt/setup/omapppageqt.h"

#include <QMenu>

#include <vector>

void RirizMainQt::appButton_pressed()
{
    std::vector<OmAppPageQt::Button_T> entries;
    OmAppPageQt::Button_T search;
    search.m_text = "Search";
    search.m_receiver = this;
    search.m_slot = "1do_search()";
    entries.push_back(search);
    OmAppPageQt::Button_T link;
    link.m_text = "Link";
    link.m_receiver = this;
    link.m_slot = "1do_link()";
    entries.push_back(link);
    for (const char* name : {"menuSortTreeBy", "menuSortDayBy", "menuSortSummaryBy"}) {
        if (auto* menu = findChild<QMenu*>(name)) {
            OmAppPageQt::Button_T entry;
            entry.m_menu = menu;
            entries.push_back(entry);
        }
    }
    if (m_queryMenu != nullptr) {
        OmAppPageQt::Button_T entry;
        entry.m_menu = m_queryMenu;
        entries.push_back(entry);
    }
    entries.push_back(OmAppPageQt::Button_T());
    if (auto* tools = findChild<QMenu*>("menuTools")) {
        OmAppPageQt::Button_T entry;
        entry.m_menu = tools;
        entries.push_back(entry);
    }
    OmAppPageQt::Button_T timesheet;
    timesheet.m_text = "Timesheet";
    timesheet.m_receiver = this;
    timesheet.m_slot = "1timesheet_selected()";
    entries.push_back(timesheet);
    int r = OmAppPageQt::start("1preferences_selected()", entries, findChild<QMenu*>("menuFile"),
                               this, default_paste_buffer(), this);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        r = omerrorvalue();
    }
    omhandle_error(r, 2);
}
