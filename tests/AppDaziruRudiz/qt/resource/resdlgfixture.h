// The fixture of the resource, calendar and timesheet dialog tests: the
// view fixture's project, clock and screenshots, with the widget manager in
// its test mode so the dialogs take scripted answers.
#pragma once

#include "AppDaziruRudiz/qt/viewsfixture.h"

#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "LibGui/qt/framework/omdialogqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "common/omtestscreen.h"

#include <QTest>
#include <QTreeWidgetItem>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ResDlgFixture : public ViewsFixture
{
protected:
    void SetUp() override
    {
        ViewsFixture::SetUp();
        OmWidgetMgrQt::set_test_mode(true);
        om_messagebox_test_messages().clear();
        m_project = open_project();
    }
    void TearDown() override
    {
        QApplication::processEvents();
        EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << "answers left unused";
        OmWidgetMgrQt::set_test_mode(false);
        m_project.reset();
        ViewsFixture::TearDown();
    }

    template <class D> static void answer_dialog(int result, std::function<void(D&)> act = {})
    {
        omtest::answer_dialog<D>(result, std::move(act));
    }
    static void answer_message(const std::string& option) { omtest::answer_message(option); }
    // Queued answers arrive from the event loop.
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
        }
    }
    static std::string last_message()
    {
        const auto& m = om_messagebox_test_messages();
        return m.empty() ? std::string() : m.back();
    }
    // Column texts of the top-level rows, in the order shown.
    static std::vector<std::string> rows(const OmTreeWidgetQt& list, int column = 0)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            out.push_back(list.topLevelItem(i)->text(column).toStdString());
        }
        return out;
    }
    static void select(OmTreeWidgetQt& list, const OmId& id)
    {
        list.m_selected.clear();
        list.m_selected.add(id);
    }
    // A dialog built by a test and never run is deleted by the test.
    template <class D> static std::unique_ptr<D> own(D* d)
    {
        d->set_delete_close(false);
        return std::unique_ptr<D>(d);
    }

    std::unique_ptr<Zizev> m_project;
};
