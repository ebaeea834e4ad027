// Shared fixture of the markup tests: errors are returned instead of thrown
// and not printed, and the markup settings are back at their defaults
// after each test.
#pragma once

#include "LibCore/error/omerror.h"
#include "LibMarkup/markup/ommarkupsettings.h"

#include <gtest/gtest.h>

#include <iostream>

class MarkupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        get_omerror()->clear_all();
        get_omerror()->set_action(OmErrAct_Return, 3);
        get_omerror()->set_stream(nullptr, 5);
        ommarkupsettings()->set_defaults();
    }
    void TearDown() override
    {
        ommarkupsettings()->set_defaults();
        get_omerror()->clear_all();
        get_omerror()->set_action(OmErrAct_Throw, 3);
        get_omerror()->set_stream(&std::cerr, 5);
        get_omerror()->set_stream(nullptr, 0);
    }

    // Technical text of the newest error record, empty when there is none.
    static std::string last_error_text()
    {
        const OmErrDetails* record = get_omerror()->error_details();
        return record == nullptr ? std::string() : record->get_details(OmErrAsp_System);
    }
    static int last_error_code()
    {
        const OmErrDetails* record = get_omerror()->error_details();
        return record == nullptr ? 0 : record->get_code();
    }
};
