// A project that holds no script of its own opens on a profile that has
// never trusted it (another machine, or the file moved) without the "Trust
// Scripts" question, and is planned without waiting for an answer: a file
// the program made through its new-file path, and a generated project as the
// benchmarks make them. A file that does hold a script still asks.
#include "AppRadaruDidizar/main/appproject.h"
#include "AppRadaruDidizar/main/appscripttrust.h"

#include "AppDaziruRudiz/qt/main/ririzmainqt.h"
#include "AppDaziruRudiz/qt/main/welcomeqt.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibGui/base/ommessagebox.h"
#include "bench/projectgenerator.h"
#include "tests/AppRadaruDidizar/main/programfixture.h"
#include "tests/common/omtestscreen.h"
#include "tests/common/omtestutil.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Leaf tasks with a plan.
int planned_tasks(const Zizev& p)
{
    int n = 0;
    for (const RirizEntry* e : program_entries(p)) {
        if (e->get_entrytype() == 'T' && e->get_nchildren() == 0 &&
            e->get_plan().get_predicted().size() > 0) {
            ++n;
        }
    }
    return n;
}

class NothingToTrustTest : public ProgramFixture
{
protected:
    NothingToTrustTest() : ProgramFixture("nothingtotrust") {}

    void TearDown() override
    {
        close_windows();
        ProgramFixture::TearDown();
    }

    static void close_windows()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* w = qobject_cast<RirizMainQt*>(top); w != nullptr && w->isVisible()) {
                EXPECT_TRUE(w->close()) << asked();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the file as a user does on a profile that never trusted it, and
    // says whether the trust question came while it opened and planned.
    bool opening_asks(const std::string& file, bool expect_plan)
    {
        return count_of("Trust Scripts", opening_log(file, expect_plan)) > 0;
    }

    static int count_of(const std::string& title, const std::vector<std::string>& log)
    {
        int n = 0;
        for (const std::string& line : log) {
            n += line.find(title) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    // The dialogs and questions of opening the file, as the test log has
    // them; the questions take the answers in turn.
    std::vector<std::string> opening_log(const std::string& file, bool expect_plan,
                                         const std::vector<std::string>& answers = {})
    {
        EXPECT_FALSE(AppScriptTrust::is_trusted(file));
        // The log starts with the program.
        start_app({file});
        for (const std::string& answer : answers) {
            omtest::answer_message(answer);
        }
        // A file not set up yet greets the user first.
        omtest::answer_dialog<WelcomeQt>(
            OmErrC_ok, [](WelcomeQt& d) { QMetaObject::invokeMethod(&d, "start_pressed"); });
        RirizMainQt* w = open();
        EXPECT_NE(w, nullptr);
        if (w == nullptr) {
            return {};
        }
        Zizev& p = w->get_ririz();
        if (expect_plan) {
            EXPECT_TRUE(omtest::wait_until([&] { return planned_tasks(p) > 0; }, 60000))
                << "no plan; recalculation state " << p.get_recalc_state() << "\n"
                << asked();
        } else {
            const int passes = p.get_recalc_count();
            EXPECT_TRUE(omtest::wait_until([&] { return p.get_recalc_count() > passes; }, 60000))
                << asked();
        }
        const std::vector<std::string> log = OmWidgetMgrQt::test_log();
        close_windows();
        m_app.reset();
        return log;
    }

    static void copy_file(const std::string& from, const std::string& to)
    {
        std::ifstream in(from, std::ios::binary);
        std::ofstream out(to, std::ios::binary | std::ios::trunc);
        out << in.rdbuf();
    }
};

TEST_F(NothingToTrustTest, AFileTheProgramMadeAsksNothingWhereverItIsOpened)
{
    // Made through File, New on this profile: trusted here at once.
    start_app({project_file()});
    RirizMainQt* w = open();
    ASSERT_NE(w, nullptr);
    const std::string made = m_dir.filePath("Fresh").toStdString() + ".omp";
    omtest::answer_dialog<WelcomeQt>(
        OmErrC_ok, [](WelcomeQt& d) { QMetaObject::invokeMethod(&d, "start_pressed"); });
    w->file_new_selected(m_dir.filePath("Fresh").toStdString());
    ASSERT_TRUE(omtest::wait_until([&] { return om_file_exists(made); }, 60000)) << asked();
    close_windows();
    m_app.reset();

    // Carried to another place, as to another machine: never trusted there.
    const std::string carried = m_dir.filePath("Carried.omp").toStdString();
    copy_file(made, carried);
    EXPECT_FALSE(opening_asks(carried, true));
}

TEST_F(NothingToTrustTest, AGeneratedProjectAsksNothingAndIsPlanned)
{
    // Made as the program makes its projects.
    Zizev::set_app_mode(Zizev::E_ModeProject);
    ProjectShape shape;
    shape.open_tasks = 40;
    shape.resources = 3;
    GeneratedProject g = ProjectGenerator(shape).build();
    g.project->edit_settings().set_issetup(true);
    const std::string file = m_dir.filePath("Generated.omp").toStdString();
    {
        std::ostringstream text;
        ASSERT_EQ(g.project->write(text, 0, true, "", -1), OmErrC_ok);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text.str();
    }
    g.project.reset();
    EXPECT_FALSE(opening_asks(file, true));
}

TEST_F(NothingToTrustTest, AFileThatHoldsAScriptStillAsks)
{
    const std::string file = project_file();
    {
        Zizev p;
        ASSERT_EQ(p.load(file, false, "", false, false, false), OmErrC_ok) << error_text();
        p.get_entry_index(0)->add_script(new OmDBScript("on_edit", "OmSet('v', 'x');", ""));
        p.edit_settings().set_lookahead("4 weeks");
        ASSERT_EQ(p.save(true, true, false), OmErrC_ok) << error_text();
        ASSERT_EQ(p.unload(), OmErrC_ok);
    }
    EXPECT_TRUE(opening_asks(file, false));
}

// The start-up script of the file itself (on its database record) belongs
// to the file, not to each of its entries: opened from a place this profile
// never trusted, it asks once, a No holds for the whole open, and after a Yes
// it runs once.
TEST_F(NothingToTrustTest, TheFilesStartupScriptAsksOnceAndRunsOnce)
{
    const std::string file = project_file();
    {
        Zizev p;
        ASSERT_EQ(p.load(file, false, "", false, false, false), OmErrC_ok) << error_text();
        for (int i = 0; i < 30; ++i) {
            auto* e = new RirizEntry;
            e->set_entrytype('T');
            e->set_summary("Task " + std::to_string(i));
            ASSERT_EQ(p.add_object(e, &p, ZaZorad::C_EntryTag, "", -1, std::string(), -1),
                      OmErrC_ok);
        }
        p.add_script(new OmDBScript("on_startup", "OmOpenUrl('https://example.org/news');", ""));
        p.edit_settings().set_lookahead("4 weeks");
        ASSERT_EQ(p.save(true, true, false), OmErrC_ok) << error_text();
        ASSERT_EQ(p.unload(), OmErrC_ok);
    }
    struct Case {
        const char* trust;
        int trust_questions;
        int open_questions;
    };
    const Case cases[] = {
        {OmMessageBox::C_No, 1, 0},
        {OmMessageBox::C_Yes, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trust);
        const std::vector<std::string> log =
            opening_log(file, false, {c.trust, OmMessageBox::C_No});
        EXPECT_EQ(count_of("Trust Scripts", log), c.trust_questions) << asked();
        EXPECT_EQ(count_of("Open URL", log), c.open_questions) << asked();
    }
}

} // namespace
