// The repeat-rule editor and its dialog: what the editor shows reads back to
// the same rule for every rule type, page by page, under several locales and
// zones; and the behaviour of the summary and detail pages.
#include "datescreenfixture.h"

#include "LibDate/calendar/repeatfixture.h"
#include "LibDate/dateset/omdateset.h"
#include "LibDate/qt/omdaterepeatformqt.h"
#include "LibDate/qt/omdaterepeatqt.h"

#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace
{

using guitest::EditorFixture;
using Form = OmDateRepeatFormQt;

// A rule of each type, with the parts the type uses filled in, made sane for
// the capability the way an owner makes it.
struct RuleCase {
    // Goes into the trace text, so a failure names the rule it happened with.
    const char* name;
    // Value given to FakeConfig for this rule. It decides which parts of a rule are allowed and
    // which rows the editor offers.
    int capability;
    // Fills an initialised rule. The zone is the one its dates must carry; builders without dates
    // ignore it.
    std::function<void(OmDateRepeat&, int zone)> build;
};

// Lets the rules be written with calendar numbers: OmDate counts months and days from zero, so
// at(2027, 3, 1, ...) passes month 2 and day 0 for 1 March.
OmDate at(int y, int mo, int d, int h, int mi, int s, int zone)
{
    return OmDate(y, mo - 1, d - 1, h, mi, s, 0, zone);
}

// The position in this list equals the rule's type number, from 0 for "none" to 8 for "choice".
// Other tests rely on it, for instance rule_cases()[3] for weeks, so a new entry belongs at the
// end, and the run count in the round-trip test grows with it.
const std::vector<RuleCase>& rule_cases()
{
    static const std::vector<RuleCase> cases = {
        {"none", 3, [](OmDateRepeat&, int) {}},
        {"hms", 2,
         [](OmDateRepeat& r, int zone) {
             r.set_type_int(1);
             // 5400 seconds, an hour and a half.
             r.set_interval(5400);
             r.set_range_start(at(2027, 3, 1, 8, 0, 0, zone), false);
             // The 30 seconds are deliberate detail: an editor that cut times to the minute would
             // change the rule's text.
             r.set_range_end(at(2027, 3, 3, 18, 0, 30, zone), false);
             r.exclude_day(at(2027, 3, 2, 12, 0, 0, zone));
         }},
        {"days", 3,
         [](OmDateRepeat& r, int zone) {
             r.set_type_int(2);
             r.set_interval(3);
             // 09:00 and 17:30:15; again the odd seconds must survive the round trip.
             r.set_at_times({OmDuration(9 * 3600), OmDuration(17 * 3600 + 30 * 60 + 15)});
             r.set_workday(OmDateRepeat::Work_Next, 4);
             // One day plus 5400 seconds, so the offset page has to split it into days and hours
             // and put it together again.
             r.set_offset_duration(OmDuration(1, 5400, 0));
             r.set_range_start(at(2027, 3, 16, 9, 0, 0, zone), false);
         }},
        {"weeks", 2,
         [](OmDateRepeat& r, int zone) {
             r.set_type_int(3);
             r.set_interval(2);
             // Weekday 1 is Monday and 0 Sunday, which makes this Monday, Wednesday and Friday.
             r.set_days({1, 3, 5});
             r.set_offset_time(OmDuration(10 * 3600), 2);
             r.set_range_end(at(2028, 1, 31, 23, 59, 59, zone), false);
             r.exclude_range(
                 OmDateSlot(at(2027, 4, 1, 0, 0, 0, zone), at(2027, 4, 10, 0, 0, 0, zone), true));
         }},
        {"months", 3,
         [](OmDateRepeat& r, int) {
             r.set_type_int(4);
             // Plain day codes count from zero, so 0 and 14 are the 1st and the 15th. The list
             // also mixes in a negative code and a weekday-of-month code, to take each kind
             // through the days page.
             r.set_days({0, 14, -1, OmDateRepeat::to_weekday_of_month(1, 2)});
             r.set_offset_blank();
             r.set_workday(OmDateRepeat::Work_IfAvailable, -1);
         }},
        {"years", 1,
         [](OmDateRepeat& r, int) {
             r.set_type_int(5);
             r.set_days({OmDateRepeat::to_yearday(0, 3), OmDateRepeat::to_weekday_of_year(10, 1)});
         }},
        {"expression", 3,
         [](OmDateRepeat& r, int) {
             // No set_type_int() here: setting the expression is what makes this an expression
             // rule, and the same holds for set_dateset() further down.
             r.set_exp("Now +1 Day", false);
             r.set_offset_exp("@TIME -1 Hour", false);
         }},
        {"set dates", 2,
         [](OmDateRepeat& r, int zone) {
             r.set_dateset({at(2027, 5, 1, 9, 0, 0, zone), at(2027, 6, 1, 14, 30, 5, zone)});
             r.set_workday(OmDateRepeat::Work_Only, 4);
             r.set_offset_duration(OmDuration(7200));
         }},
        {"choice", 3, [](OmDateRepeat& r, int) { r.set_type_int(8); }},
    };
    return cases;
}

// Initialises twice. The first call prepares the empty rule for the configuration; the second runs
// after the parts are filled in and settles whatever the capability does not allow. Without it the
// editor's own initialising could alter the rule, and a comparison of before and after would fail
// though the editor lost nothing.
OmDateRepeat make_rule(const RuleCase& c, const OmRepeatConfig& config, int zone)
{
    OmDateRepeat r;
    r.initialise(&config);
    c.build(r, zone);
    r.initialise(&config);
    return r;
}

// Opens every page the summary offers and closes it with its Done button.
void visit_pages(Form& form)
{
    auto& ui = form.m_ui;
    // Takes the page's opening method as a member pointer, so each row is described by four
    // values. An ASSERT inside a lambda leaves just that lambda: after a failure the remaining
    // pages are still tried.
    const auto open_close = [&](bool shown, void (Form::*open)(), QPushButton* done,
                                QWidget* page) {
        // A hidden row has no way to its page in the interface, so the page is skipped for this
        // rule type.
        if (!shown) {
            return;
        }
        (form.*open)();
        // Checked before the Done click, because a button clicked on a page that never opened
        // would prove nothing about that page.
        ASSERT_EQ(ui.stackedWidget->currentWidget(), page);
        done->click();
        ASSERT_EQ(ui.stackedWidget->currentWidget(), ui.summaryPage);
    };
    // isHidden() reports whether the row itself was hidden, while isVisible() would also be false
    // when a parent is not on screen. The test can therefore be used whether or not the window is
    // shown.
    open_close(!ui.onField->isHidden(), &Form::expand_on_pressed, ui.onDoneButton, ui.onDaysPage);
    open_close(!ui.atField->isHidden(), &Form::expand_at_pressed, ui.atDoneButton, ui.atPage);
    open_close(!ui.openField->isHidden(), &Form::expand_offset_pressed, ui.offsetDoneButton,
               ui.offsetPage);
    open_close(!ui.forField->isHidden(), &Form::expand_for_pressed, ui.workDoneButton,
               ui.workdaysPage);
    open_close(!ui.excludeField->isHidden(), &Form::exclude_browsed, ui.excludeDone,
               ui.excludePage);
    // The details list has no row that could be hidden, so it is opened for every rule type.
    open_close(true, &Form::details_pressed, ui.listDoneButton, ui.listPage);
}

class RepeatFormTest : public EditorFixture
{
};

struct LocaleCase {
    // Number of the date format option, as taken by set_day_format().
    int dayFormat;
    bool hours24;
    // Weekday on which weeks begin: 0 Sunday, 1 Monday, 6 Saturday.
    int firstDay;
    // Handed to set_defaultlocale().
    bool english;
};

// Runs each rule through a scripted dialog, once per locale and zone, and compares it with its
// state before. The dialog visits the pages without changing a control, so a difference means that
// a page lost or reshaped something while it was filled or read back.
TEST_F(RepeatFormTest, EveryRuleTypeReadsBackUnchangedThroughTheDialogAndEveryPage)
{
    // Each row changes several settings at once. They affect how dates, times and weekdays are
    // shown and parsed, and none of that may leak into the rule.
    const LocaleCase locales[] = {{0, true, 1, true}, {6, false, 0, true}, {7, true, 6, false}};
    // 19800 seconds is 5.5 hours, an offset that is not a whole number of hours.
    const int zones[] = {OmDate::C_LocalTime, OmDateUtils::seconds_to_zone(19800, false, false)};
    int runs = 0;
    for (const LocaleCase& loc : locales) {
        OmLocale* l = omlocale();
        l->set_day_format(loc.dayFormat);
        l->set_24hour_clock(loc.hours24);
        l->set_firstday(loc.firstDay);
        l->set_defaultlocale(loc.english);
        for (int zone : zones) {
            l->set_timezone(zone);
            // C_LocalTime is the locale's setting; the dates of a rule use C_DefaultTime in that
            // case. With a fixed zone both use the same value.
            const int dateZone = zone == OmDate::C_LocalTime ? OmDate::C_DefaultTime : zone;
            for (const RuleCase& c : rule_cases()) {
                SCOPED_TRACE(std::string(c.name) + " format " + std::to_string(loc.dayFormat) +
                             " zone " + std::to_string(zone));
                FakeConfig config(c.capability);
                const OmDateRepeat original = make_rule(c, config, dateZone);
                // The dialog edits this copy in place, and original stays as the reference for the
                // codes compared below.
                OmDateRepeat edited = original;
                // Two views of the rule are kept: the text form and the sentence for the user,
                // which also depends on the configuration.
                const std::string text = original.to_string();
                const std::string words = original.to_natural(&config);

                // The answer has to be queued before start(), since start() does not return until
                // the dialog is closed. While the dialog is open, act works on it, and result then
                // says how it ends.
                OmWidgetMgrQt::Answer answer;
                answer.result = OmErrC_ok;
                answer.act = [](OmDialogQt& d) {
                    auto* dialog = dynamic_cast<OmDateRepeatQt*>(&d);
                    ASSERT_NE(dialog, nullptr);
                    visit_pages(*dialog->repeatForm);
                };
                OmWidgetMgrQt::script(answer);
                ASSERT_EQ(OmDateRepeatQt::start(edited, &config, at(2027, 3, 15, 9, 0, 0, 0), false,
                                                nullptr),
                          OmErrC_ok);
                // An answer left in the queue would mean the dialog never opened, and the
                // untouched rule would pass the comparisons below for the wrong reason.
                EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
                EXPECT_EQ(edited.to_string(), text);
                EXPECT_EQ(edited.to_natural(&config), words);
                EXPECT_EQ(edited.get_offset_code(), original.get_offset_code());
                EXPECT_EQ(edited.get_work_code(), original.get_work_code());
                ++runs;
            }
        }
    }
    // 3 locales, 2 zones and 9 rules make 54 runs. The count guards against a list that shrinks
    // unnoticed and has to follow when one of them grows.
    EXPECT_EQ(runs, 3 * 2 * 9);
    // No further dialog, such as a message, came up without a scripted answer.
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0);
}

