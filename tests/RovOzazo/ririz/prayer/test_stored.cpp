// The stored forms of the prayer classes: the exact records of current files,
// the long field names of version 9 files with their container moves, the
// records written before the field names were settled, and round trips.
#include "LibObject/object/omobjectindex.h"
#include "RovOzazo/ririz/prayer/omprayerdata.h"
#include "RovOzazo/ririz/prayer/omprayerdelay.h"
#include "prayertest.h"

#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <random>
#include <sstream>

namespace
{

// Adds two small helpers to the shared prayer fixture, so that container tags and stamped times
// can be compared as plain text.
class StoredTest : public PrayerFixture
{
protected:
    // Returns the container tag as a string of its own, since the buffer handed to container_tag
    // ends with this function.
    static std::string container_of(const OmDBObject& object)
    {
        std::string spare;
        return object.container_tag(spare);
    }
    // The modification time a setter stamps: changed objects carry it.
    static std::string now_text()
    {
        // The time is formatted through the same stream operator as the expected dates elsewhere.
        // The tests call this after the setters have run, so a comparison holds as long as both
        // see the same time.
        std::ostringstream s;
        s << OmDateUtils::now();
        return s.str();
    }
};

TEST_F(StoredTest, ScheduleRecords)
{
    OmDPrayerSchedule schedule;
    // A fresh schedule writes its urgency of 5 even though nothing set it, while an unset
    // decrement, event flag and repeat rule leave no line.
    EXPECT_EQ(text_of(schedule), "{OmDPrayerSchedule\n!u!5\n}\n");
    // The second argument picks the version to write. In version 9 the field names become long,
    // but the class name on the first line stays the same.
    EXPECT_EQ(text_of(schedule, 9), "{OmDPrayerSchedule\n!urgency!5\n}\n");

    schedule.set_urgency(7.25);
    schedule.set_decrement(-1.5);
    schedule.set_event(true);
    EXPECT_EQ(text_of(schedule), "{OmDPrayerSchedule\n!u!7.25\n!d!-1.5\n!e!1\n}\n");
    // Version 9 has no event flag.
    EXPECT_EQ(text_of(schedule, 9), "{OmDPrayerSchedule\n!urgency!7.25\n!decrement!-1.5\n}\n");

    // Numbers read back exactly.
    schedule.set_urgency(0.1 + 0.2);
    // The sum 0.1 + 0.2 is 0.30000000000000004 as a double, not 0.3. A writer that rounds to fewer
    // than 17 significant digits would give back a different number, and the exact comparison
    // below would fail.
    std::unique_ptr<OmDPrayerSchedule> back = read_as<OmDPrayerSchedule>(text_of(schedule), 15);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get_urgency(), 0.1 + 0.2);
    EXPECT_TRUE(*back == schedule);

    // A repeat rule is written in its compact form and read back.
    schedule.set_event(false);
    // The wording of the rule is not pinned down here. The test asks for a line tagged r and then
    // relies on the second writing matching the first to show that type and interval both
    // survived.
    schedule.edit_repeat().set_type(OmDateRepeat::Repeat_Weeks);
    schedule.edit_repeat().set_interval(2);
    const std::string weekly = text_of(schedule);
    EXPECT_NE(weekly.find("\n!r!"), std::string::npos) << weekly;
    back = read_as<OmDPrayerSchedule>(weekly, 15);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->get_repeat().is_repeating());
    // is_repeating alone would pass with a wrong interval; comparing the whole text also covers
    // the interval of 2.
    EXPECT_EQ(text_of(*back), weekly);
}

TEST_F(StoredTest, ScheduleReadingRules)
{
    // The long tags of version 9 give the schedule the short tags give,
    // without the event flag.
    const std::unique_ptr<OmDPrayerSchedule> old =
        read_as<OmDPrayerSchedule>("{PrayerSchedule\n!urgency!7\n!decrement!0.5\n}\n", 9);
    const std::unique_ptr<OmDPrayerSchedule> now =
        read_as<OmDPrayerSchedule>("{OmDPrayerSchedule\n!u!7\n!d!0.5\n}\n", 15);
    ASSERT_NE(old, nullptr);
    ASSERT_NE(now, nullptr);
    // Equality is checked between two objects read from different spellings, so it shows that
    // urgency and decrement reach the same fields whichever tags carried them.
    EXPECT_TRUE(*old == *now);
    EXPECT_FALSE(old->get_event());

    // An absent urgency keeps the value before reading; the other fields go
    // to their defaults.
    OmDPrayerSchedule into;
    // All three fields are first moved away from their fresh values of 5, 0 and false. Otherwise a
    // field that was kept could not be told from one that was reset.
    into.set_urgency(9.0);
    into.set_decrement(2.0);
    into.set_event(true);
    ASSERT_EQ(into.object_from_string("{OmDPrayerSchedule\n}\n", 15), OmErrC_ok);
    EXPECT_EQ(into.get_urgency(), 9.0);
    EXPECT_EQ(into.get_decrement(), 0.0);
    EXPECT_FALSE(into.get_event());

    // Schedules written before the short tags were settled.
    const std::unique_ptr<OmDPrayerSchedule> early = read_as<OmDPrayerSchedule>(
        "{OmDPrayerSchedule\n!urgency!6\n!decrement!-1\n!event!1\n!next!000009030002027000000\n}"
        "\n",
        15);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->get_urgency(), 6.0);
    EXPECT_EQ(early->get_decrement(), -1.0);
    EXPECT_TRUE(early->get_event());
    // One read and write brings the record to the short tags. The line with the next date is
    // accepted on reading but leaves no trace in the text.
    EXPECT_EQ(text_of(*early), "{OmDPrayerSchedule\n!u!6\n!d!-1\n!e!1\n}\n");
}

