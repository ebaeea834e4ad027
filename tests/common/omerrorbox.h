// The error report box as a user meets it: confirmed with its OK button,
// and the end of the program that confirming may ask for counted instead of
// carried out.
#pragma once

#include "LibGui/qt/dialogs/omerrorqt.h"
#include "common/omtestscreen.h"
#include "common/omtestutil.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace omtest
{

// Scripts the next error box to be confirmed by a click on its OK button.
inline void confirm_error_box()
{
    answer_dialog<OmErrorQt>(OmErrC_ok, [](OmErrorQt& box) {
        auto* ok = box.findChild<QPushButton*>("okButton");
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
}

class ProgramEnds
{
public:
    ProgramEnds()
    {
        OmErrorQt::set_quit_hook([this] { ++m_count; });
    }
    ~ProgramEnds() { OmErrorQt::set_quit_hook(nullptr); }
    ProgramEnds(const ProgramEnds&) = delete;
    ProgramEnds& operator=(const ProgramEnds&) = delete;

    // Whether an end was asked for: what a box queued on the application
    // has run once a call queued after it has.
    bool asked()
    {
        bool turned = false;
        QMetaObject::invokeMethod(
            qApp, [&turned] { turned = true; }, Qt::QueuedConnection);
        EXPECT_TRUE(wait_until([&turned] { return turned; }));
        return m_count > 0;
    }

private:
    int m_count = 0;
};

} // namespace omtest