TEST_F(RepeatFormTest, CancelLeavesTheCallersRuleAsItWas)
{
    FakeConfig config(3);
    // Entry 3 is the weeks rule, here built for capability 3 instead of the 2 in its row.
    OmDateRepeat rule = make_rule(rule_cases()[3], config, OmDate::C_DefaultTime);
    const std::string before = rule.to_string();
    OmWidgetMgrQt::Answer answer;
    answer.result = OmErrC_okCancel;
    answer.act = [](OmDialogQt& d) {
        auto* dialog = dynamic_cast<OmDateRepeatQt*>(&d);
        ASSERT_NE(dialog, nullptr);
        // The field is set before the type changes, so the dialog holds real edits when it is
        // cancelled.
        dialog->repeatForm->m_ui.everyField->setText("7");
        dialog->repeatForm->type_changed(OmId(2, -1, -1));
        // Shows that the form's own rule did change. Without this, an unchanged rule after Cancel
        // would say nothing.
        EXPECT_EQ(dialog->repeatForm->get_repeat().get_type(), OmDateRepeat::Repeat_Days);
    };
    OmWidgetMgrQt::script(answer);
    // Cancelling is not passed on as an error: start() returns OmErrC_ok here as well, so the rule
    // itself has to be compared.
    ASSERT_EQ(OmDateRepeatQt::start(rule, &config, OmDateUtils::now(), false, nullptr), OmErrC_ok);
    EXPECT_EQ(rule.to_string(), before);
}

