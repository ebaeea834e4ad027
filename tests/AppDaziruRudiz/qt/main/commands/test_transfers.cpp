// The File menu's whole-project transfers as a user gives them: a copy of
// the project to a file, as a project or as a ririz, read back; another
// project merged in through the import; the buffer commands, hidden on the
// desktop, saying how they went.
#include "commandsfixture.h"

#include "LibGui/qt/dialogs/ommessageboxtestlog.h"

#include <QAction>
#include <QFile>
#include <QMenu>

namespace
{

// Each test triggers a menu action by its object name, with the answers for the file chooser and
// the message box queued beforehand. It then judges the outcome by what can be read afterwards:
// the written file, the entry titles, the dialog log and the message texts. An answer has to be
// queued before the trigger, because the dialog opens while the action runs.
class TransfersTest : public CommandsFixture
{
protected:
    static QAction* action(RirizMainQt& w, const char* name)
    {
        // A missing action is reported by name, but the null pointer is still returned: the fatal
        // ASSERT form works only in functions returning void.
        auto* a = w.findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    static std::string file_text(const std::string& file)
    {
        QFile f(QString::fromStdString(file));
        // A file that cannot be opened gives the same empty text as an empty one, so a single
        // check for emptiness covers both.
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
    // Index slots without an entry are skipped. Sorting makes comparisons independent of the
    // stored order, and repeated titles are kept, so an entry brought in twice shows as a longer
    // list.
    static std::vector<std::string> titles(Zizev& p)
    {
        std::vector<std::string> out;
        for (int i = 0; i < p.get_nentries(); ++i) {
            if (const RirizEntry* e = p.get_entry_index(i); e != nullptr) {
                out.push_back(e->get_summary());
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static bool logged(const std::string& line)
    {
        const std::vector<std::string>& log = OmWidgetMgrQt::test_log();
        // Only a whole line matches, prefix included, and it may stand anywhere in the log, so a
        // hit does not tell which step wrote it.
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

// Both export kinds run on one open window, so the second pass also shows that the first export
// left the project usable.
TEST_F(TransfersTest, ExportsWriteTheWholeProjectAndLeaveItAsItWas)
{
    const std::string file = project_file();
    RirizMainQt* w = open(file);
    ASSERT_NE(w, nullptr);

    struct Case {
        const char* action;
        const char* target;
        const char* appType;
    };
    const Case cases[] = {
        {"actionExportEntries", "Copy.omp", "RadaruDidizar"},
        {"actionDaziruRudiz", "Copy.omd", "DaziruRudiz"},
    };
    for (const Case& c : cases) {
        const std::string target = m_dir.filePath(c.target).toStdString();
        script(OmWidgetMgrQt::E_ModalFile, 0, target);
        action(*w, c.action)->trigger();
        EXPECT_TRUE(logged("2:Export As")) << asked();
        ASSERT_FALSE(file_text(target).empty()) << c.action << "\n" << error_text();
        // The copy reads back with every entry.
        Zizev::set_app_mode(qstrcmp(c.appType, "DaziruRudiz") == 0 ? Zizev::E_ModeRiriz
                                                                   : Zizev::E_ModeProject);
        // The mode is a static setting of the class, not of one object. It is switched to ririz
        // just while the copy for the "DaziruRudiz" case is constructed, and is back to project
        // mode before the load, so the open window's project does not go on under the wrong mode.
        Zizev copy;
        Zizev::set_app_mode(Zizev::E_ModeProject);
        ASSERT_EQ(copy.load(target, false, "", false, false, false), OmErrC_ok)
            << c.action << " " << error_text();
        // The extra parentheses keep the preprocessor from taking the comma between the titles as
        // a new macro argument.
        EXPECT_EQ(titles(copy), (std::vector<std::string>{"Alpha", "Beta"})) << c.action;
        EXPECT_EQ(copy.get_app_type(), c.appType);
        copy.unload();
        // The project keeps its own file and kind.
        EXPECT_EQ(w->edit_database()->get_filename(), file);
        EXPECT_EQ(w->edit_database()->get_app_type(), "RadaruDidizar");
    }

    // A closed chooser writes nothing.
    script(OmWidgetMgrQt::E_ModalFile, 0, "");
    // The empty path scripted above stands for the closed chooser; giving up must not leave an
    // error record behind.
    action(*w, "actionExportEntries")->trigger();
    EXPECT_EQ(get_omerror()->error_details(), nullptr) << error_text();
}

// An exported project merged into another one brings its entries; Cancel
// at the import's question changes nothing.
TEST_F(TransfersTest, AnExportedProjectImportsIntoAnother)
{
    // A project of its own with one task, Gamma, in the first window.
    const std::string other = m_dir.filePath("Other.omp").toStdString();
    {
        Zizev::set_app_mode(Zizev::E_ModeProject);
        Zizev p;
        ASSERT_EQ(p.create(other, false), OmErrC_ok) << error_text();
        auto* r = new Resource;
        r->set_username("cy");
        ASSERT_EQ(p.add_object(r, &p, ZaZorad::C_ResourceTag, "", -1, std::string(), -1),
                  OmErrC_ok);
        auto* e = new RirizEntry;
        e->set_entrytype('T');
        e->set_summary("Gamma");
        ASSERT_EQ(p.add_object(e, &p, ZaZorad::C_EntryTag, "", -1, std::string(), -1), OmErrC_ok);
        p.edit_settings().set_issetup(true);
        ASSERT_EQ(p.save(true, true, false), OmErrC_ok) << error_text();
        // The project is saved and unloaded within this block, so the window below opens the
        // finished file with no second object still holding it.
        ASSERT_EQ(p.unload(), OmErrC_ok);
    }
    RirizMainQt* w = open(other);
    ASSERT_NE(w, nullptr);

    // The project with Alpha and Beta, in a second window, exported.
    OmDBManagerQt* made = nullptr;
    ASSERT_EQ(w->new_window(project_file(), false, made), OmErrC_ok) << error_text();
    // The new window comes back through a base class pointer; the cast proves it is a planner
    // window before its own members are used.
    auto* source = dynamic_cast<RirizMainQt*>(made);
    ASSERT_NE(source, nullptr);
    // Loading may go on after the window is returned, so the export waits for its end; otherwise
    // the copy could lack entries.
    ASSERT_TRUE(omtest::wait_until([&] { return source->is_load_complete(); })) << error_text();
    const std::string copy = m_dir.filePath("Shared.omp").toStdString();
    script(OmWidgetMgrQt::E_ModalFile, 0, copy);
    action(*source, "actionExportEntries")->trigger();
    ASSERT_FALSE(file_text(copy).empty()) << error_text();

    OmWidgetMgrQt::Answer cancel;
    cancel.kind = OmWidgetMgrQt::E_ModalMessage;
    cancel.text = "Cancel";
    // The answers are queued in the order the import asks: first the file to read, then the
    // question about merging.
    script(OmWidgetMgrQt::E_ModalFile, 0, copy);
    OmWidgetMgrQt::script(cancel);
    action(*w, "actionImportRiriz")->trigger();
    // Work the import may have posted gets its turn here, so a merge that went ahead despite
    // Cancel would show in the titles checked next.
    QApplication::processEvents();
    EXPECT_TRUE(logged("2:Zizev to import")) << asked();
    EXPECT_EQ(titles(project(*w)), (std::vector<std::string>{"Gamma"}));

    OmWidgetMgrQt::Answer merge;
    merge.kind = OmWidgetMgrQt::E_ModalMessage;
    merge.text = "Merge";
    script(OmWidgetMgrQt::E_ModalFile, 0, copy);
    OmWidgetMgrQt::script(merge);
    action(*w, "actionImportRiriz")->trigger();
    // The merge may finish after the trigger returns, so this polls for three titles: Gamma plus
    // the two imported ones. The exact comparison afterwards tells which three they are.
    EXPECT_TRUE(omtest::wait_until([&] { return titles(project(*w)).size() == 3; }))
        << asked() << error_text();
    EXPECT_EQ(titles(project(*w)), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(w->edit_database()->get_filename(), other);
    ASSERT_TRUE(w->show_tab("treeTab"));
    shoot(*w, "transfers_merged");
}

// Hiding an action takes it out of the menus but does not stop trigger() from running it, which is
// how the hidden commands are exercised here.
TEST_F(TransfersTest, BufferCommandsAreHiddenAndSayHowTheyWent)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    // In a project on the desktop only the sister application's file
    // export shows.
    EXPECT_TRUE(action(*w, "actionDaziruRudiz")->isVisible());
    for (const char* name : {"actionExportBuffer", "actionImportBuffer", "actionDaziruRudizApp"}) {
        EXPECT_FALSE(action(*w, name)->isVisible()) << name;
    }
    EXPECT_TRUE(action(*w, "actionExportEntries")->isVisible());
    EXPECT_TRUE(action(*w, "actionImportRiriz")->isVisible());

    // Taken before the commands run, so that the import at the end can be shown to add nothing:
    // doubled entries would turn Alpha and Beta into four titles.
    const std::vector<std::string> before = titles(project(*w));
    struct Case {
        const char* action;
        const char* said;
    };
    const Case cases[] = {
        {"actionExportBuffer", "Database export complete."},
        {"actionDaziruRudizApp",
         "Export to Orvane Zizev complete.\nYou can now load this data into Orvane Zizev"},
        {"actionImportBuffer", "Database import complete"},
    };
    for (const Case& c : cases) {
        // Emptied on every pass, so a count of one means this command gave exactly one message,
        // and front() is that message.
        om_messagebox_test_messages().clear();
        action(*w, c.action)->trigger();
        ASSERT_EQ(om_messagebox_test_messages().size(), 1u) << c.action << asked();
        EXPECT_EQ(om_messagebox_test_messages().front(), c.said);
    }
    EXPECT_EQ(titles(project(*w)), before);
    EXPECT_FALSE(w->needs_save());
}

} // namespace
