// The Time typed for a new exercise record, as a user types it into the
// value editor: it is read once, in the field's unit, both as the time the
// record stores and as the time its start lies before now.
#include "LibDate/date/datetestutil.h"
#include "common/omuserevents.h"
#include "tests/RovOzazo/qt/cal/calmainfixture.h"

#include "LibGui/qt/framework/omformitemqt.h"
#include "LibGui/qt/framework/omformqt.h"
#include "RovOzazo/qt/cal/omdvalueeditqt.h"

#include <QLineEdit>

namespace caltest
{
namespace
{

class CalExerciseTime : public CalMainFixture
{
protected:
    void SetUp() override
    {
        CalMainFixture::SetUp();
        freeze(m_now);
        m_time = ensure_target(130, "Time", false, true);
        ASSERT_NE(m_time, nullptr);
        m_run->set_mets(8);
        m_run->set_editvalues(1);
        ASSERT_EQ(cal().resolve_targets(), OmErrC_ok) << last_error();
    }

    const std::int64_t m_now = omdatetest::local_clock(2027, 3, 15, 10, 30) / 1000000;
    OmDCalTarget* m_time = nullptr;
};

TEST_F(CalExerciseTime, TheTypedTimeIsStoredAndMovesTheStartAlike)
{
    struct Case {
        int unit; // of the Time target: 400 seconds, 401 minutes, 402 hours
        const char* typed;
        std::int64_t seconds;
    };
    const Case cases[] = {
        {400, "1800", 1800},   {400, "30 min", 1800}, {401, "30", 1800},
        {401, "1.5 hr", 5400}, {402, "0.5", 1800},    {402, "2", 7200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in unit " + std::to_string(c.unit));
        m_time->set_units(c.unit);
        OmDRecord* record = nullptr;
        ASSERT_EQ(cal().new_record(cal().day().get_date(), m_gym->get_id(), m_run->get_id(), false,
                                   nullptr, record),
                  OmErrC_ok)
            << last_error();
        ASSERT_NE(record->get_one_off(), nullptr);
        record->set_quantity(1);
        OmDInput& oneOff = *record->get_one_off();
        OmDValueEditQt dialog(*m_ririz, *record, oneOff, true, nullptr);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        OmFormItemQt* item = dialog.form->get_item_id(m_time->get_id());
        ASSERT_NE(item, nullptr);
        auto* field = qobject_cast<QLineEdit*>(item->get_widget());
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(omtest::type_and_leave(field, c.typed));
        EXPECT_DOUBLE_EQ(oneOff.get_input_target(m_time->get_id()), static_cast<double>(c.seconds));
        EXPECT_EQ(record->get_time().m_start.get_time_t(), m_now - c.seconds);
        dialog.hide();
        ASSERT_EQ(m_ririz->delete_object(record->get_id(), "Tidy"), OmErrC_ok);
    }
}

} // namespace
} // namespace caltest
