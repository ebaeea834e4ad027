/*
 * Fills the day view through a query that counts its calls and can fail, return a test's own items
 * or fall back on the project's entries, and checks the rows, colours, selection and pixels that
 * result. Tests of single rules fill the fixture's view and read its rows back. Tests of reused
 * rows and remembered text sizes compare a view with a twin that starts from new rows or measures
 * every row, after the same fills. A fill may skip its query when nothing changed, so tests add a
 * project entry or set another date before a fill that must show new items. The last test checks
 * the images of the day page instead.
 */
#include "AppDaziruRudiz/qt/viewsfixture.h"

#include "AppDaziruRudiz/qt/views/dayviewqt.h"
#include "LibDate/calendar/omcalendarentry.h"
#include "LibDate/calendar/omcalendarquery.h"
#include "LibDate/qt/omcalendarmgrqt.h"
#include "LibDate/qt/omdayviewqt.h"
#include "LibGui/qt/framework/omqtutils.h"
#include "LibGui/qt/widgets/omhtmldelegateqt.h"

#include <QDataStream>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The tests steer the query through m_items and m_fail and read m_queries to learn whether a fill
// asked for entries or kept its rows. The view and the calendar manager are made anew for each
// test, so no count, selection or row carries over.
class DayViewTest : public ViewsFixture
{
protected:
    void SetUp() override
    {
        ViewsFixture::SetUp();
        build_project();
        m_calendar = std::make_unique<OmCalendarMgrQt>();
        m_calendar->set_date(pdate(2027, 1, 4));
        m_view = std::make_unique<DayViewQt>();
        m_view->resize(700, 400);
        m_view->set_query(
            [this](const Zizev& p, const OmDateSlot& days, OmCalendar& cal, int user) {
                // Counted before the failure is decided, so that a failed query shows in m_queries
                // as well.
                ++m_queries;
                if (m_fail) {
                    return omwarning(OmErrC_InvalidValue, OMLOC, "the query failed");
                }
                // With no items set the project's own query runs, so a test that wants the
                // project's entries leaves m_items empty.
                if (!m_items.empty()) {
                    // The calendar can still hold the entries of an earlier fill; without this
                    // they would stand beside the new ones.
                    cal.remove_all();
                    for (const OmCalendarEntry& e : m_items) {
                        cal.add_entry(new OmCalendarEntry(e));
                    }
                    // The cast gives the returns of the lambda one type, which the deduction of
                    // its return type demands.
                    return static_cast<int>(OmErrC_ok);
                }
                return DayViewQt::project_query(p, days, cal, user);
            });
    }
    // The arguments are the same objects on every call, so whether a fill queries depends only on
    // what the test changed in the project, the date, the view or the query's last outcome.
    int fill()
    {
        return m_view->fill_day_view(*m_project, *m_calendar, OmIdList(), RirizQtData::instance(),
                                     m_ann->get_id());
    }
    // The texts of one column from the top row down, so a comparison checks the order and the
    // number of rows along with their texts. Column 0 holds the times and column 1 the titles.
    std::vector<std::string> column(int c) const
    {
        std::vector<std::string> out;
        for (int i = 0; i < m_view->topLevelItemCount(); ++i) {
            out.push_back(m_view->topLevelItem(i)->text(c).toStdString());
        }
        return out;
    }
    // An entry with no image and no tip text. The sequence number tells several slots of one entry
    // apart, and an equal start and end make a point in time.
    static OmCalendarEntry item(int id, int seq, int type, int grouping, const std::string& text,
                                const OmDate& start, const OmDate& end)
    {
        return OmCalendarEntry(OmId(id, seq, -1), type, grouping, std::string(), text,
                               std::string(), OmDateSlot(start, end));
    }
    std::unique_ptr<OmCalendarMgrQt> m_calendar;
    std::unique_ptr<DayViewQt> m_view;
    std::vector<OmCalendarEntry> m_items;
    int m_queries = 0;
    bool m_fail = false;
};

TEST_F(DayViewTest, QueriesOnlyWhenSomethingChanged)
{
    // The fixture's project supplies the entries here, since m_items stays empty; that is also
    // where the current-time line comes from.
    ASSERT_EQ(fill(), OmErrC_ok);
    EXPECT_EQ(m_queries, 1);
    ASSERT_EQ(fill(), OmErrC_ok);
    EXPECT_EQ(m_queries, 1) << "the second fill only moves the current-time line";

    set_now(pdate(2027, 1, 4, 11));
    ASSERT_EQ(fill(), OmErrC_ok);
    // Without this flag the loop would pass unnoticed if the calendar held no current-time entry
    // at all.
    bool moved = false;
    for (int i = 0; i < m_view->get_calendar().get_nentries(); ++i) {
        const OmCalendarEntry* e = m_view->get_calendar().get_entry_no(i);
        if (e->get_data_type() == 'n') {
            // The line stands at the clock's instant, shown in the user's zone.
            EXPECT_EQ(e->get_time().m_start.get_time_t(), pdate(2027, 1, 4, 11).get_time_t());
            moved = true;
        }
    }
    EXPECT_TRUE(moved);

    // The count goes from 1 to 2 here, which also shows that the fill after set_now() moved the
    // line without a query.
    add_entry(*m_project, nullptr, 'T', "New");
    ASSERT_EQ(fill(), OmErrC_ok);
    EXPECT_EQ(m_queries, 2) << "the project changed";
    m_calendar->set_date(pdate(2027, 1, 5));
    ASSERT_EQ(fill(), OmErrC_ok);
    EXPECT_EQ(m_queries, 3) << "other days";
}

TEST_F(DayViewTest, FailedQueryIsTriedAgain)
{
    // The failure comes on the very first fill, so there are no good rows to fall back on. The
    // warning has to reach the caller of fill_day_view().
    m_fail = true;
    EXPECT_TRUE(isomwarn(fill()));
    EXPECT_EQ(m_queries, 1);
    m_fail = false;
    // Setting m_items changes neither the project nor the date, so the next query can only come
    // from the view knowing that its last one failed.
    m_items = {
        item(m_beta->get_id(), 1, 'p', 7, "Beta", pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 10))};
    ASSERT_EQ(fill(), OmErrC_ok);
    EXPECT_EQ(m_queries, 2) << "no change since, but the rows on show were never queried";
    EXPECT_EQ(column(1), std::vector<std::string>{"Beta"});
}