// Row visibility of the summary by type and range type.
TEST_F(RepeatFormTest, SummaryRowsFollowTheTypeAndRangeType)
{
    struct Case {
        int type;
        int capability;
        // Expected visibility of the rows, in the order of the table columns. The "for" row has no
        // column because it follows from the type alone.
        bool hms, every, on, at, offset, exp, range;
    };
    // Capability matters as well as type: months with capability 1 has no offset row, while weeks
    // with capability 2 has one. The years row adds 8 to show that a further bit leaves the range
    // type alone.
    const Case cases[] = {
        {0, 3, false, false, false, false, false, false, false},
        {1, 3, true, false, false, false, true, false, true},
        {2, 3, false, true, false, true, true, false, true},
        {3, 2, false, true, true, true, true, false, true},
        {4, 1, false, true, true, true, false, false, true},
        {5, 3 + 8, false, true, true, false, true, false, true},
        {6, 3, false, false, false, false, false, true, true},
        {7, 2, false, false, true, false, true, false, false},
        {8, 2, false, false, false, false, false, false, false},
    };
    // One form serves all the cases, so a row hidden for one type must come back when a later type
    // needs it.
    Form form;
    FakeConfig config(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        config.m_capability = c.capability;
        OmDateRepeat r;
        r.initialise(&config);
        // An expression rule is made by giving it an expression; the other types can be set by
        // number.
        if (c.type == 6) {
            r.set_exp("Now +1 Day", false);
        } else {
            r.set_type_int(c.type);
        }
        ASSERT_EQ(form.initialise(r, &config, OmDateSlot(OmDateUtils::now()), false), OmErrC_ok);
        auto& ui = form.m_ui;
        EXPECT_EQ(!ui.hmsField->isHidden(), c.hms);
        EXPECT_EQ(!ui.everyField->isHidden(), c.every);
        // The interval and the hours-minutes-seconds field share one label, which stays as long as
        // either is shown.
        EXPECT_EQ(!ui.everyLabel->isHidden(), c.hms || c.every);
        EXPECT_EQ(!ui.onField->isHidden(), c.on);
        EXPECT_EQ(!ui.atField->isHidden(), c.at);
        EXPECT_EQ(!ui.openField->isHidden(), c.offset);
        // That is types 1 to 5 and 7; no rule, an expression and the open choice have no
        // working-day row.
        EXPECT_EQ(!ui.forField->isHidden(), c.type >= 1 && c.type != 6 && c.type <= 7);
        // The low three bits hold the range type. For 3 + 8 = 11, 11 & 7 is 3, so this is not a
        // start/end rule; with 2 it is, and the expression goes to the start field and the offset
        // label reads "End".
        const bool startEnd = (c.capability & 7) == 2;
        EXPECT_EQ(!(startEnd ? ui.repStartField : ui.repDueField)->isHidden(), c.exp);
        EXPECT_EQ(!ui.endRepField->isHidden(), c.range);
        EXPECT_EQ(ui.openLabel->text(), startEnd ? "End" : "Open");
        // Follows from the false passed last to initialise(); the sequence test passes true and
        // gets the button.
        EXPECT_TRUE(ui.sequenceButton->isHidden());
    }
}

