// Stored forms of every entry class, current and older versions: exact texts
// where the form is fixed, and byte-exact round trips for every class.
#include "RovOzazo/ririz/cal/omdmeasurement.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/omdentry.h"
#include "RovOzazo/ririz/omdevent.h"
#include "RovOzazo/ririz/omdgroup.h"
#include "RovOzazo/ririz/omdjournal.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/prayer/omdprayer.h"
#include "RovOzazo/ririz/prayer/omdprayerschedule.h"
#include "ririztest.h"

#include <functional>
#include <memory>
#include <sstream>

namespace
{

// The tests go back and forth between objects and their stored text: text_of writes an object in
// the form of a given version, and read makes a new object from such a text.
class RecordTest : public RirizFixture
{
protected:
    static std::string text_of(const OmObject& object, int version)
    {
        std::string text;
        // EXPECT is used in these helpers because ASSERT works only in functions that return
        // nothing. On a failure the text so far is returned.
        EXPECT_EQ(object.object_to_string(text, version), OmErrC_ok) << last_raised().text;
        return text;
    }
    // The class of the new object comes from the name at the head of the text. The caller owns the
    // result, and it may be null after a failure, so the tests check it before use.
    static std::unique_ptr<OmObject> read(const std::string& text, int version)
    {
        OmObject* made = nullptr;
        EXPECT_EQ(OmObject::object_from_string(text, made, version), OmErrC_ok)
            << last_raised().text;
        return std::unique_ptr<OmObject>(made);
    }
    // Every field of the entry part away from its default.
    static void fill_entry(OmDEntry& e)
    {
        e.set_summary("Call the plumber");
        // The line break matters: a stored field takes one line, so the break has to be written in
        // escaped form.
        e.set_text("Line one\nLine two");
        // The time spans 29 February of a leap year, and the due date falls on it.
        e.set_time(OmDateSlot(at(2028, 2, 28, 10), at(2028, 3, 1, 11)));
        e.set_start(at(2028, 2, 1));
        e.set_due(at(2028, 2, 29, 17));
        e.set_priority(2.5);
        OmProgress progress;
        progress.set_duration(OmDuration(5400));
        progress.set_completion(40.0);
        e.set_duration(progress);
        e.set_person(12);
        e.set_timetype(3);
        e.acknowledge();
        e.set_bookmark(true);
        e.set_preserve(true);
        // The linked id, 44, is what get_tags returns after a round trip.
        e.add_link(44, OmDEntry::C_TagLink);
    }
};

TEST_F(RecordTest, EveryEntryClassRoundTripsAtEveryVersion)
{
    struct Case {
        const char* name;
        // A function and not an object, because the loop makes a new entry for each version.
        std::function<OmDEntry*()> make;
    };
    const Case cases[] = {
        {"OmDEntry",
         [] {
             auto* e = new OmDEntry;
             fill_entry(*e);
             return e;
         }},
        {"OmDEvent",
         [] {
             auto* e = new OmDEvent;
             fill_entry(*e);
             e->edit_repeat().set_type(OmDateRepeat::Repeat_Weeks);
             return e;
         }},
        {"OmDJournal",
         [] {
             auto* e = new OmDJournal;
             fill_entry(*e);
             return e;
         }},
        {"OmDPerson",
         [] {
             auto* p = new OmDPerson;
             fill_entry(*p);
             p->set_firstname("Ann Marie");
             p->set_surname("Lee");
             p->set_email("ann@example.org");
             p->set_contacturl("mailto:$<Email>");
             p->set_groups({4, 7});
             p->set_contact(false);
             p->set_reminder(at(2027, 1, 9));
             p->complete_reminder();
             return p;
         }},
        {"OmDGroup",
         [] {
             auto* g = new OmDGroup;
             fill_entry(*g);
             g->set_prayertype(0);
             g->set_useschedule(false);
             g->set_email({12, 7});
             g->edit_schedule().set_urgency(7.5);
             return g;
         }},
        {"OmDPrayer",
         [] {
             auto* p = new OmDPrayer;
             fill_entry(*p);
             p->set_person(5);
             p->set_prayergroup(6);
             return p;
         }},
        {"OmDTransaction",
         [] {
             auto* t = new OmDTransaction;
             fill_entry(*t);
             return t;
         }},
        {"Record",
         [] {
             // This class writes itself under the name Record, which is the name the check of the
             // first line looks for.
             auto* r = new OmDRecord(OmDate(), -1, -1, 1, nullptr, false);
             fill_entry(*r);
             return r;
         }},
        {"OmDMeasurement",
         [] {
             auto* m = new OmDMeasurement;
             fill_entry(*m);
             return m;
         }},
    };
    for (const Case& c : cases) {
        // Up to 9 only the stored-object part is written, and 10 adds the texts and flags of the
        // entry. 15 is the form the other tests treat as current.
        for (int version : {8, 9, 10, 11, 15}) {
            SCOPED_TRACE(std::string(c.name) + " version " + std::to_string(version));
            std::unique_ptr<OmDEntry> entry(c.make());
            const std::string first = text_of(*entry, version);
            // rfind with position 0 succeeds only at the very start, so this checks how the text
            // begins.
            EXPECT_EQ(first.rfind(std::string("{") + c.name + "\n", 0), 0u) << first;
            std::unique_ptr<OmObject> back = read(first, version);
            ASSERT_NE(back, nullptr);
            // Text is compared with text, not object with object. Older versions leave fields out,
            // so the object read back may hold less, yet it must write the same bytes.
            EXPECT_EQ(text_of(*back, version), first);
            // Time and duration are compared only here, since a version such as 10 does not store
            // them.
            if (version == 15) {
                auto* again = dynamic_cast<OmDEntry*>(back.get());
                ASSERT_NE(again, nullptr);
                EXPECT_EQ(again->get_summary(), entry->get_summary());
                EXPECT_EQ(again->get_time(), entry->get_time());
                EXPECT_EQ(again->get_duration(), entry->get_duration());
                EXPECT_EQ(again->get_tags(), std::vector<int>{44});
            }
        }
    }
}

TEST_F(RecordTest, EntryFieldsByVersion)
{
    OmDEntry entry;
    fill_entry(entry);
    const std::string v15 = text_of(entry, 15);
    // "\\n" in the expected text is a backslash and an n, the escaped form of the line break that
    // fill_entry put in.
    for (const char* line :
         {"!s!Call the plumber\n", "!t!Line one\\nLine two\n", "!T!", "!S!", "!D!", "!p!2.5\n",
          "!d!", "!P!12\n", "!Y!3\n", "!K!", "!bm!1\n", "!ps!1\n", "!d+L!"}) {
        EXPECT_NE(v15.find(line), std::string::npos) << line << " in\n" << v15;
    }
    // Version 10 keeps only the texts and the flags of the entry part.
    const std::string v10 = text_of(entry, 10);
    // These lines are among those found in the text of version 15 above, so their absence is due
    // to the version and not to an empty field.
    for (const char* line : {"!T!", "!S!", "!D!", "!p!", "!P!", "!Y!", "!K!"}) {
        EXPECT_EQ(v10.find(line), std::string::npos) << line << " in\n" << v10;
    }
    auto back = read(v10, 10);
    auto* e10 = dynamic_cast<OmDEntry*>(back.get());
    ASSERT_NE(e10, nullptr);
    EXPECT_EQ(e10->get_summary(), "Call the plumber");
    EXPECT_TRUE(e10->get_bookmark());
    // Fields missing from the text take their defaults. The entry was written with a time, with
    // person 12 and acknowledged, and none of that comes back.
    EXPECT_EQ(e10->get_time(), OmDateSlot::C_Blank);
    // A person that was never set is -2, which differs from the -1 that a deletion leaves behind.
    EXPECT_EQ(e10->get_person(), -2);
    EXPECT_FALSE(e10->is_acknowleged());
    // Up to version 9 only the stored-object part exists, under the
    // caller's prefix.
    const std::string v9 = text_of(entry, 9);
    EXPECT_EQ(v9.find("!s!"), std::string::npos);
    // The line stored as "!d+L!" in version 15 is plain "!L!" here.
    EXPECT_NE(v9.find("\n!L!"), std::string::npos) << v9;
}

TEST_F(RecordTest, DefaultsAreNotWritten)
{
    OmDEntry entry;
    // The whole text is compared, so a default that starts to be written fails here whatever field
    // it belongs to.
    EXPECT_EQ(text_of(entry, 15), "{OmDEntry\n}\n");
    OmDEvent event;
    EXPECT_EQ(text_of(event, 15), "{OmDEvent\n}\n");
    OmDGroup group;
    // The group is the exception. A new group is a prayer group, but a record without "pg" reads
    // as none, so the line has to be written. Its schedule is written too, with its urgency of 5.
    EXPECT_EQ(text_of(group, 15), "{OmDGroup\n!pg!1\n@sc\n{OmDPrayerSchedule\n!u!5\n}\n}\n");
    OmDPerson person;
    EXPECT_EQ(text_of(person, 15), "{OmDPerson\n}\n");

    // A new entry holds what set_defaults gives.
    OmDPerson reset;
    reset.set_email("ann@example.org");
    reset.set_contact(false);
    reset.set_reminder(OmDate(2027, 1, 4, 9, 0, 0, 0, 0));
    reset.edit_encouragement().set_type(OmDateRepeat::Repeat_Weeks);
    // Must take back each of the four changes above, or the comparison with a new person fails.
    reset.set_defaults(true);
    EXPECT_TRUE(reset == OmDPerson());
    OmDEvent repeating;
    repeating.edit_repeat().set_type(OmDateRepeat::Repeat_Days);
    repeating.set_defaults(true);
    EXPECT_TRUE(repeating == OmDEvent());
}

TEST_F(RecordTest, PersonFieldsAndReadingDefaults)
{
    // Repeated "g" lines make up one list, in the order they stand.
    auto back = read("{OmDPerson\n!n!Ann\n!g!4\n!g!7\n}\n", 15);
    auto* person = dynamic_cast<OmDPerson*>(back.get());
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->get_groups(), (std::vector<int>{4, 7}));
    EXPECT_TRUE(person->get_contact()) << "no cn line reads as on";
    OmDPerson off;
    off.set_contact(false);
    // The line is written only when reminders are off, and a missing line reads as on.
    EXPECT_NE(text_of(off, 15).find("\n!cn!0\n"), std::string::npos);
    OmDPerson none;
    EXPECT_EQ(text_of(none, 15).find("!g!"), std::string::npos);
}