TEST_F(DayViewTest, TimeTexts)
{
    // Made with plocal() because the expected texts are clock times as the user reads them.
    const OmDate d9 = plocal(2027, 1, 4, 9);
    const OmDate d10 = plocal(2027, 1, 4, 10);
    // Sorted by start these give "from before" (20:00 the day before), "inside" and "past the end"
    // (both 9:00) and "a point" (10:00), which is the order of the expected texts below, not the
    // order of this list.
    m_items = {item(1, 1, 'p', 1, "inside", d9, d10),
               item(2, 1, 'p', 2, "from before", plocal(2027, 1, 3, 20), d10),
               item(3, 1, 'p', 3, "past the end", d9, plocal(2027, 1, 5, 2)),
               item(4, 1, 'p', 4, "a point", d10, d10)};
    const std::string t9 = d9.to_string("%t");
    const std::string t10 = d10.to_string("%t");
    struct Case {
        int width;
        std::vector<std::string> times;
    };
    // The limit lies between 599 and 600 pixels. At 600 a row shows start and end, with dots for
    // an end of the slot outside the day; at 599 only the start is left, so "from before" shrinks
    // to the dots alone. A point shows its single time at both widths.
    const Case cases[] = {
        {600, {"... - " + t10, t9 + " - " + t10, t9 + " - ...", t10}},
        {599, {"...", t9, t9, t10}},
    };
    m_project->edit_settings().set_daysortorder(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        m_view->resize(c.width, 300);
        // One o'clock is still the same day but another date value, so the second case does not
        // ask for exactly what the first one did.
        m_calendar->set_date(c.width == 600 ? plocal(2027, 1, 4) : plocal(2027, 1, 4, 1));
        ASSERT_EQ(fill(), OmErrC_ok);
        EXPECT_EQ(column(0), c.times);
    }
}

TEST_F(DayViewTest, GroupedOrTimeOrder)
{
    // Two items share group 3 and are listed with the later one first, so the test sees the order
    // within a group as well as the order of the groups.
    m_items = {item(1, 1, 'p', 5, "g5 at 9", pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 10)),
               item(2, 1, 'p', 3, "g3 at 11", pdate(2027, 1, 4, 11), pdate(2027, 1, 4, 12)),
               item(3, 1, 'p', 200, "g200 at 8", pdate(2027, 1, 4, 8), pdate(2027, 1, 4, 9)),
               item(4, 1, 'p', 3, "g3 at 10", pdate(2027, 1, 4, 10), pdate(2027, 1, 4, 11))};
    m_project->edit_settings().set_daysortorder(0);
    ASSERT_EQ(fill(), OmErrC_ok);
    // Groups come in rising order and each is sorted by time: 3 at 10:00, 3 at 11:00, then 5 at
    // 9:00. Group 200 lies beyond the groups a grouped fill goes through, so its row is left out.
    EXPECT_EQ(column(1), (std::vector<std::string>{"g3 at 10", "g3 at 11", "g5 at 9"}));
    m_project->edit_settings().set_daysortorder(2);
    // Another hour of the same day gives the fill a changed date while the items stay the same.
    m_calendar->set_date(pdate(2027, 1, 4, 2));
    ASSERT_EQ(fill(), OmErrC_ok);
    // In time order the group plays no part, so the item of group 200 appears, and first, because
    // it starts at 8:00.
    EXPECT_EQ(column(1),
              (std::vector<std::string>{"g200 at 8", "g5 at 9", "g3 at 10", "g3 at 11"}));
}

// A title that looks like an image path is still the row's text.
TEST_F(DayViewTest, ATitleLikeAnImagePathIsShownAsText)
{
    m_items = {item(m_beta->get_id(), 1, 'p', 1, ":/images/32/Gold.png", pdate(2027, 1, 4, 9),
                    pdate(2027, 1, 4, 10))};
    ASSERT_EQ(fill(), OmErrC_ok);
    EXPECT_EQ(column(1), std::vector<std::string>{":/images/32/Gold.png"});
    // The item carries no image, so an icon in this cell could only have been made from the title.
    EXPECT_TRUE(m_view->topLevelItem(0)->icon(1).isNull());
}

TEST_F(DayViewTest, ColoursByKind)
{
    const OmDate a = pdate(2027, 1, 4, 9);
    const OmDate b = pdate(2027, 1, 4, 10);
    // The groupings rise from 1 to 7 along the list, so a grouped fill keeps row i beside
    // expected[i]. Id 9999 belongs to no entry, which leaves its row white.
    m_items = {item(m_beta->get_id(), 1, 's', 1, "session", a, b),
               item(m_beta->get_id(), 2, 'p', 2, "plan", a, b),
               item(m_beta->get_id(), 3, 'r', 3, "predicted", a, b),
               item(DayViewQt::C_CurrentTimeId, -1, 'n', 4, "Current Time", a, a),
               item(-1, -1, 'd', 5, "hours", a, b),
               item(9999, -1, 'X', 6, "nobody", a, b),
               item(m_meeting->get_id(), -1, 'A', 7, "meeting", a, b)};
    ASSERT_EQ(fill(), OmErrC_ok);
    // An appointment has no fixed colour: it comes from the entry and the day on show, so it is
    // worked out after the fill, when the view's day slot is set.
    const QColor meeting =
        OmQtUtils::to_qcolor(RirizDisplay::get_colour(*m_meeting, true, m_view->get_day_slot()));
    const QColor expected[] = {QColor(210, 210, 210),
                               QColor(240, 255, 240),
                               QColor(240, 255, 240),
                               QColor(255, 255, 0),
                               QColor(200, 200, 255),
                               QColor(255, 255, 255),
                               meeting};
    ASSERT_EQ(m_view->topLevelItemCount(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        QTreeWidgetItem* row = m_view->topLevelItem(i);
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(row->background(c).color(), expected[i]);
            // The text colour follows from the background, so a row that changes its background
            // without its foreground fails here.
            EXPECT_EQ(row->foreground(c).color(), OmQtUtils::get_foreground(expected[i]));
        }
    }
}

