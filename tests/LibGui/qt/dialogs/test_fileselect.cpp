// The file chooser: start folder and name from the start path, the list
// dialog's outcomes (row, typed name, OK, Cancel), and answers delivered to
// the caller's slot before the call returns.
#include "LibGui/qt/guifixture.h"
#include "LibGui/qt/modaldriver.h"

#include "LibGui/qt/dialogs/omfileselectqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using guitest::GuiFixture;

// Records every answer that reaches its slot.
class FileReceiver : public QObject
{
    Q_OBJECT
public:
    using string = std::string;
    // Answers in order of arrival. The tests clear the list between runs, so an entry belongs to
    // the run just made.
    std::vector<string> m_files;
public Q_SLOTS:
    // The slot is looked up by text, "1file_chosen( string )", so the parameter is spelled with
    // the alias above to give the same type name.
    void file_chosen(const string& fileName) { m_files.push_back(fileName); }
};

namespace
{

// Holds a folder with known entries and a receiver for the answers. A test scripts the dialog's
// answer, makes the blocking call, then reads what reached the receiver.
class FileSelectTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // Each test has a folder of its own, as the tests run side by side.
        m_dir = m_tmp.path() + "/fileselect";
        // This also creates the parent folder, which must exist before the files below can be
        // opened. The folder's name ends in .csv so that it matches the filter.
        QDir().mkpath(m_dir + "/sub.csv");
        // Out of alphabetical order, and with one name the filter must drop, so the list check
        // covers both sorting and filtering.
        for (const char* name : {"b.csv", "a.csv", "notes.txt"}) {
            QFile f(m_dir + "/" + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    std::string dir() const { return m_dir.toStdString(); }

    // Runs the list dialog with an action and OK or Cancel.
    void run_list(bool save, const std::string& start, std::function<void(OmFileSelectQt&)> act,
                  bool ok)
    {
        // The script has to be in place before the call below, which returns only once the dialog
        // has been answered.
        OmWidgetMgrQt::Answer answer;
        answer.act = [act, ok](OmDialogQt& d) {
            auto& f = static_cast<OmFileSelectQt&>(d);
            act(f);
            (ok ? f.buttonBox->get_ok() : f.buttonBox->get_cancel())->click();
        };
        OmWidgetMgrQt::script(answer);
        const OmSlotQt slot(&m_receiver, "1file_chosen( string )");
        // The flag just before the slot is true for the list dialog; the toolkit test passes false
        // there.
        const int v =
            save
                ? OmFileSelectQt::get_save_file("Save as", start, "*.csv", true, slot, nullptr)
                : OmFileSelectQt::get_open_file("Open", start, "*.csv", false, true, slot, nullptr);
        // A failure here leaves only this helper; the calling test goes on to its own checks.
        ASSERT_EQ(v, OmErrC_ok);
    }
    // A name that is not listed presses nothing, and the case then fails on the delivered text.
    static void pick(OmFileSelectQt& f, const char* name)
    {
        for (QTreeWidgetItem* row : f.fileList->get_all_items()) {
            if (row->text(0) == name) {
                guitest::press_row(f.fileList, row);
            }
        }
    }

    QTemporaryDir m_tmp;
    QString m_dir;
    FileReceiver m_receiver;
    // "(none)" keeps no delivery apart from a delivered empty text: OK without a row gives "",
    // Cancel gives "(none)".
    std::string answer() const
    {
        return m_receiver.m_files.empty() ? "(none)" : m_receiver.m_files.back();
    }
};

TEST_F(FileSelectTest, ListDialogOutcomes)
{
    // A null row presses nothing and a null typed leaves the name field as it is.
    struct Case {
        bool save;
        std::string start;
        const char* row;
        const char* typed;
        bool ok;
        std::string delivered;
        const char* note;
    };
    const std::string d = dir();
    // In the last case the name goes from x.csv to b.csv by the row, then to c.csv by typing, so d
    // + "/c.csv" arrives.
    const std::vector<Case> cases = {
        {false, d, "a.csv", nullptr, true, d + "/a.csv", "open: a picked row"},
        {false, d, nullptr, nullptr, true, "", "open: OK without a row delivers empty text"},
        {false, d, "sub.csv", nullptr, true, d + "/sub.csv", "a matching folder is an entry"},
        {false, d, "a.csv", nullptr, false, "(none)", "Cancel delivers nothing"},
        {true, d + "/new.csv", nullptr, nullptr, true, d + "/new.csv", "save: the start name"},
        {true, d, nullptr, nullptr, true, d + "/", "save: an empty name gives the folder"},
        {true, d + "/x.csv", "b.csv", nullptr, true, d + "/b.csv", "save: a row replaces the name"},
        {true, d + "/x.csv", "b.csv", "c.csv", true, d + "/c.csv", "save: typing wins"},
    };
    for (const Case& c : cases) {
        // Otherwise the Cancel case would still see the sub.csv answer of the case before it.
        m_receiver.m_files.clear();
        std::vector<std::string> rows;
        run_list(
            c.save, c.start,
            [&](OmFileSelectQt& f) {
                // Read while the dialog is open; if it never opened, rows stays empty and the
                // check below fails.
                for (QTreeWidgetItem* row : f.fileList->get_all_items()) {
                    rows.push_back(row->text(0).toStdString());
                }
                if (c.row != nullptr) {
                    pick(f, c.row);
                }
                // Typing comes after the press, because a pressed row overwrites the name field.
                if (c.typed != nullptr) {
                    f.nameField->setText(c.typed);
                }
            },
            c.ok);
        EXPECT_EQ(rows, (std::vector<std::string>{"a.csv", "b.csv", "sub.csv"})) << c.note;
        EXPECT_EQ(answer(), c.delivered) << c.note;
        // answer() looks only at the last entry, so a double delivery would show up only here.
        EXPECT_LE(m_receiver.m_files.size(), 1u) << c.note;
    }
}

TEST_F(FileSelectTest, ToolkitDialogAnswersBeforeReturning)
{
    OmWidgetMgrQt::script(
        OmWidgetMgrQt::Answer{OmWidgetMgrQt::E_ModalFile, 0, dir() + "/a.csv", {}});
    ASSERT_EQ(OmFileSelectQt::get_open_file("Open", dir(), "*.csv", false, false,
                                            OmSlotQt(&m_receiver, "1file_chosen( string )"),
                                            nullptr),
              OmErrC_ok);
    // Read with no event processing in between, so a queued delivery would still give "(none)".
    EXPECT_EQ(answer(), dir() + "/a.csv");
    // A cancelled toolkit dialog is no error and sends nothing.
    m_receiver.m_files.clear();
    OmWidgetMgrQt::script(OmWidgetMgrQt::Answer{OmWidgetMgrQt::E_ModalFile, 0, "", {}});
    ASSERT_EQ(OmFileSelectQt::get_save_file("Save", dir(), "*.csv", false,
                                            OmSlotQt(&m_receiver, "1file_chosen( string )"),
                                            nullptr),
              OmErrC_ok);
    EXPECT_EQ(answer(), "(none)");
}

TEST_F(FileSelectTest, Screenshot)
{
    // Built directly, with folder and name as separate arguments, and shown without blocking so
    // that the picture can be taken.
    OmFileSelectQt chooser(true, "Choose a file to save the export in.", dir(), "new.csv", "*.csv",
                           false, nullptr);
    chooser.update_display();
    chooser.show();
    guitest::save_screenshot(chooser, "fileselect");
}

} // namespace

#include "test_fileselect.moc"