TEST_F(StoredTest, OlderSchedulesWithCurrentTagsWriteStably)
{
    // A version 9 schedule holding lines under the tags of current files,
    // written as the database writes an upgraded file: its current text reads
    // back as the same schedule and writes the same text.
    const struct {
        const char* text;
        // The urgency expected after reading as version 9. The first record has only the short tag
        // u, which is not an urgency in that version, so the schedule stays at its fresh 5 and not
        // 3.5. The second has the long tag and gives 7.
        double urgency;
    } cases[] = {
        {"{OmDPrayerSchedule\n!u!3.5\n!d!-1\n!mDPrayerSchedule\n!u!3.5\n!d!-1\n!e!1\n}\n", 5.0},
        {"{PrayerSchedule\n!urgency!7\n!event!1\n!x!2\n!next!000009030002027000000\n!r!w\n}\n",
         7.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::unique_ptr<OmDPrayerSchedule> first = read_as<OmDPrayerSchedule>(c.text, 9);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->get_urgency(), c.urgency);
        // Neither record has a decrement under its long tag, so d with -1 is not taken. Likewise
        // the event and r lines in the second record set neither the flag nor a repeat rule.
        EXPECT_EQ(first->get_decrement(), 0.0);
        EXPECT_FALSE(first->get_event());
        EXPECT_FALSE(first->is_repeating());
        std::ostringstream out;
        {
            // The guard is bound to this stream and ends with the block, so the write has to
            // happen inside it for the kept lines to be left out.
            OmPurgeUnhandled purge(out);
            ASSERT_EQ(first->write_class(out, 15), OmErrC_ok);
        }
        const std::string written = out.str();
        const std::unique_ptr<OmDPrayerSchedule> second = read_as<OmDPrayerSchedule>(written, 15);
        ASSERT_NE(second, nullptr);
        // The kept lines were left out of the text, so compare without them.
        first->clear_unhandled_data();
        EXPECT_TRUE(*second == *first) << written;
        EXPECT_EQ(text_of(*second), written);
    }
}

TEST_F(StoredTest, TypeRecords)
{
    OmDPrayerType type;
    // The name is written even when empty and the schedule block is present even when untouched.
    // The other fields appear once they differ from their fresh values.
    EXPECT_EQ(text_of(type), "{OmDPrayerType\n!n!\n@s\n{OmDPrayerSchedule\n!u!5\n}\n}\n");

    type.set_name("Family");
    type.set_reviewcount(2);
    type.set_prayercount(3);
    type.set_maxscore(12.5);
    type.set_prayperday(-3);
    type.set_focus(true);
    // The shortcuts are added as 7 and then 3 so that the expected text shows they keep the order
    // of adding and are not sorted.
    type.add_shortcut(7);
    type.add_shortcut(3);
    type.set_reminder(OmDuration(std::int64_t(28800)));
    type.edit_schedule().set_urgency(4.0);
    const std::string text = text_of(type);
    EXPECT_EQ(
        text, "{OmDPrayerType\n!n!Family\n@s\n{OmDPrayerSchedule\n!u!4\n}\n!rc!2\n!pc!3\n"
              "!ms!12.5\n!pp!-3\n!fc!1\n!sc!7\n!sc!3\n!rm!" +
                  [] {
                      // The reminder text is built with the same stream operator the type is
                      // expected to use. This test therefore checks where the field stands and not
                      // how a duration is spelled.
                      std::ostringstream s;
                      s << OmDuration(std::int64_t(28800));
                      return s.str();
                  }() +
                  "\n!D+MT!" + now_text() + "\n}\n");
    std::unique_ptr<OmDPrayerType> back = read_as<OmDPrayerType>(text, 15);
    ASSERT_NE(back, nullptr);
    // Equality and text are both checked because each can miss something: comparison may pass over
    // a field, and the writer may leave one out.
    EXPECT_TRUE(*back == type);
    EXPECT_EQ(text_of(*back), text);

    // Reading keeps what an absent field held, except the shortcut list.
    ASSERT_EQ(back->object_from_string("{OmDPrayerType\n!n!Friends\n}\n", 15), OmErrC_ok);
    EXPECT_EQ(back->get_name(), "Friends");
    // The count of 3 and the maximum of 12.5 come from the first reading into this object; the
    // second text has nothing but a name.
    EXPECT_EQ(back->get_prayercount(), 3);
    EXPECT_EQ(back->get_maxscore(), 12.5);
    // The list is stored as one line per entry, so reading starts it anew. The 7 and 3 from the
    // first text must not linger when the new text has no such line.
    EXPECT_TRUE(back->get_shortcuts().empty());
}

