// The common error fixture plus a recording error-dialog hook and a check
// that no test leaves a handler registered.
#pragma once

#include "LibCore/error/omerrorhooks.h"
#include "tests/common/omerrorfixture.h"

#include <string>
#include <vector>

class ErrorFixture : public OmErrorFixture
{
protected:
    void SetUp() override
    {
        OmErrorFixture::SetUp();
        m_handlers = get_omerror()->handler_count();
        om_error_hooks().error_dialog = [this](const OmErrDetails& r, int severity) {
            m_dialogs.push_back(r.get_details(1) + "@" + std::to_string(severity));
            return 0;
        };
    }
    void TearDown() override
    {
        get_omerror()->set_errorui(true);
        om_reset_error_hooks();
        EXPECT_EQ(get_omerror()->handler_count(), m_handlers) << "a test left a handler registered";
        OmErrorFixture::TearDown();
    }

    std::vector<std::string> m_dialogs;
    int m_handlers = 0;
};
