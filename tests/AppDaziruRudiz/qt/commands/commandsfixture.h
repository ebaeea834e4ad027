// The fixture of the planner window's command tests: the program's
// application object with a temporary home, a saved project with two
// resources and a few tasks, the window opened on it with dialogs that take
// scripted answers, a fixed clock, and URLs recorded instead of opened.
#pragma once

#include "AppDaziruRudiz/qt/ririzmainqt.h"
#include "AppDaziruRudiz/ririz/resource.h"
#include "AppDaziruRudiz/ririz/ririzentry.h"
#include "AppDaziruRudiz/ririz/ririzregister.h"
#include "AppDaziruRudiz/ririz/zizev.h"
#include "AppRadaruDidizar/main/appproject.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/application/omscreenhooks.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/param/omparam.h"
#include "LibDatabase/db/manager/omdbmanager.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "LibGui/qt/framework/omapplicationqt.h"
#include "LibGui/qt/framework/omqtapp.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "tests/common/omtestscreen.h"
#include "tests/common/omtestutil.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

// A test normally calls project_file(), then open(), then script() ahead of each command that asks
// something. SetUp() starts no application, so a test may still choose the arguments; TearDown()
// copes with a test that never started one.
class CommandsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OmError* error = get_omerror();
        error->clear_all();
        error->set_action(OmErrAct_Return, 3);
        error->set_stream(nullptr, 5);
        ASSERT_TRUE(m_dir.isValid());
        // Set before the application exists, so its start already sees the fixed time.
        set_now(OmDate(2027, 0, 3, 9, 0, 0, 0, 0));
        om_messagebox_test_messages().clear();
    }
    void TearDown() override
    {
        // Windows go first, while their application object, the test mode and the URL hook are
        // still in place. The hook captures this fixture, so it has to be put back before the
        // fixture is destroyed; without start_app() there is no saved hook to restore.
        close_all();
        if (m_app != nullptr) {
            om_screen_hooks().open_url = m_savedUrl;
        }
        OmWidgetMgrQt::set_test_mode(false);
        m_app.reset();
        OmDateUtils::set_clock(nullptr);
        OmError* error = get_omerror();
        error->clear_all();
        error->set_action(OmErrAct_Throw, 3);
        error->set_stream(&std::cerr, 5);
        error->set_stream(nullptr, 0);
    }

    static void set_now(const OmDate& date)
    {
        // Captured by value, so time stands still until the next call. Moving from 9:00:00 to
        // 9:00:01, for instance, makes a running session show 00:00:01.
        const std::int64_t micro = date.get_time_t() * 1000000LL;
        OmDateUtils::set_clock([micro] { return micro; });
    }

    // The cast is unchecked: the test program must have created an OmQtApp as its application
    // object.
    static OmQtApp& app_qt() { return *static_cast<OmQtApp*>(QCoreApplication::instance()); }

    // The application object as the program builds it, with the arguments.
    void start_app(std::vector<std::string> args = {})
    {
        m_args = {"cmdtest"};
        for (std::string& a : args) {
            m_args.push_back(std::move(a));
        }
        // The pointers are taken only once m_args is complete, since a later push_back could move
        // the strings and leave them dangling. For one file argument m_argc is 2, and m_argv holds
        // three items with the closing null.
        m_argv.clear();
        for (std::string& a : m_args) {
            m_argv.push_back(a.data());
        }
        m_argv.push_back(nullptr);
        m_argc = static_cast<int>(m_args.size());
        m_app = std::make_unique<AppProject>(m_argc, m_argv.data(), app_qt());
        ASSERT_EQ(m_app->setup_parameters(), OmErrC_ok);
        omparam()->set_system_value(OmApplication::C_LastDBFile, "");
        omparam()->set_system_value(OmApplication::C_NumLastFiles, "");
        omparam()->set_system_value(OmApplication::C_LastSession, "");
        m_app->load_recent();
        om_delete_file(OmDBManager::get_default_filename(AppProject::C_Application), false);
        OmWidgetMgrQt::set_test_mode(true);
        // Saved once the application has been set up, so TearDown() puts back the hook that was in
        // force just before this one.
        m_savedUrl = om_screen_hooks().open_url;
        om_screen_hooks().open_url = [this](const std::string& url) {
            // Records the URL even when m_openWorks is false, which lets a test play a failing
            // open and still see what was asked for.
            m_opened.push_back(url);
            return m_openWorks;
        };
    }

    // The program started on the project file; waits for it to load.
    RirizMainQt* open(const std::string& file)
    {
        start_app({file});
        EXPECT_EQ(m_app->run(), OmErrC_ok) << error_text();
        RirizMainQt* w = m_app->get_main_window();
        // The caller must check for null. A load that times out is only recorded as a failure, and
        // the window is still returned.
        if (w == nullptr) {
            return nullptr;
        }
        EXPECT_TRUE(omtest::wait_until([&] { return w->is_load_complete(); })) << error_text();
        return w;
    }

    // The planner windows that are open, in the order they were made.
    static std::vector<RirizMainQt*> windows()
    {
        std::vector<RirizMainQt*> out;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* w = dynamic_cast<RirizMainQt*>(top);
            // A window that is closed but not yet deleted is hidden, so it no longer counts.
            if (w != nullptr && w->isVisible()) {
                out.push_back(w);
            }
        }
        // Qt gives top-level widgets in no set order; sorting by id makes window_no(0) the oldest
        // and the highest number the newest.
        std::sort(out.begin(), out.end(),
                  [](RirizMainQt* a, RirizMainQt* b) { return a->get_id() < b->get_id(); });
        return out;
    }

    static int window_count() { return static_cast<int>(windows().size()); }

    static RirizMainQt* window_no(int i)
    {
        // The list is built afresh on each call, so an index can turn null as soon as a window
        // closes.
        const std::vector<RirizMainQt*> all = windows();
        return i >= 0 && i < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(i)]
                                                          : nullptr;
    }

    static bool gone(int count)
    {
        // processEvents() alone does not carry out deleteLater() requests, so they are delivered
        // explicitly before counting. The count must match exactly, which makes this usable as a
        // wait condition.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        return window_count() == count;
    }

    // Every window saved and closed, last opened first.
    void close_all()
    {
        // With two windows, number 1 is closed and gone(1) awaited, then number 0 and gone(0).
        // Both breaks end the loop when a window cannot be found or refuses to close; otherwise it
        // would spin for good.
        while (m_app != nullptr && window_count() > 0) {
            const int n = window_count();
            RirizMainQt* w = window_no(n - 1);
            if (w == nullptr) {
                break;
            }
            w->set_outstanding_check(nullptr);
            // Saved before closing, while the window still has its project loaded.
            if (w->is_db_loaded()) {
                omhandle_error(w->user_save(), 2);
            }
            w->close();
            if (!omtest::wait_until([&] { return gone(n - 1); })) {
                ADD_FAILURE() << "window stays open\n" << asked();
                break;
            }
        }
        // Nothing of one test reaches the next: windows closed but not yet
        // deleted go now, before their application object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* w = dynamic_cast<RirizMainQt*>(top)) {
                // With the attribute off, a close cannot schedule a deletion of its own beside the
                // delete below.
                w->setAttribute(Qt::WA_DeleteOnClose, false);
                if (w->is_db_loaded()) {
                    w->do_unload();
                }
                delete w;
            }
        }
    }

    static void script(OmWidgetMgrQt::E_Modal kind, int result, const std::string& text = "",
                       std::function<void(OmDialogQt&)> act = nullptr)
    {
        // Only stores the answer, so it has to be called before the command that opens the dialog;
        // once a modal dialog runs, the test's next line waits for it to end.
        OmWidgetMgrQt::Answer a;
        a.kind = kind;
        a.result = result;
        a.text = text;
        a.act = std::move(act);
        OmWidgetMgrQt::script(a);
    }

    static std::string asked() { return omtest::asked(); }
    static std::string error_text() { return omtest::error_text(); }

    static void shoot(QWidget& w, const char* name) { omtest::shoot(w, name); }

    // A saved project: resources ann and bob, tasks Alpha and Beta.
    std::string project_file(const char* name = "Plan.omp", bool setup = true)
    {
        // The classes are registered before the project creates or stores objects of them.
        om_planner_register_classes();
        Zizev::set_app_mode(Zizev::E_ModeProject);
        const std::string file = m_dir.filePath(name).toStdString();
        Zizev p;
        EXPECT_EQ(p.create(file, false), OmErrC_ok) << error_text();
        for (const char* user : {"ann", "bob"}) {
            // Handed over to the project by add_object() and not deleted here.
            auto* r = new Resource;
            r->set_username(user);
            EXPECT_EQ(p.add_object(r, &p, ZaZorad::C_ResourceTag, "", -1, std::string(), -1),
                      OmErrC_ok);
        }
        for (const char* title : {"Alpha", "Beta"}) {
            auto* e = new RirizEntry;
            e->set_entrytype('T');
            e->set_summary(title);
            EXPECT_EQ(p.add_object(e, &p, ZaZorad::C_EntryTag, "", -1, std::string(), -1),
                      OmErrC_ok);
        }
        p.edit_settings().set_issetup(setup);
        // Saved and unloaded before returning, so the window later loads the project from disk and
        // shares no objects with this local one.
        EXPECT_EQ(p.save(true, true, false), OmErrC_ok) << error_text();
        EXPECT_EQ(p.unload(), OmErrC_ok);
        return file;
    }

    // Needs a window whose database is loaded and is a Zizev, as the result is dereferenced
    // unchecked.
    static Zizev& project(RirizMainQt& w) { return *dynamic_cast<Zizev*>(w.edit_database()); }

    static RirizEntry* entry(RirizMainQt& w, const std::string& title)
    {
        Zizev& p = project(w);
        for (int i = 0; i < p.get_nentries(); ++i) {
            // Returns the first match, so titles should be unique within a test; the result is
            // null when none matches.
            RirizEntry* e = p.get_entry_index(i);
            if (e != nullptr && e->get_summary() == title) {
                return e;
            }
        }
        return nullptr;
    }

    QTemporaryDir m_dir;
    // Reset explicitly in TearDown(), because the argument members below it would otherwise be
    // destroyed before it.
    std::unique_ptr<AppProject> m_app;
    std::vector<std::string> m_args;
    // Points into the strings of m_args, so that vector must not change while the application
    // lives.
    std::vector<char*> m_argv;
    int m_argc = 0;
    std::vector<std::string> m_opened;
    bool m_openWorks = true;
    // Holds a hook only after start_app() has run.
    std::function<bool(const std::string&)> m_savedUrl;
};
