/*
 * Drives an entry details pane without a main window: tests set an entry, redraw, then send links
 * or button presses and read back the pane's state, its signals and the text of its browser.
 * Setting an entry and drawing it are two steps, and update_display has to follow set_entry before
 * the page text can be checked. A link to an entry goes out as id_selected and comes back through
 * the fixture's connection as set_entry. The later tests look at layout instead: scroll places,
 * tables that grow while idle, the commands box and saved pictures.
 */
#include "AppDaziruRudiz/qt/viewsfixture.h"

#include "AppDaziruRudiz/qt/views/entrycommandqt.h"
#include "AppDaziruRudiz/qt/views/entrydetailsqt.h"
#include "LibDate/qt/omdayviewqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include "LibMarkup/html/omhtmlrenderer.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "common/omtestutil.h"

#include <QAbstractTextDocumentLayout>
#include <QIcon>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <QUrl>
#include <algorithm>

namespace
{

// Stands in for the main window around one pane. The pane starts hidden, so tests that do not show
// it ask isVisibleTo, which tells whether a widget would be visible if the pane were.
class DetailsTest : public ViewsFixture
{
protected:
    void SetUp() override
    {
        // The order matters: the base fixture comes first, then the project, and only then the
        // display, which is built from *m_project.
        ViewsFixture::SetUp();
        build_project();
        m_display = std::make_unique<RirizDisplay>(*m_project);
        m_pane = std::make_unique<EntryDetailsQt>();
        m_pane->resize(480, 560);
        // The main window's selection reaches the pane synchronously.
        QObject::connect(m_pane.get(), &EntryDetailsQt::id_selected, m_pane.get(),
                         [this](const OmIdList& ids) {
                             // Sets the entry but does not redraw; a test that needs the new page
                             // calls update_display itself.
                             m_pane->set_entry(*m_project, *m_display, ids.first_id());
                         });
    }
    // Plays a selection made outside the pane, as opposed to a followed link. The assertion is
    // fatal only for this helper: on failure it returns from here and the calling test goes on.
    void show(const RirizEntry* e)
    {
        m_pane->set_entry(*m_project, *m_display, e->get_id());
        ASSERT_EQ(m_pane->update_display(), OmErrC_ok);
    }
    void click(const std::string& link)
    {
        // Hands the link straight to the pane, so it need not be found in the page or hit with the
        // mouse. Links that are not on the page can be tried the same way.
        m_pane->anchor_clicked(QUrl(QString::fromStdString(link)));
    }
    // The text holds name,link pairs split by semicolons, and executed holds the positions already
    // run, counted from 0: with two commands "0;" leaves the second pending. update_commands comes
    // last, once both strings are in place.
    static void set_commands(RirizEntry* e, const std::string& text, const std::string& executed)
    {
        e->edit_command().set_command(text);
        e->edit_command().set_exec_command(executed);
        e->edit_command().update_commands();
    }
    // Declared before the pane and so destroyed after it; the pane has been handed a reference to
    // this display.
    std::unique_ptr<RirizDisplay> m_display;
    std::unique_ptr<EntryDetailsQt> m_pane;
};

TEST_F(DetailsTest, EmptyUntilAnEntryIsSet)
{
    // The id -1 stands for no entry: drawing succeeds and gives an empty page, not an error.
    m_pane->set_entry(*m_project, *m_display, -1);
    ASSERT_EQ(m_pane->update_display(), OmErrC_ok);
    EXPECT_TRUE(m_pane->get_browser()->toPlainText().isEmpty());
    show(m_a1);
    const QString text = m_pane->get_browser()->toPlainText();
    // If the title were read as HTML the tags would vanish from the plain text, so finding them
    // literally shows that it was escaped.
    EXPECT_TRUE(text.contains(QStringLiteral("A1 <b>draft</b>"))) << "titles are text, not markup";
    EXPECT_FALSE(m_pane->get_back_button()->isVisibleTo(m_pane.get()));
}

TEST_F(DetailsTest, LinkTable)
{
    show(m_alpha);
    struct Case {
        const char* link;
        bool details, related, all;
        int entry;      // shown afterwards
        int history;    // history length afterwards
        int selections; // id_selected emitted
        int dates;      // dateSelected emitted
        const char* opened;
    };
    const int alpha = m_alpha->get_id();
    // Kept in a named string because the table below stores its c_str(), which has to stay valid
    // through the loop.
    const std::string day = OmDayViewQt::date_url(pdate(2027, 1, 6));
    // The rows run in order on one pane, and each starts from the state the last one left: after
    // the three Show links, Hide Details gives false, true, true. The row that moves to another
    // entry stands last, as the rows before it expect Alpha. A new row has to fit its neighbours.
    const Case cases[] = {
        {"Show Details", true, false, false, alpha, 0, 0, 0, ""},
        {"Show Related", true, true, false, alpha, 0, 0, 0, ""},
        {"Show All Links", true, true, true, alpha, 0, 0, 0, ""},
        {"Hide Details", false, true, true, alpha, 0, 0, 0, ""},
        {"Hide Related", false, false, true, alpha, 0, 0, 0, ""},
        {"Show Fewer Links", false, false, false, alpha, 0, 0, 0, ""},
        {day.c_str(), false, false, false, alpha, 0, 0, 1, ""},
        {"https://example.org/a?b=c", false, false, false, alpha, 0, 0, 0,
         "https://example.org/a?b=c"},
        {"-4", false, false, false, alpha, 0, 0, 0, ""},
        {"httpfoo:evil", false, false, false, 0, 1, 1, 0, ""},
    };
    // Beginning with http is not enough to count as a web address: httpfoo:evil opens nothing and
    // is taken as an entry link with id 0, which adds a step to the history. The negative number
    // -4 is dropped without a signal.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        m_opened.clear();
        // New spies in each round count from zero, so the expected numbers are per click and not
        // running totals.
        QSignalSpy selected(m_pane.get(), &EntryDetailsQt::id_selected);
        QSignalSpy dates(m_pane.get(), &EntryDetailsQt::dateSelected);
        QSignalSpy redisplay(m_pane.get(), &EntryDetailsQt::update_display_needed);
        click(c.link);
        EXPECT_EQ(m_pane->show_details(), c.details);
        EXPECT_EQ(m_pane->show_related(), c.related);
        EXPECT_EQ(m_pane->show_all_links(), c.all);
        EXPECT_EQ(m_pane->get_entry(), c.entry);
        EXPECT_EQ(static_cast<int>(m_pane->get_history().size()), c.history);
        EXPECT_EQ(selected.count(), c.selections);
        EXPECT_EQ(dates.count(), c.dates);
        // A redisplay is asked for once per selection or date, for example 0 + 1 for the day link;
        // the show and hide links change their flags without this signal.
        EXPECT_EQ(redisplay.count(), c.selections + c.dates);
        if (c.opened[0] != '\0') {
            ASSERT_EQ(m_opened.size(), 1u);
            EXPECT_EQ(m_opened[0], c.opened);
        } else {
            // front() is evaluated only when the check fails, and then the list has an element.
            EXPECT_TRUE(m_opened.empty()) << m_opened.front();
        }
    }
}

