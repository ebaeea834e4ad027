// The Query menu and the query result tabs: each stored query runs into a
// tab of its own named after it, asking for its prompt values the first
// time, and runs again with the same values when the tab is refreshed.
#include "ririzmainqt.h"

#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/query/omquery.h"
#include "LibDatabase/db/query/omqueryresult.h"
#include "LibDatabase/qt/schema/omqueryformqt.h"
#include "LibDatabase/qt/schema/omqueryresultqt.h"
#include "LibGui/qt/framework/omslotqt.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>

int RirizMainQt::setup_queries()
{
    if (m_queryMenu == nullptr) {
        m_queryMenu = new QMenu("Query", this);
        m_queryMenu->setObjectName("menuQuery");
        auto* tools = findChild<QMenu*>("menuTools");
        menuBar()->insertMenu(tools != nullptr ? tools->menuAction() : nullptr, m_queryMenu);
    }
    m_queryMenu->clear();
    std::vector<string> names;
    for (int i = 0; i < m_ririz.get_nqueries(); ++i) {
        const OmQuery* query = m_ririz.get_query_no(i);
        if (query != nullptr) {
            names.push_back(query->get_name());
        }
    }
    m_queryMenu->menuAction()->setVisible(!names.empty());
    // Byte order: capitals first.
    std::sort(names.begin(), names.end());
    for (const string& name : names) {
        QAction* action = m_queryMenu->addAction(QString::fromUtf8(name.c_str()));
        // The name travels with the connection: the menu is rebuilt at will.
        connect(action, &QAction::triggered, this, [this, name] {
            int r = run_query(name, {});
            if (isomwarn(r)) {
                omsysinfo_append(OMLOC);
                r = omerrorvalue();
            }
            omhandle_error(r, 2);
        });
    }
    return OmErrC_ok;
}

int RirizMainQt::run_query(const string& name, const std::vector<string>& values)
{
    OmQuery* query = m_ririz.get_query_by_name(name);
    if (query == nullptr) {
        return OmErrC_ok;
    }
    const QString text = QString::fromUtf8(name.c_str());
    int index = -1;
    for (int i = 0; i < m_mainTab->count(); ++i) {
        // Search results may bear the query's name; they are not its tab.
        QWidget* page = m_mainTab->widget(i);
        const bool results = qobject_cast<OmQueryResultQt*>(page) != nullptr;
        if (m_mainTab->tabText(i) == text && (!results || query_page(page) != nullptr)) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        auto* tab = new OmQueryResultQt(m_mainTab);
        tab->setObjectName("queryTab");
        connect(tab, &OmQueryResultQt::idsSelected, this, &RirizMainQt::selected_ids);
        index = m_mainTab->addTab(tab, QIcon(":images/32/Query.png"), text);
        // Closing the result comes back to the page it was asked from.
        remember_tab(true);
    }
    const int previous = m_mainTab->currentIndex();
    {
        const QSignalBlocker quiet(m_mainTab);
        m_mainTab->setCurrentIndex(index);
    }
    query->supply_prompts(values);
    const int r = run_query();
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    {
        const QSignalBlocker quiet(m_mainTab);
        m_mainTab->setCurrentIndex(previous);
        m_mainTab->setCurrentIndex(index);
    }
    OM_PROPAGATE(update_display());
    return OmErrC_ok;
}

int RirizMainQt::run_query()
{
    OmQueryResultQt* tab = query_page(m_mainTab->currentWidget());
    if (tab == nullptr) {
        return OmErrC_ok;
    }
    OmQuery* query = m_ririz.get_query_by_name(
        m_mainTab->tabText(m_mainTab->currentIndex()).toUtf8().toStdString());
    if (query == nullptr) {
        return OmErrC_ok;
    }
    if (!tab->get_prompt().empty()) {
        query->supply_prompts(tab->get_prompt());
    }
    const int r = OmQueryFormQt::start(OmSlotQt(this, "1complete_query(int)"), *query, this);
    if (r == OmErrC_okNotFinished) {
        return r;
    }
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    complete_query(OmErrC_ok);
    return OmErrC_ok;
}

void RirizMainQt::complete_query(int result)
{
    if (result == OmErrC_okCancel) {
        return;
    }
    OmQueryResultQt* tab = query_page(m_mainTab->currentWidget());
    if (tab == nullptr) {
        return;
    }
    OmQuery* query = m_ririz.get_query_by_name(
        m_mainTab->tabText(m_mainTab->currentIndex()).toUtf8().toStdString());
    if (query == nullptr) {
        return;
    }
    OmQueryResult rows;
    rows.set_userowheaders(false);
    int r = query->execute(m_ririz, rows);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        r = omerrorvalue();
    }
    if (omhandle_error(r, 2) > 1) {
        return;
    }
    rows.set_prompt(query->get_prompts());
    rows.sort(0);
    static_cast<OmQueryResult&>(*tab) = rows;
    r = tab->update_display();
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        omhandle_error(omerrorvalue(), 2);
    }
}
