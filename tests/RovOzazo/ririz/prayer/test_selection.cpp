// The daily automatic selection under the fixed clock: quotas, urgency, set
// days, repeat schedules, manual choices, reviews, types without a quota,
// the per-type questions of the reminders, and contact reminders.
#include "prayertest.h"

#include "LibDatabase/db/engine/omupdatecounter.h"

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

class SelectionTest : public PrayerFixture
{
protected:
    int recalculate() { return mgr().recalculate(OmDatabase::E_RecalcAll); }
    static std::string flags(const std::vector<OmDPrayer*>& prayers)
    {
        std::string out;
        for (const OmDPrayer* p : prayers) {
            out += p->get_autoselected() ? 'S' : '-';
            out += p->get_autoreview() ? 'R' : '-';
            out += p->get_urgent() ? 'U' : '-';
            out += ' ';
        }
        return out;
    }
    OmDPrayer* repeating(const OmDPrayerType& t, const std::string& title, double days_ago)
    {
        OmDPrayer* p = prayer(t, title, 5.0, days_ago);
        p->edit_schedule().edit_repeat().set_type(OmDateRepeat::Repeat_Days);
        p->edit_schedule().edit_repeat().set_interval(1);
        return p;
    }
};

TEST_F(SelectionTest, Table)
{
    struct Case {
        const char* note;
        int prayer_count;
        int review_count;
        double maxscore;
        // Per prayer: urgency, days since last prayer, then a kind:
        // 'n' plain, 'r' daily repeat, 'e' an event today, '1' chosen to
        // pray, '2' chosen not to, 'f' in focus.
        std::vector<std::tuple<double, double, char>> prayers;
        const char* expected;
    };
    const Case cases[] = {
        {"three of four by score",
         3,
         0,
         30.0,
         {{1, 1, 'n'}, {1, 2, 'n'}, {1, 3, 'n'}, {1, 4, 'n'}},
         "--- S-- S-- S-- "},
        {"beyond the quota only at the maximum score",
         3,
         0,
         30.0,
         {{1, 40, 'n'}, {1, 35, 'n'}, {1, 31, 'n'}, {1, 30, 'n'}, {1, 2, 'n'}},
         "S-- S-- S-- S-- --- "},
        {"urgent: at the maximum score and in focus",
         1,
         0,
         30.0,
         {{1, 31, 'f'}, {1, 2, 'n'}},
         "S-U --- "},
        {"no quota, but urgency and reviews",
         0,
         1,
         10.0,
         {{1, 12, 'f'}, {1, 2, 'n'}, {1, 3, 'r'}},
         "-RU --- -R- "},
        {"scheduled prayers come on top of a small quota",
         3,
         0,
         30.0,
         {{1, 1, 'e'},
          {1, 1, 'e'},
          {1, 1, 'e'},
          {1, 1, 'e'},
          {1, 1, 'e'},
          {1, 2, 'n'},
          {1, 3, 'n'}},
         "S-- S-- S-- S-- S-- --- S-- "},
        {"equal scores: the later first", 1, 0, 30.0, {{1, 2, 'n'}, {1, 2, 'n'}}, "--- S-- "},
        {"a choice to pray counts, a choice not to does not",
         2,
         0,
         30.0,
         {{1, 5, '1'}, {1, 4, '2'}, {1, 3, 'n'}, {1, 2, 'n'}},
         "--- --- S-- --- "},
        {"reviews follow the selection, then the review score",
         2,
         1,
         30.0,
         {{1, 5, 'n'}, {1, 4, 'n'}, {1, 3, 'n'}},
         "SR- SR- --- "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        m_ririz = open_ririz();
        OmDPrayerType* t = type("T", c.prayer_count, c.maxscore);
        t->set_reviewcount(c.review_count);
        std::vector<OmDPrayer*> made;
        for (const auto& spec : c.prayers) {
            const double urgency = std::get<0>(spec);
            const double days = std::get<1>(spec);
            OmDPrayer* p = std::get<2>(spec) == 'r' ? repeating(*t, "r", days)
                                                    : prayer(*t, "p", urgency, days);
            p->edit_schedule().set_urgency(urgency);
            switch (std::get<2>(spec)) {
            case '1':
                p->set_manualselected(1, 0, false);
                break;
            case '2':
                // Reviewed today: the day's first pass releases the choice
                // of a prayer not reviewed that day.
                p->set_manualselected(2, 0, false);
                p->mark_review();
                break;
            case 'f':
                p->set_focus(at(2027, 1, 9), false);
                break;
            case 'e':
                event(*p, at(2027, 1, 4, 18), at(2027, 1, 4, 19));
                break;
            default:
                break;
            }
            made.push_back(p);
        }
        ASSERT_EQ(recalculate(), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(flags(made), c.expected);
        // The ririz recalculates twice in a row: the second changes nothing.
        ASSERT_EQ(recalculate(), OmErrC_ok);
        EXPECT_EQ(flags(made), c.expected) << "again";
    }
}

TEST_F(SelectionTest, DailyNumbers)
{
    OmDPrayerType* t = type("T", 3, 30.0);
    for (int i = 0; i < 4; ++i) {
        prayer(*t, "p", 1.0, 1.0);
    }
    // Four prayers of urgency 1 under 30: a rate of 4/29.
    EXPECT_EQ(mgr().number_to_pray(t->get_id()), 3);
    EXPECT_EQ(mgr().number_to_review(t->get_id()), 0);
    t->set_reviewcount(1);
    EXPECT_EQ(mgr().number_to_review(t->get_id()), 1);
    t->set_prayercount(0);
    EXPECT_EQ(mgr().number_to_pray(t->get_id()), 0);
    t->set_prayercount(-2);
    EXPECT_EQ(mgr().number_to_pray(t->get_id()), -2);
    EXPECT_EQ(mgr().number_to_pray(9999), 0);
    // Many prayers due often raise the number above the type's count.
    OmDPrayerType* busy = type("Busy", 2, 2.0);
    for (int i = 0; i < 7; ++i) {
        prayer(*busy, "p", 1.0, 1.0);
    }
    EXPECT_EQ(mgr().number_to_pray(busy->get_id()), 8) << "one a day each, plus one";
    // A repeat rule without an interval is no division by zero.
    OmDPrayer* zero = prayer(*busy, "zero");
    zero->edit_schedule().edit_repeat().set_type(OmDateRepeat::Repeat_Days);
    zero->edit_schedule().edit_repeat().set_interval(0);
    EXPECT_GT(mgr().number_to_pray(busy->get_id()), 8);
}

TEST_F(SelectionTest, TypeQuestionsAndReminders)
{
    OmDPrayerType* t = type("Morning", 1, 30.0);
    t->set_sreminder("9:00");
    OmDPrayer* p = prayer(*t, "p", 1.0, 3.0);
    OmDPrayerType* other = type("Evening", 1, 30.0);
    OmDPrayer* q = prayer(*other, "q", 1.0, 3.0);
    EXPECT_FALSE(mgr().type_needs_prayer(t->get_id(), false, false, true));
    ASSERT_EQ(recalculate(), OmErrC_ok);
    EXPECT_TRUE(p->get_autoselected());
    EXPECT_TRUE(mgr().type_needs_prayer(t->get_id(), false, false, true));
    EXPECT_FALSE(mgr().type_needs_prayer(9999, true, true, true));
    EXPECT_FALSE(mgr().type_needs_review(t->get_id()));

    clock_at(at(2027, 1, 4, 8, 59));
    EXPECT_FALSE(mgr().type_reminder_triggered(t->get_id()));
    clock_at(at(2027, 1, 4, 9, 0));
    EXPECT_TRUE(mgr().type_reminder_triggered(t->get_id()));
    EXPECT_FALSE(mgr().type_reminder_triggered(other->get_id())) << "no reminder time";
    p->mark_prayed(30.0);
    EXPECT_FALSE(mgr().type_reminder_triggered(t->get_id())) << "nothing left to pray";

    // A prayer that needs review is left out of the prayer question unless
    // reviews count.
    q->mark_needs_review();
    EXPECT_TRUE(mgr().type_needs_review(other->get_id()));
    EXPECT_FALSE(mgr().type_needs_prayer(other->get_id(), true, true, false));
    EXPECT_TRUE(mgr().type_needs_prayer(other->get_id(), true, true, true));

    // Skipping reviews of one type marks that type's prayers and every type.
    t->set_reviewcount(1);
    other->set_reviewcount(1);
    p->mark_needs_review();
    ASSERT_EQ(mgr().skip_review(other->get_id()), OmErrC_ok);
    EXPECT_FALSE(q->needs_review());
    EXPECT_TRUE(p->needs_review());
    EXPECT_FALSE(t->needs_review());
    EXPECT_FALSE(other->needs_review());
}

TEST_F(SelectionTest, ReviewSetupAndAnyPrayed)
{
    OmDPrayerType* t = type("T");
    OmDPrayer* p = prayer(*t, "p");
    EXPECT_FALSE(mgr().review_setup());
    EXPECT_FALSE(mgr().any_prayed());
    clock_at(at(2027, 1, 4, 10));
    p->mark_prayed(20.0);
    EXPECT_TRUE(mgr().any_prayed());
    EXPECT_FALSE(mgr().review_setup());
    p->mark_review();
    EXPECT_TRUE(mgr().review_setup());
    mgr().set_focusdays(3);
    EXPECT_EQ(mgr().get_focus_end(), at(2027, 1, 6, 23, 59));
}

TEST_F(SelectionTest, ContactReminders)
{
    OmDPrayerType* t = type("T", 0, 30.0);
    OmDPerson* ann = person("Ann Lee");
    OmDPerson* bob = person("Bob Ray");
    OmDPrayer* p = prayer(*t, "p", 1.0, 3.0);
    p->set_person(ann->get_id());
    ASSERT_FALSE(ann->get_reminder().is_ok());

    // Marking contact on a prayer not on today's list: forced.
    mgr().set_contact(true, *p);
    EXPECT_TRUE(p->get_contact());
    EXPECT_EQ(ann->get_reminder(), at(2027, 1, 4));

    // An event today raises the person's reminder when the prayer is chosen.
    OmDPrayer* q = prayer(*t, "q", 1.0, 3.0);
    q->set_person(bob->get_id());
    event(*q, at(2027, 1, 4, 18), at(2027, 1, 4, 19));
    mgr().set_manualselected(1, *q);
    EXPECT_EQ(bob->get_reminder(), at(2027, 1, 4));
    // Not with the event-contact setting off.
    OmDPerson* cy = person("Cy Moe");
    OmDPrayer* r = prayer(*t, "r", 1.0, 3.0);
    r->set_person(cy->get_id());
    event(*r, at(2027, 1, 4, 18), at(2027, 1, 4, 19));
    mgr().set_eventcontact(false);
    mgr().set_manualselected(1, *r);
    EXPECT_FALSE(cy->get_reminder().is_ok());
    EXPECT_EQ(r->get_manualselected(), 1);

    // Helpers do nothing for a prayer without a type.
    OmDPrayer* loose = bare_prayer(-1, "loose");
    mgr().set_manualselected(1, *loose);
    mgr().set_autoselected(true, *loose);
    EXPECT_EQ(loose->get_manualselected(), 0);
    EXPECT_FALSE(loose->get_autoselected());
}

} // namespace

// A pass over data that did not change changes nothing: no prayer, event,
// update or person draws a change stamp, so nothing is saved for it. A
// change of any kind after such a pass is still seen by the next one.
TEST_F(SelectionTest, RepeatedPassesMarkNothingAndStillSeeChanges)
{
    OmDPrayerType* t = type("T", 2, 30.0);
    t->set_reviewcount(1);
    OmDPerson* ann = person("Ann Lee");
    OmDPerson* bob = person("Bob Ray");
    std::vector<OmDPrayer*> made;
    for (int i = 0; i < 6; ++i) {
        OmDPrayer* p = prayer(*t, "p" + std::to_string(i), 1.0 + i, 1.0 + i);
        p->set_person(i % 2 == 0 ? ann->get_id() : bob->get_id());
        event(*p, at(2027, 1, 10 + i, 18), at(2027, 1, 10 + i, 19));
        update(*p, at(2027, 1, 1), "u", "done");
        made.push_back(p);
    }
    made[1]->set_focus(at(2027, 1, 9), false);
    made[2]->set_contact(true);
    repeating(*t, "daily", 2.0);
    // Today's event on one prayer: scheduled, with its person reminded.
    event(*made[3], at(2027, 1, 4, 18), at(2027, 1, 4, 19));
    ASSERT_EQ(recalculate(), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(recalculate(), OmErrC_ok);
    const std::string selected = flags(made);
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        const long before = OmUpdateCounter::get_counter(false);
        ASSERT_EQ(recalculate(), OmErrC_ok);
        EXPECT_EQ(OmUpdateCounter::get_counter(false), before) << "a stamp was drawn";
        EXPECT_EQ(flags(made), selected);
    }
    EXPECT_TRUE(made[3]->get_autoselected());

    // The person of a prayer reaches its children; so does a new child.
    made[0]->set_person(bob->get_id());
    ASSERT_EQ(recalculate(), OmErrC_ok);
    for (const OmDEvent* e : made[0]->get_events(true)) {
        EXPECT_EQ(e->get_person(), bob->get_id());
    }
    OmDJournal* added = update(*made[5], at(2027, 1, 2), "u2", "more");
    ASSERT_EQ(recalculate(), OmErrC_ok);
    EXPECT_EQ(added->get_person(), made[5]->get_person());
    // A child's own person goes back to the prayer's.
    added->set_person(ann->get_id());
    ASSERT_EQ(recalculate(), OmErrC_ok);
    EXPECT_EQ(added->get_person(), bob->get_id());

    // An event moved into today schedules its prayer at the next pass.
    ASSERT_FALSE(made[4]->get_autoselected());
    const_cast<OmDEvent*>(made[4]->get_events(true)[0])
        ->set_time(OmDateSlot(at(2027, 1, 4, 20), at(2027, 1, 4, 21)));
    ASSERT_EQ(recalculate(), OmErrC_ok);
    EXPECT_TRUE(made[4]->get_autoselected());
    // The next day's events count once the day has come, with nothing
    // changed in between.
    ASSERT_EQ(recalculate(), OmErrC_ok);
    ASSERT_FALSE(made[0]->scheduled_today(true));
    clock_at(at(2027, 1, 9, 9));
    ASSERT_EQ(recalculate(), OmErrC_ok);
    EXPECT_TRUE(made[0]->get_autoselected()) << "its event on the 10th is tomorrow";
}

// The same over a list in use: several types with reviews, event-driven
// urgencies, focus, persons with reminders, prayers prayed and reviewed on
// different days, events today and later, and updates.
TEST_F(SelectionTest, AListInUsePassesQuietly)
{
    std::vector<OmDPrayerType*> types;
    for (int t = 0; t < 3; ++t) {
        OmDPrayerType* made = type("T" + std::to_string(t), 3 + t, 10.0 + t * 7);
        made->set_reviewcount(t % 3);
        types.push_back(made);
    }
    std::vector<OmDPerson*> persons;
    for (int p = 0; p < 4; ++p) {
        persons.push_back(person("Person " + std::to_string(p)));
    }
    persons[0]->set_reminder(at(2027, 1, 2));
    for (int i = 0; i < 40; ++i) {
        OmDPrayer* p =
            prayer(*types[static_cast<std::size_t>(i % 3)], "p" + std::to_string(i), 1.0 + i % 17);
        p->edit_schedule().set_event(i % 7 == 0);
        p->set_person(persons[static_cast<std::size_t>(i % 4)]->get_id());
        p->set_contact(i % 5 == 0);
        if (i % 11 == 0) {
            p->set_focus(at(2027, 1, 7), false);
        }
        for (int e = 0; e < 3; ++e) {
            const OmDate start = at(2027, 1, 4 + e * 5 + i % 3, 10);
            event(*p, start, start + seconds(3600));
        }
        update(*p, at(2027, 1, 1), "u", "done");
        prayed_at(*p, at(2027, 1, 4 - (1 + i % 9), 9 - i % 5));
    }
    ASSERT_EQ(recalculate(), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(recalculate(), OmErrC_ok);
    for (int pass = 0; pass < 3; ++pass) {
        const long before = OmUpdateCounter::get_counter(false);
        ASSERT_EQ(recalculate(), OmErrC_ok);
        EXPECT_EQ(OmUpdateCounter::get_counter(false), before) << "pass " << pass;
    }
}

namespace
{

std::string date_text(const OmDate& date)
{
    return date.is_ok() ? std::to_string(date.get_time_t()) : "-";
}

// Everything a pass decides or hands down, in container order: each
// prayer's daily state and schedule, its children's persons, times and
// completion, and every person's reminder.
std::string pass_state(ZaZorad& ririz)
{
    std::ostringstream out;
    const OmPrayerMgr& mgr = ririz.prayerC();
    for (int i = 0; i < mgr.get_nprayers(); ++i) {
        const OmDPrayer& p = *mgr.get_prayer_no(i);
        out << p.get_id() << (p.get_autoselected() ? " S" : " -")
            << (p.get_autoreview() ? 'R' : '-') << (p.get_urgent() ? 'U' : '-') << " m"
            << p.get_manualselected() << " c" << p.get_prayercount() << " g" << p.get_prayergroup()
            << " f" << date_text(p.get_focus()) << " u" << p.get_schedule().get_urgency() << " d"
            << p.get_schedule().get_decrement() << " n"
            << date_text(p.get_schedule().get_nextrepeat()) << '\n';
        for (const OmDEvent* e : p.get_events(true)) {
            out << "  e" << e->get_id() << " p" << e->get_person() << ' '
                << date_text(e->get_time().m_start) << ' ' << e->is_complete() << '\n';
        }
        for (const OmDJournal* j : p.get_updates()) {
            out << "  j" << j->get_id() << " p" << j->get_person() << '\n';
        }
    }
    const OmPersonMgr& persons = ririz.personC();
    for (int i = 0; i < persons.get_npeople(); ++i) {
        const OmDPerson& person = *persons.get_person_no(i);
        out << "person " << person.get_id() << ' ' << date_text(person.get_reminder()) << '\n';
    }
    return out.str();
}

} // namespace

// After any mix of changes, the pass that reads again only the children of
// the prayers that changed leaves every prayer, child and person as a full
// pass, in which every prayer reads all of its children, leaves a second
// ririz built and changed the same way. Also with the clock moving on
// between passes and with passes over unchanged data.
TEST_F(SelectionTest, APassAfterChangesEqualsAFullPass)
{
    const auto when = [](double days) {
        return OmDateUtils::now() + seconds(days * OmDate::C_DaySecs);
    };
    const auto build = [&] {
        std::vector<OmDPrayerType*> types;
        for (int t = 0; t < 3; ++t) {
            OmDPrayerType* made = type("T" + std::to_string(t), 2 + t, 8.0 + t * 6);
            made->set_reviewcount(t % 2 + 1);
            types.push_back(made);
        }
        std::vector<OmDPerson*> persons;
        for (int p = 0; p < 5; ++p) {
            persons.push_back(person("Person " + std::to_string(p)));
        }
        for (int i = 0; i < 30; ++i) {
            OmDPrayer* p = prayer(*types[static_cast<std::size_t>(i % 3)], "p" + std::to_string(i),
                                  1.0 + i % 9, 1.0 + i % 6);
            p->edit_schedule().set_event(i % 4 == 0);
            p->set_person(persons[static_cast<std::size_t>(i % 5)]->get_id());
            p->set_contact(i % 6 == 0);
            if (i % 7 == 0) {
                p->set_focus(when(2.0), false);
            }
            for (int e = 0; e < 3; ++e) {
                const OmDate start = when(e * 3 + (i % 4) - 1 + 0.1);
                event(*p, start, start + seconds(3600));
            }
            update(*p, when(-2.0), "u", "done");
        }
        repeating(*types[0], "daily", 2.0);
        repeating(*types[2], "daily too", 0.5);
        ASSERT_EQ(recalculate(), OmErrC_ok) << last_raised().text;
    };
    // One change, drawn once and made the same way in both: what, which
    // prayer, which person, and a number for the rest.
    struct Change {
        int what;
        int prayer;
        int person;
        int value;
    };
    const auto change = [&](const Change& c) {
        OmDPrayer& p = *mgr().get_prayer_no(c.prayer % mgr().get_nprayers());
        const OmPersonMgr& persons = m_ririz->personC();
        const int someone = persons.get_person_no(c.person % persons.get_npeople())->get_id();
        const OmPtrArray<const OmDEvent> events = p.get_events(true);
        OmDEvent* e =
            events.size() == 0 ? nullptr : const_cast<OmDEvent*>(events[c.value % events.size()]);
        switch (c.what) {
        case 0:
            if (e != nullptr) {
                const OmDate start = when(c.value % 9 - 2 + (c.value % 24) / 24.0);
                e->set_time(OmDateSlot(start, start + seconds(3600)));
            }
            break;
        case 1:
            if (e != nullptr) {
                e->mark_complete(OmDateUtils::now());
                e->mark_changed("test", true);
            }
            break;
        case 2:
            if (e != nullptr) {
                e->OmDEntry::set_person(someone);
            }
            break;
        case 3:
            p.set_person(someone);
            break;
        case 4: {
            const OmDate start = when(c.value % 5 - 1 + 0.3);
            event(p, start, start + seconds(1800));
            break;
        }
        case 5:
            update(p, when(-1.0), "more", "text");
            break;
        case 6:
            if (e != nullptr) {
                ASSERT_EQ(m_ririz->delete_object(e->get_id(), ""), OmErrC_ok);
            }
            break;
        case 7:
            mgr().mark_prayed(10.0, p);
            break;
        case 8:
            mgr().set_manualselected(c.value % 3, p);
            break;
        case 9:
            if (c.value % 2 == 0) {
                p.set_focus(when(c.value % 3 + 0.5), false);
            } else {
                p.clear_focus();
            }
            break;
        case 10:
            p.edit_schedule().set_urgency(1.0 + c.value % 12);
            p.edit_schedule().set_event(c.value % 2 == 0);
            p.mark_changed("test", true);
            break;
        case 11:
            mgr().set_contact(c.value % 2 == 0, p);
            break;
        default:
            break;
        }
    };

    // The full one is built first and set aside.
    build();
    std::unique_ptr<ZaZorad> full = std::move(m_ririz);
    m_ririz = open_ririz();
    build();
    ASSERT_EQ(pass_state(*m_ririz), pass_state(*full));

    std::mt19937 random(20270104u);
    const auto draw = [&random](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(random);
    };
    for (int step = 0; step < 80; ++step) {
        SCOPED_TRACE(step);
        std::vector<Change> changes(static_cast<std::size_t>(draw(4)));
        for (Change& c : changes) {
            c = Change{draw(13), draw(1000), draw(1000), draw(1000)};
        }
        if (draw(6) == 0) {
            clock_at(when(draw(30) / 24.0));
        }
        for (const Change& c : changes) {
            change(c);
        }
        ASSERT_EQ(recalculate(), OmErrC_ok) << last_raised().text;

        std::swap(m_ririz, full);
        for (const Change& c : changes) {
            change(c);
        }
        for (int i = 0; i < mgr().get_nprayers(); ++i) {
            mgr().get_prayer_no(i)->forget_children();
        }
        ASSERT_EQ(recalculate(), OmErrC_ok) << last_raised().text;
        std::swap(m_ririz, full);

        ASSERT_EQ(pass_state(*m_ririz), pass_state(*full));
    }
    full.reset();
}
