// The fixture of the planner window's command tests: the program's
// application object with a temporary home, a saved project with two
// resources and a few tasks, the window opened on it with dialogs that take
// scripted answers, a fixed clock, and URLs recorded instead of opened.
#pragma once

#include "AppDaziruRudiz/qt/main/ririzmainqt.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppRadaruDidizar/main/programfixture.h"
#include "LibCore/application/omscreenhooks.h"
#include "LibCore/error/omerror.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "LibGui/qt/framework/omapplicationqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "common/omtestutil.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CommandsFixture : public ProgramFixture
{
protected:
    CommandsFixture() : ProgramFixture("cmdtest") {}

    void SetUp() override
    {
        ProgramFixture::SetUp();
        set_now(OmDate(2027, 0, 3, 9, 0, 0, 0, 0));
        om_messagebox_test_messages().clear();
    }
    void TearDown() override
    {
        close_all();
        if (m_app != nullptr) {
            om_screen_hooks().open_url = m_savedUrl;
        }
        ProgramFixture::TearDown();
        OmDateUtils::set_clock(nullptr);
    }

    static void set_now(const OmDate& date)
    {
        const std::int64_t micro = date.get_time_t() * 1000000LL;
        OmDateUtils::set_clock([micro] { return micro; });
    }

    // The application object with URLs recorded instead of opened.
    void start_app(std::vector<std::string> args = {})
    {
        ProgramFixture::start_app(std::move(args));
        m_savedUrl = om_screen_hooks().open_url;
        om_screen_hooks().open_url = [this](const std::string& url) {
            m_opened.push_back(url);
            return m_openWorks;
        };
    }

    // The program started on the project file; waits for it to load. The
    // file was written before the program's settings existed, and opening
    // fills them in: saved at once, it is as the program itself makes it,
    // with nothing to save and nothing for the first undo step to carry.
    RirizMainQt* open(const std::string& file)
    {
        start_app({file});
        RirizMainQt* w = ProgramFixture::open();
        if (w != nullptr && w->needs_save()) {
            EXPECT_EQ(w->edit_database()->save(true, true, false), OmErrC_ok) << error_text();
        }
        return w;
    }

    // The window at its design size, with the details pane beside the views:
    // the test screen is smaller, and the window fits it when it opens.
    static void design_size(RirizMainQt& w)
    {
        w.resize(1431, 743);
        EXPECT_TRUE(omtest::wait_until([&w] {
            QApplication::processEvents();
            return w.details_shown();
        }));
    }

    // The planner windows that are open, in the order they were made.
    static std::vector<RirizMainQt*> windows()
    {
        std::vector<RirizMainQt*> out;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* w = dynamic_cast<RirizMainQt*>(top);
            if (w != nullptr && w->isVisible()) {
                out.push_back(w);
            }
        }
        std::sort(out.begin(), out.end(),
                  [](RirizMainQt* a, RirizMainQt* b) { return a->get_id() < b->get_id(); });
        return out;
    }

    static int window_count() { return static_cast<int>(windows().size()); }

    static RirizMainQt* window_no(int i)
    {
        const std::vector<RirizMainQt*> all = windows();
        return i >= 0 && i < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(i)]
                                                          : nullptr;
    }

    static bool gone(int count)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        return window_count() == count;
    }

    // Every window saved and closed, last opened first.
    void close_all()
    {
        while (m_app != nullptr && window_count() > 0) {
            const int n = window_count();
            RirizMainQt* w = window_no(n - 1);
            if (w == nullptr) {
                break;
            }
            w->set_outstanding_check(nullptr);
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
        OmWidgetMgrQt::Answer a;
        a.kind = kind;
        a.result = result;
        a.text = text;
        a.act = std::move(act);
        OmWidgetMgrQt::script(a);
    }

    // A file of the test's folder with the text; its path.
    std::string write_file(const char* name, const std::string& text)
    {
        const std::string file = m_dir.filePath(name).toStdString();
        QFile out(QString::fromStdString(file));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.c_str());
        return file;
    }

    static Zizev& project(RirizMainQt& w) { return *dynamic_cast<Zizev*>(w.edit_database()); }

    // The notes a project file holds on its own, read without its journal.
    static int saved_notes(const std::string& file)
    {
        Zizev p;
        EXPECT_EQ(p.read(file, true, false), OmErrC_ok) << error_text();
        const int n = p.get_nnotes();
        p.unload();
        return n;
    }

    static RirizEntry* entry(RirizMainQt& w, const std::string& title)
    {
        Zizev& p = project(w);
        for (int i = 0; i < p.get_nentries(); ++i) {
            RirizEntry* e = p.get_entry_index(i);
            if (e != nullptr && e->get_summary() == title) {
                return e;
            }
        }
        return nullptr;
    }

    std::vector<std::string> m_opened;
    bool m_openWorks = true;
    std::function<bool(const std::string&)> m_savedUrl;
};