// The view's own Tab and Escape are the view's: the delegates that watch it
// for changes never take them for an editor's keys.
TEST_F(DayViewTest, TheViewsKeysAreNotAnEditors)
{
    ASSERT_EQ(fill(), OmErrC_ok);
    // Qt's item delegates answer Tab, Backtab and Escape by closing the editor they watch. A
    // closeEditor signal here would mean that a delegate took the view itself for an editor.
    int closed = 0;
    for (int c = 0; c < 2; ++c) {
        ASSERT_NE(m_view->itemDelegateForColumn(c), nullptr);
        QObject::connect(m_view->itemDelegateForColumn(c), &QAbstractItemDelegate::closeEditor,
                         [&closed] { ++closed; });
    }
    for (const int key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Escape}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent() delivers at once and passes through the event filters on the view, so the
        // count is final when the loop ends.
        QApplication::sendEvent(m_view.get(), &press);
    }
    EXPECT_EQ(closed, 0);
}

TEST_F(DayViewTest, HeaderAndSelection)
{
    m_items = {
        item(m_beta->get_id(), 1, 'p', 1, "Beta 1", pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 10)),
        item(m_beta->get_id(), 2, 'p', 2, "Beta 2", pdate(2027, 1, 4, 11), pdate(2027, 1, 4, 12))};
    ASSERT_EQ(fill(), OmErrC_ok);
    const std::string day = pdate(2027, 1, 4).to_string("%a %E");
    EXPECT_EQ(m_view->headerItem()->text(1).toStdString(), day);
    // The resource's name joins the day in the header only when the project has several users. The
    // change of the setting has to show after the next fill.
    m_project->edit_settings().enable_feature(Zizev::C_FeatureMultiUser, true);
    ASSERT_EQ(fill(), OmErrC_ok);
    EXPECT_EQ(m_view->headerItem()->text(1).toStdString(), day + ": ann");

    QSignalSpy selected(m_view.get(), &DayViewQt::id_selected);
    OmIdList ids;
    // The row is found by id and sequence number: the 7 differs from the -1 in the items' ids and
    // must not stop the match, while sequence 2 picks the second Beta row and not the first.
    ids.add(m_beta->get_id(), 2, 7); // another view's group
    m_view->set_selected(ids);
    EXPECT_FALSE(m_view->topLevelItem(0)->isSelected());
    EXPECT_TRUE(m_view->topLevelItem(1)->isSelected());
    EXPECT_EQ(selected.count(), 0) << "mirroring emits nothing";

    // A click here is not undone by the next fill.
    m_view->selection_changed();
    EXPECT_EQ(selected.count(), 1);
    const int before = m_queries;
    // The project does change, so a fill would query if it were not for the selection just made.
    add_entry(*m_project, nullptr, 'T', "Changed");
    ASSERT_EQ(fill(), OmErrC_ok);
    EXPECT_EQ(m_queries, before) << "the fill after a selection here is skipped";
    // The skip holds for one fill only, and the change is not lost: this fill still finds the
    // project newer than the rows and queries.
    ASSERT_EQ(fill(), OmErrC_ok);
    EXPECT_EQ(m_queries, before + 1);
}

TEST_F(DayViewTest, ProjectRowsAndScreenshot)
{
    // m_items stays empty in this test, so the rows come from the project's own query: planned
    // time, a session, an appointment and the current-time line.
    const int ann = m_ann->get_id();
    m_beta->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 11)),
                                           ann);
    m_a1->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 1, 4, 13), pdate(2027, 1, 4, 15)),
                                         ann);
    // A session is given by start and length: 7:00 and 1.5 hours end at 8:30.
    m_a2->edit_spent().add_session(pdate(2027, 1, 4, 7), hours(1.5), ann);
    m_meeting->edit_etime().set_orig_date(
        OmDateSlot(pdate(2027, 1, 4, 11, 30), pdate(2027, 1, 4, 12, 30)));
    m_meeting->edit_etime().set_calc_date(
        OmDateSlot(pdate(2027, 1, 4, 11, 30), pdate(2027, 1, 4, 12, 30)));
    m_project->edit_settings().set_daysortorder(2);
    ASSERT_EQ(fill(), OmErrC_ok);
    const std::vector<std::string> summaries = column(1);
    // Each title is looked for at any position, so further rows of the project do not disturb the
    // test.
    for (const char* want : {"Beta", "A1 <b>draft</b>", "A2 review", "Meeting", "Current Time"}) {
        EXPECT_NE(std::find(summaries.begin(), summaries.end(), want), summaries.end()) << want;
    }
    for (int i = 0; i < m_view->topLevelItemCount(); ++i) {
        // The HTML delegate reads this role from the title's column; without it "A1 <b>draft</b>"
        // could be drawn in bold with its tags gone.
        EXPECT_TRUE(m_view->topLevelItem(i)->data(1, OmHtmlDelegateQt::C_PlainTextRole).toBool())
            << "a title never becomes markup";
    }
    m_view->resize(720, 320);
    m_view->show();
    shoot(*m_view, "dayview");
    m_view->hide();
}

