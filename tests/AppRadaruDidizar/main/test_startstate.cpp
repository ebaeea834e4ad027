// What the program finds at its start, on the real program: a stored sync
// time that names no moment, a project file that only a stopped save's
// ".new" still holds, and a new project whose first save was stopped before
// its sample was in it. The window opens on the user's data, mixed with
// nothing, and says what it restored.
#include "AppRadaruDidizar/main/appproject.h"

#include "AppDaziruRudiz/qt/main/ririzmainqt.h"
#include "AppDaziruRudiz/ririz/project/projectsample.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibComms/web/omgoogleservice.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDate/date/omdateinstant.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "tests/AppRadaruDidizar/main/programfixture.h"
#include "tests/common/omtestscreen.h"
#include "tests/common/omtestutil.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{

std::string file_text_of(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool welcome_was_shown()
{
    for (const std::string& line : OmWidgetMgrQt::test_log()) {
        const std::string name = ":WelcomeQt";
        if (line.size() >= name.size() &&
            line.compare(line.size() - name.size(), name.size(), name) == 0) {
            return true;
        }
    }
    return false;
}

class StartStateTest : public ProgramFixture
{
protected:
    StartStateTest() : ProgramFixture("startstate") {}

    void TearDown() override
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* w = qobject_cast<RirizMainQt*>(top); w != nullptr && w->isVisible()) {
                EXPECT_TRUE(w->close()) << asked();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        omparam()->set_system_value(OmGoogleService::C_LastSyncTag, "");
        ProgramFixture::TearDown();
    }
};

} // namespace

// A stored sync time of any text starts the program: one that names no
// moment is not used, and the drive's sync starts as never done.
TEST_F(StartStateTest, ABadStoredSyncTimeStartsAsNeverSynced)
{
    const struct {
        const char* stored;
        bool used;
    } cases[] = {
        {"99999999999999999999", false}, {"-", false},   {"-99999999999999999999", false},
        {"9223372036854775807", false},  {"--5", false}, {"1799053200", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::string name = "Plan" + std::to_string(n++) + ".omp";
        const std::string file = project_file(name.c_str());
        start_app({file});
        ASSERT_EQ(omparam()->set_system_value(OmGoogleService::C_LastSyncTag, c.stored), OmErrC_ok);
        RirizMainQt* w = open();
        ASSERT_NE(w, nullptr) << asked();
        EXPECT_TRUE(w->get_ririz().is_loaded());
        const OmDate last = OmGoogleService::instance()->get_last_sync();
        if (c.used) {
            EXPECT_EQ(last.get_time_t(), 1799053200LL);
        } else {
            EXPECT_EQ(om_date_instant_cmp(last, OmDateUtils::zero_date()), 0)
                << last.to_string("%D %T");
        }
        EXPECT_TRUE(w->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_app.reset();
    }
}

// The project file is missing, but a save that was stopped had written it
// whole as its ".new": Create New opens the user's project, restored, says
// so, and pours no sample into it.
TEST_F(StartStateTest, AFileRestoredFromAStoppedSaveGetsNoSample)
{
    const std::string file = project_file("Plan.omp");
    const std::string saved = file_text_of(file);
    ASSERT_EQ(om_rename_file(file, file + ".new", false, true), OmErrC_ok);
    start_app({file});
    om_messagebox_test_messages().clear();
    omtest::answer_message("Create New");
    omtest::answer_message("Ok");
    RirizMainQt* w = open();
    ASSERT_NE(w, nullptr) << asked();
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << asked();
    Zizev& p = w->get_ririz();
    ASSERT_TRUE(p.is_loaded()) << asked();
    EXPECT_EQ(program_entries(p).size(), 2u) << "Alpha and Beta, nothing added";
    EXPECT_FALSE(welcome_was_shown()) << asked();
    bool told = false;
    for (const std::string& m : om_messagebox_test_messages()) {
        told = told || (m.find(file + ".new") != std::string::npos &&
                        m.find("restored") != std::string::npos);
    }
    EXPECT_TRUE(told) << asked();
    EXPECT_EQ(file_text_of(file).find(ProjectSample::C_FirstTask), std::string::npos)
        << "no sample in the file";
    EXPECT_FALSE(om_file_exists(file + ".new"));
}

// A new project whose first save was stopped before the sample was saved
// holds nothing: the welcome, which speaks of the sample, is not shown over
// the empty tree, and it does not come at a later start either.
TEST_F(StartStateTest, NoWelcomeOverAProjectWithoutTheSample)
{
    om_planner_register_classes();
    Zizev::set_app_mode(Zizev::E_ModeProject);
    const std::string file = m_dir.filePath("Empty.omp").toStdString();
    {
        Zizev p;
        ASSERT_EQ(p.create(file, false), OmErrC_ok) << error_text();
        ASSERT_FALSE(p.get_settings().get_issetup());
        ASSERT_EQ(p.unload(), OmErrC_ok);
    }
    start_app({file});
    RirizMainQt* w = open();
    ASSERT_NE(w, nullptr) << asked();
    EXPECT_EQ(w->get_ririz().get_nentries(), 0);
    EXPECT_FALSE(welcome_was_shown()) << asked();
    EXPECT_TRUE(w->get_ririz().get_settings().get_issetup());
}
