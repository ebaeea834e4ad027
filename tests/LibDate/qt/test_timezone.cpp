// The time-zone chooser: the zone made from the controls, Cancel, and the
// display of a kept zone.
#include "datescreenfixture.h"

#include "LibDate/date/omdateutils.h"
#include "LibDate/qt/omtimezoneqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace
{

using guitest::EditorFixture;

class TimezoneTest : public EditorFixture
{
};

TEST_F(TimezoneTest, OffsetAndDaylightSavingGiveTheZone)
{
    struct Case {
        const char* offset;
        bool dst;
        int zone;
    };
    const Case cases[] = {
        {"", false, 0},          {"", true, 1},          {"5:30", false, 39600},
        {"+5:30", false, 39600}, {"+5:30", true, 39601}, {"-3", false, -21600},
        {"-3", true, -21601},    {"10", false, 72000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.offset) + (c.dst ? " dst" : ""));
        OmTimezoneQt dialog(OmDate::C_LocalTime, OmDate::C_LocalTime, OmDateUtils::now(), nullptr);
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.m_ui.offsetField->setText("x");
        dialog.m_ui.offsetField->setText(c.offset);
        dialog.m_ui.dstCheck->setChecked(c.dst);
        EXPECT_TRUE(dialog.m_ui.otherZoneCheck->isChecked());
        EXPECT_EQ(dialog.get_zone(), c.zone);
    }
}

TEST_F(TimezoneTest, ChoicesAndCancel)
{
    const int india = OmDateUtils::seconds_to_zone(19800, false, false);
    OmWidgetMgrQt::Answer answer;
    answer.result = -1;
    answer.act = [](OmDialogQt& d) {
        auto& dialog = dynamic_cast<OmTimezoneQt&>(d);
        dialog.m_ui.localZoneCheck->setChecked(true);
        EXPECT_EQ(dialog.get_zone(), OmDate::C_LocalTime);
        dialog.m_ui.offsetField->setText("-3");
        EXPECT_EQ(dialog.get_zone(), -21600);
        datetest::grab(d, "timezone");
        dialog.m_ui.cancelButton->click();
    };
    OmWidgetMgrQt::script(answer);
    auto* dialog = new OmTimezoneQt(india, india, OmDateUtils::now(), nullptr);
    QPointer<OmTimezoneQt> guard(dialog);
    dialog->set_delete_close(false);
    EXPECT_EQ(OmWidgetMgrQt::exec_dialog(*dialog), OmErrC_okCancel);
    ASSERT_FALSE(guard.isNull());
    EXPECT_EQ(dialog->get_zone(), india);
    EXPECT_FALSE(dialog->was_accepted());
    delete dialog;

    // OK hands back the last zone; GMT is told from Cancel by the flag.
    OmTimezoneQt gmt(india, india, OmDateUtils::now(), nullptr);
    gmt.setAttribute(Qt::WA_DeleteOnClose, false);
    gmt.m_ui.otherZoneCheck->setChecked(true);
    gmt.m_ui.okButton->click();
    EXPECT_TRUE(gmt.was_accepted());
    EXPECT_EQ(gmt.get_zone(), 0);
}

TEST_F(TimezoneTest, AKeptZoneShowsTheDatesOwnZone)
{
    const int india = OmDateUtils::seconds_to_zone(19800, false, false);
    const OmDate sample(2027, 2, 14, 10, 30, 0, 0, 0);
    OmTimezoneQt dialog(OmDate::C_OriginalTime, india, sample, nullptr);
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(dialog.m_ui.currentZoneField->text().toStdString(), "Keep (GMT+05:30)");
    EXPECT_NE(dialog.m_ui.zonetimeField->text().indexOf("16:00"), -1)
        << dialog.m_ui.zonetimeField->text().toStdString();
    EXPECT_NE(dialog.m_ui.utctimeField->text().indexOf("10:30"), -1);
    EXPECT_EQ(dialog.get_zone(), OmDate::C_OriginalTime);
}

// The local-time field shows the sample instant with the daylight-saving
// state of its own date: in Berlin one hour ahead of UTC in winter and two in
// summer, on either side of the change at 01:00 UTC on 28 March 2027.
TEST_F(TimezoneTest, LocalTimeFollowsTheSamplesOwnDaylightSaving)
{
    const QByteArray savedTz = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    OmDateUtils::reset_zone_cache();
    struct Case {
        OmDate sample; // UTC
        const char* utc;
        const char* local;
    };
    const Case cases[] = {
        {OmDate(2027, 2, 27, 0, 30, 0, 0, 0), "00:30", "01:30"},
        {OmDate(2027, 2, 27, 1, 30, 0, 0, 0), "01:30", "03:30"},
        {OmDate(2027, 9, 30, 0, 30, 0, 0, 0), "00:30", "02:30"},
        {OmDate(2027, 9, 30, 1, 30, 0, 0, 0), "01:30", "02:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample.to_string(""));
        OmTimezoneQt dialog(OmDate::C_LocalTime, OmDate::C_LocalTime, c.sample, nullptr);
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_NE(dialog.m_ui.utctimeField->text().indexOf(c.utc), -1)
            << dialog.m_ui.utctimeField->text().toStdString();
        EXPECT_NE(dialog.m_ui.localtimeField->text().indexOf(c.local), -1)
            << dialog.m_ui.localtimeField->text().toStdString();
        // The zone in use is local time: the third field shows the same.
        EXPECT_EQ(dialog.m_ui.zonetimeField->text(), dialog.m_ui.localtimeField->text());
        // A fixed zone of three hours west shows the instant three hours back.
        dialog.m_ui.offsetField->setText("-3");
        EXPECT_EQ(dialog.get_zone(), -21600);
        OmDate west = c.sample;
        west.set_timezone(-21600);
        EXPECT_EQ(dialog.m_ui.zonetimeField->text().toStdString(), west.to_string(""));
        EXPECT_EQ(
            dialog.m_ui.localZoneField->text().toStdString(),
            OmDateUtils::zone_to_string(omlocale()->get_local_timezone(), OmDate::C_OriginalTime));
    }
    if (savedTz.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", savedTz);
    }
    tzset();
    OmDateUtils::reset_zone_cache();
}

} // namespace
