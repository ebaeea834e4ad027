// Fixture of the tests that open the program's screens of every kind: the
// editor fixture (scripted modal runs, a fixed clock, a plain locale), the
// planner's and the modules' classes registered, a project with a resource
// "ann" (the current user) and a task, and a module book for the finance,
// calorie and prayer screens. Screens left open by a failing test go before
// the data they show.
#pragma once

#include "LibGui/qt/editorfixture.h"

#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/ririzregister.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibGui/qt/framework/omdialogqt.h"
#include "RovOzazo/ririz/omririzregister.h"
#include "RovOzazo/ririz/zazorad.h"

#include <memory>

class ScreensFixture : public guitest::EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        om_planner_register_classes();
        om_ririz_register_classes();
        om_register_metatypes();
        RirizQtData::install_images();
        m_project = std::make_unique<Zizev>();
        ASSERT_EQ(m_project->create(temp_path("plan.omp"), false), OmErrC_ok) << last_error();
        m_display = std::make_unique<RirizDisplay>(*m_project);
        m_ann = new Resource;
        m_ann->set_username("ann");
        ASSERT_EQ(m_project->add_object(m_ann, m_project.get(), ZaZorad::C_ResourceTag, "", -1,
                                        "Add resource", -1),
                  OmErrC_ok);
        m_task = new RirizEntry;
        m_task->set_entrytype('T');
        m_task->set_summary("Write the yearly report");
        ASSERT_EQ(m_project->add_object(m_task, m_project.get(), ZaZorad::C_EntryTag, "", -1,
                                        "Add entry", -1),
                  OmErrC_ok);
        m_savedUser = RirizQtData::instance().get_user();
        RirizQtData::instance().set_user(m_ann->get_id());
        m_project->complete_operation("Set up");
        m_ririz = std::make_unique<ZaZorad>("Zizev");
        ASSERT_EQ(m_ririz->create(temp_path("screens.zz"), false), OmErrC_ok) << last_error();
    }
    void TearDown() override
    {
        guitest::close_dialogs();
        RirizQtData::instance().set_user(m_savedUser);
        if (m_ririz != nullptr && !m_ririz->get_filename().empty()) {
            m_ririz->unload();
        }
        m_ririz.reset();
        m_display.reset();
        if (m_project != nullptr) {
            m_project->unload();
        }
        m_project.reset();
        EditorFixture::TearDown();
    }
    std::unique_ptr<Zizev> m_project;
    std::unique_ptr<RirizDisplay> m_display;
    std::unique_ptr<ZaZorad> m_ririz;
    Resource* m_ann = nullptr;
    RirizEntry* m_task = nullptr;
    int m_savedUser = -1;
};