TEST_F(DetailsTest, DateLinkCarriesTheDate)
{
    show(m_alpha);
    std::vector<OmDate> dates;
    QObject::connect(m_pane.get(), &EntryDetailsQt::dateSelected,
                     [&dates](const OmDate& d) { dates.push_back(d); });
    click(OmDayViewQt::date_url(pdate(2027, 1, 6)));
    // A day link whose date can't be read emits nothing, so the single date expected below covers
    // both clicks.
    click("Day=not a date");
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_EQ(dates[0].to_string("%E"), pdate(2027, 1, 6).to_string("%E"));
}

TEST_F(DetailsTest, HistoryAndBack)
{
    show(m_alpha);
    // Entry links are the bare id. Following one stores the entry being left: after these two
    // clicks the pane shows A2, with Alpha and A1 to go back to.
    click(std::to_string(m_a1->get_id()));
    click(std::to_string(m_a2->get_id()));
    EXPECT_EQ(m_pane->get_entry(), m_a2->get_id());
    EXPECT_TRUE(m_pane->get_back_button()->isVisibleTo(m_pane.get()));
    // Going back takes the last step off and does not store the entry it leaves; otherwise the
    // button would still be visible after the second press.
    m_pane->back_pressed();
    EXPECT_EQ(m_pane->get_entry(), m_a1->get_id());
    m_pane->back_pressed();
    EXPECT_EQ(m_pane->get_entry(), m_alpha->get_id());
    EXPECT_FALSE(m_pane->get_back_button()->isVisibleTo(m_pane.get()));
    QSignalSpy selected(m_pane.get(), &EntryDetailsQt::id_selected);
    m_pane->back_pressed();
    EXPECT_EQ(selected.count(), 0) << "an empty history only redisplays";

    click(std::to_string(m_beta->get_id()));
    ASSERT_EQ(m_pane->get_history().size(), 1u);
    // Beta was reached by a link from Alpha, so one step is stored. This entry is set without a
    // link, and that drops the stored step.
    show(m_meeting);
    EXPECT_TRUE(m_pane->get_history().empty()) << "a selection made elsewhere";
    EXPECT_FALSE(m_pane->get_back_button()->isVisibleTo(m_pane.get()));
}

