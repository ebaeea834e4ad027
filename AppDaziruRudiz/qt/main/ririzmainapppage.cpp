// The planner's entries on the application page: search and link, its
// sort, query and tools menus and the timesheet. The page adds the entries
// every application shares, with the window's preferences as Settings.
#include "ririzmainqt.h"

#include "LibCore/error/omerror.h"
#include "LibDatabase/qt/setup/omapppageqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"

#include <QMenu>

#include <vector>

void RirizMainQt::appButton_pressed()
{
    std::vector<OmAppPageQt::Button_T> entries;
    const auto command = [&](const char* text, const char* slot) {
        entries.push_back(OmAppPageQt::Button_T::command(text, "", this, slot));
    };
    const auto menu = [&](QMenu* sub) {
        if (sub != nullptr) {
            OmAppPageQt::Button_T entry;
            entry.m_menu = sub;
            entries.push_back(entry);
        }
    };
    command("Search", "1do_search()");
    command("Link", "1do_link()");
    for (const char* name : {"menuSortTreeBy", "menuSortDayBy", "menuSortSummaryBy"}) {
        menu(findChild<QMenu*>(name));
    }
    // An empty query menu would open an empty list: the entry says instead
    // how a query is made.
    if (m_queryMenu != nullptr && m_queryMenu->actions().isEmpty()) {
        command("&Query", "1no_queries_pressed()");
    } else {
        menu(m_queryMenu);
    }
    entries.push_back(OmAppPageQt::Button_T());
    menu(findChild<QMenu*>("menuTools"));
    command("Timesheet", "1timesheet_selected()");
    int r = OmAppPageQt::start("1preferences_selected()", entries, findChild<QMenu*>("menuFile"),
                               this, default_paste_buffer(), this);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        r = omerrorvalue();
    }
    omhandle_error(r, 2);
}

void RirizMainQt::no_queries_pressed()
{
    OmMessageBoxQt::information("Query",
                                "This project has no stored queries yet.\n\nTo make one, choose "
                                "DB Schema in the Tools menu, press Add and then Query. Each "
                                "query you store is listed here, and the menu bar then shows "
                                "a Query menu that lists them too.",
                                this);
}
