// Fixture for tests that raise errors: errors return instead of throwing
// unless a test asks, nothing is printed, and the error object is put back
// as it was afterwards.
#pragma once

#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorhooks.h"

#include <gtest/gtest.h>
#include <iostream>

class ErrorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OmError* e = get_omerror();
        e->clear_all();
        e->set_stream(nullptr, 5);
        e->set_action(OmErrAct_Return, 3);
        m_handlers = e->handler_count();
        om_error_hooks().error_dialog = [this](const OmErrDetails& r, int severity) {
            m_dialogs.push_back(r.get_details(1) + "@" + std::to_string(severity));
            return 0;
        };
    }
    void TearDown() override
    {
        OmError* e = get_omerror();
        e->clear_all();
        e->set_stream(&std::cerr, 5);
        e->set_stream(nullptr, 0);
        e->set_action(OmErrAct_Throw, 3);
        e->set_errorui(true);
        om_reset_error_hooks();
        EXPECT_EQ(e->handler_count(), m_handlers) << "a test left a handler registered";
    }

    std::vector<std::string> m_dialogs;
    int m_handlers = 0;
};