TEST_F(DetailsTest, ToolbarsToggle)
{
    OmButtonBoxQt* row1 = m_pane->get_button_box(1);
    OmButtonBoxQt* row2 = m_pane->get_button_box(2);
    // The rows are numbered 1 and 2; asking for a third gives null and not a new box.
    EXPECT_EQ(m_pane->get_button_box(3), nullptr);
    EXPECT_FALSE(row1->isVisibleTo(m_pane.get()));
    // The button shows Grow while the rows are closed, Collapse while open.
    const auto shows = [this](const char* path) {
        // The drawn pixels are compared, as icons have no comparison of their own. The null check
        // keeps two missing images from passing as equal.
        const QImage shown = m_pane->get_toolbar_button()->icon().pixmap(32).toImage();
        return !shown.isNull() && shown == QIcon(path).pixmap(32).toImage();
    };
    const char* const grow = ":/LibGui/images/32/Grow.png";
    const char* const collapse = ":/LibGui/images/32/Collapse.png";
    // Gives the later checks their meaning: if the two images were alike, the button could show
    // either one and still match.
    ASSERT_FALSE(QIcon(grow).pixmap(32).toImage() == QIcon(collapse).pixmap(32).toImage());
    EXPECT_TRUE(shows(grow));
    m_pane->open_toolbars();
    EXPECT_TRUE(row1->isVisibleTo(m_pane.get()));
    EXPECT_TRUE(shows(collapse));
    // Row 2 shows on its own or joined into row 1 when there is room.
    EXPECT_TRUE(row2->isVisibleTo(m_pane.get()) || row2->is_merged());
    m_pane->open_toolbars();
    EXPECT_FALSE(row1->isVisibleTo(m_pane.get()));
    EXPECT_FALSE(row2->isVisibleTo(m_pane.get()));
    EXPECT_TRUE(shows(grow));
    // open_toolbars works as a toggle, so this third call opens the rows again and close_toolbars
    // has something to close.
    m_pane->open_toolbars();
    m_pane->close_toolbars();
    EXPECT_FALSE(row1->isVisibleTo(m_pane.get()));
    EXPECT_TRUE(shows(grow)) << "closing puts the grow image back";
    QSignalSpy closing(m_pane.get(), &EntryDetailsQt::close_details);
    m_pane->get_close_button()->click();
    EXPECT_EQ(closing.count(), 1);
    m_pane->initialise(false);
    EXPECT_FALSE(m_pane->get_close_button()->isVisibleTo(m_pane.get()));
}

TEST_F(DetailsTest, ScrollKeptForTheSameEntry)
{
    std::string long_text;
    // Two hundred lines cannot fit in a pane 560 pixels high, so the page is sure to scroll.
    for (int i = 0; i < 200; ++i) {
        long_text += "Line " + std::to_string(i) + "\n";
    }
    m_alpha->set_text(long_text);
    m_beta->set_text(long_text);
    m_pane->show();
    show(m_alpha);
    QScrollBar* bar = m_pane->get_browser()->verticalScrollBar();
    // Without a scroll range every position would be 0, and the checks below would hold for no
    // reason.
    ASSERT_GT(bar->maximum(), 0);
    // The middle differs from both ends, so a jump to the top or the bottom would be noticed.
    bar->setValue(bar->maximum() / 2);
    const int pos = bar->value();
    ASSERT_EQ(m_pane->update_display(), OmErrC_ok);
    EXPECT_EQ(bar->value(), pos);
    // Both entries have the same long text, so a return to 0 comes from the change of entry and
    // not from a shorter page.
    show(m_beta);
    EXPECT_EQ(bar->value(), 0) << "a new entry starts at the top";
    m_pane->hide();
}

