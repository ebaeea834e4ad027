// Project settings: the stored fields in their order, the "System" values,
// the look-ahead and planning windows, and which setters mark the project.
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "LibCore/param/omparam.h"
#include "LibDate/date/omlocale.h"
#include "common/omtestsettings.h"

#include <sstream>

namespace
{
// A record that carries the settings as the project record does.
class SettingsRecord : public OmObject
{
public:
    // Registering ties the class to the name that opens its stored record, which the reading
    // helper below writes out literally.
    SettingsRecord() { register_omobject(); }
    void register_omobject() override { register_objectname<SettingsRecord>("SettingsRecord"); }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<SettingsRecord>(out, from, "SettingsRecord");
    }
    int serialise(std::istream* in, std::ostream* out, const std::string& tag, int version) override
    {
        // The record hands itself over as the owner and passes both streams through, so one call
        // serves reading and writing.
        return settings.serialise_with(*this, in, out, tag, version);
    }
    RirizSettings settings;
};

class SettingsTest : public PlannerFixture
{
protected:
    void SetUp() override
    {
        PlannerFixture::SetUp();
        config = std::make_unique<TestSettings>();
        // A record class registers when the first one is built; a test that
        // only reads must find it registered too.
        SettingsRecord registered;
    }
    void TearDown() override
    {
        config.reset();
        // The work hours and the application mode are shared by the whole process, and tests here
        // change both. Without these two resets a later test would start from the values left
        // behind.
        omlocale()->set_workhours(24.0);
        Zizev::set_app_mode(Zizev::E_ModeProject);
        PlannerFixture::TearDown();
    }
    static std::string written(RirizSettings& settings)
    {
        SettingsRecord record;
        // The settings are copied into a record because they are stored as fields of an owner and
        // not as a record of their own.
        record.settings = settings;
        return text_of(record, 12);
    }
    static void read(RirizSettings& settings, const std::string& fields)
    {
        // The helper adds the opening line and the closing brace, so callers pass bare field
        // lines, each ending in a newline.
        auto record = read_as<SettingsRecord>("{SettingsRecord\n" + fields + "}\n", 12);
        // A failed assertion leaves only this helper. The caller runs on with its settings
        // unchanged.
        ASSERT_NE(record, nullptr);
        settings = record->settings;
    }
    std::unique_ptr<TestSettings> config;
    // The field tags of a written record, in order.
    static std::vector<std::string> tags_of(const std::string& text)
    {
        std::vector<std::string> tags;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.size() > 1 && line[0] == '!') {
                // The tag lies between the first two exclamation marks: in "!WH!24" the second is
                // at position 3, so two characters from position 1 give "WH".
                tags.push_back(line.substr(1, line.find('!', 1) - 1));
            }
        }
        return tags;
    }
};

TEST_F(SettingsTest, ThirteenFieldsInOrderReadBack)
{
    RirizSettings settings;
    // The order is part of the stored form, so the whole list is compared and not just the
    // presence of each tag.
    EXPECT_EQ(tags_of(written(settings)),
              (std::vector<std::string>{"LA", "WH", "S", "DS", "SS", "PD", "PY", "EP", "CS", "DP",
                                        "FW", "SU", "FT"}));
    EXPECT_NE(written(settings).find("!WH!24\n"), std::string::npos) << written(settings);
    EXPECT_NE(written(settings).find("!LA!\n"), std::string::npos) << "empty text written";

    settings.set_lookahead("6 months");
    settings.set_workhours(7.5);
    settings.set_sortorder(5);
    settings.set_daysortorder(0);
    settings.set_summarysortorder(2);
    // The time of day is given on purpose: the date read back below is the start of 3 February.
    settings.set_plandate(pdate(2027, 2, 3, 15));
    settings.set_plandays(14);
    settings.set_issetup(true);
    settings.enable_feature(4, true);
    RirizSettings back;
    const std::string text = written(settings);
    // The reading helper adds its own wrapper, so the first line and everything from the last
    // closing brace on are cut off. For "{A\nxy\n}\n" the newline is at 2 and the brace at 6,
    // which leaves the three characters "xy\n".
    read(back, text.substr(text.find('\n') + 1, text.rfind('}') - text.find('\n') - 1));
    EXPECT_EQ(back, settings);
    EXPECT_EQ(back.get_plandate(), pdate(2027, 2, 3));
    EXPECT_EQ(omlocale()->get_workhours(), 7.5) << "work hours reach the locale on reading";
}

TEST_F(SettingsTest, FeatureWordAndPeriodsAfterReading)
{
    struct Case {
        const char* ft;
        Zizev::E_Mode mode;
        std::int64_t features;
    };
    // A stored zero is replaced by a default that depends on the mode: 7 in project mode and 3 in
    // the other. A word that is not zero, such as 4, is kept as it is.
    for (const Case& c : {Case{"0", Zizev::E_ModeProject, 7}, Case{"0", Zizev::E_ModeRiriz, 3},
                          Case{"4", Zizev::E_ModeProject, 4}}) {
        // The mode must be set before the settings are built and read, since the default is chosen
        // from it.
        Zizev::set_app_mode(c.mode);
        RirizSettings settings;
        read(settings, std::string("!FT!") + c.ft + "\n");
        EXPECT_EQ(settings.get_features(), c.features) << c.ft;
    }
    RirizSettings settings;
    // The value is set after the settings were built, so the 42 below can only have come in
    // through the reading. The trailing letter is dropped, and the idle period, which was not set,
    // comes out as 1800.
    omparam()->set_system_value(RirizSettings::C_RecalcActivity, "42x");
    read(settings, "!S!1\n");
    EXPECT_EQ(settings.get_active_recalc(), 42);
    EXPECT_EQ(settings.get_idle_recalc(), 1800);
    // Writing pushes both periods back into the user's values.
    written(settings);
    EXPECT_EQ(omparam()->get_system_value(RirizSettings::C_RecalcActivity), "42");
    EXPECT_EQ(omparam()->get_system_value(RirizSettings::C_RecalcIdle), "1800");
}