TEST_F(StoredTest, OlderTypeAndShortcutRecordsMoveToTheirContainers)
{
    // The old record names container T, and the type is expected in z after reading. The id of 8
    // moves over unchanged, and the two shortcut lines become a list in file order.
    const std::unique_ptr<OmDPrayerType> type = read_as<OmDPrayerType>(
        "{PrayerType\n!Name!Friends\n!prayerCount!3\n!maxScore!30\n!shortcut!4\n!shortcut!5\n"
        "!OmDBObject+I!8\n!OmDBObject+C!T\n}\n",
        9);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->get_name(), "Friends");
    EXPECT_EQ(type->get_prayercount(), 3);
    EXPECT_EQ(type->get_maxscore(), 30.0);
    // No line gives this value, so 1 is what a fresh type holds. It also explains why an untouched
    // type writes no pp line.
    EXPECT_EQ(type->get_prayperday(), 1);
    EXPECT_FALSE(type->get_focus());
    EXPECT_EQ(type->get_shortcuts(), (std::vector<int>{4, 5}));
    EXPECT_EQ(type->get_id(), 8);
    EXPECT_EQ(container_of(*type), "z");

    // Here the id and container stand under OmObject and not under OmDBObject as in the type
    // above. Both prefixes have to lead to the same fields, and container S becomes s.
    const std::unique_ptr<OmDPrayerShortcut> shortcut = read_as<OmDPrayerShortcut>(
        "{PrayerShortcut\n!name!Pray now\n!manualPrayer!1\n!focusDays!400\n!description!Soon\n"
        "!OmObject+I!9\n!OmObject+C!S\n}\n",
        9);
    ASSERT_NE(shortcut, nullptr);
    EXPECT_EQ(shortcut->get_name(), "Pray now");
    EXPECT_EQ(shortcut->get_manualprayer(), 1);
    EXPECT_EQ(shortcut->get_focusdays(), 400);
    EXPECT_EQ(shortcut->get_description(), "Soon");
    EXPECT_EQ(shortcut->get_prayercount(), 0);
    EXPECT_EQ(shortcut->get_id(), 9);
    EXPECT_EQ(container_of(*shortcut), "s");
}

TEST_F(StoredTest, ShortcutRecords)
{
    OmDPrayerShortcut shortcut;
    // A shortcut writes both its name and its description when they are empty, with the
    // description last.
    EXPECT_EQ(text_of(shortcut),
              "{OmDPrayerShortcut\n!n!\n@s\n{OmDPrayerSchedule\n!u!5\n}\n!d!\n}\n");
    shortcut.set_name("Later");
    shortcut.set_newtype(3);
    // The constant has the value 10 in files, as the f line in the expected text shows. Changing
    // it would change the meaning of stored shortcuts.
    shortcut.set_modfunction(OmDPrayerShortcut::C_AddUrgency);
    shortcut.edit_schedule().set_urgency(2.5);
    shortcut.set_manualprayer(2);
    shortcut.set_editdetails(true);
    shortcut.set_addupdate(true);
    shortcut.set_gonext(true);
    shortcut.set_prayercount(2);
    shortcut.set_focus(true);
    shortcut.set_focusdays(-4);
    shortcut.set_contact(true);
    shortcut.set_contactonce(true);
    // A record is made of lines, so the break inside this text must be written as a backslash
    // followed by n. A raw line break would cut the description short and start a line of its own.
    shortcut.set_description("Two lines\nof text");
    const std::string text = text_of(shortcut);
    // The order in the text belongs to the record and not to the order of the setter calls. The
    // new type and the function stand before the schedule block, the remaining fields after it.
    EXPECT_EQ(text, "{OmDPrayerShortcut\n!n!Later\n!t!3\n!f!10\n@s\n{OmDPrayerSchedule\n!u!2.5\n}\n"
                    "!mp!2\n!ed!1\n!au!1\n!gn!1\n!pc!2\n!fo!1\n!fd!-4\n!c!1\n!co!1\n"
                    "!d!Two lines\\nof text\n!D+MT!" +
                        now_text() + "\n}\n");
    const std::unique_ptr<OmDPrayerShortcut> back = read_as<OmDPrayerShortcut>(text, 15);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(*back == shortcut);
    EXPECT_EQ(text_of(*back), text);
}

TEST_F(StoredTest, PrayerRecords)
{
    OmDPrayer prayer;
    // Unlike a type or shortcut, a prayer leaves out an empty summary and text, so a fresh one
    // holds nothing but its schedule.
    EXPECT_EQ(text_of(prayer), "{OmDPrayer\n@s\n{OmDPrayerSchedule\n!u!5\n}\n}\n");

    // Updates held in the record come only from reading.
    std::unique_ptr<OmDPrayer> made =
        read_as<OmDPrayer>("{OmDPrayer\n@u\n{OmDJournal\n!D+s!Passed\n}\n}\n", 15);
    ASSERT_NE(made, nullptr);
    // The later checks need exactly one held update in place before the setters run, as it must
    // come through the edits untouched.
    ASSERT_EQ(made->get_held_updates().size(), 1);
    OmDPrayer& full = *made;
    full.set_summary("For Ann");
    full.set_text("Her exams");
    full.set_person(12);
    full.set_email({3, 4});
    full.edit_schedule().set_urgency(3.5);
    // Of the three arguments only the 2 shows in the record, as the ms line.
    full.set_manualselected(2, 0, false);
    full.set_prayercount(2);
    full.set_contact(true);
    full.set_focus(at(2027, 1, 6, 23, 59), false);
    full.set_prayergroup(9);
    // The two marks are stored separately: this one gives the lr line with the current time, the
    // next one gives mr with 1. Both are expected to stand in the record together.
    full.mark_review();
    full.mark_needs_review();
    const std::string text = text_of(full);
    // Taken after the edits and used twice below, once for the review date and once for the
    // modification time.
    std::ostringstream now;
    now << OmDateUtils::now();
    std::ostringstream focus;
    focus << at(2027, 1, 6, 23, 59);
    // The modification time of a prayer stands under a small d, while types and shortcuts have it
    // under a capital D. In a prayer the capital D carries the summary and text, as it does for
    // the summary of a journal entry.
    EXPECT_EQ(text, "{OmDPrayer\n@u\n{OmDJournal\n!D+s!Passed\n}\n!p!12\n@s\n{OmDPrayerSchedule\n"
                    "!u!3.5\n}\n!e!3\n!e!4\n!lr!" +
                        now.str() + "\n!mr!1\n!ms!2\n!pc!2\n!fc!" + focus.str() +
                        "\n!cn!1\n!g!9\n!D+s!For Ann\n!D+t!Her exams\n!d+MT!" + now.str() +
                        "\n}\n");
    std::unique_ptr<OmDPrayer> back = read_as<OmDPrayer>(text, 15);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(*back == full);
    EXPECT_EQ(text_of(*back), text);
    // The urgent mark is not stored and takes no part in comparisons.
    back->set_urgent(true);
    EXPECT_TRUE(*back == full);
}