// The page's lines without the blank ones between tables.
QStringList lines(const QString& text)
{
    QStringList out = text.split(QLatin1Char('\n'));
    // A null QString equals an empty one, so this removes the empty strings that split yields for
    // blank lines.
    out.removeAll(QString());
    return out;
}

// A parent with thousands of children shows its first rows at once and the
// others while the program is idle; in the end the page holds what the
// whole page holds, in the same order, with the columns of the first rows.
TEST_F(DetailsTest, LongTablesFollowWhileIdleAndEndAsTheWholePage)
{
    // at_once tells whether the first draw already holds the whole page: with 100 children it
    // does, with 700 it does not.
    struct Case {
        int leaves;
        bool at_once;
    };
    for (const Case c : {Case{100, true}, Case{700, false}}) {
        SCOPED_TRACE(c.leaves);
        RirizEntry* big = add_entry(*m_project, nullptr, 'T', "Big");
        big->set_text("After the table");
        for (int i = 0; i < c.leaves; ++i) {
            // The closing dot keeps a search exact: "Leaf-1." is not found inside "Leaf-10.".
            add_entry(*m_project, big, 'T', "Leaf-" + std::to_string(i) + ".");
        }
        QTextDocument whole;
        // The reference is the same entry rendered in one piece, without the pane's filling in of
        // later rows.
        whole.setHtml(QString::fromStdString(OmHtmlRenderer::to_string(
            m_display->dump_markup(big->get_id(), m_ann->get_id(), false, false, false, false))));

        m_pane->show();
        show(big);
        EXPECT_EQ(m_pane->is_page_complete(), c.at_once);
        OmTextBrowserQt* field = m_pane->get_browser();
        EXPECT_TRUE(field->toPlainText().contains("Leaf-0."));
        EXPECT_TRUE(field->toPlainText().contains("After the table"));
        // The last child, Leaf-699. in the long case, must still be missing here, while the text
        // that follows the table is already present. Later rows therefore have to go in above that
        // text and can't simply be appended to the page.
        EXPECT_EQ(field->toPlainText().contains("Leaf-" + QString::number(c.leaves - 1) + "."),
                  c.at_once);
        if (!c.at_once) {
            shoot(*m_pane, "entrydetails_long_first");
        }
        // In the long case the rest arrives in idle time, so the test has to wait before it can
        // compare whole pages.
        ASSERT_TRUE(omtest::wait_until([&] { return m_pane->is_page_complete(); }));
        EXPECT_EQ(lines(field->toPlainText()), lines(whole.toPlainText()));
        if (!c.at_once) {
            // Where the first continuing table meets the first rows.
            std::vector<QTextTable*> tables;
            for (QTextFrame* f : field->document()->rootFrame()->childFrames()) {
                if (auto* t = qobject_cast<QTextTable*>(f)) {
                    tables.push_back(t);
                }
            }
            // The long table is made of several tables in a row; with fewer than two the index
            // below would be out of range.
            ASSERT_GE(tables.size(), 2u);
            field->setTextCursor(tables[1]->cellAt(0, 1).firstCursorPosition());
            field->ensureCursorVisible();
            field->verticalScrollBar()->setValue(field->verticalScrollBar()->value() + 200);
            shoot(*m_pane, "entrydetails_long_seam");
            field->moveCursor(QTextCursor::Start);
            shoot(*m_pane, "entrydetails_long_top");
            // Shows the reference as a single table at the same size, to be held against the
            // picture of the seam.
            OmTextBrowserQt one(nullptr);
            one.resize(field->size());
            one.setDocument(&whole);
            one.show();
            shoot(one, "entrydetails_long_onetable");
            one.setDocument(nullptr);
        }

        // Every row keeps the columns of the first.
        QTextDocument* document = field->document();
        QAbstractTextDocumentLayout* layout = document->documentLayout();
        const QRectF first = layout->blockBoundingRect(document->find("Leaf-0.").block());
        const QRectF last = layout->blockBoundingRect(
            document->find("Leaf-" + QString::number(c.leaves - 1) + ".").block());
        // In the long case the two rows sit in separate tables, so equal columns do not come by
        // themselves. One pixel is left for rounding.
        EXPECT_NEAR(first.left(), last.left(), 1.0);
        EXPECT_NEAR(first.width(), last.width(), 1.0);

        // A refresh of the same page leaves it; a changed page keeps the
        // place the user scrolled to.
        const int revision = document->revision();
        ASSERT_EQ(m_pane->update_display(), OmErrC_ok);
        EXPECT_EQ(document->revision(), revision);
        QScrollBar* bar = field->verticalScrollBar();
        // This place lies close to the end. A scroll bar limits its value to its maximum, so to
        // stand here again right after the redraw the page must already be long enough, without
        // waiting for idle time.
        bar->setValue(bar->maximum() - 10);
        const int pos = bar->value();
        big->set_text("After the table, changed");
        ASSERT_EQ(m_pane->update_display(), OmErrC_ok);
        EXPECT_NE(document->revision(), revision);
        EXPECT_EQ(bar->value(), pos);
        // Adds what is left now, so the text can be checked without a wait.
        m_pane->complete_page();
        EXPECT_TRUE(m_pane->is_page_complete());
        EXPECT_TRUE(field->toPlainText().contains("After the table, changed"));
        // A narrower pane lays the columns out for its width.
        m_pane->resize(360, 560);
        m_pane->complete_page();
        // Lets pending events run before the scroll range is read. A maximum of 0 means that
        // nothing sticks out sideways.
        QApplication::processEvents();
        EXPECT_EQ(field->horizontalScrollBar()->maximum(), 0);
        m_pane->resize(480, 560);
        m_pane->hide();
    }
}

