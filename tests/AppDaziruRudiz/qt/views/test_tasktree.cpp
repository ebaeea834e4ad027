/*
 * Fills a RirizTreeQt from a small project and checks the rows, columns, selection, expansion and
 * scrolling it ends up with. Many tests follow one cycle: change an entry or the tree, let queued
 * events run, fill again, then compare. The yardstick is a text dump of everything on show, set
 * against the dump of a new tree given the same columns, size, expansion and selection. Row
 * pointers matter too: a first row at the same address after a fill counts as rows kept in place,
 * a different one as rows made again. For that reason the tests look rows up by entry id after a
 * fill instead of holding on to them.
 */
#include "AppDaziruRudiz/qt/viewsfixture.h"

#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "LibDatabase/qt/omdbclipboardqt.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/framework/omqtutils.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTreeWidgetItemIterator>
#include <QWheelEvent>

#include <functional>
#include <sstream>

namespace
{

// Declared ahead of the class because refilled() calls it from inside the class body. The default
// for widths belongs here alone; C++ does not allow the definition further down to repeat it.
std::string describe(RirizTreeQt& tree, bool widths = false);

// Gives each test a tree of nine columns that has not been filled yet, so a test can still change
// columns, size or expansion before its first fill. As a member of the derived class, m_tree is
// destroyed before the base's m_project, from which its rows were filled.
class TaskTreeTest : public ViewsFixture
{
protected:
    void SetUp() override
    {
        ViewsFixture::SetUp();
        // The base set-up has to come first: it remembers the current user, and build_project()
        // then makes "ann" the user. In the other order TearDown would put back "ann" and leave
        // her set for later tests.
        build_project();
        m_tree = std::make_unique<RirizTreeQt>();
        for (int c = 0; c < 9; ++c) {
            // A true second argument starts the column list over and false appends to it, so
            // column 0 clears whatever was there and 1 to 8 follow it.
            m_tree->add_column(c, c == 0);
        }
        m_tree->resize(900, 400);
    }
    // A null selection keeps the one the tree already has, while an empty list clears it. A failed
    // ASSERT here returns from this helper only, so the calling test still runs on.
    void fill(const OmIdList* selected = nullptr)
    {
        ASSERT_EQ(m_tree->fill_tree(*m_project, RirizQtData::instance(), selected), OmErrC_ok);
    }
    // Finds the row by entry id at the moment of the call. Use it again after a fill, since a fill
    // may have replaced the rows and left earlier pointers dangling.
    QTreeWidgetItem* row_of(const RirizEntry* e) const
    {
        return m_tree->get_item(OmId(e->get_id(), -1, -1));
    }
    std::vector<std::string> top_titles() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
            out.push_back(m_tree->topLevelItem(i)->text(0).toStdString());
        }
        return out;
    }
    static OmId key(const RirizEntry* e) { return OmId(e->get_id(), -1, -1); }
    // What a new tree of the same columns, size, expansion and selection
    // shows after one fill, which makes every row.
    std::string made_afresh();
    // What the tree shows, widths and all, once a fill has made its rows
    // again: a row hidden by someone else is never taken as shown.
    std::string refilled()
    {
        QTreeWidgetItem* first = m_tree->topLevelItem(0);
        if (first != nullptr) {
            // Hiding the row is the trick that forces the fill to make the rows again instead of
            // updating them. On an empty tree there is nothing to hide, first stays null, and the
            // check below then asks that the fill brought at least one row.
            first->setHidden(true);
        }
        fill();
        EXPECT_NE(m_tree->topLevelItem(0), first) << "made again";
        return describe(*m_tree, true);
    }
    std::unique_ptr<RirizTreeQt> m_tree;
};

// Everything a user sees of the tree: each row's cells with their colours,
// fonts, alignment, tip and icon, its states, and the column layout (with the
// widths, when asked).
std::string describe(RirizTreeQt& tree, bool widths)
{
    std::ostringstream out;
    for (int c = 0; c < tree.columnCount(); ++c) {
        out << "column " << c << " " << tree.headerItem()->text(c).toStdString() << " hidden "
            << tree.isColumnHidden(c);
        if (widths) {
            out << " width " << tree.columnWidth(c);
        }
        out << "\n";
    }
    // The iterator goes depth first through the items, including hidden rows and children of
    // closed ones, so a leftover row that the user could not see still makes two dumps differ.
    for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it) {
        const QTreeWidgetItem* row = *it;
        int depth = 0;
        // A top-level row has a null parent and gets depth 0; A1 under Alpha gets 1. Without the
        // depth, a child and a top row with equal cells would read the same.
        for (const QTreeWidgetItem* p = row->parent(); p != nullptr; p = p->parent()) {
            ++depth;
        }
        // The current cell is written as its column on the one current row and as -1 on the
        // others, so moving it along a row changes the dump as well as moving it to another row.
        out << tree.get_item_id(row).m_id << " depth " << depth << " selected " << row->isSelected()
            << " expanded " << row->isExpanded() << " current "
            << (tree.currentItem() == row ? tree.currentColumn() : -1) << " hidden "
            << row->isHidden() << " indicator " << row->childIndicatorPolicy() << " flags "
            << row->flags();
        for (int c = 0; c < tree.columnCount(); ++c) {
            // Icons cannot be compared by value, so the icon is drawn at 16 by 16 and its pixels
            // are hashed. Two separate icon objects with the same picture then give the same text.
            const QImage icon = row->icon(c).pixmap(16, 16).toImage();
            out << " | " << row->text(c).toStdString() << " "
                << row->background(c).color().name(QColor::HexArgb).toStdString() << "/"
                << row->background(c).style() << " "
                << row->foreground(c).color().name(QColor::HexArgb).toStdString() << "/"
                << row->foreground(c).style() << " " << row->font(c).bold() << " "
                << row->textAlignment(c) << " " << row->toolTip(c).toStdString() << " "
                << qHash(QByteArray(reinterpret_cast<const char*>(icon.bits()),
                                    static_cast<int>(icon.sizeInBytes())));
        }
        out << "\n";
    }
    return out.str();
}