// A title is the user's plain text: with markup characters, or looking
// like markup, it shows as written, in its row's colour and at the height
// of every other row, in the first fill and when the rows are filled again.
TEST_F(DayViewTest, TitlesShowAsWrittenInTheRowsColourAndHeight)
{
    const std::vector<std::string> titles = {
        "Plain title",      "A1 <b>draft</b>", "a &lt; b", "Fish & chips",
        "Say \"hi\" <now>", "<!doctype html>", "x < y",
    };
    // One item an hour from 8:00, so that sorting by time gives the rows in the order of the
    // titles and column(1) can be compared with the list. All are sessions, which gives every row
    // the same grey.
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const int hour = 8 + static_cast<int>(i);
        m_items.push_back(item(m_beta->get_id(), static_cast<int>(i) + 1, 's', 7, titles[i],
                               pdate(2027, 1, 4, hour), pdate(2027, 1, 4, hour, 30)));
    }
    m_project->edit_settings().set_daysortorder(2);
    m_view->resize(720, 360);
    m_view->show();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first fill" : "filled again");
        // A new entry changes the project, so the second pass queries and fills the existing rows
        // again instead of keeping them as they are.
        add_entry(*m_project, nullptr, 'J', "note");
        ASSERT_EQ(fill(), OmErrC_ok);
        EXPECT_EQ(column(1), titles);
        const QImage shot = m_view->grab().toImage();
        const QColor grey(210, 210, 210);
        // The first title has no markup characters, so its row gives the height the others must
        // keep.
        const int height = m_view->visualItemRect(m_view->topLevelItem(0)).height();
        for (int i = 0; i < m_view->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = m_view->topLevelItem(i);
            SCOPED_TRACE(row->text(1).toStdString());
            // visualRect() counts from the viewport, while the grabbed image covers the whole
            // widget with its header; the shift brings the two together.
            const QRect cell = m_view->visualRect(m_view->model()->index(i, 1))
                                   .translated(m_view->viewport()->pos());
            EXPECT_EQ(cell.height(), height);
            // One point near the right edge and one in the top left corner: both should be bare
            // background, so a title painted with a ground of its own shows up as another colour.
            EXPECT_EQ(shot.pixelColor(cell.right() - 2, cell.center().y()), grey);
            EXPECT_EQ(shot.pixelColor(cell.left() + 1, cell.top() + 1), grey);
        }
        shoot(*m_view, pass == 0 ? "dayview_titles" : "dayview_titles_again");
    }
    m_view->hide();
}

// Rows made one at a time, each filled inside the tree (the plain way): the
// calendar's order, grouped unless the sort order is 2.
void fill_one_at_a_time(DayViewQt& view, const Zizev& project, const OmCalendarMgrQt& calendar,
                        int user)
{
    // This fill is needed for the calendar it leaves in the view; its rows are then replaced. A
    // failed assertion leaves only this helper, so the callers compare the row counts again before
    // they use the rows.
    ASSERT_EQ(view.fill_day_view(project, calendar, OmIdList(), RirizQtData::instance(), user),
              OmErrC_ok);
    const OmCalendar& cal = view.get_calendar();
    std::vector<OmCalendarEntry*> order;
    const bool by_time = project.get_settings().get_daysortorder() == 2;
    // In time order the outer loop runs once, with g at -1, and takes every entry. Grouped, it
    // runs from 0 to 127, so an entry of group 128 or more matches no pass and gets no row.
    for (int g = by_time ? -1 : 0; g < (by_time ? 0 : 128); ++g) {
        for (int i = 0; i < cal.get_nentries(); ++i) {
            OmCalendarEntry* e = const_cast<OmCalendarEntry*>(cal.get_entry_no(i));
            if (by_time || e->get_grouping() == g) {
                order.push_back(e);
            }
        }
    }
    // The order is collected before the refill starts, and the rows are added and filled between
    // start_refill() and complete_refill().
    ASSERT_EQ(view.start_refill(), OmErrC_ok);
    for (OmCalendarEntry* e : order) {
        auto* row = new QTreeWidgetItem();
        // The row joins the tree before it gets its values, so each value is set on a row that
        // already belongs to a view. From here on the tree owns it.
        view.addTopLevelItem(row);
        ASSERT_EQ(view.fill_item(*row, *e, project, RirizQtData::instance()), OmErrC_ok);
    }
    ASSERT_EQ(view.complete_refill(), OmErrC_ok);
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->minimum());
}

QByteArray row_bytes(const QTreeWidgetItem& row)
{
    // The bytes hold the values of all roles, including icons and brushes. Flags, selection and
    // hidden state are not in them, so expect_same_view() compares those separately.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    row.write(out);
    return bytes;
}

// Every cell's values (all roles, in the order they were set), the rows'
// states, the current row, the columns and the pixels.
void expect_same_view(DayViewQt& got, DayViewQt& want)
{
    // The loops below use the same index in both views, so a different number of rows has to end
    // the comparison here.
    ASSERT_EQ(got.topLevelItemCount(), want.topLevelItemCount());
    for (int i = 0; i < want.topLevelItemCount(); ++i) {
        SCOPED_TRACE(i);
        const QTreeWidgetItem* g = got.topLevelItem(i);
        const QTreeWidgetItem* w = want.topLevelItem(i);
        EXPECT_EQ(g->text(0), w->text(0));
        EXPECT_EQ(g->text(1), w->text(1));
        EXPECT_EQ(row_bytes(*g), row_bytes(*w));
        EXPECT_EQ(g->flags(), w->flags());
        EXPECT_EQ(g->isSelected(), w->isSelected());
        // The item and the selection model are both asked, since a refill that touches only one of
        // them would leave the two at odds.
        EXPECT_EQ(got.selectionModel()->isRowSelected(i, QModelIndex()),
                  want.selectionModel()->isRowSelected(i, QModelIndex()));
        EXPECT_EQ(g->isHidden(), w->isHidden());
        EXPECT_EQ(g->childCount(), 0);
    }
    const auto row_of = [](DayViewQt& v) {
        // Two views without a current row both give -1 and so count as equal.
        return v.currentItem() != nullptr ? v.indexOfTopLevelItem(v.currentItem()) : -1;
    };
    EXPECT_EQ(row_of(got), row_of(want));
    EXPECT_EQ(got.selectedItems().size(), want.selectedItems().size());
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(got.columnWidth(c), want.columnWidth(c)) << "column " << c;
        EXPECT_EQ(got.isColumnHidden(c), want.isColumnHidden(c));
        EXPECT_EQ(got.headerItem()->text(c), want.headerItem()->text(c));
    }
    EXPECT_EQ(got.minimumSize(), want.minimumSize());
    EXPECT_EQ(got.maximumSize(), want.maximumSize());
    EXPECT_EQ(got.verticalScrollBar()->value(), want.verticalScrollBar()->value());
    EXPECT_EQ(got.uniformRowHeights(), want.uniformRowHeights());
    // Layout and painting put off by the fill are finished first, so that both images show the
    // final state.
    QApplication::processEvents();
    EXPECT_TRUE(got.grab().toImage() == want.grab().toImage()) << "the pixels differ";
}

