// The prayer as text and HTML, shortcut descriptions and their application,
// and the reminder and contact notifications with their exact texts.
#include "RovOzazo/ririz/zazorad.h"
#include "prayertest.h"

namespace
{

// The tests create types, prayers and people through fixture helpers, call a manager method and
// compare the outcome with literal values. Expected dates rest on a test clock that starts on 4
// January 2027; tests that need another moment move it with clock_at().
class TextTest : public PrayerFixture
{
protected:
    // Dates in the expected texts are built with the same "%C" format the manager's text must
    // show, so the comparison does not depend on how that format renders a date.
    static std::string when(const OmDEntry& entry) { return entry.get_time().to_string("%C"); }
};

TEST_F(TextTest, PlainText)
{
    OmDPrayerType* family = type("Family");
    OmDPrayer* p = prayer(*family, "Exams");
    // A missing person leaves its field blank but keeps the separators, hence the two colons in a
    // row.
    EXPECT_EQ(mgr().get_text(*p, false), "Family: : Exams\n\n") << "no person";
    OmDPerson* ann = person("Ann Lee");
    p->set_person(ann->get_id());
    EXPECT_EQ(mgr().get_text(*p, false), "Family: Ann Lee: Exams\n\n");

    p->set_text("Maths on Monday\nPhysics on Friday");
    // This event lies a week ahead of the test clock, so it must be listed as upcoming. Its two
    // text lines are expected joined by a space, since a "- " bullet takes a single line.
    OmDEvent* exam = event(*p, at(2027, 1, 11, 9), at(2027, 1, 11, 12), "Maths");
    exam->set_text("Room 4\nBring pens");
    // This event is both past and marked complete, and the expected text below has no trace of it.
    OmDEvent* done = event(*p, at(2027, 1, 1, 9), at(2027, 1, 1, 10), "Old");
    done->mark_complete(OmDateUtils::now());
    OmDJournal* news = update(*p, at(2027, 1, 3, 10), "Good news", "Revising\nwell");
    // An update without text still needs a bullet: "Started" moves from the heading line to the
    // bullet, whereas "Good news" stays in its heading because that update has text of its own.
    OmDJournal* bare = update(*p, at(2027, 1, 2, 10), "Started", "");
    EXPECT_EQ(mgr().get_text(*p, false),
              "Family: Ann Lee: Exams\n\n"
              "Original Prayer Details:\n- Maths on Monday Physics on Friday\n\n"
              "Upcoming event on " +
                  when(*exam) +
                  ": Maths\n- Room 4 Bring pens\n\n"
                  "Update on " +
                  when(*news) +
                  ": Good news\n- Revising well\n\n"
                  "Update on " +
                  when(*bare) + "\n- Started\n\n");
    // If the date rendered as nothing, the comparison above could match without a date on either
    // side. This check rules that out.
    EXPECT_EQ(when(*exam).empty(), false);

    // A prayer without a type is of "Prayers".
    OmDPrayer* loose = bare_prayer(-1, "Loose");
    EXPECT_EQ(mgr().get_text(*loose, false), "Prayers: : Loose\n\n");
}

// The markup is checked by fragments and their order rather than as a whole, so changes to the
// surrounding tags need not break the test.
TEST_F(TextTest, HtmlText)
{
    OmDPrayerType* family = type("Family");
    OmDPrayer* p = prayer(*family, "Exams <soon>");
    p->set_text("Two\nlines");
    update(*p, at(2027, 1, 3, 10), "Note", "");
    const std::string html = mgr().get_text(*p, true);
    EXPECT_NE(html.find("<h2>Exams &lt;soon&gt;</h2>"), std::string::npos) << html;
    // As in the plain text, an absent person leaves a blank after the colon.
    EXPECT_NE(html.find("<h3>Family: </h3>"), std::string::npos) << html;
    EXPECT_NE(html.find("<h4>"), std::string::npos) << html;
    EXPECT_EQ(html.find("<soon>"), std::string::npos) << "text is escaped";
    // The name comes before the type here, the reverse of the plain text. Both strings were found
    // by the checks above, so two real positions are compared.
    EXPECT_LT(html.find("Exams"), html.find("Family: ")) << html;
    EXPECT_LT(html.find("Two"), html.find("Note")) << html;
}

TEST_F(TextTest, ShortcutDescriptions)
{
    OmDPrayerType* family = type("Family");
    OmDPrayerShortcut* s = nullptr;
    // The manager creates the shortcut and hands it back through the pointer argument. The ASSERT
    // ends the test on failure, before the null pointer could be used.
    ASSERT_EQ(mgr().add_shortcut(s), OmErrC_ok);
    s->set_name("Later");
    // With the default settings no action line appears, just the heading with the shortcut's name.
    EXPECT_EQ(mgr().describe_shortcut(*s), "Later will:\n");
    s->set_modfunction(OmDPrayerShortcut::C_AddUrgency);
    // The amount to add, subtract or set is not a field of its own: it is the urgency in the
    // shortcut's schedule, and the function chosen decides how it is used.
    s->edit_schedule().set_urgency(2.5);
    s->set_gonext(true);
    EXPECT_EQ(mgr().describe_shortcut(*s),
              "Later will:\n- Add 2.5 to urgency.\n- Go to the next prayer.\n");

    s->set_gonext(false);
    s->set_newtype(family->get_id());
    s->set_modfunction(OmDPrayerShortcut::C_SetUrgency);
    // A decrement is taken away at the next step, so -1 is described with its sign turned round,
    // as "+1 next".
    s->edit_schedule().set_decrement(-1.0);
    s->set_manualprayer(2);
    s->set_editdetails(true);
    s->set_addupdate(true);
    s->set_prayercount(3);
    s->set_focus(true);
    s->set_focusdays(7);
    s->set_contactonce(true);
    s->set_description("Until the exams");
    // The whole text is compared, which fixes the order of the lines as well as their wording:
    // type, urgency, choice for today, follow-up actions, count, focus, contact and finally the
    // quoted description.
    EXPECT_EQ(mgr().describe_shortcut(*s), "Later will:\n"
                                           "- Set prayer type to Family.\n"
                                           "- Set urgency to 2.5 (+1 next).\n"
                                           "- Don't Pray Today.\n"
                                           "- Edit the prayer details.\n"
                                           "- Add an update to the prayer.\n"
                                           "- Set the prayer count to 3.\n"
                                           "- Set as a focus prayer for 7 days.\n"
                                           "- Mark the prayer to contact the person once.\n"
                                           "\"Until the exams\"\n");
    // The contact-once flag from above is still set. Ongoing contact takes precedence, so a single
    // contact line is expected and the word "once" must be gone.
    s->set_contact(true);
    s->set_modfunction(OmDPrayerShortcut::C_SubtractUrgency);
    const std::string text = mgr().describe_shortcut(*s);
    EXPECT_NE(text.find("- Subtract 2.5 from urgency.\n"), std::string::npos) << text;
    EXPECT_NE(text.find("- Mark the prayer to contact the person ongoing.\n"), std::string::npos);
    EXPECT_EQ(text.find("once"), std::string::npos);
    // With a repeat in the shortcut's schedule, setting the urgency is described as setting a
    // schedule, because the whole schedule is what gets applied.
    s->edit_schedule().edit_repeat().set_type(OmDateRepeat::Repeat_Days);
    s->set_modfunction(OmDPrayerShortcut::C_SetUrgency);
    EXPECT_NE(mgr().describe_shortcut(*s).find("- Set schedule to "), std::string::npos);
}

// The shortcut is applied to the same prayer again and again, so each result is the starting point
// of the next step and the order of the steps matters.
TEST_F(TextTest, ApplyingShortcuts)
{
    OmDPrayerType* family = type("Family");
    OmDPrayerType* friends = type("Friends");
    friends->edit_schedule().set_urgency(9.0);
    OmDPrayer* p = prayer(*family, "p", 3.0, 2.0);
    OmDPrayerShortcut* s = nullptr;
    ASSERT_EQ(mgr().add_shortcut(s), OmErrC_ok);

    s->set_modfunction(OmDPrayerShortcut::C_SubtractUrgency);
    // Taking away 5 would lead below the floor, so the urgency stops at 1. The next step builds on
    // that: 1 + 2.5 = 3.5.
    s->edit_schedule().set_urgency(5.0);
    ASSERT_EQ(mgr().apply_shortcut(*p, *s), OmErrC_ok);
    EXPECT_EQ(p->get_schedule().get_urgency(), 1.0) << "never below one";
    s->set_modfunction(OmDPrayerShortcut::C_AddUrgency);
    s->edit_schedule().set_urgency(2.5);
    ASSERT_EQ(mgr().apply_shortcut(*p, *s), OmErrC_ok);
    EXPECT_EQ(p->get_schedule().get_urgency(), 3.5);

    // A new type brings its schedule; setting the urgency replaces it.
    s->set_modfunction(OmDPrayerShortcut::C_NoChange);
    // The type's urgency of 9 must replace the 3.5 reached so far, which shows that the schedule
    // is taken over even when the shortcut itself changes no urgency.
    s->set_newtype(friends->get_id());
    ASSERT_EQ(mgr().apply_shortcut(*p, *s), OmErrC_ok);
    EXPECT_EQ(p->get_type(), friends->get_id());
    EXPECT_EQ(p->get_schedule().get_urgency(), 9.0);
    // No type has this id. The call still succeeds and carries out the rest of the shortcut, while
    // the prayer keeps the type it had.
    s->set_newtype(9999);
    s->set_modfunction(OmDPrayerShortcut::C_SetUrgency);
    ASSERT_EQ(mgr().apply_shortcut(*p, *s), OmErrC_ok);
    EXPECT_EQ(p->get_type(), friends->get_id()) << "an unknown type is ignored";
    // Setting the urgency copies the shortcut's complete schedule, not just the one number.
    EXPECT_TRUE(p->get_schedule() == s->get_schedule());

    // A repeating prayer moves its interval instead.
    p->edit_schedule().edit_repeat().set_type(OmDateRepeat::Repeat_Days);
    p->edit_schedule().edit_repeat().set_interval(3);
    s->set_modfunction(OmDPrayerShortcut::C_AddUrgency);
    // The interval is a whole number, so the fraction is dropped: 3 and 2.9 give 5, not 6.
    s->edit_schedule().set_urgency(2.9);
    ASSERT_EQ(mgr().apply_shortcut(*p, *s), OmErrC_ok);
    EXPECT_EQ(p->get_schedule().get_repeat().get_interval(), 5);

    // Choice, count, focus and a contact once.
    OmDPerson* ann = person("Ann Lee");
    OmDPrayer* q = prayer(*family, "q", 3.0, 2.0);
    q->set_person(ann->get_id());
    OmDPrayerShortcut* t = nullptr;
    ASSERT_EQ(mgr().add_shortcut(t), OmErrC_ok);
    t->set_manualprayer(1);
    t->set_prayercount(3);
    t->set_focus(true);
    // A long focus is capped: 400 days end 364 days on, which makes 365 with today counted. Zero
    // days, tried further down, still gives focus until the end of today.
    t->set_focusdays(400);
    t->set_contactonce(true);
    ASSERT_EQ(mgr().apply_shortcut(*q, *t), OmErrC_ok);
    EXPECT_EQ(q->get_manualselected(), 1);
    EXPECT_EQ(q->get_prayercount(), 3);
    // 364 days on from 23:59 of the day six hours ahead.
    EXPECT_EQ(q->get_focus(), at(2028, 1, 3, 23, 59)) << q->get_focus().to_string("%C");
    EXPECT_FALSE(q->get_contact());
    // A single contact is recorded on the person as a reminder dated today. The prayer's own
    // contact flag stays off, as that one stands for ongoing contact.
    EXPECT_EQ(ann->get_reminder(), at(2027, 1, 4));
    t->set_focusdays(0);
    ASSERT_EQ(mgr().apply_shortcut(*q, *t), OmErrC_ok);
    EXPECT_EQ(q->get_focus(), at(2027, 1, 4, 23, 59));
}

// A type's reminder is a time of day on the user's clock: today's and
// tomorrow's reminders fall at 07:00 across both changes of 2027 in Berlin
// (midnight plus the span, or 24 hours on, is an hour off there).
TEST_F(TextTest, RemindersKeepTheTimeOfDayAcrossAClockChange)
{
    omdatetest::TzScope berlin("Europe/Berlin");
    OmDPrayerType* morning = type("Morning", 1, 30.0);
    morning->set_sreminder("7:00");
    prayer(*morning, "p", 1.0, 3.0);
    // Today's reminder depends on a prayer being selected, so the selection has to be made before
    // notifications are asked for. It is made once and must hold while the clock moves below.
    ASSERT_EQ(mgr().recalculate(OmDatabase::E_RecalcAll), OmErrC_ok);
    struct Case {
        int month, day; // today, at 06:00
    };
    // The day before each change tests tomorrow's reminder across it, and the day itself tests
    // today's.
    for (const Case c : {Case{3, 27}, Case{3, 28}, Case{10, 30}, Case{10, 31}}) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day));
        clock_at(at(2027, c.month, c.day, 6));
        std::vector<std::int64_t> times;
        for (const OmNotifyItem* item : mgr().generate_notify()) {
            times.push_back(item->get_schedule().get_time_t());
        }
        // For 31 October the second entry asks for day 32, so at() has to carry it over to 1
        // November.
        const std::vector<std::int64_t> want = {
            at(2027, c.month, c.day, 7).get_time_t(),
            at(2027, c.month, c.day + 1, 7).get_time_t(),
        };
        EXPECT_EQ(times, want);
    }
}