TEST_F(DetailsTest, CommandsBoxVisibility)
{
    EntryCommandQt* box = m_pane->get_commands();
    struct Case {
        const char* note;
        const char* commands;
        const char* executed;
        bool asked;
        bool shown;
        int selected; // first selected position, -1 for none
        bool button;  // the pane's command button
    };
    // The box shows while a command is pending, or on request once all have run; with no commands
    // even a request leaves it hidden. The pane's button covers the remaining case, where all
    // commands have run and the box is closed. The selection starts at the first pending command:
    // "0;" gives position 1, and "0;1;" falls back to 0.
    const Case cases[] = {
        {"no commands", "", "", false, false, -1, false},
        {"no commands, asked", "", "", true, false, -1, false},
        {"pending", "Docs,https://a.example;Mail,mailto:a@b.c", "0;", false, true, 1, false},
        {"all run", "Docs,https://a.example;Mail,mailto:a@b.c", "0;1;", false, false, 0, true},
        {"all run, asked", "Docs,https://a.example;Mail,mailto:a@b.c", "0;1;", true, true, 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        set_commands(m_beta, c.commands, c.executed);
        // Passing through Alpha makes Beta a newly set entry in each round. Together with the
        // clear below this keeps one row's request or selection out of the next.
        m_pane->set_entry(*m_project, *m_display, m_alpha->get_id());
        box->get_selected_cmds().clear();
        show(m_beta);
        if (c.asked) {
            m_pane->show_command();
            ASSERT_EQ(m_pane->update_display(), OmErrC_ok);
        }
        EXPECT_EQ(box->isVisibleTo(m_pane.get()), c.shown);
        EXPECT_EQ(m_pane->get_command_button()->isVisibleTo(m_pane.get()), c.button);
        const OmIdList& sel = m_pane->get_selected_cmds();
        EXPECT_EQ(sel.size() > 0 ? sel.first_id() : -1, c.selected);
        if (c.shown) {
            OmTreeWidgetQt* list = box->get_list();
            ASSERT_EQ(list->topLevelItemCount(), 2);
            EXPECT_EQ(list->topLevelItem(0)->text(0).toStdString(), "Docs");
            EXPECT_EQ(list->topLevelItem(0)->toolTip(0).toStdString(), "https://a.example");
            EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull()) << "executed: ticked";
            // Only "0;1;" has run the second command, so its tick must be absent for "0;" and
            // present otherwise.
            EXPECT_EQ(list->topLevelItem(1)->icon(0).isNull(), std::string(c.executed) == "0;");
            EXPECT_GE(list->maximumHeight(), EntryCommandQt::C_MinListHeight);
            EXPECT_LE(list->maximumHeight(), EntryCommandQt::C_MaxListHeight);
        }
    }
    std::string many;
    for (int i = 0; i < 30; ++i) {
        many += "C" + std::to_string(i) + ",https://x.example/" + std::to_string(i) + ";";
    }
    set_commands(m_beta, many, "");
    // Changed commands on the same entry need no new set_entry; a redraw picks them up. Thirty
    // rows reach the height limit, and the single row after them shows that the list shrinks
    // again.
    ASSERT_EQ(m_pane->update_display(), OmErrC_ok);
    EXPECT_EQ(box->get_list()->maximumHeight(), EntryCommandQt::C_MaxListHeight);
    set_commands(m_beta, "One,https://x.example", "");
    ASSERT_EQ(m_pane->update_display(), OmErrC_ok);
    EXPECT_EQ(box->get_list()->maximumHeight(),
              std::max(EntryCommandQt::C_MinListHeight, box->get_list()->contents_height()));

    QSignalSpy redisplay(m_pane.get(), &EntryDetailsQt::update_display_needed);
    box->command_selected();
    EXPECT_EQ(redisplay.count(), 1);
}