// Items of one day: entries with several slots, an entry whose slots
// carry other titles and images, kinds with fixed colours, ids of no
// entry, starts before the day, ends after it, points, groupings out of
// range, a title with markup.
std::vector<OmCalendarEntry> day_items(int count, int salt, const std::vector<int>& ids)
{
    static const std::vector<std::string> images = {
        "", RirizDisplay::C_TodoImage, RirizDisplay::C_AppointmentImage,
        RirizDisplay::C_TimeSpentImage, ":/LibGui/images/16/Calendar.png"};
    static const char kinds[] = {'s', 'p', 'r', 'A', 'T', 'n', 'd', 'J'};
    const OmDate day = pdate(2027, 1, 4);
    std::vector<OmCalendarEntry> out;
    for (int i = 0; i < count; ++i) {
        // Everything about an item follows from k, so equal arguments give equal lists. For k = 49
        // the start is 49 * 37 % 1440 = 373 minutes, or 6:13; as a multiple of 7 it ends at 1:00
        // the next day; the kind is 'p', the sequence 4 and the group 343 % 131 = 81.
        const int k = i + salt;
        const int id = ids[static_cast<std::size_t>(k) % ids.size()];
        OmDate start = day + OmDuration(static_cast<std::int64_t>((k * 37) % 1440) * 60);
        // Every ninth item starts at 22:00 the day before. With the usual 45 minutes it is over
        // before the day begins; with k = 63, also a multiple of 7, it covers the whole day.
        if (k % 9 == 0) {
            start = day - OmDuration(2 * 3600);
        }
        OmDate end = start + OmDuration(45 * 60);
        // Tested before the multiples of 7, so k = 35 is a point and not a long slot.
        if (k % 5 == 0) {
            end = start;
        } else if (k % 7 == 0) {
            end = day + OmDuration(25 * 3600);
        }
        // Multiples of 6 take the markup title first, so k = 12 does not become a "Slot" title.
        // The "Slot" titles differ from the "Entry" titles that other slots of the same id carry.
        const std::string title = k % 6 == 0   ? "A1 <b>draft</b>"
                                  : k % 4 == 0 ? "Slot " + std::to_string(k % 3)
                                               : "Entry " + std::to_string(id);
        // The groups run from 0 to 130, and those from 128 up have no row in a grouped fill: k =
        // 37 gives 259 % 131 = 128.
        out.emplace_back(OmId(id, k % 5, -1), kinds[k % 8], (k * 7) % 131,
                         images[static_cast<std::size_t>(k / 3) % images.size()], title,
                         std::string(), OmDateSlot(start, end));
    }
    return out;
}

// A fill that fills the last fill's rows again and measures each text once
// shows what a fill into new rows that measures every row shows (every
// cell, state, column width and pixel), and every row
// holds what a row filled alone holds; at both widths, in both orders, with
// and without a selection, with more rows and fewer.
TEST_F(DayViewTest, RowsFilledAgainEqualNewRows)
{
    // 9999 and -1 belong to no entry and C_CurrentTimeId names the clock's line, so rows without
    // an entry behind them are reused among the others.
    const std::vector<int> ids = {m_beta->get_id(),
                                  m_a1->get_id(),
                                  m_meeting->get_id(),
                                  m_a2->get_id(),
                                  9999,
                                  DayViewQt::C_CurrentTimeId,
                                  -1,
                                  m_alpha->get_id()};
    struct Case {
        int width;
        int order;
        bool select;
    };
    // 720 and 560 lie on either side of the 600 pixels at which the time texts change, so both the
    // long and the short texts are measured.
    const Case cases[] = {{720, 0, false}, {720, 2, true}, {560, 0, true}, {560, 2, false}};
    const auto query = [this](const Zizev&, const OmDateSlot&, OmCalendar& cal, int) {
        cal.remove_all();
        for (const OmCalendarEntry& e : m_items) {
            cal.add_entry(new OmCalendarEntry(e));
        }
        return static_cast<int>(OmErrC_ok);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << " order " << c.order << " select " << c.select);
        m_project->edit_settings().set_daysortorder(c.order);
        // Both go through the same fills; the twin's rows are deleted
        // before each, so it fills new rows, and it measures every row.
        DayViewQt view;
        DayViewQt twin;
        for (DayViewQt* v : {&view, &twin}) {
            v->set_query(query);
            v->setFocusPolicy(Qt::NoFocus);
            v->resize(c.width, 320);
            v->show();
        }
        // The twin measures each text anew; without this both views could share the same wrong
        // remembered size and still agree.
        twin.set_measure_memo(false);
        // The counts go up, down and up again, so a fill meets too few old rows, too many, and
        // rows that were last used two fills ago.
        for (const int count : {40, 90, 25, 60}) {
            SCOPED_TRACE(count);
            // The salt changes with the count, so a reused row gets other values than it held and
            // anything left over from before shows.
            m_items = day_items(count, count + c.width, ids);
            // A new project stamp: every fill queries.
            add_entry(*m_project, nullptr, 'J', "note");
            // The selection comes after two fills and stays for the last one. At width 720 these
            // 25 items have k from 745 to 769, and k = 748 gives id 9999 with sequence 3, so there
            // is an item to select.
            if (c.select && count == 25) {
                OmIdList selected;
                selected.add(m_beta->get_id(), 1, -1);
                selected.add(9999, 3, -1);
                view.set_selected(selected);
                twin.set_selected(selected);
            }
            // The twin announces no change of selection while its selected rows vanish; a
            // selection made in a view would make it skip its next fill.
            twin.blockSignals(true);
            // takeChildren() hands the rows to the caller, who has to delete them.
            qDeleteAll(twin.invisibleRootItem()->takeChildren());
            twin.blockSignals(false);
            for (DayViewQt* v : {&view, &twin}) {
                ASSERT_EQ(v->fill_day_view(*m_project, *m_calendar, OmIdList(),
                                           RirizQtData::instance(), m_ann->get_id()),
                          OmErrC_ok);
            }
            expect_same_view(view, twin);

            DayViewQt alone;
            alone.set_query(query);
            alone.resize(c.width, 320);
            // Given before the rows exist, so each row has to pick up its selection while it is
            // filled. This view is never shown, so only values and selection are compared with it,
            // not pixels.
            alone.set_selected(view.m_selected);
            fill_one_at_a_time(alone, *m_project, *m_calendar, m_ann->get_id());
            ASSERT_EQ(alone.topLevelItemCount(), view.topLevelItemCount());
            for (int i = 0; i < view.topLevelItemCount(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(row_bytes(*view.topLevelItem(i)), row_bytes(*alone.topLevelItem(i)));
                EXPECT_EQ(view.topLevelItem(i)->isSelected(), alone.topLevelItem(i)->isSelected());
            }
        }
        const std::string name =
            "dayview_filled_again_" + std::to_string(c.width) + "_" + std::to_string(c.order);
        shoot(view, name.c_str());
    }
}

