// The fixture of the tests that start the program as main() does: the
// application object on a command line of the test's own, dialogs that take
// scripted answers, a temporary folder for its files, and a saved project
// with two resources and two tasks to open.
#pragma once

#include "AppDaziruRudiz/qt/main/ririzmainqt.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/ririzregister.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "AppRadaruDidizar/main/appproject.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/param/omparam.h"
#include "LibDatabase/db/manager/omdbmanager.h"
#include "LibGui/qt/framework/omqtapp.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "tests/common/omerrorfixture.h"
#include "tests/common/omtestscreen.h"
#include "tests/common/omtestutil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Every entry of a project, each before its children.
inline std::vector<RirizEntry*> program_entries(const Zizev& p)
{
    std::vector<RirizEntry*> out;
    std::vector<RirizEntry*> todo;
    for (int i = p.get_nentries() - 1; i >= 0; --i) {
        todo.push_back(p.get_entry_index(i));
    }
    while (!todo.empty()) {
        RirizEntry* e = todo.back();
        todo.pop_back();
        out.push_back(e);
        for (int c = e->get_nchildren() - 1; c >= 0; --c) {
            todo.push_back(e->get_child_no(c));
        }
    }
    return out;
}

class ProgramFixture : public OmErrorFixture
{
protected:
    // `program` is the name the command line starts with.
    explicit ProgramFixture(const char* program) : m_program(program) {}

    // Each test runs the program on a profile of its own: the settings,
    // data and cache folders a user's earlier runs would have filled start
    // empty, so what one test's program stored (its files, its layout, the
    // file it was given) is never the next one's.
    void SetUp() override
    {
        OmErrorFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        const QString profile = m_dir.filePath("profile");
        for (const auto& [var, sub] : C_Profile) {
            m_savedEnv.emplace_back(var, qgetenv(var));
            QDir(profile).mkpath(sub);
            qputenv(var, QFile::encodeName(QDir(profile).filePath(sub)));
        }
    }
    // After the windows are closed: the application object goes, and errors
    // throw again as they do outside the tests.
    void TearDown() override
    {
        OmWidgetMgrQt::set_test_mode(false);
        m_app.reset();
        for (const auto& [var, value] : m_savedEnv) {
            qputenv(var, value);
        }
        m_savedEnv.clear();
        OmErrorFixture::TearDown();
    }

    static OmQtApp& app_qt() { return *static_cast<OmQtApp*>(QCoreApplication::instance()); }

    // The application object as the program builds it, its command line
    // read, and dialogs that take scripted answers.
    void start_app(std::vector<std::string> args = {})
    {
        m_args = {m_program};
        for (std::string& a : args) {
            m_args.push_back(std::move(a));
        }
        m_argv.clear();
        for (std::string& a : m_args) {
            m_argv.push_back(a.data());
        }
        m_argv.push_back(nullptr);
        m_argc = static_cast<int>(m_args.size());
        m_app = std::make_unique<AppProject>(m_argc, m_argv.data(), app_qt());
        ASSERT_EQ(m_app->setup_parameters(), OmErrC_ok);
        // Each test starts with no recent files and no project of its own.
        omparam()->set_system_value(OmApplication::C_LastDBFile, "");
        omparam()->set_system_value(OmApplication::C_NumLastFiles, "");
        omparam()->set_system_value(OmApplication::C_LastSession, "");
        m_app->load_recent();
        om_delete_file(OmDBManager::get_default_filename(AppProject::C_Application), false);
        OmWidgetMgrQt::set_test_mode(true);
    }

    // Runs the program's main work and waits for the window to finish
    // loading its file.
    RirizMainQt* open()
    {
        EXPECT_EQ(m_app->run(), OmErrC_ok) << error_text();
        RirizMainQt* w = m_app->get_main_window();
        if (w == nullptr) {
            return nullptr;
        }
        EXPECT_TRUE(omtest::wait_until([&] { return w->is_load_complete(); })) << error_text();
        return w;
    }

    static std::string asked() { return omtest::asked(); }
    static std::string error_text() { return omtest::error_text(); }

    static void shoot(QWidget& w, const char* name) { omtest::shoot(w, name); }

    // A saved project: resources ann and bob, tasks Alpha and Beta.
    std::string project_file(const char* name = "Plan.omp", bool setup = true)
    {
        om_planner_register_classes();
        // Made as the program makes its projects.
        Zizev::set_app_mode(Zizev::E_ModeProject);
        const std::string file = m_dir.filePath(name).toStdString();
        Zizev p;
        EXPECT_EQ(p.create(file, false), OmErrC_ok) << error_text();
        for (const char* user : {"ann", "bob"}) {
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
        EXPECT_EQ(p.save(true, true, false), OmErrC_ok) << error_text();
        EXPECT_EQ(p.unload(), OmErrC_ok);
        return file;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<AppProject> m_app;

private:
    static constexpr std::pair<const char*, const char*> C_Profile[] = {
        {"HOME", "."},
        {"XDG_CONFIG_HOME", "config"},
        {"XDG_DATA_HOME", "data"},
        {"XDG_CACHE_HOME", "cache"}};

    const char* m_program;
    std::vector<std::pair<const char*, QByteArray>> m_savedEnv;
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
    int m_argc = 0;
};