TEST_F(StoredTest, OlderPrayerRecords)
{
    // The updates of a version 9 prayer are nested blocks of a class of their own. They are
    // expected as held updates, while the prayer's own details become its text.
    const std::string v9 = "{Prayer\n!summary!For Ann\n!details!Her exams\n"
                           "@update\n{PrayerUpdate\n!details!First\n}\n"
                           "@update\n{PrayerUpdate\n!details!Second\n}\n"
                           "!type!4\n!person!5\n!created!000009030002027000000\n"
                           "!prayerGroup!2\n!OmDBObject+I!20\n!OmDBObject+C!P\n}\n";
    const std::unique_ptr<OmDPrayer> prayer = read_as<OmDPrayer>(v9, 9);
    ASSERT_NE(prayer, nullptr);
    EXPECT_EQ(prayer->get_summary(), "For Ann");
    EXPECT_EQ(prayer->get_text(), "Her exams");
    ASSERT_EQ(prayer->get_held_updates().size(), 2);
    EXPECT_EQ(prayer->get_type(), 4);
    EXPECT_EQ(prayer->get_person(), 5);
    EXPECT_EQ(prayer->get_prayergroup(), 2);
    EXPECT_EQ(prayer->get_prayercount(), 0);
    // Container P is the old place for prayers and is changed to y on reading.
    EXPECT_EQ(container_of(*prayer), "y");
    // The creation date of the old record is dropped, not carried along.
    EXPECT_EQ(text_of(*prayer).find("created"), std::string::npos) << text_of(*prayer);

    // A record in another container keeps it.
    const std::unique_ptr<OmDPrayer> other =
        read_as<OmDPrayer>("{Prayer\n!OmDBObject+I!21\n!OmDBObject+C!Q\n}\n", 9);
    ASSERT_NE(other, nullptr);
    // The move applies to P alone: a prayer stored in Q stays in Q, so a container chosen for
    // another purpose is not lost.
    EXPECT_EQ(container_of(*other), "Q");

    // Records written before the field names were settled.
    const std::unique_ptr<OmDPrayer> early =
        read_as<OmDPrayer>("{OmDPrayer\n!person!3\n!group!4\n!D+s!For the choir\n}\n", 15);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->get_person(), 3);
    EXPECT_EQ(early->get_prayergroup(), 4);
    // The full names person and group are read and then written as p and g, so the record takes
    // the current form at its first writing.
    EXPECT_EQ(text_of(*early), "{OmDPrayer\n!p!3\n@s\n{OmDPrayerSchedule\n!u!5\n}\n!g!4\n"
                               "!D+s!For the choir\n}\n");
}

TEST_F(StoredTest, CopiesAndComparisons)
{
    std::unique_ptr<OmDPrayer> read =
        read_as<OmDPrayer>("{OmDPrayer\n@u\n{OmDJournal\n!D+s!kept\n}\n}\n", 15);
    ASSERT_NE(read, nullptr);
    OmDPrayer& a = *read;
    // The address is remembered so that the copy can be shown to own a different object. Sharing
    // one held update between two prayers would tie them to each other.
    const OmDJournal* held = a.get_held_updates()[0];
    a.set_summary("A");
    a.set_urgent(true);
    OmDPrayer copy(a);
    // The urgent mark travels with a copy although it is neither stored nor compared. Equality of
    // the two prayers would not reveal its loss, hence the separate check.
    EXPECT_TRUE(copy.get_urgent());
    ASSERT_EQ(copy.get_held_updates().size(), 1);
    EXPECT_NE(copy.get_held_updates()[0], held) << "held updates are copied deeply";
    EXPECT_TRUE(copy == a);

    // A schedule's next repeat date is neither copied nor compared.
    OmDPrayerSchedule weekly;
    weekly.edit_repeat().set_type(OmDateRepeat::Repeat_Days);
    weekly.edit_repeat().set_interval(1);
    // Recalculating a daily schedule gives it a valid next date. Without that the checks on the
    // copies would pass even if the date were copied.
    ASSERT_EQ(weekly.recalculate(at(2027, 1, 1)), OmErrC_ok);
    ASSERT_TRUE(weekly.get_nextrepeat().is_ok());
    OmDPrayerSchedule copied(weekly);
    EXPECT_FALSE(copied.get_nextrepeat().is_ok());
    // The two are equal although one has a next date and the other has none, so code that needs
    // the date cannot rely on equality to notice a difference.
    EXPECT_TRUE(copied == weekly);
    OmDPrayerSchedule target;
    // The target has no repeat rule, so its own next date is still not valid after recalculating.
    // Had the assignment brought over the date of the weekly schedule, the check below would find
    // a valid one.
    ASSERT_EQ(target.recalculate(at(2027, 1, 1)), OmErrC_ok);
    target = weekly;
    EXPECT_FALSE(target.get_nextrepeat().is_ok()) << "the target keeps its own";
}