// A value as bytes: variants of icons and brushes have no equality.
QByteArray value_bytes(const QVariant& v)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << v;
    return bytes;
}

// Every reader of a row gets what a row filled with setData holds: each
// role of each column, the count of columns, a copy, the serialisation
// and the CSV export; a value set on a row later is stored as on such a
// row (and reported to the view), and the next fill fills such a row as a
// new one.
TEST_F(DayViewTest, RowsAnswerAsStoredRowsAndTakeLaterValues)
{
    const std::vector<int> ids = {m_beta->get_id(), m_a1->get_id(), m_meeting->get_id(), 9999,
                                  DayViewQt::C_CurrentTimeId};
    const auto query = [this](const Zizev&, const OmDateSlot&, OmCalendar& cal, int) {
        cal.remove_all();
        for (const OmCalendarEntry& e : m_items) {
            cal.add_entry(new OmCalendarEntry(e));
        }
        return static_cast<int>(OmErrC_ok);
    };
    // These items have k from 11 to 40, which takes in points, slots from the day before and past
    // the end, and each kind of title.
    m_items = day_items(30, 11, ids);
    DayViewQt view;
    DayViewQt alone;
    for (DayViewQt* v : {&view, &alone}) {
        v->set_query(query);
        v->resize(720, 320);
    }
    ASSERT_EQ(view.fill_day_view(*m_project, *m_calendar, OmIdList(), RirizQtData::instance(),
                                 m_ann->get_id()),
              OmErrC_ok);
    fill_one_at_a_time(alone, *m_project, *m_calendar, m_ann->get_id());
    ASSERT_EQ(view.topLevelItemCount(), alone.topLevelItemCount());
    const std::vector<int> roles = {Qt::DisplayRole,    Qt::DecorationRole, Qt::EditRole,
                                    Qt::ToolTipRole,    Qt::FontRole,       Qt::BackgroundRole,
                                    Qt::ForegroundRole, Qt::CheckStateRole, Qt::SizeHintRole,
                                    Qt::UserRole,       Qt::UserRole + 1};
    // Used once on freshly filled rows and once after values were set on them, so it must hold for
    // both states and compares only the two views with each other.
    const auto expect_same_rows = [&] {
        std::ostringstream got;
        std::ostringstream want;
        std::vector<std::string> path;
        for (int i = 0; i < view.topLevelItemCount(); ++i) {
            ASSERT_EQ(view.write_item(*view.topLevelItem(i), got, path), OmErrC_ok);
            ASSERT_EQ(alone.write_item(*alone.topLevelItem(i), want, path), OmErrC_ok);
        }
        EXPECT_EQ(got.str(), want.str());
        // Two empty exports would be equal too, so a known title is looked for: k = 16 gives "Slot
        // 1".
        EXPECT_NE(got.str().find("Slot "), std::string::npos);
        for (int i = 0; i < view.topLevelItemCount(); ++i) {
            SCOPED_TRACE(i);
            QTreeWidgetItem* g = view.topLevelItem(i);
            QTreeWidgetItem* w = alone.topLevelItem(i);
            EXPECT_EQ(g->columnCount(), w->columnCount());
            // Columns -1 and 2 lie outside the two real ones, so a reader that asks past the edge
            // also has to get the answer of a plain row.
            for (int c = -1; c <= 2; ++c) {
                for (const int role : roles) {
                    EXPECT_EQ(value_bytes(g->data(c, role)), value_bytes(w->data(c, role)))
                        << "column " << c << " role " << role;
                }
            }
            EXPECT_EQ(g->text(0), w->text(0));
            EXPECT_EQ(view.get_item_id(g), alone.get_item_id(w));
            EXPECT_EQ(row_bytes(*g), row_bytes(*w));
            // A clone belongs to no tree, so it is deleted here. It must carry the values by
            // itself, however the row it came from keeps them.
            std::unique_ptr<QTreeWidgetItem> copy(g->clone());
            EXPECT_EQ(row_bytes(*copy), row_bytes(*w));
            EXPECT_EQ(copy->text(1), w->text(1));
            EXPECT_EQ(copy->flags(), w->flags());
        }
    };
    expect_same_rows();

    // Later values: a new summary on one row, a font on another.
    QSignalSpy changed(view.model(), &QAbstractItemModel::dataChanged);
    // Both views take the same two values, so they must still agree afterwards; rows 2 and 5 are
    // apart, so a text and a font are tested each on its own row.
    for (DayViewQt* v : {&view, &alone}) {
        v->topLevelItem(2)->setText(1, QStringLiteral("changed"));
        v->topLevelItem(5)->setData(0, Qt::FontRole, QFont(QStringLiteral("DejaVu Serif"), 14));
    }
    // The spy listens to the first view's model only: one signal for the text and one for the
    // font.
    EXPECT_EQ(changed.count(), 2);
    expect_same_rows();
    EXPECT_EQ(view.topLevelItem(2)->text(1), QStringLiteral("changed"));

    // Filled again, rows that took values fill as rows filled with setData.
    DayViewQt twin;
    twin.set_query(query);
    twin.resize(720, 320);
    twin.set_measure_memo(false);
    m_items = day_items(34, 5, ids);
    // Without a change in the project the first view could keep its 30 old rows and never take up
    // the 34 new items.
    add_entry(*m_project, nullptr, 'J', "note");
    for (DayViewQt* v : {&view, &twin}) {
        ASSERT_EQ(v->fill_day_view(*m_project, *m_calendar, OmIdList(), RirizQtData::instance(),
                                   m_ann->get_id()),
                  OmErrC_ok);
    }
    ASSERT_EQ(view.topLevelItemCount(), twin.topLevelItemCount());
    for (int i = 0; i < view.topLevelItemCount(); ++i) {
        SCOPED_TRACE(i);
        // The row that took a font keeps it, as any row filled again does.
        if (view.topLevelItem(i)->data(0, Qt::FontRole).isValid()) {
            continue;
        }
        EXPECT_EQ(row_bytes(*view.topLevelItem(i)), row_bytes(*twin.topLevelItem(i)));
        EXPECT_EQ(view.topLevelItem(i)->text(1), twin.topLevelItem(i)->text(1));
    }
}