TEST_F(RecordTest, GroupFieldsAndReadingDefaults)
{
    OmDGroup group;
    // 0 is a real value here and must be written, because a missing "pt" reads as -1.
    group.set_prayertype(0);
    group.set_email({12, 7});
    const std::string text = text_of(group, 15);
    EXPECT_NE(text.find("\n!pt!0\n"), std::string::npos);
    // The ids keep the order they were given in, 12 before 7, and are not sorted.
    EXPECT_NE(text.find("\n!e!12\n!e!7\n"), std::string::npos);
    group.set_useschedule(false);
    EXPECT_NE(text_of(group, 15).find("\n!us!0\n"), std::string::npos);
    // A stored group without "pg" is no prayer group; without "pt" no type.
    auto back = read("{OmDGroup\n!e!3\n}\n", 15);
    auto* read_group = dynamic_cast<OmDGroup*>(back.get());
    ASSERT_NE(read_group, nullptr);
    // Off, although a new group made in the program has it on.
    EXPECT_FALSE(read_group->get_prayergroup());
    EXPECT_EQ(read_group->get_prayertype(), -1);
    EXPECT_TRUE(read_group->get_useschedule());
    EXPECT_EQ(read_group->get_email(), std::vector<int>{3});
}

TEST_F(RecordTest, OlderClassNamesReadAndWriteBackAsTheNewOnes)
{
    struct Case {
        const char* old_text;
        const char* new_head;
        const char* container;
    };
    // The old container letters R and G come out as "p" and "g". The third record has no container
    // line and gives an empty tag. The ids also stand under two prefixes, "OmDBObject+" and "D+".
    const Case cases[] = {
        {"{PrayerPerson\n!name!Ann\n!surname!Lee\n!OmDBObject+I!7\n!OmDBObject+C!R\n}\n",
         "{OmDPerson\n", "p"},
        {"{PrayerGroup\n!Name!Home group\n!PG!1\n!OmDBObject+I!8\n!OmDBObject+C!G\n}\n",
         "{OmDGroup\n", "g"},
        {"{PrayerUpdate\n!details!Answered\n!date!000010050102027000000\n!D+I!9\n}\n",
         "{OmDJournal\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old_text);
        auto back = read(c.old_text, 9);
        auto* entry = dynamic_cast<OmDBObject*>(back.get());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->get_container_tag(), c.container);
        EXPECT_EQ(text_of(*back, 15).rfind(c.new_head, 0), 0u);
    }
    // Read once more, as the objects of the loop are gone.
    auto person = read(cases[0].old_text, 9);
    auto* p = dynamic_cast<OmDPerson*>(person.get());
    EXPECT_EQ(p->get_name(), "Ann Lee");
    // The old record says nothing of reminders or of a last contact, so these take their defaults:
    // on, and blank.
    EXPECT_TRUE(p->get_contact());
    EXPECT_TRUE(p->get_lastcontact().is_blank());
    EXPECT_EQ(p->get_id(), 7);
    auto group = read(cases[1].old_text, 9);
    EXPECT_EQ(dynamic_cast<OmDGroup*>(group.get())->get_summary(), "Home group");
    EXPECT_TRUE(dynamic_cast<OmDGroup*>(group.get())->get_prayergroup());
    auto journal = read(cases[2].old_text, 9);
    auto* j = dynamic_cast<OmDJournal*>(journal.get());
    // The old "details" line becomes the summary of the journal entry, not its text.
    EXPECT_EQ(j->get_summary(), "Answered");
    // The stored date is 10:00 in GMT.
    const OmDate stored(2027, 1, 5, 10, 0, 0, 0, OmDate::C_GMT);
    // The old form has one date and the new one a slot, so start and end are the same moment.
    EXPECT_EQ(j->get_time(), OmDateSlot(stored, stored));
    const std::string current = text_of(*j, 15);
    // Written at version 15, the text uses the new field name alone.
    EXPECT_EQ(current.find("!details!"), std::string::npos);
    EXPECT_NE(current.find("!D+s!Answered\n"), std::string::npos) << current;
}