std::string TaskTreeTest::made_afresh()
{
    RirizTreeQt fresh;
    // A new tree has no columns, so appending with false copies the list in order, repeated
    // numbers included.
    for (const int c : m_tree->get_columns()) {
        fresh.add_column(c, false);
    }
    fresh.resize(m_tree->size());
    fresh.show();
    // Expansion must be in place before the fill, because child rows are made only for rows that
    // are expanded at that time. The selection goes in as a local copy, so the fresh tree has no
    // hold on the list inside m_tree.
    fresh.m_expanded = m_tree->m_expanded;
    OmIdList picked = m_tree->m_selected;
    EXPECT_EQ(fresh.fill_tree(*m_project, RirizQtData::instance(), &picked), OmErrC_ok);
    // Proves that the yardstick itself made its rows. A skipped fill here would leave nothing
    // valid to compare with.
    EXPECT_EQ(fresh.get_skipped_fills(), 0);
    const std::string rows = describe(fresh);
    fresh.hide();
    return rows;
}

TEST_F(TaskTreeTest, RowsColumnsAndAlignment)
{
    fill();
    ASSERT_EQ(m_tree->columnCount(), 9);
    const char* titles[] = {"Title", "Start",  "End",      "Completion", "Duration",
                            "Spent", "Remain", "Priority", "Due"};
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(m_tree->headerItem()->text(c).toStdString(), titles[c]);
    }
    ASSERT_EQ(m_tree->topLevelItemCount(), 4);
    for (const RirizEntry* e : {m_alpha, m_beta, m_meeting, m_notes}) {
        QTreeWidgetItem* row = row_of(e);
        ASSERT_NE(row, nullptr) << e->get_summary();
        EXPECT_EQ(m_tree->get_item_id(row), e->get_ids(-1));
        for (int c = 0; c < 9; ++c) {
            SCOPED_TRACE(c);
            EXPECT_EQ(row->text(c).toStdString(), RirizDisplay::get_column_value(c, *e));
            // Title (0) and Due (8) are the two columns that must not be right-aligned; the seven
            // between them must be. Column 5, for example, gives left as false, so the
            // right-aligned comparison has to be true.
            const bool left = c == 0 || c == 8;
            EXPECT_EQ(row->textAlignment(c) == static_cast<int>(Qt::AlignRight | Qt::AlignVCenter),
                      !left);
        }
        EXPECT_FALSE(row->icon(0).isNull()) << "the entry's icon";
        EXPECT_FALSE(row->icon(3).isNull()) << "the baseline image";
        const QColor back = OmQtUtils::to_qcolor(RirizDisplay::get_colour(*e, false, OmDateSlot()));
        EXPECT_EQ(row->background(5).color(), back);
        EXPECT_EQ(row->foreground(5).color(), OmQtUtils::get_foreground(back));
        EXPECT_FALSE(row->font(0).bold());
    }
    // Markup in a title is text, never formatting.
    m_tree->set_system_expanded(key(m_alpha), true);
    fill();
    EXPECT_EQ(row_of(m_a1)->text(0).toStdString(), "A1 <b>draft</b>");
    shoot(*m_tree, "tasktree");
}

// Shows that columns and rows are independent: cutting the list from nine to one keeps the four
// top rows, and a tree with no column at all still gets them.
TEST_F(TaskTreeTest, ColumnListsAndSearchColumn)
{
    m_tree->add_column(0, true);
    fill();
    EXPECT_EQ(m_tree->columnCount(), 1);
    EXPECT_EQ(m_tree->topLevelItemCount(), 4);

    RirizTreeQt empty;
    ASSERT_EQ(empty.fill_tree(*m_project, RirizQtData::instance(), nullptr), OmErrC_ok);
    EXPECT_EQ(empty.columnCount(), 0);
    EXPECT_EQ(empty.topLevelItemCount(), 4) << "rows without columns";

    // True leaves the list as one 0 and false appends a second, so two columns are expected.
    // setup_columns() applies the list without a fill.
    m_tree->add_column(0, true);
    m_tree->add_column(0, false);
    m_tree->setup_columns();
    EXPECT_EQ(m_tree->columnCount(), 2) << "a column number may repeat";
}