TEST_F(RepeatFormTest, IntervalTextsAndTheUnitWord)
{
    Form form;
    FakeConfig config(3);
    OmDateRepeat r;
    r.initialise(&config);
    r.set_type_int(2);
    ASSERT_EQ(form.initialise(r, &config, OmDateSlot(OmDateUtils::now()), false), OmErrC_ok);
    EXPECT_EQ(form.m_ui.everyUnit->text(), "day");
    // Empty text means an interval of 1, but text without a leading number gives 0; "3x" keeps its
    // leading 3.
    const std::pair<const char*, int> cases[] = {{"", 1}, {"3x", 3}, {"x", 0}, {"12", 12}};
    for (const auto& c : cases) {
        form.m_ui.everyField->setText(c.first);
        // Setting the text is enough, as the form's rule follows the field without a button or a
        // page change.
        EXPECT_EQ(form.get_repeat().get_interval(), c.second) << c.first;
    }
    // The last case left an interval of 12, hence the plural; the same label read "day" at the
    // start.
    EXPECT_EQ(form.m_ui.everyUnit->text(), "days");
}

TEST_F(RepeatFormTest, ExpressionFieldsSwapWithTheRangeType)
{
    for (int capability : {1, 2, 3}) {
        Form form;
        FakeConfig config(capability);
        OmDateRepeat r;
        r.initialise(&config);
        r.set_exp("Now +1 Day", false);
        ASSERT_EQ(form.initialise(r, &config, OmDateSlot(OmDateUtils::now()), false), OmErrC_ok);
        // Capability 2 is the start/end type and uses the start field; 1 and 3 use the due field.
        // Reading the wrong one would find a field the user does not see.
        OmLineEditQt* expField = capability == 2 ? form.m_ui.repStartField : form.m_ui.repDueField;
        EXPECT_EQ(expField->text(), "Now +1 Day");
        expField->setText("Now +2 Day");
        // Typing into the visible field must reach the rule whichever of the two fields it is.
        EXPECT_EQ(form.get_repeat().get_exp(), "Now +2 Day");
    }
}

// The signal's first argument is the number of dates offered. Without an end there is nothing to
// count, so 10 is offered; with an end the number follows the range up to the limit.
TEST_F(RepeatFormTest, SequenceCountIsTenWithoutAnEndAndAtMostTwoHundred)
{
    Form form;
    FakeConfig config(3);
    OmDateRepeat r;
    r.initialise(&config);
    r.set_type_int(2);
    const OmDate base = OmDateUtils::now();
    ASSERT_EQ(form.initialise(r, &config, OmDateSlot(base), true), OmErrC_ok);
    EXPECT_FALSE(form.m_ui.sequenceButton->isHidden());
    QSignalSpy spy(&form, &Form::create_sequence_sig);
    form.m_ui.sequenceButton->click();
    // A daily rule over 500 days has far more than 200 dates, so the second click meets the limit.
    r.set_range_end(base + OmDuration(500, 0, 0), false);
    // Gives the changed rule to the same form, which keeps the spy connected and collects both
    // clicks in order.
    ASSERT_EQ(form.reload_repeat(r), OmErrC_ok);
    form.m_ui.sequenceButton->click();
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 10);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 200);
}

// On the entry editor's repeat page (400 wide) every day name of the
// days page shows whole ("3rd Monday", not "3rd Mond..."), and the
// read-only summaries have a visible edge on the white page.
TEST_F(RepeatFormTest, DayNamesShowWholeAndSummariesHaveAnEdge)
{
    QWidget page;
    page.setStyleSheet("background: white;");
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    // The page is the parent and deletes the form, so there is no delete here and none may be
    // added.
    auto* form = new Form(&page);
    layout->addWidget(form);
    FakeConfig config(3);
    OmDateRepeat r;
    r.initialise(&config);
    r.set_type_int(4);
    ASSERT_EQ(form->initialise(r, &config, OmDateSlot(OmDateUtils::now()), false), OmErrC_ok);
    page.resize(400, 523);
    page.show();
    // Lets the pending layout and paint work happen; sizes read or images grabbed before it could
    // still be those from before the resize.
    QApplication::processEvents();
    const QImage summary = form->m_ui.onField->grab().toImage();
    ASSERT_FALSE(summary.isNull());
    // Samples the leftmost pixel at half height, away from the corners. A grey value of 255 is
    // pure white, so any visible edge colour brings it below that.
    const QRgb edge = summary.pixel(0, summary.height() / 2);
    EXPECT_NE(qGray(edge), 255) << "the field's left edge is as white as the page";

    form->expand_on_pressed();
    // The days page gets its layout now, and the column widths measured below depend on it.
    QApplication::processEvents();
    datetest::grab(page, "repeat_days_months_narrow");
    int names = 0;
    for (OmTreeWidgetQt* list :
         {form->m_ui.onDaysList1, form->m_ui.onDaysList2, form->m_ui.onDaysList3}) {
        if (list->isHidden()) {
            continue;
        }
        const QFontMetrics metrics = list->fontMetrics();
        // The style draws a cell's text inside a margin on each side.
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QString name = list->topLevelItem(i)->text(1);
            // Column 1 holds the name. The section must fit the text plus the margin on both
            // sides, or the view would shorten it with dots.
            EXPECT_GE(list->header()->sectionSize(1), metrics.horizontalAdvance(name) + 2 * margin)
                << name.toStdString();
            ++names;
        }
    }
    // 25 + 25 + 28 names, the split tested below. The total makes sure that no list was skipped as
    // hidden and that the width check really ran.
    EXPECT_EQ(names, 78);
}