TEST_F(TextTest, Notifications)
{
    OmDPrayerType* morning = type("Morning", 1, 30.0);
    morning->set_sreminder("7:00");
    // This type is given no reminder. Its prayer must add no item, so the counts below come from
    // the other type alone.
    OmDPrayerType* plain = type("Plain");
    OmDPrayer* p = prayer(*morning, "p", 1.0, 3.0);
    prayer(*plain, "q", 1.0, 3.0);
    ASSERT_EQ(mgr().recalculate(OmDatabase::E_RecalcAll), OmErrC_ok);
    ASSERT_TRUE(p->get_autoselected());

    struct Case {
        OmDate now;
        std::vector<OmDate> expected; // blank: no time
    };
    // At 08:00 today's 07:00 has passed while the prayer is still open, so that item carries no
    // time; at 06:00 both items are dated. Tomorrow's reminder is present either way.
    const Case cases[] = {
        {at(2027, 1, 4, 8), {OmDate::C_Blank, at(2027, 1, 5, 7)}},
        {at(2027, 1, 4, 6), {at(2027, 1, 4, 7), at(2027, 1, 5, 7)}},
    };
    for (const Case& c : cases) {
        clock_at(c.now);
        const OmPtrArray<OmNotifyItem> items = mgr().generate_notify();
        ASSERT_EQ(items.size(), static_cast<int>(c.expected.size()));
        for (int i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->get_message(), "Reminder: Morning");
            EXPECT_EQ(items[i]->get_object_id(), OmId(morning->get_id(), -1, -1));
            EXPECT_EQ(items[i]->get_scheme(), ZaZorad::C_NotifyPray);
            EXPECT_EQ(items[i]->get_priority(), 250.0);
            EXPECT_EQ(items[i]->get_schedule(), c.expected[static_cast<std::size_t>(i)])
                << items[i]->get_schedule().to_string("%C");
        }
        // The array owns its items, so they live as long as the array does and must not be deleted
        // by the caller.
        EXPECT_TRUE(items.is_managed());
    }
    // Nothing due: only tomorrow's.
    clock_at(at(2027, 1, 4, 8));
    // Once its selected prayer is prayed, the type has no reminder left for today, although the
    // one for tomorrow stays.
    p->mark_prayed(30.0);
    OmPtrArray<OmNotifyItem> items = mgr().generate_notify();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->get_schedule(), at(2027, 1, 5, 7));

    // Contact reminders: passed ones now, later ones at their date.
    OmDPerson* ann = person("Ann Lee");
    OmDPerson* bob = person("Bob Ray");
    // This person has no reminder date and must not produce an item, which leaves one prayer item
    // and two contact items.
    person("Cy Moe");
    ann->set_reminder(at(2027, 1, 3));
    bob->set_reminder(at(2027, 1, 5));
    items = mgr().generate_notify();
    ASSERT_EQ(items.size(), 3);
    // Contact items follow the prayer reminder, so the checks start at index 1. They carry a lower
    // priority, 150 against 250.
    EXPECT_EQ(items[1]->get_message(), "Contact: Ann Lee");
    EXPECT_EQ(items[1]->get_object_id(), OmId(ann->get_id(), -1, -1));
    EXPECT_EQ(items[1]->get_scheme(), ZaZorad::C_NotifyContact);
    EXPECT_EQ(items[1]->get_priority(), 150.0);
    EXPECT_FALSE(items[1]->get_schedule().is_ok());
    EXPECT_EQ(items[2]->get_message(), "Contact: Bob Ray");
    EXPECT_EQ(items[2]->get_schedule(), at(2027, 1, 5));
}

} // namespace
