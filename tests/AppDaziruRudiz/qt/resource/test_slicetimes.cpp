// The time slice editor on the days the clocks change (Berlin, 28 March and
// 31 October 2027) and on an ordinary day, in UTC and in Berlin: a slice
// is hours and minutes of the wall clock, so OK on an untouched slice keeps
// it, and typed times are the times the user typed. Expected values are the
// typed hours and minutes in seconds, worked out by hand.
#include "resdlgfixture.h"

#include "AppDaziruRudiz/qt/resource/daytypeentryqt.h"
#include "AppDaziruRudiz/ririz/schedule/daytype.h"
#include "AppDaziruRudiz/ririz/schedule/daytypeentry.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

namespace
{

class SliceTimesTest : public ResDlgFixture
{
};

TEST_F(SliceTimesTest, ASliceKeepsItsWallClockTimesOnEveryDay)
{
    struct Day {
        const char* note;
        int month;
        int day;
    };
    const Day days[] = {{"spring change", 3, 28}, {"autumn change", 10, 31}, {"ordinary", 5, 12}};
    struct Typed {
        const char* start;
        const char* end;
        int startSeconds;
        int endSeconds;
    };
    // Untouched (the slice's own text), then typed.
    const Typed typed[] = {{nullptr, nullptr, 9 * 3600, 17 * 3600},
                           {"8:30", "12:00", 8 * 3600 + 1800, 12 * 3600},
                           {"02:30", "03:15", 2 * 3600 + 1800, 3 * 3600 + 900},
                           {"1PM", "11:45PM", 13 * 3600, 23 * 3600 + 45 * 60}};
    for (const char* zone : {"UTC", "Europe/Berlin"}) {
        const omdatetest::TzScope tz(zone);
        for (const Day& d : days) {
            set_now(pdate(2027, d.month, d.day, 12));
            for (const Typed& t : typed) {
                SCOPED_TRACE(std::string(zone) + ", " + d.note + ", " +
                             (t.start != nullptr ? t.start : "untouched"));
                DayType day;
                ASSERT_EQ(day.add_entry(new DayTypeEntry(9 * 3600, 17 * 3600, -1, "")), OmErrC_ok);
                answer_dialog<DayTypeEntryQt>(OmErrC_ok, [&t](DayTypeEntryQt& s) {
                    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
                    EXPECT_EQ(s.startField->text().toStdString(), "09:00");
                    EXPECT_EQ(s.endField->text().toStdString(), "17:00");
                    if (t.start != nullptr) {
                        for (auto [field, text] :
                             {std::pair{s.startField, t.start}, std::pair{s.endField, t.end}}) {
                            field->setFocus();
                            field->selectAll();
                            QTest::keyClicks(field, text);
                        }
                    }
                    QTest::mouseClick(s.buttonBox->get_ok(), Qt::LeftButton);
                });
                ASSERT_EQ(DayTypeEntryQt::start_edit(*m_project, day, 0, nullptr), OmErrC_ok);
                settle();
                ASSERT_EQ(day.get_nentries(), 1);
                EXPECT_EQ(day.get_entry_by_index(0)->get_start(), t.startSeconds);
                EXPECT_EQ(day.get_entry_by_index(0)->get_end(), t.endSeconds);
            }
        }
    }
}

} // namespace
