// The tree widget's list modes: tick presses and Shift ranges, multi-select
// entered by a multi-row press, the select all/none button, Return and the
// arrow keys, the row menu, images in column texts, and the CSV export
// started through the file chooser.
#include "LibGui/qt/guifixture.h"
#include "LibGui/qt/modaldriver.h"

#include "LibCore/textstr/format.h"
#include "LibGui/qt/framework/omswipegesture.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omlistmenuqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <fstream>
#include <sstream>

using guitest::GuiFixture;

namespace
{

// Reads the file in binary mode, so line ends are compared as they were written. A file that
// cannot be opened gives an empty string.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A shown window with a button box above a two-column tree: column 0 takes the tick presses and
// column 1 holds the names. The tests reach into the tree's own lists of ticked and selected ids
// as well as its Qt selection.
class TreeModeTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        m_window.setObjectName("MainWindow");
        auto* layout = new QVBoxLayout(&m_window);
        m_box = new OmButtonBoxQt(&m_window);
        m_box->setObjectName("buttonBox");
        layout->addWidget(m_box);
        m_tree = new OmTreeWidgetQt(&m_window);
        m_tree->setObjectName("list");
        m_tree->setColumnCount(2);
        m_tree->setHeaderLabels({"", "Name"});
        // Several rows can be selected at once, which the change into multi-select needs. The
        // tests of plain ticking go back to single selection.
        m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        layout->addWidget(m_tree);
        m_window.resize(400, 400);
        // The presses are aimed at row rectangles, which need a laid-out tree.
        m_window.show();
    }

    // Rows 1..n at the top; row 3 is not selectable when asked.
    void fill(int n, bool locked3 = false)
    {
        // Rows are added between start_refill and complete_refill. The id of each row equals its
        // number, so the tests can name rows by number.
        m_tree->start_refill();
        for (int i = 1; i <= n; ++i) {
            QTreeWidgetItem* row = m_tree->add(OmId(i), {"", "Row " + std::to_string(i)});
            if (locked3 && i == 3) {
                // Takes away only the selectable flag; the row stays enabled and can still be
                // pressed.
                row->setFlags(row->flags() & ~Qt::ItemIsSelectable);
            }
        }
        // A fatal check ends only this helper and not the test that called it.
        ASSERT_EQ(m_tree->complete_refill(), OmErrC_ok);
    }

    // Presses one cell: the rectangle gives the row's height, and its left edge and width are
    // replaced by those of the column, so the centre falls into that cell. All positions are
    // relative to the viewport, which is also where the events are sent.
    void press(int id, int column, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTreeWidgetItem* row = m_tree->get_item(OmId(id));
        ASSERT_NE(row, nullptr);
        QRect r = m_tree->visualItemRect(row);
        r.setLeft(m_tree->columnViewportPosition(column));
        r.setWidth(m_tree->columnWidth(column));
        QTest::mousePress(m_tree->viewport(), Qt::LeftButton, mods, r.center());
        QTest::mouseRelease(m_tree->viewport(), Qt::LeftButton, mods, r.center());
    }

    // Sorted, so that the tests compare which rows are ticked and not the order in which that
    // happened.
    std::vector<int> ticked() const
    {
        std::vector<int> ids;
        for (const OmId& id : m_tree->m_ticked) {
            ids.push_back(id.m_id);
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    QWidget m_window;
    OmButtonBoxQt* m_box = nullptr;
    OmTreeWidgetQt* m_tree = nullptr;
};

TEST_F(TreeModeTest, TickPresses)
{
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // In mode 2 a press in column 0 ticks the row without any select button being involved.
    m_tree->set_mode(2, 0);
    fill(6, true);
    QSignalSpy ticks(m_tree, &OmTreeWidgetQt::tick_changed);
    QSignalSpy ids(m_tree, &OmTreeWidgetQt::id_ticked);
    QSignalSpy plain(m_tree, &OmTreeWidgetQt::idSelected);

    press(2, 0);
    EXPECT_EQ(ticked(), (std::vector<int>{2}));
    ASSERT_EQ(ids.count(), 1);
    // id_ticked carries the id and the new state, which is true for a tick that was just set.
    EXPECT_EQ(ids.at(0).at(0).value<OmId>().m_id, 2);
    EXPECT_TRUE(ids.at(0).at(1).toBool());
    EXPECT_EQ(plain.count(), 0) << "a tick press is not a plain press";

    // A tick press on a row that cannot be selected does nothing at all.
    press(3, 0);
    EXPECT_EQ(ticked(), (std::vector<int>{2}));
    // Not even the signal may come: the count is still the one from row 2.
    EXPECT_EQ(ticks.count(), 1);

    // A press outside the tick column is a plain press.
    QSignalSpy cols(m_tree, &OmTreeWidgetQt::idColSelected);
    // Both plain signals fire for this press, idSelected and idColSelected, and the second also
    // carries the column.
    press(4, 1);
    EXPECT_EQ(plain.count(), 1);
    ASSERT_EQ(cols.count(), 1);
    EXPECT_EQ(cols.at(0).at(0).toInt(), 1);
    EXPECT_EQ(ticked(), (std::vector<int>{2}));

    // Shift from the anchor (row 2) to row 5 ticks the range, unselectable
    // rows included; pressing row 2 again unticks it alone.
    press(5, 0, Qt::ShiftModifier);
    // The plain press on row 4 has not moved the anchor, so the range still starts at row 2.
    EXPECT_EQ(ticked(), (std::vector<int>{2, 3, 4, 5}));
    press(2, 0);
    EXPECT_EQ(ticked(), (std::vector<int>{3, 4, 5}));
}

TEST_F(TreeModeTest, ShiftOnTheAnchorTicksEveryLaterRow)
{
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->set_mode(2, 0);
    fill(5);
    press(3, 0);
    // Anchor and pressed row are the same here. The press turns the tick off, and that state is
    // then applied from row 3 to the end.
    press(3, 0, Qt::ShiftModifier);
    // The second press unticks row 3 and sets "off" from it on.
    EXPECT_EQ(ticked(), std::vector<int>{});
    // The same once more from another row: the first press ticks row 4, the Shift press takes the
    // tick away again.
    press(4, 0);
    press(4, 0, Qt::ShiftModifier);
    EXPECT_EQ(ticked(), std::vector<int>{}) << "off from row 4 on";
    // Setting the mode again drops the anchor, so the Shift press that follows has no start for a
    // range.
    m_tree->set_mode(2, 0);
    press(2, 0, Qt::ShiftModifier);
    EXPECT_EQ(ticked(), std::vector<int>{2}) << "no anchor yet: only the pressed row";
}

TEST_F(TreeModeTest, MultiRowPressEntersMultiSelect)
{
    // The tree puts its select buttons into the given box; the first one found there starts
    // multi-select and is shown only outside that mode.
    m_tree->multiselect_buttons(*m_box);
    m_tree->set_mode(0, 0);
    fill(4);
    OmButtonQt* multi = m_box->findChildren<OmButtonQt*>().at(0);
    EXPECT_TRUE(multi->isVisible());
    QSignalSpy modes(m_tree, &OmTreeWidgetQt::mode_changed);
    QSignalSpy ticks(m_tree, &OmTreeWidgetQt::tick_changed);
    // One selected row is an ordinary press and leaves the mode alone.
    press(1, 1);
    EXPECT_EQ(m_tree->get_mode(), 0);
    // The second selected row switches to mode 1, and the rows selected so far become the ticks.
    // The whole change is announced with one signal for the mode and one for the ticks.
    press(2, 1, Qt::ControlModifier);
    EXPECT_EQ(m_tree->get_mode(), 1);
    EXPECT_EQ(modes.count(), 1);
    EXPECT_EQ(ticks.count(), 1);
    EXPECT_EQ(ticked(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(multi->isVisible());

    // Cancel leaves the mode and forgets ticks and selection.
    m_tree->selectcancel_pressed();
    EXPECT_EQ(m_tree->get_mode(), 0);
    EXPECT_EQ(modes.count(), 2);
    EXPECT_TRUE(ticked().empty());
    EXPECT_TRUE(m_tree->selectedItems().isEmpty());
    // The tree keeps its own list of selected ids next to Qt's selection, and both have to be
    // empty after the cancel.
    EXPECT_EQ(m_tree->m_selected.size(), 0);
}

TEST_F(TreeModeTest, SelectAllButton)
{
    m_tree->multiselect_buttons(*m_box);
    fill(4, true);
    m_tree->set_mode(0, 0);
    // Stands in for a click on the multi-select button, so the mode is entered with nothing
    // ticked.
    m_tree->multiselect_pressed();
    const QList<OmButtonQt*> buttons = m_box->findChildren<OmButtonQt*>();
    ASSERT_EQ(buttons.size(), 3);
    OmButtonQt* all = buttons.at(2);
    EXPECT_TRUE(all->isVisible());
    // The button's state is read from the icon path in its property: the icon shows what the next
    // click will do.
    auto icon = [&] { return all->property("omIcon").toString().toStdString(); };
    EXPECT_EQ(icon(), ":/LibGui/images/32/SelectAll.png");
    all->click();
    // Row 3 is locked, so "all" leaves it out, and the next click offers to clear the ticks.
    EXPECT_EQ(ticked(), (std::vector<int>{1, 2, 4})) << "selectable rows only";
    EXPECT_EQ(icon(), ":/LibGui/images/32/SelectNone.png");
    all->click();
    EXPECT_TRUE(ticked().empty());
    EXPECT_EQ(icon(), ":/LibGui/images/32/SelectAll.png");

    // Two tick presses make a range for the button.
    press(1, 0);
    press(4, 0);
    // With rows 1 and 4 as the ends the button offers to fill the gap. Unlike "all", this range
    // takes in the locked row 3 and gives 1 to 4.
    EXPECT_EQ(icon(), ":/LibGui/images/32/SelectMid.png");
    all->click();
    EXPECT_EQ(ticked(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(icon(), ":/LibGui/images/32/SelectAll.png");
}

TEST_F(TreeModeTest, KeysReturnAndArrows)
{
    fill(3);
    QSignalSpy plain(m_tree, &OmTreeWidgetQt::idSelected);
    // Without a current row the key has nothing to act on, and no signal may be sent.
    m_tree->setCurrentItem(nullptr);
    QTest::keyClick(m_tree, Qt::Key_Return);
    EXPECT_EQ(plain.count(), 0) << "Return with no current row does nothing";

    m_tree->set_mode(2, 0);
    m_tree->setCurrentItem(m_tree->get_item(OmId(1)));
    QTest::keyClick(m_tree, Qt::Key_Return);
    EXPECT_EQ(ticked(), std::vector<int>{1}) << "Return in the tick column toggles the tick";
    // With this switched on an arrow key ticks the row it arrives at. Down goes from row 1 to row
    // 2, and the tick on row 1 stays.
    m_tree->set_select_arrow(true);
    QTest::keyClick(m_tree, Qt::Key_Down);
    EXPECT_EQ(ticked(), (std::vector<int>{1, 2}));
}

TEST_F(TreeModeTest, RowMenu)
{
    fill(3);
    m_tree->add_menu(true, true, false);
    QSignalSpy deletes(m_tree, &OmTreeWidgetQt::delete_item);
    bool extra = false;
    // The tree offers its menu to listeners before showing it, so an entry added here comes after
    // the built-in ones.
    QObject::connect(m_tree, &OmTreeWidgetQt::menu_item,
                     [&](QMenu& menu) { menu.addAction("Extra", [&] { extra = true; }); });
    std::vector<std::string> offered;
    auto choose = [&](const QString& text) {
        // The menu blocks inside context_requested, so the choice has to be queued beforehand; the
        // timer fires once the menu's own event loop is running. The text is captured by value
        // because choose has returned by then.
        QTimer::singleShot(0, [&, text] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            offered.clear();
            for (QAction* a : menu->actions()) {
                offered.push_back(a->text().toStdString());
                if (a->text() == text) {
                    // Makes the entry the active one, so that the Return sent after the loop
                    // triggers it. The loop runs on to the end to record all the entries offered.
                    menu->setActiveAction(a);
                }
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
    };
    QTreeWidgetItem* row2 = m_tree->get_item(OmId(2));
    // Another row is selected beforehand, to show that the request moves the selection to the row
    // under the pointer.
    m_tree->get_item(OmId(1))->setSelected(true);
    choose("Delete");
    m_tree->context_requested(m_tree->visualItemRect(row2).center());
    EXPECT_EQ(offered, (std::vector<std::string>{"Delete", "Edit", "Extra"}));
    EXPECT_EQ(deletes.count(), 1);
    ASSERT_EQ(m_tree->selectedItems().size(), 1) << "the request replaces the selection";
    EXPECT_EQ(m_tree->selectedItems().at(0), row2);
    EXPECT_EQ(m_tree->m_selected.first_id(), 2);

    choose("Extra");
    m_tree->context_requested(m_tree->visualItemRect(row2).center());
    EXPECT_TRUE(extra);
    // Still one: choosing the added entry must not run the built-in delete.
    EXPECT_EQ(deletes.count(), 1);

    // On an empty spot it only clears the selection.
    m_tree->context_requested(QPoint(5, m_tree->viewport()->height() - 2));
    EXPECT_TRUE(m_tree->selectedItems().isEmpty());
}

TEST_F(TreeModeTest, ListMenuOptions)
{
    OmListMenuQt menu;
    EXPECT_FALSE(menu.has_menu());
    // The arguments are the right edge, the top and the bottom: 100 to 140 gives a height of 40.
    // QRect::right() is left + width - 1, so an edge at 300 reads as 299.
    menu.show_at(300, 100, 140);
    EXPECT_FALSE(menu.isVisible()) << "no option: nothing shown";
    menu.set_options(true, false, true);
    menu.show_at(300, 100, 140);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.geometry().right(), 299);
    EXPECT_EQ(menu.geometry().top(), 100);
    EXPECT_EQ(menu.geometry().height(), 40);
    // isVisibleTo asks about the frame itself, and the frame of an option that is off has to be
    // hidden within the strip.
    EXPECT_FALSE(menu.m_editFrame->isVisibleTo(&menu));
    guitest::save_screenshot(menu, "listmenu");
    QSignalSpy dels(&menu, &OmListMenuQt::delete_selected);
    menu.m_deleteButton->click();
    EXPECT_EQ(dels.count(), 1);
    EXPECT_FALSE(menu.isVisible()) << "a choice hides the strip";
}

TEST_F(TreeModeTest, LeftSwipeShowsTheRowStrip)
{
    fill(3);
    QSignalSpy lefts(m_tree, &OmTreeWidgetQt::swipe_left);
    OmSwipeGesture swipe;
    swipe.m_horizontal = 1;
    // Without a row menu there is no strip to show, and the swipe is not taken.
    EXPECT_FALSE(m_tree->handle_swipe(swipe));
    m_tree->add_menu(true, false, false);
    const QPoint start =
        m_tree->viewport()->mapToGlobal(m_tree->visualItemRect(m_tree->get_item(OmId(2))).center());
    swipe.m_startX = start.x();
    // The start is a screen position, with the height of the header added to the centre of row 2;
    // row 2 is the row the tree must find from it.
    swipe.m_startY = start.y() + m_tree->header()->height();
    // The result is false here as well, so it does not tell whether the strip was shown. The
    // selection and the strip are checked for that.
    EXPECT_FALSE(m_tree->handle_swipe(swipe));
    EXPECT_EQ(m_tree->m_selected.first_id(), 2);
    EXPECT_TRUE(m_tree->get_list_menu().isVisible());
    m_tree->get_list_menu().hide();
}

TEST_F(TreeModeTest, ImagesInColumnTexts)
{
    m_tree->start_refill();
    QTreeWidgetItem* row = m_tree->add(OmId(1), {"", "Start"});
    m_tree->complete_refill();
    struct Case {
        std::string text;
        bool icon;
        std::string shown;
    };
    // A text that is a resource path becomes the icon of the cell, and the text already there
    // stays. A path without the leading colon, or a colon without a path, is shown as ordinary
    // text.
    const std::vector<Case> cases = {{":/LibGui/images/32/Help.png", true, "Start"},
                                     {"images/Help.png", false, "images/Help.png"},
                                     {":colon only", false, ":colon only"}};
    for (const Case& c : cases) {
        // Text and icon are reset for each case, otherwise the icon of the first would still be
        // found in the others.
        row->setText(1, "Start");
        row->setData(1, Qt::DecorationRole, QVariant());
        m_tree->set_text(row, 1, c.text);
        EXPECT_EQ(row->data(1, Qt::DecorationRole).isValid(), c.icon) << c.text;
        EXPECT_EQ(row->text(1).toStdString(), c.shown) << c.text;
    }
}

TEST_F(TreeModeTest, RefillDropsVanishedAndChildTicks)
{
    m_tree->set_mode(2, 0);
    m_tree->start_refill();
    QTreeWidgetItem* p = m_tree->add(OmId(1), {"", "Parent"});
    m_tree->add(p, OmId(10), {"", "Child"});
    m_tree->add(OmId(2), {"", "Other"});
    m_tree->complete_refill();
    // The ticks are put straight into the list, since the test is about what a refill does with
    // them and not about how they are set.
    m_tree->m_ticked.add(OmId(1));
    m_tree->m_ticked.add(OmId(2));
    m_tree->m_ticked.add(OmId(10));
    // The second fill brings back the parent and its child but not row 2. Only the tick on row 1
    // survives: 2 has no row any more, and 10 is a child, whose tick is dropped although its row
    // is there again.
    m_tree->start_refill();
    p = m_tree->add(OmId(1), {"", "Parent"});
    m_tree->add(p, OmId(10), {"", "Child"});
    m_tree->complete_refill();
    EXPECT_EQ(ticked(), std::vector<int>{1});
}

TEST_F(TreeModeTest, ExportThroughTheFileChooser)
{
    fill(2);
    const std::string dir = temp_path("treeexport/");
    QDir().mkpath(QString::fromStdString(dir));
    const std::string file = dir + "rows.csv";
    OmWidgetMgrQt::Answer answer;
    answer.kind = OmWidgetMgrQt::E_ModalFile;
    answer.text = file;
    // The answer must be waiting before export_csv opens the chooser.
    OmWidgetMgrQt::script(answer);
    ASSERT_EQ(m_tree->export_csv(), OmErrC_ok);
    // The header line comes first, then the rows. Column 0 has no text but is still written, as an
    // empty pair of quotes, and each field ends with a comma.
    EXPECT_EQ(read_file(file), "\"\",\"Name\",\n\"\",\"Row 1\",\n\"\",\"Row 2\",\n");
    EXPECT_EQ(OmWidgetMgrQt::test_log().back(), "2:Export CSV File");

    // Cancelling the chooser writes nothing.
    QFile::remove(QString::fromStdString(file));
    // An empty file name stands for a cancelled chooser. Cancelling is no error, so the call still
    // returns OmErrC_ok.
    OmWidgetMgrQt::script(OmWidgetMgrQt::Answer{OmWidgetMgrQt::E_ModalFile, 0, "", {}});
    ASSERT_EQ(m_tree->export_csv(), OmErrC_ok);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
}

TEST_F(TreeModeTest, FailedExportKeepsTheOldFileAndNeverReplacesADevice)
{
    fill(2);
    const std::string dir = temp_path("treefail/");
    // Starts from an empty folder, because making the link fails if an earlier run has left one of
    // the same name.
    QDir(QString::fromStdString(dir)).removeRecursively();
    QDir().mkpath(QString::fromStdString(dir));
    // A link to a device is written through, never renamed over: the write
    // fails (the device is full) and the link stays a link.
    const QString link = QString::fromStdString(dir + "full.csv");
    ASSERT_TRUE(QFile::link("/dev/full", link));
    EXPECT_TRUE(isomwarn(m_tree->write_csv(link.toStdString())));
    // Had the export written a temporary file and renamed it over the name, the link would now be
    // a regular file.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), "/dev/full");
    get_omerror()->clear_all();

    // A regular file is replaced whole.
    const std::string file = dir + "old.csv";
    // The stream is a temporary and closes at the end of the statement, so the old content is on
    // disk before the export begins.
    std::ofstream(file) << "old content\n";
    ASSERT_EQ(m_tree->write_csv(file), OmErrC_ok);
    // rfind with position 0 can match only at the start, so this checks that the file begins with
    // the new header and no old text is in front of it.
    EXPECT_EQ(read_file(file).rfind("\"\",\"Name\",", 0), 0u);
    // A folder of that name cannot be written and is left as it was.
    const std::string folder = dir + "folder.csv";
    QDir().mkpath(QString::fromStdString(folder));
    // The failure comes back as a warning value, and the folder must still be a folder afterwards.
    EXPECT_TRUE(isomwarn(m_tree->write_csv(folder)));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(folder)).isDir());
}

TEST_F(TreeModeTest, Screenshot)
{
    m_tree->multiselect_buttons(*m_box);
    m_tree->set_mode(0, 0);
    fill(6);
    // Multi-select is entered first, so the two presses in column 0 set ticks and the picture
    // shows them together with the select buttons.
    m_tree->multiselect_pressed();
    press(2, 0);
    press(4, 0);
    guitest::save_screenshot(m_window, "treemodes");
}

} // namespace
