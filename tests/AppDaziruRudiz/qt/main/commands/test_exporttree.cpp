// The export of the selected entries with their sub-trees: the dialog as
// the File menu opens it, the depth as typed, and what lands in the file.
#include "commandsfixture.h"

#include "AppDaziruRudiz/qt/pages/omdexporttreeqt.h"
#include "LibGui/qt/dialogs/omerrorqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

namespace
{

class ExportTreeTest : public CommandsFixture
{
protected:
    static std::vector<std::string> lines(const std::string& file)
    {
        std::vector<std::string> out;
        QFile f(QString::fromStdString(file));
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : f.readAll().split('\n')) {
                if (!line.trimmed().isEmpty()) {
                    out.push_back(line.trimmed().toStdString());
                }
            }
        }
        return out;
    }
};

// Alpha with the child A1, which has A2 below it; the depth decides how far
// down the file goes.
TEST_F(ExportTreeTest, TheDepthAsTypedDecidesTheLevels)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    Zizev& p = project(*w);
    RirizEntry* alpha = entry(*w, "Alpha");
    auto child = [&p](RirizEntry* parent, const char* title) {
        auto* e = new RirizEntry;
        e->set_entrytype('T');
        e->set_summary(title);
        EXPECT_EQ(p.add_object(e, parent, ZaZorad::C_EntryTag, "", -1, std::string(), -1),
                  OmErrC_ok);
        return e;
    };
    child(child(alpha, "A1"), "A2");
    OmIdList selected;
    selected.add(OmId(alpha->get_id(), -1, -1));
    w->set_selected(selected);

    // The rows' titles below the header: the level shows as one leading dot
    // per step below the selected entry.
    const std::vector<std::string> all = {"Alpha", ".A1", "..A2"};
    struct Case {
        const char* depth;
        std::size_t titles;
    };
    const Case cases[] = {{"", 3},  {"0", 3},  {"-1", 3}, {"1", 1},
                          {"2", 2}, {"3x", 3}, {"x", 3},  {"2", 2}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string file = m_dir.filePath(QString("tree%1.csv").arg(n++)).toStdString();
        bool opened = false;
        script(OmWidgetMgrQt::E_ModalDialog, OmErrC_ok, "", [&](OmDialogQt& d) {
            auto& dialog = dynamic_cast<OmDExportTreeQt&>(d);
            opened = true;
            EXPECT_EQ(dialog.fileField->get_text(), "");
            EXPECT_EQ(dialog.depthField->get_text(), "-1");
            if (n == 1) {
                shoot(dialog, "export_tree");
            }
            dialog.fileField->set_text(file, false);
            dialog.depthField->set_text(c.depth, false);
        });
        w->findChild<QAction*>("actionExportTreeView")->trigger();
        EXPECT_TRUE(opened) << asked();
        const std::vector<std::string> got = lines(file);
        ASSERT_FALSE(got.empty()) << "depth \"" << c.depth << "\"";
        EXPECT_EQ(got[0].rfind("\"Title\",", 0), 0u) << got[0];
        std::vector<std::string> titles;
        for (std::size_t i = 1; i < got.size(); ++i) {
            // Every field is quoted and these titles hold no quote or comma.
            titles.push_back(got[i].substr(1, got[i].find("\",") - 1));
        }
        const std::vector<std::string> expected(all.begin(),
                                                all.begin() + static_cast<long>(c.titles));
        EXPECT_EQ(titles, expected) << "depth \"" << c.depth << "\"";
    }
}

TEST_F(ExportTreeTest, NothingIsWrittenWithoutANameOrOnCancel)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const std::string file = m_dir.filePath("none.csv").toStdString();
    // Cancel after filling in: nothing written.
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel, "", [&](OmDialogQt& d) {
        dynamic_cast<OmDExportTreeQt&>(d).fileField->set_text(file, false);
    });
    w->findChild<QAction*>("actionExportTreeView")->trigger();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(file)));

    // No name: told so, and the dialog stays until cancelled.
    om_messagebox_test_messages().clear();
    script(OmWidgetMgrQt::E_ModalMessage, 1);
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel, "",
           [](OmDialogQt& d) { dynamic_cast<OmDExportTreeQt&>(d).ok_pressed(); });
    w->findChild<QAction*>("actionExportTreeView")->trigger();
    ASSERT_EQ(om_messagebox_test_messages().size(), 1u) << asked();
    EXPECT_EQ(om_messagebox_test_messages()[0], "Please provide a filename to export to.");

    // No selection: the header alone, over a file that was there before:
    // the dialog's OK is the go-ahead, and nothing else is asked.
    {
        QFile old(QString::fromStdString(file));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old\n");
    }
    const std::size_t runs = OmWidgetMgrQt::test_log().size();
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_ok, "", [&](OmDialogQt& d) {
        dynamic_cast<OmDExportTreeQt&>(d).fileField->set_text(file, false);
    });
    w->findChild<QAction*>("actionExportTreeView")->trigger();
    ASSERT_EQ(lines(file).size(), 1u);
    EXPECT_NE(lines(file)[0], "old");
    EXPECT_EQ(OmWidgetMgrQt::test_log().size(), runs + 1) << "only the dialog\n" << asked();
}

// A file that cannot be created is the user's own problem: the warning is
// shown, and the dialog closes as after an export.
TEST_F(ExportTreeTest, AFileThatCannotBeCreatedIsReportedAndTheDialogCloses)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const std::string file = m_dir.filePath("no/such/folder/tree.csv").toStdString();
    OmErrorQt::clear_reports();
    bool closing = false;
    std::string title;
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel, "", [&](OmDialogQt& d) {
        auto& dialog = dynamic_cast<OmDExportTreeQt&>(d);
        title = dialog.windowTitle().toStdString();
        dialog.fileField->set_text(file, false);
        dialog.ok_pressed();
        closing = dialog.is_closing();
    });
    w->findChild<QAction*>("actionExportTreeView")->trigger();
    EXPECT_EQ(title, "Dialog");
    EXPECT_TRUE(closing) << asked();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(file)));
    std::string reports;
    for (const std::string& r : OmErrorQt::reports()) {
        reports += r + "\n";
    }
    EXPECT_NE(reports.find("Could not create the file " + file), std::string::npos)
        << reports << asked();
}

} // namespace
