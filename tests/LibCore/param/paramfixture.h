// Fixture for the parameter tests: errors return instead of throwing,
// nothing is printed, the standard-switch flags start false, and a test
// application gives the folders a fixed name.
#pragma once

#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/param/omparam.h"

#include <gtest/gtest.h>
#include <iostream>
#include <memory>

class ParamFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (OmApplication::get_instance() == nullptr) {
            m_app = std::make_unique<OmApplication>(0, nullptr, "ParamTest", "", "", "1.0", "", "",
                                                    "", "OmTest", "", "", "", "", "", "", "");
        }
        OmError* e = get_omerror();
        e->clear_all();
        e->set_stream(nullptr, 5);
        e->set_action(OmErrAct_Return, 3);
        OmParamCmdLine::reset_show_flags();
    }
    void TearDown() override
    {
        OmError* e = get_omerror();
        e->clear_all();
        e->set_stream(&std::cerr, 5);
        e->set_stream(nullptr, 0);
        e->set_action(OmErrAct_Throw, 3);
        OmParamCmdLine::reset_show_flags();
        m_app.reset();
    }

    // The user text of the newest record, or "" when there is none.
    static std::string last_message()
    {
        OmErrDetails* r = get_omerror()->error_details();
        return r ? r->get_details(1) : std::string();
    }

    std::unique_ptr<OmApplication> m_app;
};
