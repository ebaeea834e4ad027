/*
 * Looks up an action's tag in a list of pairs and asks the action manager about that tag; the
 * toolbar and enabling methods and one of the menu methods rest on that answer. initialise has to
 * come first, because without a manager is_available answers no for any action. The mapper keeps
 * bare pointers and deletes none of them, so the manager and the actions must outlive its use.
 */
#include "omactionmapperqt.h"
#include "omwindowqt.h"

#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"
#include "LibGui/base/omactionmgr.h"
#include "LibGui/base/omactionparam.h"
#include "LibObject/object/omid.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

// One marker for the mapper and the window helpers, so either understands
// a tip the other changed.
const char* const& OmActionMapperQt::C_Unavail = OmWindow::C_Unavail;

// m_mgr stays null in the copy, which therefore reports everything unavailable until its own
// initialise.
OmActionMapperQt::OmActionMapperQt(const OmActionMapperQt& other) : m_action(other.m_action) {}

OmActionMapperQt& OmActionMapperQt::operator=(const OmActionMapperQt& other)
{
    // Without this test, assigning an object to itself would lose its manager.
    if (this != &other) {
        m_action = other.m_action;
        m_mgr = nullptr;
    }
    return *this;
}

bool OmActionMapperQt::operator==(const OmActionMapperQt& other) const
{
    return m_action == other.m_action;
}

void OmActionMapperQt::set_defaults(bool)
{
    m_mgr = nullptr;
    m_action.clear();
}

std::ostream& OmActionMapperQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmActionMapperQt", os, indent);
    for (const auto& e : m_action) {
        d.add_entry("m_action", e.first);
    }
    return os;
}

int OmActionMapperQt::initialise(OmActionMgr& mgr)
{
    m_mgr = &mgr;
    return OmErrC_ok;
}

void OmActionMapperQt::add_action(const std::string& tag, QAction* action)
{
    m_action.emplace_back(tag, action);
}

// Entries are compared by pointer and the first match wins. An empty result stands for not found,
// so an action added under an empty tag counts as unknown.
std::string OmActionMapperQt::get_tag(QAction* action) const
{
    for (const auto& e : m_action) {
        if (e.second == action) {
            return e.first;
        }
    }
    return std::string();
}

bool OmActionMapperQt::is_available(QAction* action, int id, const OmActionParam& param,
                                    std::string& reason) const
{
    if (m_mgr == nullptr) {
        reason = "No action manager set.";
        return false;
    }
    const std::string tag = get_tag(action);
    if (tag.empty()) {
        reason = "Could not find the action.";
        return false;
    }
    return m_mgr->is_available(tag, OmId(id, -1, -1), param, reason);
}

bool OmActionMapperQt::is_available(QAction* action, int id, const OmActionParam& param) const
{
    std::string reason;
    return is_available(action, id, param, reason);
}

void OmActionMapperQt::enable_action(QAction* action, int id, const OmActionParam& param,
                                     bool disable, const std::string& reason) const
{
    if (action == nullptr) {
        return;
    }
    // The earlier marker is taken off first, so repeated calls replace the reason instead of
    // stacking one after another.
    const QString tip = OmWindowQt::strip_unavailable(action->toolTip());
    const QString status = OmWindowQt::strip_unavailable(action->statusTip());
    std::string why = reason;
    // When disable is true the manager is not asked and the caller's reason stands. Otherwise
    // is_available may put its own reason in why, and the caller's returns if that leaves it
    // empty.
    if (!disable && is_available(action, id, param, why)) {
        action->setToolTip(tip);
        action->setStatusTip(status);
        action->setEnabled(true);
        return;
    }
    if (why.empty()) {
        why = reason;
    }
    const QString add = QString::fromUtf8(C_Unavail) + QString::fromUtf8(why.c_str());
    action->setToolTip(tip + add);
    action->setStatusTip(status + add);
    action->setEnabled(false);
}

bool OmActionMapperQt::add_toolbar(QToolBar& toolbar, QAction* action, int id,
                                   const OmActionParam& param) const
{
    const bool ok = is_available(action, id, param);
    if (ok) {
        toolbar.addAction(action);
    }
    return ok;
}

bool OmActionMapperQt::add_menu(QMenu& menu, QAction* action, int id,
                                const OmActionParam& param) const
{
    const bool ok = is_available(action, id, param);
    if (ok) {
        menu.addAction(action);
    }
    return ok;
}

bool OmActionMapperQt::add_menu(QMenu& menu, QAction* action) const
{
    // This overload goes by the action's enabled flag, which enable_action sets, and does not ask
    // the manager.
    if (action == nullptr || !action->isEnabled()) {
        return false;
    }
    menu.addAction(action);
    return true;
}