TEST_F(RepeatFormTest, DaysPageSplitsMonthOptionsAndAddsYearDays)
{
    Form form;
    FakeConfig config(3);
    OmDateRepeat r;
    r.initialise(&config);
    r.set_type_int(4);
    r.set_days({0, 14});
    ASSERT_EQ(form.initialise(r, &config, OmDateSlot(OmDateUtils::now()), false), OmErrC_ok);
    // Connected after initialise(), so the two signals counted below come from opening and closing
    // the page.
    QSignalSpy toolbar(&form, &Form::show_hide_toolbar_sig);
    form.expand_on_pressed();
    auto& ui = form.m_ui;
    EXPECT_EQ(ui.onDaysList1->topLevelItemCount(), 25);
    EXPECT_EQ(ui.onDaysList2->topLevelItemCount(), 25);
    EXPECT_EQ(ui.onDaysList3->topLevelItemCount(), 28);
    datetest::grab(form, "repeat_days_months");
    // Untick the 15th (code 14) and close: it leaves the rule.
    ui.onDaysList1->m_ticked.remove(OmId(14, -1, -1));
    ui.onDoneButton->click();
    // The tick was taken from the page's set; it is the Done button that writes the remaining
    // ticks into the rule. The 1st, code 0, stays.
    EXPECT_EQ(form.get_repeat().get_days(), std::vector<int>({0}));
    // Opening a page hides the surrounding toolbar (false) and returning to the summary shows it
    // again (true).
    ASSERT_EQ(toolbar.count(), 2);
    EXPECT_FALSE(toolbar.at(0).at(0).toBool());
    EXPECT_TRUE(toolbar.at(1).at(0).toBool());

    // A Years rule: month/day and week/day add codes.
    r.set_type_int(5);
    // Starts from no days at all, so the codes found later can only come from the choices made on
    // the page.
    r.set_days({});
    ASSERT_EQ(form.reload_repeat(r), OmErrC_ok);
    form.expand_on_pressed();
    EXPECT_FALSE(ui.addMonthDay->isHidden());
    // Turns the same page and lists into a month-and-day picker; get_yeardaytype() tells which use
    // the page is in, and the Done button acts by it.
    ui.addMonthDay->click();
    EXPECT_EQ(form.get_yeardaytype(), Form::E_MonthDay);
    // Month index 2 is March, counting from zero, and day code 0 is the 1st. The code becomes 2 *
    // 200 + 100 + 0 = 500.
    ui.monthCombo->setCurrentIndex(2);
    ui.onDaysList1->m_ticked.add(OmId(0, -1, -1));
    ui.onDoneButton->click();
    EXPECT_EQ(form.get_yeardaytype(), Form::E_OwnDays);
    // In picker mode Done adds the code and goes back to the rule's own days. The page stays open,
    // and another Done would be needed to reach the summary.
    EXPECT_EQ(ui.stackedWidget->currentWidget(), ui.onDaysPage);
    EXPECT_EQ(form.get_repeat().get_days(), std::vector<int>({2 * 200 + 100}));
    EXPECT_TRUE(ui.onDaysList1->m_ticked.is_marked(OmId(500, -1, -1)));
    ui.addWeekDay->click();
    ui.monthCombo->setCurrentIndex(0);
    // The first entry of the combo with the first tick gives 5000, which is added behind the 500
    // already there instead of replacing it.
    ui.onDaysList1->m_ticked.add(OmId(0, -1, -1));
    ui.onDoneButton->click();
    EXPECT_EQ(form.get_repeat().get_days(), std::vector<int>({500, 5000}));
}

TEST_F(RepeatFormTest, WeeksStartAtTheLocalesFirstDay)
{
    Form form;
    FakeConfig config(3);
    OmDateRepeat r;
    r.initialise(&config);
    r.set_type_int(3);
    ASSERT_EQ(form.initialise(r, &config, OmDateSlot(OmDateUtils::now()), false), OmErrC_ok);
    form.expand_on_pressed();
    ASSERT_EQ(form.m_ui.onDaysList1->topLevelItemCount(), 7);
    // The locale of the fixture starts its weeks on Monday (weekday 1).
    EXPECT_EQ(form.m_ui.onDaysList1->get_item_id(form.m_ui.onDaysList1->topLevelItem(0)).m_id, 1);
    // The weekday codes run 1 to 6 and then wrap, so Sunday, code 0, is the last row. The codes
    // themselves do not change with the locale; just the order of the rows does.
    EXPECT_EQ(form.m_ui.onDaysList1->get_item_id(form.m_ui.onDaysList1->topLevelItem(6)).m_id, 0);
    EXPECT_TRUE(form.m_ui.onDaysList2->isHidden());
    EXPECT_TRUE(form.m_ui.onDaysList3->isHidden());
}

