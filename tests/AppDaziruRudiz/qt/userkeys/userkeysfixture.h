// Fixture of the tests that drive the program's fields and windows with a
// user's own clicks and keys: the editor fixture (scripted modal runs, a
// fixed clock, a plain locale), the planner's and the modules' classes, a
// project with a resource and a task, and a module book for the finance,
// calorie and prayer screens.
#pragma once

#include "LibGui/qt/editorfixture.h"
#include "common/omtestutil.h"

#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/ririzregister.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibGui/qt/framework/omdialogqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "RovOzazo/ririz/omririzregister.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace userkeys
{

// Runs the check on a window the case has opened.
using Check = std::function<void(QWidget& window)>;
// The field of a window the user clicks into.
using FindField = std::function<QLineEdit*(QWidget& window)>;

// The shown field of that object name.
inline FindField named(const char* name)
{
    return [name](QWidget& window) {
        for (QLineEdit* f : window.findChildren<QLineEdit*>(name)) {
            if (f->isVisible()) {
                return f;
            }
        }
        return static_cast<QLineEdit*>(nullptr);
    };
}

class UserKeysFixture : public guitest::EditorFixture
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
        m_ann->set_startdate(local(2027, 2, 1, 2, 35, 5));
        ASSERT_EQ(m_project->add_object(m_ann, m_project.get(), ZaZorad::C_ResourceTag, "", -1,
                                        "Add resource", -1),
                  OmErrC_ok);
        m_task = new RirizEntry;
        m_task->set_entrytype('T');
        m_task->set_summary("Write the yearly report");
        m_task->edit_due().set_duration_orig(OmDuration(7200));
        ASSERT_EQ(m_project->add_object(m_task, m_project.get(), ZaZorad::C_EntryTag, "", -1,
                                        "Add entry", -1),
                  OmErrC_ok);
        // The working week the program gives a new resource, so that the
        // planning screens have free time to offer.
        ASSERT_EQ(m_project->setup_default_calendar(), OmErrC_ok) << last_error();
        m_savedUser = RirizQtData::instance().get_user();
        RirizQtData::instance().set_user(m_ann->get_id());
        m_project->complete_operation("Set up");
        m_ririz = std::make_unique<ZaZorad>("Zizev");
        ASSERT_EQ(m_ririz->create(temp_path("book.zz"), false), OmErrC_ok) << last_error();
    }
    void TearDown() override
    {
        close_dialogs();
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
    static void close_dialogs()
    {
        std::vector<QPointer<OmDialogQt>> open;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<OmDialogQt*>(w)) {
                open.emplace_back(d);
            }
        }
        for (const QPointer<OmDialogQt>& d : open) {
            delete d.data();
        }
    }

    // The window shown and active, as the one the user works in.
    static bool activate(QWidget& window)
    {
        if (auto* d = qobject_cast<OmDialogQt*>(&window); d != nullptr && !d->isVisible()) {
            EXPECT_EQ(d->show_dialog(), OmErrC_ok) << last_error();
        }
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window, omtest::C_EventWaitMs);
    }

    // Where the middle of the field's text is drawn: a click there lands
    // in the text, as a user aims at what the field shows.
    static QPoint on_text(const QLineEdit& field)
    {
        QStyleOptionFrame option;
        option.initFrom(&field);
        option.rect = field.rect();
        option.lineWidth =
            field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        const QRect box = field.style()
                              ->subElementRect(QStyle::SE_LineEditContents, &option, &field)
                              .marginsRemoved(field.textMargins());
        const int half = QFontMetrics(field.font()).horizontalAdvance(field.text()) / 2;
        return QPoint(std::min(box.left() + 2 + half, box.right() - 1), box.center().y());
    }

    std::unique_ptr<Zizev> m_project;
    std::unique_ptr<RirizDisplay> m_display;
    std::unique_ptr<ZaZorad> m_ririz;
    Resource* m_ann = nullptr;
    RirizEntry* m_task = nullptr;
    int m_savedUser = -1;
};

} // namespace userkeys