// Sizes measured in one fill serve the next only while the font and style
// are those they were measured with: after either changes, the columns are
// as wide as in a view that measures every row.
TEST_F(DayViewTest, MeasuredSizesFollowTheFontAndTheStyle)
{
    const std::vector<int> ids = {m_beta->get_id(), m_a1->get_id(), m_meeting->get_id(), 9999,
                                  DayViewQt::C_CurrentTimeId};
    const auto query = [this](const Zizev&, const OmDateSlot&, OmCalendar& cal, int) {
        cal.remove_all();
        for (const OmCalendarEntry& e : m_items) {
            cal.add_entry(new OmCalendarEntry(e));
        }
        return static_cast<int>(OmErrC_ok);
    };
    DayViewQt view;
    DayViewQt twin;
    for (DayViewQt* v : {&view, &twin}) {
        v->set_query(query);
        v->setFocusPolicy(Qt::NoFocus);
        v->resize(720, 320);
        v->show();
    }
    // The twin cannot be misled by old sizes, so its column widths are the right answer after each
    // change.
    twin.set_measure_memo(false);
    // A style whose cells have wider margins.
    class WideCells : public QProxyStyle
    {
    public:
        // The proxy style takes ownership of the base style it is given.
        WideCells() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
        int pixelMetric(PixelMetric metric, const QStyleOption* option,
                        const QWidget* widget) const override
        {
            // Item views leave this margin at the sides of a cell's text, so a larger value makes
            // each measured cell wider without touching the texts.
            if (metric == PM_FocusFrameHMargin) {
                return 12;
            }
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    };
    auto other = std::make_unique<WideCells>();
    const auto fill_both = [&] {
        // The same items every time, so that a difference in width can come only from the font or
        // the style; the added entry makes the views query all the same.
        m_items = day_items(30, 7, ids);
        add_entry(*m_project, nullptr, 'J', "note");
        for (DayViewQt* v : {&view, &twin}) {
            ASSERT_EQ(v->fill_day_view(*m_project, *m_calendar, OmIdList(), RirizQtData::instance(),
                                       m_ann->get_id()),
                      OmErrC_ok);
        }
        expect_same_view(view, twin);
    };
    // Twice: the second fill measures at the widths the first left.
    fill_both();
    fill_both();
    const int small_margins = view.columnWidth(0);
    for (DayViewQt* v : {&view, &twin}) {
        v->setStyle(other.get());
    }
    fill_both();
    fill_both();
    // A style without effect on the widths would let the comparison with the twin pass and prove
    // nothing; this shows that the old sizes really had become wrong.
    EXPECT_GT(view.columnWidth(0), small_margins);
    const int narrow = view.columnWidth(0);
    for (DayViewQt* v : {&view, &twin}) {
        QFont big = v->font();
        // Twice the size makes each text wider, so widths remembered from the small font would be
        // too narrow.
        big.setPointSize(big.pointSize() * 2);
        v->setFont(big);
    }
    fill_both();
    fill_both();
    EXPECT_GT(view.columnWidth(0), narrow);
    for (DayViewQt* v : {&view, &twin}) {
        v->setFont(QFont());
        // setStyle() does not take ownership, and the style is destroyed before the views because
        // it is declared after them, so they have to let go of it first. The fill that follows
        // also checks that sizes of the large font do not serve the small one.
        v->setStyle(nullptr);
    }
    fill_both();
}

// The view at two widths in both orders with a selected row, after a
// second fill (which fills the first fill's rows again).
TEST_F(DayViewTest, ScreenshotsAtTwoWidthsInBothOrders)
{
    const std::vector<int> ids = {m_beta->get_id(), m_a1->get_id(), m_meeting->get_id(), 9999,
                                  DayViewQt::C_CurrentTimeId};
    OmIdList selected;
    selected.add(m_beta->get_id(), 1, -1);
    for (const int width : {720, 520}) {
        for (const int order : {0, 2}) {
            m_project->edit_settings().set_daysortorder(order);
            m_view->resize(width, 360);
            m_view->show();
            // Set before the fills, so the selection is applied as the rows are made and again
            // when they are reused.
            m_view->set_selected(selected);
            // The second fill reuses the 24 rows of the first and adds up to six more; the picture
            // is taken only after it.
            for (const int count : {24, 30}) {
                m_items = day_items(count, 3, ids);
                add_entry(*m_project, nullptr, 'J', "note");
                ASSERT_EQ(fill(), OmErrC_ok);
            }
            const std::string name =
                "dayview_w" + std::to_string(width) + "_o" + std::to_string(order);
            shoot(*m_view, name.c_str());
        }
    }
    m_view->hide();
}

// The images a day page lays out, as the text layout asks for them (a
// resource path is read as a "qrc" address).
std::vector<QImage> page_images(const OmDayViewQt& view, std::vector<std::string>& names)
{
    std::vector<QImage> out;
    QTextDocument* doc = view.document();
    // An image sits in the text as a fragment with an image format, so each fragment of each block
    // is looked at. The names and the returned images are added in step, and index i means the
    // same image in both.
    for (QTextBlock b = doc->begin(); b != doc->end(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat()) {
                continue;
            }
            QString name = f.toImageFormat().name();
            // Kept as the page wrote it, before the prefix, so that the caller can compare it with
            // the names it put in.
            names.push_back(name.toStdString());
            // ":/LibGui/images/16/Calendar.png" becomes "qrc:/LibGui/images/16/Calendar.png";
            // names that are plain words are asked for unchanged.
            if (name.startsWith(":/")) {
                name.prepend("qrc");
            }
            out.push_back(doc->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>());
        }
    }
    return out;
}