TEST_F(StoredTest, ClassNamesAndCreation)
{
    // Pairs a class name found in a file with the name the created object reports. Both the short
    // and the long spelling must lead to the long one.
    struct Case {
        const char* name;
        const char* written;
    };
    const Case cases[] = {
        {"Prayer", "OmDPrayer"},
        {"OmDPrayer", "OmDPrayer"},
        {"PrayerType", "OmDPrayerType"},
        {"OmDPrayerType", "OmDPrayerType"},
        {"PrayerShortcut", "OmDPrayerShortcut"},
        {"OmDPrayerShortcut", "OmDPrayerShortcut"},
        {"PrayerSchedule", "OmDPrayerSchedule"},
        {"OmDPrayerSchedule", "OmDPrayerSchedule"},
    };
    for (const Case& c : cases) {
        // The reader picks the class from the name in the text and hands back a new object through
        // this pointer. The caller owns it, hence the delete at the end of the round.
        OmObject* object = nullptr;
        ASSERT_EQ(OmObject::object_from_string(std::string("{") + c.name + "\n}\n", object, 15),
                  OmErrC_ok)
            << c.name;
        ASSERT_NE(object, nullptr) << c.name;
        EXPECT_EQ(object->get_class_name(), c.written);
        delete object;
    }

    // Pairs each class's creation function with the error text it must raise when handed an object
    // of another class.
    struct Refusal {
        OmCreateFn create;
        const char* message;
    };
    const Refusal refusals[] = {
        {&OmDPrayer::create_omobject, "Dynamic cast to OmDPrayer failed."},
        {&OmDPrayerType::create_omobject, "Dynamic cast to OmDPrayerType failed."},
        {&OmDPrayerShortcut::create_omobject, "Dynamic cast to OmDPrayerShortcut failed."},
        {&OmDPrayerSchedule::create_omobject, "Dynamic cast to OmDPrayerSchedule failed."},
    };
    // A journal entry serves as the wrong object for all four creation functions, including that
    // of the prayer class.
    OmDJournal other;
    for (const Refusal& r : refusals) {
        OmObject* out = nullptr;
        EXPECT_TRUE(isomerr(r.create(out, &other)));
        // A refused creation must leave the pointer null, so that a caller never finds a half-made
        // object beside the error.
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(last_raised().text, r.message);
    }
}