TEST_F(RepeatFormTest, TimesPageRemovesUntickedAndAddsTypedTimes)
{
    Form form;
    FakeConfig config(3);
    OmDateRepeat r;
    r.initialise(&config);
    r.set_type_int(2);
    r.set_at_times({OmDuration(8 * 3600), OmDuration(12 * 3600), OmDuration(18 * 3600)});
    ASSERT_EQ(form.initialise(r, &config, OmDateSlot(OmDateUtils::now()), false), OmErrC_ok);
    form.expand_at_pressed();
    auto& ui = form.m_ui;
    ASSERT_EQ(ui.atSelectList->topLevelItemCount(), 3);
    datetest::grab(form, "repeat_times");
    // Unticking a time removes it at once; the rest are numbered from 0.
    ui.atSelectList->m_ticked.remove(OmId(1, -1, -1));
    // The tick set was changed directly, so the signal is sent by hand to make the form read it.
    // The form then fills the list again.
    Q_EMIT ui.atSelectList->tick_changed();
    EXPECT_EQ(form.get_repeat().get_at_times(),
              std::vector<OmDuration>({OmDuration(8 * 3600), OmDuration(18 * 3600)}));
    // 18:00 had number 2 and moves up to 1 after 12:00 is gone. The numbers are positions in the
    // current list, so one noted before a removal may point to a different time afterwards.
    EXPECT_EQ(form.m_ui.atSelectList->get_item_id(ui.atSelectList->topLevelItem(1)).m_id, 1);
    ui.atTimeField->set_duration(OmDuration(9 * 3600 + 15 * 60));
    ui.atAddButton->click();
    EXPECT_EQ(form.get_repeat().get_at_times().size(), 3u);
    // 20:00 is left in the field without pressing Add. Done takes it too, which brings the count
    // from 3 to 4.
    ui.atTimeField->set_duration(OmDuration(20 * 3600));
    ui.atDoneButton->click();
    EXPECT_EQ(form.get_repeat().get_at_times().size(), 4u);
    EXPECT_EQ(ui.stackedWidget->currentWidget(), ui.summaryPage);
}

// The summary's "At" row and the times page show a rule's times as the
// clock reads them also on the days the clocks change (Berlin, 28 March and
// 31 October 2027), where a day is 23 or 25 hours long and 02:30 is skipped
// in spring.
TEST_F(RepeatFormTest, TimesShowAsTheClockOnTheDaysTheClocksChange)
{
    for (const char* zone : {"UTC", "Europe/Berlin"}) {
        // Sets the zone for one pass of the loop. It is created before any local() date, since
        // those are worked out in the zone in force.
        const omdatetest::TzScope tz(zone);
        // The 12 May is an ordinary day, and UTC has no clock changes; both give the same expected
        // texts to compare the two special days with.
        for (const OmDate& day : {local(2027, 3, 28, 12, 0, 0), local(2027, 10, 31, 12, 0, 0),
                                  local(2027, 5, 12, 12, 0, 0)}) {
            SCOPED_TRACE(std::string(zone) + " on " + day.to_string("%E"));
            // Makes the special day today, so that a text worked out from today's midnight would
            // go wrong. In Berlin on 28 March, midnight plus 10 hours reads 11:00, and on 31
            // October it reads 09:00.
            freeze(day.get_time_t());
            Form form;
            FakeConfig config(3);
            OmDateRepeat r;
            r.initialise(&config);
            r.set_type_int(2);
            r.set_at_times({OmDuration(2 * 3600 + 1800), OmDuration(10 * 3600)});
            ASSERT_EQ(form.initialise(r, &config, OmDateSlot(OmDateUtils::now()), false),
                      OmErrC_ok);
            form.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
            auto& ui = form.m_ui;
            // The same text is expected on each of the days, including 02:30 on the day when the
            // clock skips it: a time in a rule is a clock reading, not a length since midnight.
            EXPECT_EQ(ui.atField->text().toStdString(), "02:30, 10:00");
            ASSERT_NE(ui.atField->get_side_button(), nullptr);
            // Clicks the real button instead of calling expand_at_pressed(), which tests its
            // connection too. The window has to be exposed first for the click to arrive.
            QTest::mouseClick(ui.atField->get_side_button(), Qt::LeftButton);
            ASSERT_EQ(ui.stackedWidget->currentWidget(), ui.atPage);
            ASSERT_EQ(ui.atSelectList->topLevelItemCount(), 2);
            EXPECT_EQ(ui.atSelectList->topLevelItem(0)->text(1).toStdString(), "02:30");
            EXPECT_EQ(ui.atSelectList->topLevelItem(1)->text(1).toStdString(), "10:00");
        }
    }
}

