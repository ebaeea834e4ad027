// The table between a window's toolkit actions and the action tags of the
// application's commands: asks the action manager whether a command is
// available, enables or disables the action with its reason in the tips,
// and adds only available actions to menus and toolbars.
#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class OmActionMgr;
class OmActionParam;
class QAction;
class QMenu;
class QToolBar;

class OmActionMapperQt
{
public:
    OmActionMapperQt() = default;
    // A copy takes the entries but not the action manager.
    OmActionMapperQt(const OmActionMapperQt& other);
    OmActionMapperQt& operator=(const OmActionMapperQt& other);
    virtual ~OmActionMapperQt() = default;

    bool operator==(const OmActionMapperQt& other) const;
    void set_defaults(bool all);
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    int initialise(OmActionMgr& mgr);
    void add_action(const std::string& tag, QAction* action);
    std::string get_tag(QAction* action) const;
    bool is_available(QAction* action, int id, const OmActionParam& param,
                      std::string& reason) const;
    bool is_available(QAction* action, int id, const OmActionParam& param) const;
    void enable_action(QAction* action, int id, const OmActionParam& param, bool disable,
                       const std::string& reason) const;
    bool add_toolbar(QToolBar& toolbar, QAction* action, int id, const OmActionParam& param) const;
    bool add_menu(QMenu& menu, QAction* action, int id, const OmActionParam& param) const;
    bool add_menu(QMenu& menu, QAction* action) const;

    // The marker of the window description, shared.
    static const char* const& C_Unavail;

private:
    OmActionMgr* m_mgr = nullptr;
    std::vector<std::pair<std::string, QAction*>> m_action;
};
