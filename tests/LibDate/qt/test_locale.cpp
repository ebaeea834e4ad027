// The locale page: what it shows reads back into the locale and the stored
// settings, "Use Default" acts at once, and values it cannot show are kept.
#include "common/omuserevents.h"
#include "datescreenfixture.h"

#include "LibCore/param/omparam.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/qt/omlocaleqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace
{

using guitest::EditorFixture;

// Checks the page without a dialog around it: a test prepares the shared locale from omlocale(),
// lets update_display() fill the controls, works on them through m_ui, and has read_form() carry
// them back. The locale object and the stored settings are two separate targets, so tests look at
// the locale through its getters and at the saved text through stored(). The order matters:
// update_display() comes before a control is touched, and read_form() before a changed control can
// be expected in the locale.
class LocalePageTest : public EditorFixture
{
protected:
    static std::string stored(const char* tag) { return omparam()->get_system_value(tag); }
};

TEST_F(LocalePageTest, ShownValuesReadBackUnchanged)
{
    OmLocale* l = omlocale();
    l->set_firstday(6);
    l->set_day_format(8);
    l->set_24hour_clock(false);
    l->set_defaultlocale(true);
    // -12600 seconds is -3.5 hours, and the true flag marks daylight saving, so the entry looked
    // for further down reads "GMT-03:30 DST".
    l->set_timezone(OmDateUtils::seconds_to_zone(-12600, true, false));
    l->set_currency("EUR");
    l->set_groupsep(" ");
    l->set_decimal(",");
    l->set_latlonformat(3);
    l->set_altunits(310);
    // A copy by value: read_form() writes into the object l points to, so comparing through the
    // pointer alone would compare the locale with itself.
    const OmLocale before = *l;

    OmLocaleQt page(nullptr);
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    auto& ui = page.m_ui;
    EXPECT_EQ(ui.weekStartCombo->currentText(), "Saturday");
    EXPECT_EQ(ui.dateCombo->currentText(), "yyyy-mmm-dd");
    EXPECT_EQ(ui.dateCombo->count(), 11);
    EXPECT_FALSE(ui.hour24Checkbox->isChecked());
    // The checkbox runs opposite to the setting: set_defaultlocale(true) above leaves it clear.
    EXPECT_FALSE(ui.localCheckbox->isChecked());
    // 99 is "Local Time" plus 49 offsets from +12:00 to -12:00, each with a daylight-saving twin:
    // 1 + 2 * 49.
    EXPECT_EQ(ui.timezoneCombo->count(), 99);
    EXPECT_EQ(ui.timezoneCombo->currentText(), "GMT-03:30 DST");
    EXPECT_EQ(ui.latLonCombo->currentText(), "D M.nnn N/S, D M.nnn E/W");
    EXPECT_EQ(ui.altCombo->currentText(), "ft");
    datetest::grab(page, "locale_page");

    ASSERT_EQ(page.read_form(), OmErrC_ok);
    EXPECT_TRUE(*l == before);
    EXPECT_EQ(stored("DateFirstDay"), "6");
    // The date format is saved as its pattern, not as option number 8; reading it back has to find
    // the number again.
    EXPECT_EQ(stored("DateDayFormat"), "%Y-%b-%d");
    // A lone space is saved as a word, and read_config() below must turn it back into " ".
    EXPECT_EQ(stored("LocaleGroupSep"), "#SPACE");
    EXPECT_EQ(stored("AltUnits"), "310");
    // A second locale object filled from the settings alone shows that the saved text is enough to
    // rebuild the values, whatever the shared locale holds in memory.
    OmLocale reread;
    ASSERT_EQ(reread.read_config(), OmErrC_ok);
    EXPECT_EQ(reread.get_firstday(), 6);
    EXPECT_EQ(reread.get_format_number(), 8);
    EXPECT_EQ(reread.get_timezone(), before.get_timezone());
    EXPECT_EQ(reread.get_groupsep(), " ");
}

TEST_F(LocalePageTest, ChangedControlsReachTheLocaleOnlyThroughReadForm)
{
    OmLocaleQt page(nullptr);
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    auto& ui = page.m_ui;
    ui.weekStartCombo->setCurrentIndex(0);
    ui.dateCombo->setCurrentIndex(7);
    ui.hour24Checkbox->setChecked(false);
    ui.currencyField->setText("");
    ui.decimalField->setText(" ");
    // Index 0 is already chosen in the combo, yet the locale still has the 1 it started with.
    EXPECT_EQ(omlocale()->get_firstday(), 1);
    ASSERT_EQ(page.read_form(), OmErrC_ok);
    EXPECT_EQ(omlocale()->get_firstday(), 0);
    EXPECT_EQ(omlocale()->get_format_number(), 7);
    EXPECT_FALSE(omlocale()->is_24hour_clock());
    // An empty currency is a valid entry and is not replaced by a default.
    EXPECT_EQ(omlocale()->get_currency(), "");
    EXPECT_EQ(stored("LocaleDecimal"), "#SPACE");
}

TEST_F(LocalePageTest, UseDefaultActsAtOnce)
{
    omlocale()->set_currency("XYZ");
    omlocale()->set_latlonformat(0);
    // Taken before the click, as the reference for the last check: the button changes the locale
    // and the controls but not this text.
    const std::string storedBefore = stored("LatLonFormat");
    OmLocaleQt page(nullptr);
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    page.m_ui.defaultButton->click();
    EXPECT_NE(omlocale()->get_currency(), "XYZ");
    EXPECT_EQ(omlocale()->get_latlonformat(), 4);
    EXPECT_EQ(page.m_ui.latLonCombo->get_current_id().m_id, 4);
    EXPECT_EQ(page.m_ui.timezoneCombo->currentText(), "Local Time");
    // Nothing is stored until the preferences are accepted.
    EXPECT_EQ(stored("LatLonFormat"), storedBefore);
}

TEST_F(LocalePageTest, ValuesWithoutAnEntryAreKeptUnlessTheUserPicks)
{
    OmLocale* l = omlocale();
    // Neither 9 nor 999 has an entry, so both combos fall back to their first one. Reading that
    // entry back blindly would overwrite the user's value with one they never chose.
    l->set_latlonformat(9);
    l->set_altunits(999);
    l->set_date_format("%a %d.%m.%Y %H:%M:%S %z");
    OmLocaleQt page(nullptr);
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    EXPECT_EQ(page.m_ui.latLonCombo->currentIndex(), 0);
    EXPECT_EQ(page.m_ui.altCombo->currentText(), "m");
    ASSERT_EQ(page.read_form(), OmErrC_ok);
    EXPECT_EQ(l->get_latlonformat(), 9);
    EXPECT_EQ(l->get_altunits(), 999);
    // A pick of the entry shown is a choice.
    page.update_display();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Entry 0 is the one already shown, so the index does not change; the pick itself must count.
    // Units become 300, while the untouched position format stays 9.
    ASSERT_TRUE(omtest::choose(page.m_ui.altCombo, 0));
    ASSERT_EQ(page.read_form(), OmErrC_ok);
    EXPECT_EQ(l->get_altunits(), 300);
    EXPECT_EQ(l->get_latlonformat(), 9);
}

// A zone entry the locale refuses (the daylight-saving twins of +12:00 and
// -12:00 lie outside the zone range) leaves the stored zone, which the next
// display selects again; a date format without an option of its own is kept
// when the user does not pick one; ticking local names renames nothing yet.
TEST_F(LocalePageTest, RefusedZoneAndUnlistedDateFormatKeepTheStoredValues)
{
    OmLocale* l = omlocale();
    const int five = OmDateUtils::seconds_to_zone(18000, false, false);
    l->set_timezone(five);
    l->set_date_format("%a %d.%m.%Y %H:%M:%S %z");
    const std::string format = l->day_format(false);
    OmLocaleQt page(nullptr);
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    auto& ui = page.m_ui;
    EXPECT_EQ(ui.dateCombo->currentText(), "dd/mm/yy") << "no option matches";
    // "Local Time", then +12:00 and its twin, ..., -12:00 and its twin.
    ASSERT_EQ(ui.timezoneCombo->count(), 99);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Entry 0 is "Local Time", 1 is +12:00 and 2 its twin; 97 is -12:00 and 98 its twin.
    for (int i : {2, 98}) {
        SCOPED_TRACE(ui.timezoneCombo->itemText(i).toStdString());
        ASSERT_TRUE(omtest::choose(ui.timezoneCombo, i));
        ASSERT_EQ(ui.timezoneCombo->currentIndex(), i);
        // A refused zone is not reported as an error, so the comparison of the zone below is what
        // shows the refusal.
        ASSERT_EQ(page.read_form(), OmErrC_ok);
        EXPECT_EQ(l->get_timezone(), five);
        // Until this call the combo still stands on the refused entry; filling it again brings
        // back 18000 seconds, "GMT+05".
        ASSERT_EQ(page.update_display(), OmErrC_ok);
        EXPECT_EQ(ui.timezoneCombo->currentText(), "GMT+05");
    }
    // The format has now passed through two read_form() calls with "dd/mm/yy" on display and is
    // still the unlisted one.
    EXPECT_EQ(l->day_format(false), format);
    const QString monday = ui.weekStartCombo->itemText(1);
    ui.localCheckbox->setChecked(!ui.localCheckbox->isChecked());
    EXPECT_EQ(ui.weekStartCombo->itemText(1), monday);
}

} // namespace