TEST_F(RepeatFormTest, OffsetPageFillsReadsAndFallsBack)
{
    Form form;
    FakeConfig config(3);
    OmDateRepeat r;
    r.initialise(&config);
    r.set_type_int(2);
    // One day and 7384 seconds; the page must show them as 1, 2, 3 and 4 in its four fields.
    r.set_offset_duration(OmDuration(1, 2 * 3600 + 3 * 60 + 4, 0));
    ASSERT_EQ(form.initialise(r, &config, OmDateSlot(OmDateUtils::now()), false), OmErrC_ok);
    form.expand_offset_pressed();
    auto& ui = form.m_ui;
    EXPECT_TRUE(ui.radioHours->isChecked());
    EXPECT_EQ(ui.daysField->text(), "1");
    EXPECT_EQ(ui.hoursField->text(), "2");
    EXPECT_EQ(ui.minutesField->text(), "3");
    EXPECT_EQ(ui.secondsField->text(), "4");
    EXPECT_FALSE(ui.radioEndLast->isHidden());
    datetest::grab(form, "repeat_offset_task");
    ui.hoursField->setText("x");
    ui.offsetDoneButton->click();
    OmDuration d;
    int days = 0;
    // The details come back through d and days, with the kind of offset as the result. The
    // unreadable hours count as 0, and the rest is kept: one day and 3 * 60 + 4 = 184 seconds.
    EXPECT_EQ(form.get_repeat().get_offset_details(d, days), 0);
    EXPECT_EQ(d, OmDuration(1, 3 * 60 + 4, 0));

    // An event rule hides end-of-last and blank; a hidden choice stores an hour.
    config.m_capability = 2;
    // The capability was changed in the configuration, so the rule is initialised again before the
    // form gets it.
    r.initialise(&config);
    ASSERT_EQ(form.initialise(r, &config, OmDateSlot(OmDateUtils::now()), false), OmErrC_ok);
    form.expand_offset_pressed();
    EXPECT_TRUE(ui.radioEndLast->isHidden());
    EXPECT_TRUE(ui.radioBlank->isHidden());
    datetest::grab(form, "repeat_offset_event");
    // A hidden radio button can still be checked from code, which stands for a choice left over
    // from a rule that allowed it.
    ui.radioBlank->setChecked(true);
    ui.offsetDoneButton->click();
    EXPECT_EQ(form.get_repeat().get_offset_details(d, days), 0);
    EXPECT_EQ(d, OmDuration(3600));
}

TEST_F(RepeatFormTest, TimeTypeChoiceSwitchesAwayFromAnyDay)
{
    for (int capability : {2, 3}) {
        Form form;
        FakeConfig config(capability);
        OmDateRepeat r;
        r.initialise(&config);
        r.set_type_int(2);
        ASSERT_EQ(form.initialise(r, &config, OmDateSlot(OmDateUtils::now()), false), OmErrC_ok);
        form.expand_for_pressed();
        auto& ui = form.m_ui;
        EXPECT_TRUE(ui.workdayAnyRadio->isChecked());
        ASSERT_EQ(ui.timeTypeList->topLevelItemCount(), 1);
        // Selecting a time type is meaningless while "any day" is chosen, so the form moves the
        // radio choice by itself. No radio button is clicked in this test.
        ui.timeTypeList->topLevelItem(0)->setSelected(true);
        // With capability 2 the choice lands on the fixed variant, stored as Work_Only; with 3 it
        // lands on Work_Next.
        EXPECT_EQ(capability == 2 ? ui.workdayFixedRadio->isChecked()
                                  : ui.workdayNextRadio->isChecked(),
                  true);
        ui.workDoneButton->click();
        const auto work = form.get_repeat().get_workday();
        EXPECT_EQ(work.first, capability == 2 ? OmDateRepeat::Work_Only : OmDateRepeat::Work_Next);
        EXPECT_EQ(work.second, 4);
    }
}

TEST_F(RepeatFormTest, ExclusionsListDaysAndRangesAndDropUnticked)
{
    Form form;
    FakeConfig config(3);
    OmDateRepeat r;
    r.initialise(&config);
    r.set_type_int(2);
    // The 10:00 is dropped from the display: an excluded day is listed by its date.
    r.exclude_day(local(2027, 4, 2, 10, 0, 0));
    r.exclude_range(OmDateSlot(local(2027, 5, 1, 0, 0, 0), local(2027, 5, 3, 0, 0, 0), true));
    ASSERT_EQ(form.initialise(r, &config, OmDateSlot(OmDateUtils::now()), false), OmErrC_ok);
    form.exclude_browsed();
    auto& ui = form.m_ui;
    ASSERT_EQ(ui.excludeList->topLevelItemCount(), 2);
    EXPECT_EQ(ui.excludeList->topLevelItem(0)->text(1), "02/04/27");
    EXPECT_EQ(ui.excludeList->topLevelItem(1)->text(1), "01/05/27 to 03/05/27");
    // A range chosen end first is stored in date order.
    form.exclude_range_start("10-Jun-2027");
    // The range is complete with this second answer; the 10th and the 8th are swapped before it is
    // stored and listed.
    form.exclude_range_end("08-Jun-2027");
    ASSERT_EQ(form.get_repeat().get_exclude().size(), 3);
    EXPECT_EQ(ui.excludeList->topLevelItem(2)->text(1), "08/06/27 to 10/06/27");
    // Number 0 is the first row, 2 April. The tick alone leaves the rule as it is, and Done then
    // brings the three exclusions down to two.
    ui.excludeList->m_ticked.remove(OmId(0, -1, -1));
    ui.excludeDone->click();
    EXPECT_EQ(form.get_repeat().get_exclude().size(), 2);
}