TEST_F(TaskTreeTest, ARefillShowsWhatAFreshTreeShows)
{
    // Each step changes one thing the tree shows, or nothing; after the
    // fill the tree must look as a new tree filled once with the same
    // selection, expansion and size, and rows that took new values in place
    // as rows made again, at the widths a refill gives the columns.
    struct Step {
        const char* note;
        std::function<void()> change;
        // True means the first top-level row is the same object after the fill, not that nothing
        // changed: a new title or duration is written into the existing row. False is expected
        // where the set of rows, their order, the selection or something foreign to the tree has
        // changed.
        bool kept; // the rows on show stay
    };
    OmIdList beta_only;
    beta_only.add(key(m_beta));
    // Read by one fill and then set back to null by the loop. The step "the same selection"
    // therefore passes null and relies on the tree remembering Beta.
    const OmIdList* selected = nullptr;
    OmDBClipboardQt clipboard(*m_project);
    // The steps run in order and build on one another, for instance A3 added under Alpha stays for
    // the later ones. The lambdas call row_of() when they run, since refilled() replaces the rows
    // at the end of each round and a pointer taken here would be stale.
    const Step steps[] = {
        {"nothing", [] {}, true},
        {"a title", [&] { m_beta->set_summary("Beta two"); }, true},
        {"a duration under a closed row",
         [&] {
             m_a1->edit_due().set_duration_orig(hours(6));
             m_a1->edit_due().recalculate_duration(true);
         },
         true},
        {"a duration on show",
         [&] {
             m_beta->edit_due().set_duration_orig(hours(7));
             m_beta->edit_due().recalculate_duration(true);
         },
         true},
        {"a duration wider than its column",
         [&] {
             // The text for 7000 hours no longer fits the column, so the width has to grow
             // although the rows stay. The width comparison in the loop is what catches a column
             // left at its old size.
             m_beta->edit_due().set_duration_orig(hours(7000));
             m_beta->edit_due().recalculate_duration(true);
         },
         true},
        {"a title wider than the tree",
         [&] { m_meeting->set_summary("Meeting " + std::string(120, 'm')); }, true},
        {"the title short again", [&] { m_meeting->set_summary("Meeting"); }, true},
        {"nothing again", [] {}, true},
        {"the user opens a row", [&] { row_of(m_alpha)->setExpanded(true); }, false},
        {"a child under the open row", [&] { add_entry(*m_project, m_alpha, 'T', "A3"); }, false},
        {"a child's duration under the open row",
         [&] {
             m_a2->edit_due().set_duration_orig(hours(3));
             m_a2->edit_due().recalculate_duration(true);
         },
         true},
        {"a child's priority moves it up", [&] { m_a2->edit_priority().set_priority(90); }, false},
        {"a top row's priority moves it up", [&] { m_beta->edit_priority().set_priority(90); },
         false},
        {"a row cut, its colours", [&] { clipboard.cut_object(key(m_meeting), false); }, true},
        {"the cut undone", [&] { clipboard.cancel_cut(); }, true},
        {"a session", [&] { m_project->set_session_id(m_beta->get_id()); }, true},
        {"the session over", [&] { m_project->set_session_id(-1); }, true},
        {"a tip set on a row by someone", [&] { row_of(m_beta)->setToolTip(1, "stray"); }, false},
        {"fewer columns", [&] { m_tree->add_column(4, true); }, false},
        {"the columns back",
         [&] {
             for (int c = 0; c < 9; ++c) {
                 m_tree->add_column(c, c == 0);
             }
         },
         false},
        {"a selection", [&] { selected = &beta_only; }, false},
        {"the same selection", [] {}, true},
        {"the current cell moved along the row",
         [&] { m_tree->setCurrentItem(row_of(m_beta), 4, QItemSelectionModel::NoUpdate); }, true},
        {"the current row moved", [&] { m_tree->setCurrentItem(row_of(m_meeting)); }, false},
        {"a row hidden by someone", [&] { row_of(m_notes)->setHidden(true); }, false},
        {"a row added by someone",
         [&] { m_tree->addTopLevelItem(new QTreeWidgetItem(QStringList("stray"))); }, false},
        {"an entry deleted", [&] { m_notes->set_state(OmDBObject::E_StateDeleted); }, false},
        // Resized or dragged, the rows stay and the columns are sized as a
        // refill sizes them.
        {"the tree narrower", [&] { m_tree->resize(700, 400); }, true},
        {"the tree wider and taller", [&] { m_tree->resize(1100, 600); }, true},
        {"a duration after the resize",
         [&] {
             m_beta->edit_due().set_duration_orig(hours(8));
             m_beta->edit_due().recalculate_duration(true);
         },
         true},
        {"a column dragged wider", [&] { m_tree->setColumnWidth(2, 300); }, true},
        {"the user closes the row", [&] { row_of(m_alpha)->setExpanded(false); }, false},
        {"the user opens it again", [&] { row_of(m_alpha)->setExpanded(true); }, false},
        {"the open row's children deleted",
         [&] {
             // Loops over the child count instead of naming A1 and A2, because an earlier step has
             // added A3. With the children gone Alpha must look as it does in a fresh tree.
             for (int i = 0; i < m_alpha->get_nchildren(); ++i) {
                 m_alpha->get_child_no(i)->set_state(OmDBObject::E_StateDeleted);
             }
         },
         false},
        {"nothing at the end", [] {}, true},
    };
    m_tree->show();
    QApplication::processEvents();
    fill();
    // The first fill on show sizes the columns before the view has laid
    // itself out; from the second on a refill keeps the widths.
    refilled();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.note);
        // A copy taken before the change, so the loop can tell afterwards whether the step touched
        // the columns. "Fewer columns" goes from nine to one and "the columns back" from one to
        // nine; both skip the width comparison.
        const std::vector<int> columns = m_tree->get_columns();
        step.change();
        // Lets queued signals and the layout after a resize arrive before the fill. The first row
        // is noted only after this, so that the comparison covers the fill alone.
        QApplication::processEvents();
        const QTreeWidgetItem* first = m_tree->topLevelItem(0);
        fill(selected);
        selected = nullptr;
        EXPECT_EQ(m_tree->topLevelItem(0) == first, step.kept);

        EXPECT_EQ(describe(*m_tree), made_afresh());
        // At the widths a refill gives them. (A refill after new columns
        // sizes them afresh, as the first fill does; the one after it
        // settles them.)
        const std::string shown = describe(*m_tree, true);
        const std::string again = refilled();
        if (m_tree->get_columns() == columns) {
            EXPECT_EQ(shown, again);
        }
    }
    m_tree->hide();
}

