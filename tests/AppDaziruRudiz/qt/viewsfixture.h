// The fixture of the planner view tests: the planner's images installed, a
// fixed clock, a small project to show, the URL hook recording instead of
// opening, and screenshots under OM_SCREENSHOT_DIR when that is set.
#pragma once

#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "LibCore/application/omscreenhooks.h"
#include "LibObject/object/omidlist.h"
#include "tests/AppDaziruRudiz/ririz/plannertest.h"
#include "tests/common/omtestscreen.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ViewsFixture : public PlannerFixture
{
protected:
    void SetUp() override
    {
        PlannerFixture::SetUp();
        RirizQtData::install_images();
        om_register_metatypes();
        qRegisterMetaType<OmDate>("OmDate");
        m_savedUrl = om_screen_hooks().open_url;
        om_screen_hooks().open_url = [this](const std::string& url) {
            m_opened.push_back(url);
            return true;
        };
        m_savedUser = RirizQtData::instance().get_user();
    }
    void TearDown() override
    {
        om_screen_hooks().open_url = m_savedUrl;
        RirizQtData::instance().set_user(m_savedUser);
        RirizDisplay::set_images(std::vector<std::string>(RirizDisplay::C_ImageCount));
        PlannerFixture::TearDown();
    }

    static void shoot(QWidget& w, const char* name) { omtest::shoot(w, name); }

    // Alpha (tasks A1 and A2 below it), Beta, a meeting and a journal note;
    // a resource "ann" who is the current user.
    void build_project()
    {
        m_project = open_project();
        Zizev& p = *m_project;
        m_ann = add_resource(p, "ann");
        RirizQtData::instance().set_user(m_ann->get_id());
        m_alpha = add_entry(p, nullptr, 'T', "Alpha");
        m_a1 = add_entry(p, m_alpha, 'T', "A1 <b>draft</b>");
        m_a2 = add_entry(p, m_alpha, 'T', "A2 review");
        m_beta = add_entry(p, nullptr, 'T', "Beta");
        m_meeting = add_entry(p, nullptr, 'A', "Meeting");
        m_notes = add_entry(p, nullptr, 'J', "Notes");
        for (RirizEntry* e : {m_a1, m_a2, m_beta}) {
            e->edit_due().set_duration_orig(hours(4));
            e->edit_due().recalculate_duration(true);
            e->edit_props().set_resource_orig(m_ann->get_id());
        }
        m_alpha->update_derived_type();
    }

    std::unique_ptr<Zizev> m_project;
    Resource* m_ann = nullptr;
    RirizEntry* m_alpha = nullptr;
    RirizEntry* m_a1 = nullptr;
    RirizEntry* m_a2 = nullptr;
    RirizEntry* m_beta = nullptr;
    RirizEntry* m_meeting = nullptr;
    RirizEntry* m_notes = nullptr;
    std::vector<std::string> m_opened;

private:
    std::function<bool(const std::string&)> m_savedUrl;
    int m_savedUser = -1;
};