// The delay is kept as set and as a file holds it, and reads back so; only
// the pray-through window's timer holds it to what it can wait.
TEST_F(StoredTest, ADelayIsKeptAsGivenAndTheTimerHoldsItToWhatItCanWait)
{
    const std::string record = text_of(*m_ririz);
    const std::size_t at = record.find("!delay!0\n");
    ASSERT_NE(at, std::string::npos) << record;
    // The timer counts milliseconds in an int: 2147483 s is the most.
    const struct {
        // The delay as stored and the seconds the timer may wait. 2147483 s is 2147483000 ms and
        // fits an int, whose limit is 2147483647; one second more is 2147484000 ms and does not.
        // Negative delays give 0. The smallest int is written as a subtraction because 2147483648
        // is itself too large for an int literal.
        int delay;
        int timer;
    } cases[] = {{-1, 0},
                 {-2147483647 - 1, 0},
                 {30, 30},
                 {2147483, 2147483},
                 {2147484, 2147483},
                 {2147483647, 2147483}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        // Each case starts from the untouched record, so the offset found above stays right even
        // when the number put in is longer than one digit.
        std::string text = record;
        // The 9 characters replaced are the whole line: seven for the tag with its marks, one for
        // the 0 and one for the line break.
        text.replace(at, 9, "!delay!" + std::to_string(c.delay) + "\n");
        ZaZorad read("Zizev");
        ASSERT_EQ(read.object_from_string(text, 15), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(read.prayerC().get_delay(), c.delay);
        EXPECT_NE(text_of(read).find("!delay!" + std::to_string(c.delay) + "\n"), std::string::npos)
            << "written back as read";
        EXPECT_EQ(om_clamp_prayer_delay(read.prayerC().get_delay()), c.timer);
        // The value is widened before it is multiplied; in int arithmetic a result that is too
        // large would overflow before the check could see it.
        EXPECT_LE(static_cast<long long>(om_clamp_prayer_delay(c.delay)) * 1000, 2147483647LL);
    }
    // The setter must not clamp either. If it did, a delay would change merely by passing through
    // the program.
    mgr().set_delay(-5);
    EXPECT_EQ(mgr().get_delay(), -5);
    mgr().set_delay(45);
    EXPECT_EQ(mgr().get_delay(), 45);
}

TEST_F(StoredTest, SettingsAreFieldsOfTheRirizRecord)
{
    const std::string lines = "!delay!0\n!default!0\n!focusDays!1\n!showPrayer!0\n"
                              "!combineFocus!0\n!eventContact!1\n";
    const std::string record = text_of(*m_ririz);
    // The six lines are looked up as one block, which fixes their order and shows that nothing
    // stands between them.
    const std::size_t at_settings = record.find(lines);
    ASSERT_NE(at_settings, std::string::npos) << record;
    // A missing contact line would give the largest possible offset and fail this comparison too,
    // so no separate check for its presence is needed.
    EXPECT_LT(record.find("!contactURL!"), at_settings) << "after the person block";

    // Four of the six settings are changed. The default type and the show flag stay as they were,
    // so the text below also shows that their lines are not disturbed.
    mgr().set_delay(30);
    mgr().set_focusdays(7);
    mgr().set_combinefocus(true);
    mgr().set_eventcontact(false);
    const std::string changed = text_of(*m_ririz);
    EXPECT_NE(changed.find("!delay!30\n!default!0\n!focusDays!7\n!showPrayer!0\n"
                           "!combineFocus!1\n!eventContact!0\n"),
              std::string::npos)
        << changed;

    // A record without the lines keeps the defaults.
    ZaZorad fresh("Zizev");
    std::string without = changed;
    for (const char* tag :
         {"delay", "default", "focusDays", "showPrayer", "combineFocus", "eventContact"}) {
        // The line break in front of the tag makes the search match at the start of a line, not
        // inside some other field's text.
        const std::size_t at = without.find(std::string("\n!") + tag + "!");
        ASSERT_NE(at, std::string::npos);
        // Erases from the line break before the tag up to the one that ends the line, which stays.
        // For a delay of 30 that is 10 characters, and the neighbouring lines remain parted by a
        // single break.
        without.erase(at, without.find('\n', at + 1) - at);
    }
    ASSERT_EQ(fresh.object_from_string(without, 15), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(fresh.prayerC().get_delay(), 0);
    EXPECT_EQ(fresh.prayerC().get_defaulttype(), 0);
    // The days of 1 and the event flag of true are the telling defaults here: a reader that set
    // absent fields to zero would pass the other four checks and fail these two.
    EXPECT_EQ(fresh.prayerC().get_focusdays(), 1);
    EXPECT_FALSE(fresh.prayerC().get_showprayer());
    EXPECT_FALSE(fresh.prayerC().get_combinefocus());
    EXPECT_TRUE(fresh.prayerC().get_eventcontact());

    // Copies and comparisons carry the settings only.
    ZaZorad copy("Zizev");
    ASSERT_EQ(copy.object_from_string(changed, 15), OmErrC_ok);
    EXPECT_EQ(copy.prayerC().get_delay(), 30);
    EXPECT_TRUE(copy.prayerC().get_combinefocus());
}

TEST_F(StoredTest, FilesRoundTripWithPrayers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = dir.filePath("prayers.zz").toStdString();
    std::string saved;
    {
        // The first database lives in its own block, so it is gone before the same file is loaded
        // into another one.
        ZaZorad ririz("Zizev");
        ASSERT_EQ(ririz.create(file, false), OmErrC_ok) << last_raised().text;
        OmDPrayerType* family = nullptr;
        ASSERT_EQ(ririz.prayer().add_type(family), OmErrC_ok);
        family->set_name("Family");
        family->add_shortcut(99);
        OmDPrayerShortcut* later = nullptr;
        ASSERT_EQ(ririz.prayer().add_shortcut(later), OmErrC_ok);
        later->set_name("Later");
        OmDPrayer* p = nullptr;
        // The type has to exist first, because the prayer refers to it by id.
        ASSERT_EQ(ririz.prayer().add_prayer(p, family->get_id()), OmErrC_ok);
        p->set_summary("For Ann");
        OmDJournal* j = nullptr;
        // The update is made as a journal entry tied to the prayer. After loading it is expected
        // among the prayer's updates, so the tie has to be found again from the file.
        ASSERT_EQ(ririz.journal().add_journal(p, j), OmErrC_ok);
        j->set_summary("Answered");
        ririz.prayer().set_delay(5);
        // Loading recalculates; so does the program before it saves.
        ASSERT_EQ(ririz.recalculate(OmDatabase::E_RecalcAll), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(ririz.save(true, false, false), OmErrC_ok) << last_raised().text;
        // Binary mode keeps the bytes as they are, so that the comparison with the second saving
        // covers line ends as well.
        std::ifstream in(file, std::ios::binary);
        saved.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ririz.unload();
    }
    ZaZorad again("Zizev");
    ASSERT_EQ(again.load(file, false, "", false, false, false), OmErrC_ok) << last_raised().text;
    const OmPrayerMgr& m = again.prayerC();
    ASSERT_EQ(m.get_nprayers(), 1);
    ASSERT_EQ(m.get_ntypes(), 1);
    ASSERT_EQ(m.get_nshortcuts(), 1);
    EXPECT_EQ(m.get_delay(), 5);
    EXPECT_EQ(m.get_type_no(0)->get_name(), "Family");
    EXPECT_EQ(m.get_prayer_no(0)->get_summary(), "For Ann");
    // Compared with the id the loaded type has, and not with a fixed number, so the test does not
    // depend on how ids are given out.
    EXPECT_EQ(m.get_prayer_no(0)->get_type(), m.get_type_no(0)->get_id());
    ASSERT_EQ(m.get_prayer_no(0)->get_updates().size(), 1);
    EXPECT_EQ(m.get_prayer_no(0)->get_updates()[0]->get_summary(), "Answered");
    ASSERT_EQ(again.save(true, false, false), OmErrC_ok) << last_raised().text;
    std::ifstream in(file, std::ios::binary);
    // The extra brackets around the first iterator are needed: without them the line would declare
    // a function and not a string.
    const std::string resaved((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(resaved, saved);
    again.unload();
}

TEST_F(StoredTest, EarlierFilesStillRead)
{
    // Written by this program before the prayer records took their field
    // names: prayers named person and group in full, types and shortcuts
    // held only their stored-object part.
    QTemporaryDir dir;
    // The test works on a copy in the temporary directory, so the stored example stays as it is
    // whatever loading does to the file.
    const std::string file = omtest::copy_data("db/ririz_prayer_early.omp", dir.path(), "early.zz");
    ASSERT_FALSE(file.empty());
    ZaZorad ririz("Zizev");
    ASSERT_EQ(ririz.load(file, false, "", false, false, false), OmErrC_ok) << last_raised().text;
    const OmPrayerMgr& m = ririz.prayerC();
    ASSERT_EQ(m.get_nprayers(), 1);
    EXPECT_EQ(m.get_prayer_no(0)->get_person(), 3);
    EXPECT_EQ(m.get_prayer_no(0)->get_prayergroup(), 4);
    EXPECT_EQ(m.get_prayer_no(0)->get_summary(), "For the choir");
    ASSERT_EQ(m.get_ntypes(), 1);
    EXPECT_EQ(m.get_type_no(0)->get_id(), 8);
    // The value lies in the stored-object part of the early type. Finding it shows that this part
    // was read into the object, beyond its id.
    EXPECT_EQ(m.get_type_no(0)->get_var_value("v", false), "Thanks");
    ASSERT_EQ(m.get_nshortcuts(), 1);
    EXPECT_EQ(m.get_shortcut_no(0)->get_id(), 9);
    EXPECT_EQ(m.get_shortcut_no(0)->get_var_value("v", false), "Morning");
    ririz.unload();
}

// Types and shortcuts whose stored-object part stands under the outer tag
// are the early form only while nothing stands under "D": a record with lines
// under both reads as a current one. Either way the text written reads back
// as the same record and writes the same text again.
TEST_F(StoredTest, EarlyRecordsWithLinesUnderTheBaseTagWriteStably)
{
    const std::string stamp = "000009030002027000000";
    // The stored-object part as early files have it, directly under the outer tag: id 8, container
    // z, order 1, one value and a creation time.
    const std::string plain = "!I!8\n!P!0\n!C!z\n!M!z\n!O!1\n!V!v#1 Thanks\n!CT!" + stamp + "\n";
    const struct {
        const char* what;
        std::string text;
        // The id and container expected after the first reading. An id under D wins over the outer
        // one, as 9 does over 8 and 11 over 9. Where D holds just the host and application lines,
        // the outer part still counts and gives 8 and z. With a child block under D the id stays 8
        // but the container is empty.
        int id;
        const char* container;
    } cases[] = {
        {"type, a second id and order under D",
         "{OmDPrayerType\n" + plain +
             "!D+WriteHost!fixture-host\n!D+AppType!Zizev\n!D+I!9\n!D+O!2\n!D+MT!" + stamp +
             "\n}\n",
         9, ""},
        {"type, database fields under D only",
         "{OmDPrayerType\n" + plain + "!D+WriteHost!fixture-host\n!D+AppType!Zizev\n}\n", 8, "z"},
        {"type, a child block under D",
         "{OmDPrayerType\n" + plain + "@D+MC\n{OmDPrayerType\n!D+I!12\n}\n}\n", 8, ""},
        {"shortcut, a second id and container under D",
         "{OmDPrayerShortcut\n!I!9\n!P!0\n!C!s\n!M!s\n!O!1\n!D+I!11\n!D+C!s\n}\n", 11, "s"},
        {"early type with other lines", "{OmDPrayerType\n" + plain + "!x!1\n!OmDBObject+I!3\n}\n",
         8, "z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OmObject* read = nullptr;
        ASSERT_FALSE(isomwarn(OmObject::object_from_string(c.text, read, 15)))
            << last_raised().text;
        std::unique_ptr<OmDBObject> first(dynamic_cast<OmDBObject*>(read));
        ASSERT_NE(first, nullptr);
        // The first text written is not compared with the input, since writing may change the
        // form. What must hold is that from this text on nothing changes any more.
        const std::string written = text_of(*first);
        OmObject* again = nullptr;
        ASSERT_FALSE(isomwarn(OmObject::object_from_string(written, again, 15)))
            << last_raised().text;
        std::unique_ptr<OmDBObject> second(dynamic_cast<OmDBObject*>(again));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(text_of(*second), written);
        // These fields are compared one by one because two equal texts would not show a value that
        // was lost at the first writing.
        EXPECT_EQ(second->get_id(), first->get_id());
        EXPECT_EQ(container_of(*second), container_of(*first));
        EXPECT_EQ(second->get_specid(), first->get_specid());
        EXPECT_EQ(second->get_modify_time(), first->get_modify_time());
        EXPECT_EQ(second->get_nserentries(), first->get_nserentries()) << written;
        EXPECT_EQ(first->get_id(), c.id) << written;
        EXPECT_EQ(container_of(*first), c.container) << written;
    }
}

// The same in a whole file: an early file whose type also carries lines under
// "D" (a second id and order, the database's own fields) is written, read
// and written again to the same text.
TEST_F(StoredTest, AnEarlyFileWithLinesUnderTheBaseTagWritesStably)
{
    std::string file = omtest::read_data("db/ririz_prayer_early.omp");
    const std::string type_end = "!V!v#1 Thanks\n!CT!000009030002027000000\n}";
    const std::size_t at = file.find(type_end);
    ASSERT_NE(at, std::string::npos);
    // The search text ends with the closing brace, so one less than its length puts the new lines
    // just before the brace and inside the type's record. Each of them ends with a line break,
    // which leaves the brace on a line of its own.
    file.insert(at + type_end.size() - 1,
                "!D+WriteHost!fixture-host\n!D+AppType!Zizev\n!D+I!20\n!D+O!2\n"
                "!D+MT!000009030002027000000\n");
    // Reads a text into a new database and writes it out again, so that nothing carries over
    // between the two passes. The checks inside are of the kind that goes on after a failure,
    // because those that stop the test cannot be used in a function that returns a value.
    auto text_of_db = [](const std::string& text, int* types) {
        ZaZorad ririz("Zizev");
        std::istringstream in(text);
        EXPECT_EQ(ririz.read(in, false, false), OmErrC_ok) << last_raised().text;
        *types = ririz.prayerC().get_ntypes();
        std::ostringstream out;
        EXPECT_EQ(ririz.write(out, 0, true, "", -1), OmErrC_ok) << last_raised().text;
        return out.str();
    };
    int types = 0;
    const std::string first = text_of_db(file, &types);
    int again = 0;
    const std::string second = text_of_db(first, &again);
    EXPECT_EQ(second, first);
    // Equal texts would also result if the changed type had become something else at the first
    // reading; the counts show that both passes saw the same number of types.
    EXPECT_EQ(again, types);
}

// Random values of every stored field, awkward texts among them, read back
// equal and written again the same, in the current form.
TEST_F(StoredTest, RandomRecordsRoundTrip)
{
    // The fixed seed gives the same numbers in every run, so a failing round can be repeated.
    std::mt19937 random(4711);
    // Many of these hold characters that mean something in a record: line breaks, backslashes, and
    // the marks that begin a field, a block or a child. The last is a UTF-8 word outside ASCII.
    // The 10 in the next helper must match the number of texts.
    const std::string texts[] = {
        "",       "plain", "two\nlines", "back\\slash", "!bang!",
        "{brace", "@at",   " lead",      "tab\there",   "\xc3\xa9t\xc3\xa9"};
    auto text = [&] { return texts[random() % 10]; };
    auto number = [&] {
        // Gives multiples of an eighth from -125 to 125. They are exact in binary, so this test is
        // about fields and forms; precision is tested with the schedules.
        return static_cast<double>(static_cast<int>(random() % 2001) - 1000) / 8.0;
    };
    auto integer = [&] { return static_cast<int>(random() % 41) - 20; };
    auto date = [&] {
        // One date in four is blank. Days stop at 28 so that every month has them, February
        // included.
        return random() % 4 == 0 ? OmDate::C_Blank
                                 : at(2020 + static_cast<int>(random() % 10), 1 + random() % 12,
                                      1 + random() % 28, random() % 24, random() % 60);
    };
    auto schedule = [&](OmDPrayerSchedule& s) {
        s.set_urgency(number());
        // Half of the decrements are zero, so records with and without that line both occur.
        s.set_decrement(random() % 2 ? 0.0 : number());
        s.set_event(random() % 2 == 0);
        // A third of the schedules get a daily rule with an interval from 1 to 9. The others keep
        // none, as each round starts with new objects.
        if (random() % 3 == 0) {
            s.edit_repeat().set_type(OmDateRepeat::Repeat_Days);
            s.edit_repeat().set_interval(1 + random() % 9);
        }
    };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        OmDPrayerType t;
        t.set_name(text());
        schedule(t.edit_schedule());
        t.set_reviewcount(integer());
        t.set_prayercount(integer());
        t.set_maxscore(number());
        t.set_prayperday(integer());
        t.set_focus(random() % 2 == 0);
        for (int n = static_cast<int>(random() % 4); n > 0; --n) {
            // Up to three entries, repeats possible, so the list must keep duplicates and order.
            t.add_shortcut(integer());
        }
        t.set_reminder(OmDuration(static_cast<std::int64_t>(random() % 200000)));
        const std::string t_text = text_of(t);
        std::unique_ptr<OmDPrayerType> t_back = read_as<OmDPrayerType>(t_text, 15);
        ASSERT_NE(t_back, nullptr);
        EXPECT_TRUE(*t_back == t) << t_text;
        EXPECT_EQ(text_of(*t_back), t_text);

        OmDPrayerShortcut c;
        c.set_name(text());
        c.set_description(text());
        c.set_newtype(integer());
        // Gives 0, 10, 20 or 30, the same steps of ten in which the stored function values are
        // numbered, 10 being the one for adding urgency.
        c.set_modfunction(10 * static_cast<int>(random() % 4));
        schedule(c.edit_schedule());
        c.set_manualprayer(static_cast<int>(random() % 3));
        c.set_editdetails(random() % 2 == 0);
        c.set_addupdate(random() % 2 == 0);
        c.set_gonext(random() % 2 == 0);
        c.set_prayercount(integer());
        c.set_focus(random() % 2 == 0);
        c.set_focusdays(integer());
        c.set_contact(random() % 2 == 0);
        c.set_contactonce(random() % 2 == 0);
        const std::string c_text = text_of(c);
        std::unique_ptr<OmDPrayerShortcut> c_back = read_as<OmDPrayerShortcut>(c_text, 15);
        ASSERT_NE(c_back, nullptr);
        EXPECT_TRUE(*c_back == c) << c_text;
        EXPECT_EQ(text_of(*c_back), c_text);

        std::string held;
        for (int n = static_cast<int>(random() % 3); n > 0; --n) {
            // The blocks are put together as text because the prayer has to be read with its held
            // updates already in place; the setters below then fill the other fields.
            held += "@u\n{OmDJournal\n!D+s!held\n}\n";
        }
        std::unique_ptr<OmDPrayer> p = read_as<OmDPrayer>("{OmDPrayer\n" + held + "}\n", 15);
        ASSERT_NE(p, nullptr);
        p->set_summary(text());
        p->set_text(text());
        p->set_person(integer());
        schedule(p->edit_schedule());
        // Gives none, one or two entries, and where there are two they are the same number, so
        // equal entries must not be merged.
        p->set_email(std::vector<int>(random() % 3, integer()));
        p->set_manualselected(static_cast<int>(random() % 3), 0, false);
        p->set_prayercount(integer());
        p->set_focus(date(), false);
        p->set_contact(random() % 2 == 0);
        p->set_prayergroup(integer());
        if (random() % 2) {
            p->mark_needs_review();
        }
        const std::string p_text = text_of(*p);
        std::unique_ptr<OmDPrayer> p_back = read_as<OmDPrayer>(p_text, 15);
        ASSERT_NE(p_back, nullptr);
        EXPECT_TRUE(*p_back == *p) << p_text;
        EXPECT_EQ(text_of(*p_back), p_text);
    }
}

} // namespace