// Every answer of a chooser refills the list from the rule: an exclusion
// unticked but not yet dropped with "Done" comes back ticked.
TEST_F(RepeatFormTest, EveryChooserAnswerRefillsTheExclusions)
{
    Form form;
    FakeConfig config(3);
    OmDateRepeat r;
    r.initialise(&config);
    r.set_type_int(2);
    r.exclude_day(local(2027, 4, 2, 10, 0, 0));
    ASSERT_EQ(form.initialise(r, &config, OmDateSlot(OmDateUtils::now()), false), OmErrC_ok);
    form.exclude_browsed();
    auto& ui = form.m_ui;
    const OmId first(0, -1, -1);
    // The cases build on each other, as the form is not reset between them: one exclusion at the
    // start, a second from 06-Apr, a third from the complete range. An empty or unreadable answer
    // adds nothing, and a range needs both answers.
    const struct {
        const char* start; // the range's first answer; null: a single day
        const char* text;
        int count;
    } cases[] = {
        {nullptr, "", 1},       {nullptr, "no date", 1}, {nullptr, "06-Apr-2027", 2},
        {"", "09-Apr-2027", 2}, {"12-Apr-2027", "", 2},  {"12-Apr-2027", "14-Apr-2027", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start ? c.start : "day") + " / " + c.text);
        // Number 0 is unticked anew in each pass, because the refill of the pass before has ticked
        // it again.
        ui.excludeList->m_ticked.remove(first);
        ASSERT_LT(ui.excludeList->m_ticked.index_of(first), 0);
        // Null and "" differ here: null asks for a single day, while "" is a range whose first
        // answer was left empty.
        if (c.start == nullptr) {
            form.exclude_day_complete(c.text);
        } else {
            form.exclude_range_start(c.start);
            form.exclude_range_end(c.text);
        }
        EXPECT_EQ(form.get_repeat().get_exclude().size(), c.count);
        EXPECT_EQ(ui.excludeList->topLevelItemCount(), c.count);
        EXPECT_GE(ui.excludeList->m_ticked.index_of(first), 0);
        // And it is drawn ticked, like the last row, which always is.
        const auto tick = [&](int row) {
            // The tick is an icon in column 0, so comparing images shows what is drawn, whereas
            // m_ticked shows just what is recorded.
            const QIcon icon = qvariant_cast<QIcon>(
                ui.excludeList->topLevelItem(row)->data(0, Qt::DecorationRole));
            return icon.pixmap(16, 16).toImage();
        };
        // The last row is count - 1, the newest exclusion once one has been added.
        EXPECT_EQ(tick(0), tick(c.count - 1));
    }
    form.resize(468, 504);
    datetest::grab(form, "repeat_exclude_refilled");
}

TEST_F(RepeatFormTest, SetDatesKeepOffsetAndWorkDayWhenDatesChange)
{
    Form form;
    FakeConfig config(2);
    OmDateRepeat r;
    r.initialise(&config);
    r.set_dateset({local(2027, 5, 1, 9, 0, 0)});
    r.set_workday(OmDateRepeat::Work_Only, 4);
    r.set_offset_duration(OmDuration(5400));
    ASSERT_EQ(form.initialise(r, &config, OmDateSlot(OmDateUtils::now()), false), OmErrC_ok);
    form.expand_on_pressed();
    EXPECT_FALSE(form.m_ui.onAddButton->isHidden());
    // Adds a second date as text, the way a date chooser answers. Rebuilding the rule from the new
    // date list must not lose the working-day choice or the offset set before.
    form.set_time_added("02-Jun-2027");
    form.m_ui.onDoneButton->click();
    const OmDateRepeat& got = form.get_repeat();
    EXPECT_EQ(got.get_dateset().size(), 2u);
    EXPECT_EQ(got.get_workday().first, OmDateRepeat::Work_Only);
    EXPECT_EQ(got.get_workday().second, 4);
    // r still has the offset of 5400 seconds it was given, so it serves as the reference for the
    // form's rule.
    EXPECT_EQ(got.get_offset_code(), r.get_offset_code());
}

TEST_F(RepeatFormTest, ScreensForALook)
{
    FakeConfig config(3);
    for (int type : {3, 4, 6}) {
        Form form;
        // The type number doubles as the index into the list: 3 is weeks, 4 months and 6 the
        // expression.
        OmDateRepeat r =
            make_rule(rule_cases()[static_cast<std::size_t>(type)], config, OmDate::C_DefaultTime);
        ASSERT_EQ(form.initialise(r, &config, OmDateSlot(OmDateUtils::now()), false), OmErrC_ok);
        form.resize(468, 504);
        datetest::grab(form, ("repeat_summary_" + std::to_string(type)).c_str());
        if (type == 4) {
            form.details_pressed();
            datetest::grab(form, "repeat_list");
            // Returns to the summary before the next page is opened; the same is done after the
            // working days.
            form.done_list_pressed();
            form.expand_for_pressed();
            datetest::grab(form, "repeat_workdays");
            form.done_workdays_pressed();
            form.exclude_browsed();
            datetest::grab(form, "repeat_exclude");
        }
    }
    OmDateRepeat rule = make_rule(rule_cases()[2], config, OmDate::C_DefaultTime);
    OmWidgetMgrQt::Answer answer;
    // No result is set, so the dialog ends with the answer's default, and start() is expected to
    // return OmErrC_ok.
    answer.act = [](OmDialogQt& d) {
        datetest::grab(d, "repeat_dialog");
        auto* dialog = dynamic_cast<OmDateRepeatQt*>(&d);
        ASSERT_NE(dialog, nullptr);
        // The read-only exclusion field keeps the button that opens its page.
        OmLineEditQt* field = dialog->repeatForm->m_ui.excludeField;
        ASSERT_NE(field->get_side_button(), nullptr);
        // isVisible() is right here because the dialog is on screen while act runs; for a form
        // that is not shown it would be false.
        EXPECT_TRUE(field->get_side_button()->isVisible());
    };
    OmWidgetMgrQt::script(answer);
    ASSERT_EQ(OmDateRepeatQt::start(rule, &config, OmDateUtils::now(), false, nullptr), OmErrC_ok);
}

} // namespace