// Over edits, ordinary and full passes with their plans, clock steps and
// changes of selection, expansion, order, clipboard, locale, editors and
// sessions: whenever a fill finds nothing moved and leaves the rows as they
// were, a fresh tree filled the slow way shows the same rows.
TEST_F(TaskTreeTest, AFillThatFindsNothingMovedShowsTheRowsAFreshTreeMakes)
{
    // Skips means the fill must raise the tree's count of skipped fills, Fills that it must not.
    // Either leaves that open, yet the rows are still compared with a fresh tree, so a wrong skip
    // is caught there too.
    enum Expect { Skips, Fills, Either };
    struct Step {
        const char* note;
        std::function<void()> change;
        Expect expect;
    };
    m_project->edit_settings().set_lookahead("3 months");
    // Due before the week's step below: the pass then finds it overdue,
    // with no stored value changed.
    m_beta->edit_due().set_due_orig(pdate(2027, 1, 8, 17));
    // Brings the calculated values up to date after an edit, as the steps that change stored
    // values need. Its ASSERT ends only the lambda, and the step then goes on to the fill.
    const auto pass = [&] {
        ASSERT_EQ(m_project->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok)
            << last_raised().text;
    };
    const auto full_pass = [&] {
        m_project->force_recalculate(true, true, true, true);
        ASSERT_EQ(m_project->recalculate(OmDatabase::E_RecalcAll), OmErrC_ok) << last_raised().text;
    };
    OmDBClipboardQt clipboard(*m_project);
    const OmLocale saved = *omlocale();
    // The locale is shared by the whole process, so it is restored by a destructor, which also
    // runs when an ASSERT leaves the test early. saved is declared first and so outlives this
    // object.
    struct LocaleBack {
        const OmLocale& saved;
        ~LocaleBack() { *omlocale() = saved; }
    } locale_back{saved};
    OmIdList beta_only;
    beta_only.add(key(m_beta));
    const OmIdList* selected = nullptr;
    const int order = m_project->get_settings().get_sortorder();
    // A skip needs more than unchanged entries. Moving the clock from 10 to 40 within one minute
    // may be skipped, a week's jump may not, and while a session runs even a step that changes
    // nothing must fill. Once the session has ended and the tree has filled again, skipping is
    // possible once more.
    const Step steps[] = {
        {"nothing", [] {}, Skips},
        {"an ordinary pass with nothing changed", pass, Skips},
        {"an edit and its pass",
         [&] {
             m_beta->edit_due().set_duration_orig(hours(9));
             pass();
         },
         Fills},
        {"a full pass that plans", full_pass, Either},
        {"nothing after the plans", [] {}, Skips},
        {"the clock past the minute's first second",
         [&] { set_now(pdate(2027, 1, 4, 9) + OmDuration(10)); }, Either},
        {"the clock within the minute", [&] { set_now(pdate(2027, 1, 4, 9) + OmDuration(40)); },
         Skips},
        // The pass alone finds the task overdue: no stamp moves, only the
        // values the phases work out.
        {"the clock a week on", [&] { set_now(pdate(2027, 1, 11, 9) + OmDuration(10)); }, Fills},
        {"the pass of the new week", pass, Fills},
        {"nothing in the new week", [] {}, Skips},
        {"a selection", [&] { selected = &beta_only; }, Fills},
        {"the same selection", [] {}, Skips},
        {"the user opens a row", [&] { row_of(m_alpha)->setExpanded(true); }, Fills},
        {"a child under the open row and its pass",
         [&] {
             add_entry(*m_project, m_alpha, 'T', "A3");
             pass();
         },
         Fills},
        {"the child's duration and its pass",
         [&] {
             m_a2->edit_due().set_duration_orig(hours(2));
             pass();
         },
         Fills},
        {"another order", [&] { m_project->set_sortorder(order == 0 ? 1 : 0); }, Either},
        {"the order back", [&] { m_project->set_sortorder(order); }, Either},
        {"a cut", [&] { clipboard.cut_object(key(m_meeting), false); }, Fills},
        {"the cut undone", [&] { clipboard.cancel_cut(); }, Fills},
        {"another decimal sign", [&] { omlocale()->set_decimal(","); }, Either},
        {"an entry in an editor",
         [&] { ASSERT_EQ(m_beta->edit(m_beta->get_id(), false), OmErrC_ok); }, Either},
        {"the editor's value, unmarked",
         [&] {
             m_beta->set_completion(50.0, true);
             m_beta->edit_due().recalculate_duration(true);
         },
         Fills},
        {"the edit cancelled", [&] { ASSERT_EQ(m_beta->revert(), OmErrC_ok); }, Fills},
        {"nothing after the editor", [] {}, Skips},
        {"a work session", [&] { m_project->set_session_id(m_beta->get_id()); }, Fills},
        {"the session goes on", [] {}, Fills},
        {"the session ended", [&] { m_project->set_session_id(-1); }, Fills},
        {"a row hidden by someone", [&] { row_of(m_notes)->setHidden(true); }, Fills},
        {"the current row moved", [&] { m_tree->setCurrentItem(row_of(m_meeting)); }, Fills},
        {"an entry deleted", [&] { m_notes->set_state(OmDBObject::E_StateDeleted); }, Fills},
        {"the tree narrower", [&] { m_tree->resize(700, 400); }, Fills},
        {"nothing at the end", [] {}, Skips},
    };
    m_tree->show();
    QApplication::processEvents();
    // The first passes still give entries their defaults.
    pass();
    pass();
    fill();
    int skipped_steps = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.note);
        step.change();
        QApplication::processEvents();
        // Taken after the events have run and directly before the fill, so the difference belongs
        // to this one fill.
        const int before = m_tree->get_skipped_fills();
        fill(selected);
        selected = nullptr;
        const bool skipped = m_tree->get_skipped_fills() != before;
        if (step.expect != Either) {
            EXPECT_EQ(skipped, step.expect == Skips);
        }
        skipped_steps += skipped ? 1 : 0;
        EXPECT_EQ(describe(*m_tree), made_afresh());
    }
    // Eight steps are marked Skips, so eight is the least the run can reach; a step marked Either
    // can only add to it. Adjust the number when such a step is added or removed.
    EXPECT_GE(skipped_steps, 8);
    m_tree->hide();
}

