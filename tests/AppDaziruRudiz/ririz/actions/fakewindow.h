// A recording stand-in for the planner main window: it keeps every action
// the manager hands to the screen, can stop a run or fail, and runs a task
// command by marking it run, as the window does.
#pragma once

#include "AppDaziruRudiz/ririz/actions/ririzactionmgr.h"
#include "AppDaziruRudiz/ririz/actions/ririzactionparam.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"

#include <set>
#include <string>
#include <vector>

// Records a call before it looks at any switch, so a call that then stops the run or fails is
// still in the list. A test sets the public fields, runs an action through the base class, and
// reads back the calls and labels. Marking a command comes before the failure check, so a failing
// run can still leave its mark on the entry.
class FakeWindow : public RirizActionMgr
{
public:
    struct Call {
        std::string action;
        OmId id;
        int command; // first selected command, -1 for none
        bool last;
    };

    explicit FakeWindow(Zizev& ririz) : RirizActionMgr(ririz) {}

    int run_action_on_gui(const std::string& action, const OmActionParam& param, const OmId& id,
                          bool last, bool& stop) override
    {
        const auto& p = dynamic_cast<const RirizActionParam&>(param);
        calls.push_back(
            {action, id, p.m_selectedCmd.size() > 0 ? p.m_selectedCmd.first_id() : -1, last});
        if (stopAfterFirst) {
            stop = true;
        }
        if (action == C_ActCommandRun && markCommands) {
            RirizEntry* entry = get_ririz().get_entry_id(id.m_id);
            const int index = p.m_selectedCmd.first_id();
            // The index comes from the test's or the manager's selection, so a missing entry, a -1
            // or an index past the last command is passed over. An index in leaveUnmarked is
            // recorded but never marked.
            if (entry != nullptr && index >= 0 &&
                index < static_cast<int>(entry->get_command().get_commands().size()) &&
                leaveUnmarked.count(index) == 0) {
                entry->mark_command(
                    entry->get_command().get_commands()[static_cast<std::size_t>(index)].get_tag());
            }
        }
        if (failOn == action) {
            return omerror(OmErrC_NullPointer, OMLOC, "window failed");
        }
        return OmErrC_ok;
    }
    void fill_parameters(RirizActionParam& param) override
    {
        // Selection and user come from the fields a test sets, so they must be set before the run
        // that reads them.
        param.initialise(selection, {}, user, {});
    }

    std::vector<std::string> actions() const
    {
        std::vector<std::string> out;
        for (const Call& c : calls) {
            out.push_back(c.action);
        }
        return out;
    }

    std::vector<Call> calls;
    bool stopAfterFirst = false;
    bool markCommands = true;
    std::set<int> leaveUnmarked;
    std::string failOn;
    OmIdList selection;
    int user = -1;
};
