// A test fixture under which raised errors return instead of throwing and
// nothing is printed, with helpers to read the newest record. Restores the
// error object's actions and streams afterwards.
#pragma once

#include "LibCore/error/omerror.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

class OmErrorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OmError* error = get_omerror();
        error->clear_all();
        error->set_action(OmErrAct_Return, 3);
        error->set_stream(nullptr, 5);
    }

    void TearDown() override
    {
        OmError* error = get_omerror();
        error->clear_all();
        error->set_action(OmErrAct_Throw, 3);
        error->set_stream(&std::cerr, 5);
        error->set_stream(nullptr, 0);
    }

    // The newest record's code, severity and system text; code -1 when none.
    struct Raised {
        int code = -1;
        int severity = -1;
        std::string text;
    };

    static Raised last_raised()
    {
        Raised r;
        const OmErrDetails* record = get_omerror()->error_details();
        if (record != nullptr) {
            r.code = record->get_code();
            r.severity = record->get_severity();
            r.text = record->get_details(OmErrAsp_System);
        }
        return r;
    }

    static void clear_errors() { get_omerror()->clear_all(); }
};