TEST_F(TaskTreeTest, ChildrenOnlyForExpandedRows)
{
    fill();
    QTreeWidgetItem* alpha = row_of(m_alpha);
    ASSERT_NE(alpha, nullptr);
    // A closed row has no child items, only the indicator that lets the user open it. Opening it
    // asks for a refresh, and the next fill makes the children.
    EXPECT_EQ(alpha->childCount(), 0);
    EXPECT_EQ(alpha->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_NE(row_of(m_beta)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

    QSignalSpy refresh(m_tree.get(), &RirizTreeQt::refreshDisplay);
    alpha->setExpanded(true);
    EXPECT_EQ(refresh.count(), 0) << "queued: after the expansion's own handling";
    QApplication::processEvents();
    EXPECT_EQ(refresh.count(), 1);

    fill();
    alpha = row_of(m_alpha);
    ASSERT_EQ(alpha->childCount(), 2);
    EXPECT_TRUE(alpha->isExpanded());
    EXPECT_EQ(alpha->child(0)->text(0).toStdString(), m_a1->get_summary());
    EXPECT_EQ(alpha->child(1)->text(0).toStdString(), m_a2->get_summary());
    // The fill opens Alpha again in the new rows. Were that taken for the user's doing, a listener
    // that answers the signal with a fill would be asked to fill over and over.
    EXPECT_EQ(refresh.count(), 1) << "a refill emits nothing";
}

TEST_F(TaskTreeTest, UserAndSystemExpansion)
{
    RirizEntry* b1 = add_entry(*m_project, m_beta, 'T', "B1");
    ASSERT_NE(b1, nullptr);
    // The first three flags say who opened which row, system_only is the argument to
    // clear_expanded(), and the last two give the rows expected to be open afterwards.
    struct Case {
        const char* note;
        bool user_alpha, system_alpha, system_beta;
        bool system_only;
        bool alpha_open, beta_open;
    };
    const Case cases[] = {
        {"user only stays", true, false, false, true, true, false},
        {"system only closes", false, true, true, true, false, false},
        {"both: the system's close wins", true, true, false, true, false, false},
        {"clear all", true, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // With false the user's expansions are dropped along with the system's, so no case
        // inherits open rows from the one before.
        m_tree->clear_expanded(false);
        fill();
        if (c.user_alpha) {
            row_of(m_alpha)->setExpanded(true);
        }
        if (c.system_alpha) {
            m_tree->set_system_expanded(key(m_alpha), true);
        }
        if (c.system_beta) {
            m_tree->set_system_expanded(key(m_beta), true);
        }
        fill();
        EXPECT_EQ(row_of(m_alpha)->isExpanded(), c.user_alpha || c.system_alpha);
        // Traced for the first case: the user opened Alpha and the program Beta, so a system-only
        // clear closes Beta and leaves Alpha open. In the third case both opened Alpha, and it
        // closes even though the user had opened it too.
        m_tree->clear_expanded(c.system_only);
        EXPECT_EQ(m_tree->get_system_expanded().size(), 0);
        fill();
        EXPECT_EQ(row_of(m_alpha)->isExpanded(), c.alpha_open);
        EXPECT_EQ(row_of(m_beta)->isExpanded(), c.beta_open);
    }
    // Closing a row the user opened, from the program's side.
    fill();
    row_of(m_alpha)->setExpanded(true);
    m_tree->set_system_expanded(key(m_alpha), false);
    fill();
    EXPECT_FALSE(row_of(m_alpha)->isExpanded());
    // Opening rows leaves queued refresh signals behind; they are delivered here while the tree
    // still exists.
    QApplication::processEvents();
}

TEST_F(TaskTreeTest, SelectionKeptAcrossRefills)
{
    OmIdList sel;
    sel.add(key(m_beta));
    fill(&sel);
    EXPECT_TRUE(row_of(m_beta)->isSelected());
    fill(nullptr);
    EXPECT_TRUE(row_of(m_beta)->isSelected()) << "a null selection keeps the previous one";
    // A new entry gives the next fill something to take in, so the remembered selection has to
    // survive more than a repeat of the same rows.
    m_project->add_object(new RirizEntry, m_project.get(), ZaZorad::C_EntryTag, "", -1,
                          std::string(), -1);
    fill(nullptr);
    EXPECT_TRUE(row_of(m_beta)->isSelected()) << "after the project changed";
    OmIdList none;
    fill(&none);
    EXPECT_TRUE(m_tree->selectedItems().isEmpty());
}

TEST_F(TaskTreeTest, ScrollRequestIsConsumed)
{
    for (int i = 0; i < 60; ++i) {
        // Numbers 100 to 159 have equal length, so they sort the same as text and as numbers, and
        // "Zulu" comes after them by title. With Alpha, Beta, the meeting and the notes that makes
        // 65 top rows, far more than a height of 200 can show.
        add_entry(*m_project, nullptr, 'T', "Filler " + std::to_string(100 + i));
    }
    RirizEntry* last = add_entry(*m_project, nullptr, 'T', "Zulu");
    m_tree->resize(600, 200);
    m_tree->show();
    fill();
    QScrollBar* bar = m_tree->verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);

    OmIdList none;
    // The request lasts for one fill, whether or not it finds something to scroll to. The fill
    // with an empty selection uses it up, so selecting Zulu afterwards does not move the bar until
    // a new request is made.
    m_tree->set_scroll_selected();
    fill(&none);
    EXPECT_EQ(bar->value(), 0) << "nothing selected: nothing scrolls";

    OmIdList sel;
    sel.add(key(last));
    fill(&sel);
    EXPECT_EQ(bar->value(), 0) << "the request was dropped by the last fill";
    m_tree->set_scroll_selected();
    fill(&sel);
    EXPECT_GT(bar->value(), 0);
    m_tree->hide();
}

TEST_F(TaskTreeTest, RunningSessionIsBold)
{
    // Only the title cell of the session's entry turns bold. The checks on column 1 and on Alpha
    // make sure the font does not spread to the rest of the row or to other rows.
    m_project->set_session_id(m_beta->get_id());
    fill();
    EXPECT_TRUE(row_of(m_beta)->font(0).bold());
    EXPECT_FALSE(row_of(m_beta)->font(1).bold());
    EXPECT_FALSE(row_of(m_alpha)->font(0).bold());
}

TEST_F(TaskTreeTest, ArrowKeysActAsClicks)
{
    m_tree->show();
    fill();
    m_tree->setFocus();
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
    // The spy is created after the first row was made current, so that call is not counted and the
    // single signal comes from the key press. The tree's own selection must follow at once,
    // without a fill.
    QSignalSpy selected(m_tree.get(), &OmTreeWidgetQt::idSelected);
    QTest::keyClick(m_tree.get(), Qt::Key_Down);
    EXPECT_EQ(selected.count(), 1);
    ASSERT_EQ(m_tree->m_selected.size(), 1);
    EXPECT_EQ(m_tree->m_selected.first_id(), m_tree->get_item_id(m_tree->topLevelItem(1)).m_id);
    m_tree->hide();
}

// The tree remembers the sizes of the cells it measured: every refill must
// still give the column widths of a tree that measures each cell afresh.
TEST_F(TaskTreeTest, RefillsSizeColumnsAsWithoutTheSizeMemo)
{
    RirizTreeQt plain;
    // Swaps in Qt's standard delegate, which measures cells without remembering sizes. The view
    // does not take ownership of a delegate, so plain is also made its parent and deletes it.
    plain.setItemDelegate(new QStyledItemDelegate(&plain));
    for (const int c : m_tree->get_columns()) {
        plain.add_column(c, false);
    }
    RirizTreeQt* trees[] = {m_tree.get(), &plain};
    // Changes to entries reach both trees through the shared project, but size, expansion and font
    // belong to a widget and must be applied to both, or the widths would differ for the wrong
    // reason.
    const auto each = [&](const std::function<void(RirizTreeQt&)>& act) {
        for (RirizTreeQt* t : trees) {
            act(*t);
        }
    };
    struct Step {
        const char* note;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"the first fill", [] {}},
        {"a title longer",
         [&] { m_beta->set_summary("Beta, with a much longer title than it had"); }},
        {"the trees narrower", [&] { each([](RirizTreeQt& t) { t.resize(300, 400); }); }},
        {"a row opened",
         [&] { each([&](RirizTreeQt& t) { t.set_system_expanded(key(m_alpha), true); }); }},
        {"a session: the long title bold", [&] { m_project->set_session_id(m_beta->get_id()); }},
        {"the title shorter again", [&] { m_beta->set_summary("Beta"); }},
        {"a duration on show",
         [&] {
             m_beta->edit_due().set_duration_orig(hours(70));
             m_beta->edit_due().recalculate_duration(true);
         }},
        {"the session ends", [&] { m_project->set_session_id(-1); }},
        {"the trees' font larger",
         [&] {
             QFont f = m_tree->font();
             // A new font makes remembered sizes stale although no text has changed. If they were
             // still used, m_tree would keep narrower columns than plain.
             f.setPointSize(f.pointSize() + 6);
             each([&](RirizTreeQt& t) { t.setFont(f); });
         }},
        {"the trees wider", [&] { each([](RirizTreeQt& t) { t.resize(1200, 400); }); }},
    };
    each([&](RirizTreeQt& t) {
        t.resize(900, 400);
        t.show();
    });
    for (const Step& step : steps) {
        SCOPED_TRACE(step.note);
        step.change();
        QApplication::processEvents();
        each([&](RirizTreeQt& t) {
            ASSERT_EQ(t.fill_tree(*m_project, RirizQtData::instance(), nullptr), OmErrC_ok);
        });
        ASSERT_EQ(m_tree->columnCount(), plain.columnCount());
        for (int c = 0; c < plain.columnCount(); ++c) {
            SCOPED_TRACE(c);
            EXPECT_EQ(m_tree->columnWidth(c), plain.columnWidth(c));
            EXPECT_EQ(m_tree->isColumnHidden(c), plain.isColumnHidden(c));
        }
    }
    each([](RirizTreeQt& t) { t.hide(); });
}

// A large tree filled in place gives the rows on screen their values at
// once and the others in later turns; a row scrolled into view meanwhile
// never shows the values of before, and once the turns are over the tree
// shows what a fresh tree filled once shows, at the widths and the scroll
// position a refill keeps.
TEST_F(TaskTreeTest, ALargeFillInPlaceSettlesToWhatAFreshTreeShows)
{
    std::vector<RirizEntry*> many;
    for (int i = 0; i < 1500; ++i) {
        RirizEntry* e = add_entry(*m_project, nullptr, 'T', "Task " + std::to_string(i));
        e->edit_due().set_duration_orig(hours(1 + i % 5));
        e->edit_due().recalculate_duration(true);
        many.push_back(e);
    }
    m_tree->set_system_expanded(key(m_alpha), true);
    const auto settle = [&] {
        QElapsedTimer clock;
        clock.start();
        // The limit of 20 seconds turns rows that never finish into a failed check instead of a
        // test that hangs. Each call handles events for about 50 ms at most before the state is
        // looked at again.
        while (m_tree->has_pending_rows() && clock.elapsed() < 20000) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        EXPECT_FALSE(m_tree->has_pending_rows());
    };
    // The rows on screen show what their entries give, whatever is still
    // to come for the others.
    const auto on_screen_current = [&] {
        int seen = 0;
        const int height = m_tree->viewport()->height();
        // Walks from the row at the top left corner of the viewport down to the first one that
        // starts below its edge, so partly visible rows count.
        for (QTreeWidgetItem* row = m_tree->itemAt(0, 0);
             row != nullptr && m_tree->visualItemRect(row).top() <= height;
             row = m_tree->itemBelow(row)) {
            const RirizEntry* e = m_project->get_entry_id(m_tree->get_item_id(row).m_id);
            ASSERT_NE(e, nullptr);
            for (int c = 0; c < 9; ++c) {
                EXPECT_EQ(row->text(c).toStdString(), RirizDisplay::get_column_value(c, *e))
                    << e->get_summary() << " column " << c;
            }
            ++seen;
        }
        // Guards against an empty walk: if no row were found at the corner, the loop would check
        // nothing and the test would pass without proof.
        EXPECT_GT(seen, 5);
    };
    const auto wheel = [&](int steps) {
        QWidget* port = m_tree->viewport();
        const QPoint at(port->width() / 2, port->height() / 2);
        for (int i = 0; i < steps; ++i) {
            QWheelEvent turn(at, port->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            // sendEvent() handles the wheel step before it returns and does not run the event
            // loop, so the rows still to come get no turn between scrolling and the check. An
            // angle of -120 is one notch down.
            QApplication::sendEvent(port, &turn);
        }
    };
    int round = 0;
    const auto every_duration = [&] {
        ++round;
        for (std::size_t i = 0; i < many.size(); ++i) {
            // Gives 1 to 7 hours and shifts with the round, so an entry's value differs from the
            // round before: entry 0 gets 2 hours in round 1 and 3 in round 2. An old value left in
            // a row therefore shows up.
            many[i]->edit_due().set_duration_orig(hours(1 + static_cast<int>(i + round) % 7));
            many[i]->edit_due().recalculate_duration(true);
        }
    };
    struct Step {
        const char* note;
        std::function<void()> change;
        int wheel; // wheel steps down while rows are still to come
    };
    const Step steps[] = {
        {"every duration", every_duration, 0},
        {"every duration, scrolled while the rest comes", every_duration, 40},
        {"some titles longer, scrolled far",
         [&] {
             // Every 97th of the 1500 entries, 0 to 1455, gives 16 longer titles spread over the
             // list, most of them far off screen.
             for (std::size_t i = 0; i < many.size(); i += 97) {
                 many[i]->set_summary("A much longer title for task " + std::to_string(i));
             }
         },
         200},
        {"every duration again", every_duration, 5},
    };
    m_tree->show();
    QApplication::processEvents();
    fill();
    settle();
    refilled();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.note);
        step.change();
        fill();
        // Checked before any event runs. If the fill had done all rows at once, the scrolling
        // below would not test rows that are still waiting.
        EXPECT_TRUE(m_tree->has_pending_rows()) << "the rows off screen come later";
        on_screen_current();
        if (step.wheel > 0) {
            const int before = m_tree->verticalScrollBar()->value();
            wheel(step.wheel);
            EXPECT_GT(m_tree->verticalScrollBar()->value(), before);
            on_screen_current();
        }
        settle();
        const int scrolled = m_tree->verticalScrollBar()->value();
        EXPECT_EQ(describe(*m_tree), made_afresh());
        // Dumped before refilled(), which replaces the rows. The scroll position is likewise noted
        // first, to show that making all rows again does not move the view.
        const std::string shown = describe(*m_tree, true);
        EXPECT_EQ(shown, refilled());
        EXPECT_EQ(m_tree->verticalScrollBar()->value(), scrolled) << "a refill keeps the place";
    }

    // An entry deleted while rows are still to come: the rest is dropped,
    // a fill is asked for, and it shows the rows without it.
    QSignalSpy asked(m_tree.get(), &RirizTreeQt::refreshDisplay);
    every_duration();
    fill();
    ASSERT_TRUE(m_tree->has_pending_rows());
    // Comes between the fill and the later turns on purpose, so the waiting work meets a project
    // that has changed under it. settle() then ends because the rest is dropped, and exactly one
    // refresh must have been asked for.
    many.back()->set_state(OmDBObject::E_StateDeleted);
    settle();
    EXPECT_EQ(asked.count(), 1);
    // Nothing here is connected to the refresh signal except the spy, so the test does the
    // requested fill itself. It may leave rows for later turns again, hence the second settle()
    // before comparing.
    fill();
    settle();
    EXPECT_EQ(describe(*m_tree), made_afresh());
    m_tree->hide();
}

} // namespace