TEST_F(RecordTest, EventRuleAndItsPrefix)
{
    OmDEvent event;
    event.set_summary("Dentist");
    event.set_bookmark(true);
    const std::string plain = text_of(event, 15);
    EXPECT_EQ(plain.find("!rp!"), std::string::npos) << "a blank rule writes no line";
    // In an event the lines of the entry part carry the prefix "E+", where a journal entry has
    // "D+". The two lines follow each other directly, so a field between them would fail too.
    EXPECT_NE(plain.find("!E+s!Dentist\n!E+bm!1\n"), std::string::npos) << plain;
    event.edit_repeat().set_type(OmDateRepeat::Repeat_Weeks);
    const std::string repeating = text_of(event, 15);
    // The rule is the first line after the head, ahead of the lines of the entry part.
    EXPECT_EQ(repeating.rfind("{OmDEvent\n!rp!", 0), 0u) << repeating;
}

// Rules are compared by their dump because == sees no difference between two rules that do not
// repeat.
std::string dump_of(const OmDateRepeat& rule)
{
    std::ostringstream s;
    rule.dump(s, 0);
    return s.str();
}

// A blank rule set up step by step for its owner: what every new, reset or
// read owner without a rule of its own must hold.
std::string blank_rule_of(const OmRepeatConfig& owner)
{
    // The owner is passed in as a configuration, so the blank rule of an event need not match that
    // of a person.
    OmDateRepeat rule;
    rule.set_defaults(true);
    rule.initialise(&owner);
    return dump_of(rule);
}