TEST_F(SettingsTest, RefreshConvertsTheSystemValues)
{
    struct Case {
        const char* text;
        int number; // reminder time and plan days
        bool flag;  // the four switches
        int activity;
    };
    // Leading digits count and the rest is ignored, so "12abc" gives 12 and turns the switches on.
    // An empty activity period falls back to 300, while "x" is a value that converts to 0.
    for (const Case& c : {Case{"", 0, false, 300}, Case{"12abc", 12, true, 12},
                          Case{"x", 0, false, 0}, Case{"0", 0, false, 0}}) {
        // The idle period is left out of this list, which is why it stays at 1800 in every case.
        for (const std::string* key :
             {&RirizSettings::C_ReminderTimeTag, &RirizSettings::C_PlanDaysTag,
              &RirizSettings::C_EditPasteAsTag, &RirizSettings::C_DisplayAllSlots,
              &RirizSettings::C_DisplayPlanTime, &RirizSettings::C_FutureWarnings,
              &RirizSettings::C_RecalcActivity}) {
            omparam()->set_system_value(*key, c.text);
        }
        // A new object for each case keeps a value of the case before from passing for a converted
        // one.
        RirizSettings s;
        EXPECT_EQ(s.refresh_settings(), OmErrC_ok);
        EXPECT_EQ(s.get_remindertime(), c.number) << c.text;
        EXPECT_EQ(s.get_plandays(), c.number) << c.text;
        EXPECT_EQ(s.get_editpasteas(), c.flag) << c.text;
        EXPECT_EQ(s.get_display_slots(), c.flag) << c.text;
        EXPECT_EQ(s.get_display_plans(), c.flag) << c.text;
        EXPECT_EQ(s.get_future_warnings(), c.flag) << c.text;
        EXPECT_EQ(s.get_active_recalc(), c.activity) << c.text;
        EXPECT_EQ(s.get_idle_recalc(), 1800) << c.text;
    }
}

TEST_F(SettingsTest, Windows)
{
    // The window reaches back as far as ahead, and ends with the day it
    // reaches, whatever the clock's time of day.
    RirizSettings s;
    // The default look-ahead is a year. From 4 January 2027 9:00 it reaches 4 January 2028, and
    // the end is the midnight that closes that day. The argument true starts the window at the
    // present moment instead of a year back.
    EXPECT_EQ(s.get_lookahead_date(false), OmDateSlot(pdate(2026, 1, 4, 9), pdate(2028, 1, 5)));
    EXPECT_EQ(s.get_lookahead_date(true), OmDateSlot(pdate(2027, 1, 4, 9), pdate(2028, 1, 5)));
    s.set_lookahead("1 week");
    // A week ahead is 11 January, so the window ends as the 12th begins. A week back keeps the
    // clock's 9:00.
    EXPECT_EQ(s.get_lookahead_date(false), OmDateSlot(pdate(2026, 12, 28, 9), pdate(2027, 1, 12)));
    set_now(pdate(2027, 1, 4, 16, 2) + OmDuration(45));
    EXPECT_EQ(s.get_lookahead_date(true).m_end, pdate(2027, 1, 12));
    // Exactly at midnight the week also ends on a midnight, 11 January 0:00. The whole of the 11th
    // must still be included.
    set_now(pdate(2027, 1, 4));
    EXPECT_EQ(s.get_lookahead_date(true).m_end, pdate(2027, 1, 12));
    set_now(pdate(2027, 1, 4, 9));

    // 4 January 2027 is a Monday.
    s.set_plandate(pdate(2027, 1, 4));
    // Without a number of days set, the period is seven days and ends on the last second of
    // Sunday, 23:59:59, not on the next midnight.
    EXPECT_EQ(s.get_planperiod(),
              OmDateSlot(pdate(2027, 1, 4), pdate(2027, 1, 10, 23, 59) + OmDuration(59)));
    s.set_plandays(1);
    EXPECT_EQ(s.get_planperiod(),
              OmDateSlot(pdate(2027, 1, 4), pdate(2027, 1, 4, 23, 59) + OmDuration(59)));
}

TEST_F(SettingsTest, SettersMarkTheProjectOnlyOnChange)
{
    auto project = open_project();
    RirizSettings& s = project->edit_settings();
    s.attach(project.get(), project.get());
    // The date is set before the stamp is taken, so that setting it again below is no change.
    s.set_plandate(pdate(2027, 1, 4));
    long before = stamp_of(*project);
    // Each setter gets the value it already holds. The feature enabled at the end of this group is
    // on by default, so that call changes nothing either.
    s.set_lookahead(s.get_lookahead());
    s.set_workhours(s.get_workhours());
    s.set_sortorder(s.get_sortorder());
    s.set_plandays(s.get_plandays());
    s.set_plandate(pdate(2027, 1, 4));
    s.enable_feature(2, true);
    EXPECT_EQ(stamp_of(*project), before);
    // The moment given is what counts as a change, so 13:00 marks the project even though the date
    // read back is still the start of the day.
    s.set_plandate(pdate(2027, 1, 4, 13));
    EXPECT_GT(stamp_of(*project), before) << "another moment of the same day";
    EXPECT_EQ(s.get_plandate(), pdate(2027, 1, 4));
    // The stamp has just moved, so the next check needs a new starting value.
    before = stamp_of(*project);
    s.set_lookahead("2 months");
    EXPECT_GT(stamp_of(*project), before);
}
} // namespace
