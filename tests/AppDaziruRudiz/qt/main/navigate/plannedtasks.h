// The planned tasks the navigation tests pick in the views: tasks of an hour
// for a person, and the window drawn once every one of them is planned.
#pragma once

#include "AppDaziruRudiz/qt/entrytitled.h"
#include "AppDaziruRudiz/qt/main/ririzmainqt.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "common/omtestscreen.h"
#include "common/omtestutil.h"

#include <gtest/gtest.h>

#include <string>

// A task of the project's "Task" spec under the parent: an hour of work
// for the person.
inline RirizEntry* add_hour_task(Zizev& p, RirizEntry* parent, const char* title, int user)
{
    const OmObjectSpec* spec = p.get_objectspec_by_name("Task");
    RirizEntry* e = nullptr;
    if (spec == nullptr) {
        ADD_FAILURE() << "no Task spec";
        return nullptr;
    }
    EXPECT_EQ(p.create_entry(parent, "Task", spec->get_id(), e), OmErrC_ok);
    if (e == nullptr) {
        return nullptr;
    }
    e->set_entrytype('T');
    e->set_summary(title);
    e->edit_props().set_resource_orig(user);
    e->edit_due().set_duration_orig(OmDuration(3600));
    EXPECT_EQ(e->edit_due().recalculate_duration(true), OmErrC_ok);
    return e;
}

// The window at its design size after a full pass, drawn once the
// background pass has planned the task of that title.
inline void draw_planned(RirizMainQt& w, const std::string& last)
{
    w.resize(1431, 743);
    EXPECT_EQ(w.run_full_recalculate(), OmErrC_ok) << omtest::error_text();
    const Zizev& p = *dynamic_cast<const Zizev*>(w.get_database());
    EXPECT_TRUE(omtest::wait_until([&] {
        const RirizEntry* e = entry_titled(p, last);
        return e != nullptr && e->get_plan().get_predicted().size() > 0;
    })) << omtest::error_text();
    EXPECT_EQ(w.update_display(), OmErrC_ok) << omtest::error_text();
}