// For each class that holds a rule, the test follows one owner through being new, written and read
// without a rule, read with one, reset, and read into while it holds a changed rule. Wherever no
// rule is stored, the result must be the blank rule of that owner.
TEST_F(RecordTest, RulesAreSetUpForTheirOwner)
{
    struct Case {
        const char* name;
        std::function<OmObject*()> make;
        // The classes name their rule differently, edit_repeat or edit_encouragement, so each case
        // brings its own way to reach it.
        std::function<OmDateRepeat&(OmObject&)> rule;
        std::function<void(OmObject&)> reset;
    };
    const Case cases[] = {
        {"event", [] { return new OmDEvent; },
         [](OmObject& o) -> OmDateRepeat& { return dynamic_cast<OmDEvent&>(o).edit_repeat(); },
         [](OmObject& o) { dynamic_cast<OmDEvent&>(o).set_defaults(true); }},
        {"person", [] { return new OmDPerson; },
         [](OmObject& o) -> OmDateRepeat& {
             return dynamic_cast<OmDPerson&>(o).edit_encouragement();
         },
         [](OmObject& o) { dynamic_cast<OmDPerson&>(o).set_defaults(true); }},
        {"schedule", [] { return new OmDPrayerSchedule; },
         [](OmObject& o) -> OmDateRepeat& {
             return dynamic_cast<OmDPrayerSchedule&>(o).edit_repeat();
         },
         [](OmObject& o) { dynamic_cast<OmDPrayerSchedule&>(o).set_defaults(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<OmObject> owner(c.make());
        // A cast to a reference throws if the owner is no OmRepeatConfig, so no null check is
        // needed.
        const auto& config = dynamic_cast<const OmRepeatConfig&>(*owner);
        const std::string blank = blank_rule_of(config);
        EXPECT_EQ(dump_of(c.rule(*owner)), blank) << "a new owner";

        // Written while the rule is still blank. The object read from it, plain, supplies the
        // record without a rule used further down.
        std::unique_ptr<OmObject> plain = read(text_of(*owner, 15), 15);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(dump_of(c.rule(*plain)), blank) << "read without a rule";

        OmDateRepeat& rule = c.rule(*owner);
        rule.set_type(OmDateRepeat::Repeat_Weeks);
        rule.set_interval(2);
        rule.set_days({1, 3});
        // What the read rule must hold: the same type, interval and days, set up once more for the
        // owner.
        OmDateRepeat expected = rule;
        expected.initialise(&config);
        std::unique_ptr<OmObject> weekly = read(text_of(*owner, 15), 15);
        ASSERT_NE(weekly, nullptr);
        EXPECT_TRUE(c.rule(*weekly).is_repeating());
        EXPECT_EQ(dump_of(c.rule(*weekly)), dump_of(expected)) << "read with a rule";

        c.reset(*owner);
        EXPECT_EQ(dump_of(c.rule(*owner)), blank) << "reset";

        // Read into an owner that has a rule: a record without one leaves
        // the blank rule, whether the rule repeated or only held more than
        // the blank one (a rule that does not repeat compares equal to any
        // other such rule).
        const std::string without = text_of(*plain, 15);
        // Only the first change makes the rule repeat. The other three alter a rule that still
        // does not repeat, and it must be replaced by the blank one all the same.
        const std::function<void(OmDateRepeat&)> changes[] = {
            [](OmDateRepeat& r) { r.set_type(OmDateRepeat::Repeat_Days); },
            [](OmDateRepeat& r) { r.set_fixed(OmDateRepeat::Fixed_RangeEnd, true); },
            [](OmDateRepeat& r) { r.set_range_end(ririz_date(2028, 5, 1), false); },
            [](OmDateRepeat& r) { r.set_interval(3); },
        };
        for (const auto& change : changes) {
            change(c.rule(*owner));
            // Makes sure the change shows in the dump. Otherwise the comparison after reading
            // would pass without proving anything.
            ASSERT_NE(dump_of(c.rule(*owner)), blank);
            // Called on an object, this reads into that object and keeps it, while the helper read
            // makes a new one. The owner is blank again afterwards, ready for the next change.
            ASSERT_EQ(owner->object_from_string(without, 15), OmErrC_ok) << last_raised().text;
            EXPECT_EQ(dump_of(c.rule(*owner)), blank) << "read into an owner";
            // The same for an owner that never had its rule reset.
            std::unique_ptr<OmObject> fresh(c.make());
            // Unlike owner, this object has been through neither a reset nor an earlier reading.
            change(c.rule(*fresh));
            ASSERT_NE(dump_of(c.rule(*fresh)), blank);
            ASSERT_EQ(fresh->object_from_string(without, 15), OmErrC_ok) << last_raised().text;
            EXPECT_EQ(dump_of(c.rule(*fresh)), blank) << "read into a new owner";
        }
    }
}

// Each create function is given an object of a class it cannot copy. It must report an error that
// names its own class, and make nothing.
TEST_F(RecordTest, CreateFromAnotherClassIsRefused)
{
    struct Case {
        OmCreateFn create;
        const char* message;
    };
    const Case cases[] = {
        {&OmDEntry::create_omobject, "Dynamic cast to OmDEntry failed."},
        {&OmDEvent::create_omobject, "Dynamic cast to OmDEvent failed."},
        {&OmDJournal::create_omobject, "Dynamic cast to OmDJournal failed."},
        {&OmDPerson::create_omobject, "Dynamic cast to OmDPerson failed."},
        {&OmDGroup::create_omobject, "Dynamic cast to OmDGroup failed."},
        {&ZaZorad::create_omobject, "Dynamic cast to ZaZorad failed."},
    };
    // A date rule is an OmObject too, so it can be passed to each create function, yet it belongs
    // to none of the six classes.
    OmDateRepeat other;
    for (const Case& c : cases) {
        OmObject* out = nullptr;
        EXPECT_TRUE(isomerr(c.create(out, &other)));
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(last_raised().text, c.message);
    }
}

TEST_F(RecordTest, EveryStoredClassIsRegistered)
{
    // The name found in a text comes first, then the name the object made from it reports. They
    // differ for the older names, such as PrayerPerson, which makes an OmDPerson, and for
    // OmDRecord, which reports Record.
    const std::pair<const char*, const char*> names[] = {
        {"OmDEntry", "OmDEntry"},
        {"OmDEvent", "OmDEvent"},
        {"PrayerUpdate", "OmDJournal"},
        {"OmDJournal", "OmDJournal"},
        {"PrayerPerson", "OmDPerson"},
        {"OmDPerson", "OmDPerson"},
        {"PrayerGroup", "OmDGroup"},
        {"OmDGroup", "OmDGroup"},
        {"PrayerSchedule", "OmDPrayerSchedule"},
        {"OmDPrayerSchedule", "OmDPrayerSchedule"},
        {"OmDPrayer", "OmDPrayer"},
        {"OmDPrayerType", "OmDPrayerType"},
        {"OmDPrayerShortcut", "OmDPrayerShortcut"},
        {"OmDAccount", "OmDAccount"},
        {"OmDBudget", "OmDBudget"},
        {"OmDTransaction", "OmDTransaction"},
        {"OmDCalTarget", "OmDCalTarget"},
        {"OmDMeal", "OmDMeal"},
        {"OmDInput", "OmDInput"},
        {"OmDRecord", "Record"},
        {"OmDMeasurement", "OmDMeasurement"},
        {"ZaZorad", "ZaZorad"},
    };
    for (const auto& [stored, written] : names) {
        // The text has a head and no fields, so each class must also be readable with nothing but
        // its defaults.
        auto made = read(std::string("{") + stored + "\n}\n", 15);
        ASSERT_NE(made, nullptr) << stored;
        EXPECT_EQ(made->get_class_name(), written) << stored;
    }
}

} // namespace
