// Shared fixture of the database window tests: the framework's test
// application, the database library's classes, the tests' fixed clock, a
// project file copied from the fixtures, and a window that records the
// calls of its hooks.
#pragma once

#include "LibGui/qt/guifixture.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/param/omparam.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/engine/omdatabaseregister.h"
#include "LibDatabase/db/engine/omdbfileio.h"
#include "LibDatabase/qt/omdbmanagerqt.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/dialogs/omnotifybarqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "common/omtestutil.h"

#include <QDir>
#include <QMenuBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dbwindowtest
{

constexpr std::int64_t C_Start = 1799053200LL * 1000000LL; // 2027-01-04 09:00 UTC

// A database window whose hooks are counted; a hook can be made to fail.
class TestWindow : public OmDBManagerQt
{
    Q_OBJECT
public:
    explicit TestWindow(OmDatabase& db) : OmDBManagerQt(db, nullptr)
    {
        setObjectName("TestWindow");
        resize(640, 420);
        // As the application windows lay theirs out: the notification bar
        // above the window's own views.
        auto* central = new QWidget(this);
        central->setObjectName("centralWidget");
        auto* layout = new QVBoxLayout(central);
        m_bar = new OmNotifyBarQt(central);
        m_bar->setObjectName("notifyBar");
        layout->addWidget(m_bar);
        auto* view = new QTreeWidget(central);
        view->setObjectName("taskView");
        view->setHeaderLabels({"Task", "Due"});
        layout->addWidget(view, 1);
        m_tree = m_bar->get_tree();
        setCentralWidget(central);
        m_fileMenu = menuBar()->addMenu("&File");
        m_recentMenu = m_fileMenu->addMenu("Recent Files");
        m_toolsMenu = menuBar()->addMenu("&Tools");
        m_helpMenu = menuBar()->addMenu("&Help");
        add_menus(*m_toolsMenu, *m_helpMenu);
        initialise_notify(*m_bar, "", "");
    }
    int show_dialog() override
    {
        ++m_shows;
        set_window_title();
        return OmMainWindowQt::show_dialog();
    }
    int update_calcs() override
    {
        if (m_calcs == 0) {
            m_paintsBeforePass = m_paintsShown;
        }
        ++m_calcs;
        return m_failCalcs ? omwarning(OmErrC_InvalidValue, OMLOC, "Recalculation failed.")
                           : OmErrC_ok;
    }
    int generate_notify(OmNotifyList&) override
    {
        ++m_generated;
        return OmErrC_ok;
    }
    int select_notify(const OmIdList& ids) override
    {
        m_selected = ids;
        return OmErrC_ok;
    }
    int activate_notify(int id) override
    {
        m_activated.push_back(id);
        return OmErrC_ok;
    }
    int display_started() override
    {
        ++m_displayStarted;
        return OmErrC_ok;
    }
    int open_schema(int specId) override
    {
        m_schemaOpened.push_back(specId);
        return OmErrC_ok;
    }
    void paintEvent(QPaintEvent* event) override
    {
        if (m_shows > 0) {
            ++m_paintsShown;
        }
        OmDBManagerQt::paintEvent(event);
    }

    OmNotifyBarQt* m_bar = nullptr;
    OmTreeWidgetQt* m_tree = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_recentMenu = nullptr;
    QMenu* m_toolsMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    int m_shows = 0;
    int m_calcs = 0;
    int m_generated = 0;
    int m_displayStarted = 0;
    int m_paintsShown = 0;      // paints after show_dialog
    int m_paintsBeforePass = 0; // of those, before the first periodic pass
    bool m_failCalcs = false;
    OmIdList m_selected;
    std::vector<int> m_activated;
    std::vector<int> m_schemaOpened;
};

class DbWindowFixture : public guitest::GuiFixture
{
protected:
    void SetUp() override
    {
        guitest::GuiFixture::SetUp();
        om_database_register_classes();
        s_clock = C_Start;
        OmDateUtils::set_clock([] { return s_clock; });
        OmDBFileIO::reset_steps();
        QDir().mkpath(QString::fromStdString(omapplication().get_data_dir()));
        QDir().mkpath(QString::fromStdString(omapplication().get_scratch_dir()));
        // The settings live in the process's home: each test starts without
        // the recent files and the autosave choice of the one before.
        for (const std::string& name :
             {OmDBManager::C_AutoSave, OmApplication::C_LastDBFile, OmApplication::C_NumLastFiles,
              OmApplication::C_LastSession}) {
            omparam()->set_system_value(name, "");
        }
        omapplication().load_recent();
        // Nor with the default file that an earlier test created or imported.
        om_delete_file(OmDBManager::get_default_filename("GuiTest"), false);
    }
    void TearDown() override
    {
        OmDBFileIO::clear_fault();
        m_windows.clear();
        m_dbs.clear();
        OmDateUtils::set_clock(nullptr);
        guitest::GuiFixture::TearDown();
    }

    static void advance(std::int64_t seconds) { s_clock += seconds * 1000000LL; }

    // The minimal project fixture, copied into the test's folder.
    std::string project(const std::string& name = "plan.gt") const
    {
        return omtest::copy_data("db/minimal.omp", temp_dir(), name);
    }
    OmDatabase& make_db()
    {
        m_dbs.push_back(std::make_unique<OmDatabase>("Zizev"));
        return *m_dbs.back();
    }
    TestWindow& make_window()
    {
        OmDatabase& db = make_db();
        m_windows.push_back(std::make_unique<TestWindow>(db));
        return *m_windows.back();
    }
    // A window with the file loaded through start-up; the periods are the
    // planner's.
    TestWindow& started(const std::string& file)
    {
        TestWindow& w = make_window();
        EXPECT_EQ(w.start(file, false, 60000, 300000, "GuiTest", 0), OmErrC_ok) << last_error();
        EXPECT_TRUE(settled(w));
        return w;
    }
    // Waits until the window's load or import page has reported its end.
    static bool settled(QWidget& w)
    {
        return omtest::wait_until([&] {
            return w.findChild<QWidget*>("OmDBLoadQt") == nullptr &&
                   w.findChild<QWidget*>("OmDBImportQt") == nullptr;
        });
    }
    // The titles of the boxes and choosers run in test mode so far.
    static bool asked(const std::string& title)
    {
        for (const std::string& line : OmWidgetMgrQt::test_log()) {
            if (line.size() > 2 && line.substr(2) == title) {
                return true;
            }
        }
        return false;
    }
    // One change to the project, as an edit leaves it.
    static void change(OmDatabase& db, const std::string& text = "call the bank")
    {
        ASSERT_EQ(db.add_note(text), OmErrC_ok) << last_error();
        ASSERT_TRUE(db.needs_save());
    }
    static std::string reports_text()
    {
        std::string text;
        for (const std::string& r : OmErrorQt::reports()) {
            text += r + "\n";
        }
        return text;
    }
    static void script_message(const std::string& option)
    {
        OmWidgetMgrQt::Answer answer;
        answer.kind = OmWidgetMgrQt::E_ModalMessage;
        answer.text = option;
        OmWidgetMgrQt::script(answer);
    }
    static void script_file(const std::string& file)
    {
        OmWidgetMgrQt::Answer answer;
        answer.kind = OmWidgetMgrQt::E_ModalFile;
        answer.text = file;
        OmWidgetMgrQt::script(answer);
    }
    // Saves a grab of a window for a look by eye when OM_SCREENSHOT_DIR is set.
    static void grab(QWidget& w, const char* name);

    std::vector<std::unique_ptr<TestWindow>> m_windows;
    std::vector<std::unique_ptr<OmDatabase>> m_dbs;
    static std::int64_t s_clock;
};

} // namespace dbwindowtest