TEST_F(DetailsTest, Screenshot)
{
    // "1;" marks the second command, Mail, as run. The other two are pending, which keeps the
    // commands box in the picture.
    set_commands(m_a1, "Docs,https://a.example/docs;Mail,mailto:ann@example.org;Call,tel:123",
                 "1;");
    m_a1->set_text("Write the first draft of the report.\nSee https://example.org/style.");
    // Date tables below the fields: the spent sessions show their last three.
    const OmDate day(2027, 0, 4, 9, 0, 0, 0, 0);
    // A day is 86400 seconds and 5400 are 90 minutes. Months count from 0 in this constructor, so
    // the sessions run from 09:00 to 10:30 on 4 to 7 January.
    for (int i = 0; i < 4; ++i) {
        m_a1->edit_spent().add_session(day + OmDuration(i * 86400), OmDuration(5400),
                                       m_ann->get_id());
    }
    m_pane->show();
    show(m_a1);
    click("Show Details");
    shoot(*m_pane, "entrydetails");
    QScrollBar* bar = m_pane->get_browser()->verticalScrollBar();
    bar->setValue(bar->maximum());
    shoot(*m_pane, "entrydetails_dates");
    // A second person adds a column; in a pane too narrow for the table
    // the cells keep their words whole instead of breaking dates and times.
    Resource* bob = add_resource(*m_project, "bob");
    m_a1->edit_spent().add_session(day + OmDuration(5 * 86400), OmDuration(5400), bob->get_id());
    m_pane->resize(470, 560);
    ASSERT_EQ(m_pane->update_display(), OmErrC_ok);
    bar->setValue(bar->maximum());
    QTextDocument* document = m_pane->get_browser()->document();
    for (const char* word : {"Duration", "Resource", "09:00:00", "10:30:00", "Jan-2027"}) {
        const QTextCursor at = document->find(QString::fromLatin1(word));
        ASSERT_FALSE(at.isNull()) << word;
        const QTextLayout* layout = at.block().layout();
        // Cursor positions count from the start of the document but the layout counts from the
        // start of its block, so the block's position is taken off. selectionEnd lies behind the
        // last character, hence the - 1: "Duration" at the start of a block runs from 0 to 7. Both
        // ends on one line mean an unbroken word.
        const int from = at.selectionStart() - at.block().position();
        const int to = at.selectionEnd() - at.block().position() - 1;
        EXPECT_EQ(layout->lineForTextPosition(from).lineNumber(),
                  layout->lineForTextPosition(to).lineNumber())
            << word;
    }
    shoot(*m_pane, "entrydetails_dates_narrow");
    m_pane->open_toolbars();
    shoot(*m_pane, "entrydetails_toolbars");
    m_pane->hide();
}

} // namespace