// Every image name the day, week and month cells can be given (each entry
// kind and state, each slot kind, the reports' heading, the resource
// calendar's days) shows the tree's icon for that name at the tree's size,
// never the placeholder the layout draws for a name it cannot find.
TEST_F(DayViewTest, DayCellsShowTheTreesIconForEveryImageName)
{
    const QImage missing = QImage(":/qt-project.org/styles/commonstyle/images/file-16.png")
                               .convertToFormat(QImage::Format_ARGB32);
    // If the placeholder itself could not be loaded, every image would differ from it and the
    // check below would prove nothing.
    ASSERT_FALSE(missing.isNull());
    const std::vector<std::string> names = {RirizDisplay::C_ObjectImage,
                                            RirizDisplay::C_JournalImage,
                                            RirizDisplay::C_PersonImage,
                                            RirizDisplay::C_AddressImage,
                                            RirizDisplay::C_PlaceImage,
                                            RirizDisplay::C_TodoImage,
                                            RirizDisplay::C_TodoImageOther,
                                            RirizDisplay::C_TodoImageDone,
                                            RirizDisplay::C_TodoImageOtherDone,
                                            RirizDisplay::C_TodoImagePend,
                                            RirizDisplay::C_TodoImageOtherPend,
                                            RirizDisplay::C_AppointmentImage,
                                            RirizDisplay::C_AppointmentImageOther,
                                            RirizDisplay::C_AppointmentImageDone,
                                            RirizDisplay::C_AppointmentImageOtherDone,
                                            RirizDisplay::C_TimeSpentImage,
                                            RirizDisplay::C_TimeAvailImage,
                                            RirizDisplay::C_TimePlannedImage,
                                            RirizDisplay::C_TimePredictedImage,
                                            RirizDisplay::C_BaselineNoneImage,
                                            RirizDisplay::C_BaselineGoodImage,
                                            RirizDisplay::C_BaselineMargImage,
                                            RirizDisplay::C_BaselinePoorImage,
                                            RirizDisplay::C_BaselineProgImage,
                                            ":/LibGui/images/16/Calendar.png"};
    const OmDate day = pdate(2027, 1, 4);
    OmCalendar cal;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Quarter hours from 1:00 on: the 25 names end at 7:15, so all the entries lie within the
        // one day and none overlap.
        const OmDate at = day + hours(1 + static_cast<double>(i) / 4);
        cal.add_entry(new OmCalendarEntry(OmId(static_cast<int>(i), -1, -1), 'T', 0, names[i],
                                          "entry " + std::to_string(i), std::string(),
                                          OmDateSlot(at, at + hours(0.25))));
    }
    cal.sort();
    OmCalendarQuery query(cal);
    // 86399 seconds after midnight is the last second of the day, which keeps the range from
    // reaching into the next one.
    query.set_range(OmDateSlot(day, day + OmDuration(86399), true), false);
    ASSERT_EQ(query.do_query(), OmErrC_ok);
    for (const int mode : {OmDayViewQt::E_Day, OmDayViewQt::E_WeekCell, OmDayViewQt::E_MonthCell}) {
        SCOPED_TRACE(mode);
        OmDayViewQt view;
        ASSERT_EQ(view.display(query, cal, false, mode, day), OmErrC_ok);
        std::vector<std::string> shown;
        const std::vector<QImage> images = page_images(view, shown);
        std::vector<std::string> sorted = shown;
        // Sorted copies are compared, so a mode may order its entries as it likes, but a name that
        // is missing or shown twice fails. shown itself stays unsorted because it runs alongside
        // images.
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::string> expected = names;
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(sorted, expected);
        for (std::size_t i = 0; i < images.size(); ++i) {
            SCOPED_TRACE(shown[i]);
            // Both sides are brought to one pixel format, so the comparison is about the picture
            // and not about how it is stored.
            const QImage image = images[i].convertToFormat(QImage::Format_ARGB32);
            EXPECT_EQ(image.size(), QSize(16, 16));
            EXPECT_NE(image, missing);
            const QIcon icon = RirizQtData::instance().get_icon(shown[i]);
            // A name without an icon would give an empty expected image, so it ends the test here.
            ASSERT_FALSE(icon.isNull());
            // A resource path is its file; a word is the tree's icon.
            const QImage expected = shown[i][0] == ':' ? QImage(QString::fromStdString(shown[i]))
                                                       : icon.pixmap(16, 16).toImage();
            EXPECT_EQ(image, expected.convertToFormat(QImage::Format_ARGB32));
        }
    }
}

} // namespace
