// Persons and groups: names, look-ups, in-use counts and refusals, choice
// lists, contact reminders and the contact URL; journal entries.
#include "LibCore/application/omscreenhooks.h"
#include "LibCore/omidstring.h"
#include "RovOzazo/ririz/omdevent.h"
#include "RovOzazo/ririz/omdgroup.h"
#include "RovOzazo/ririz/omdjournal.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/omeventmgr.h"
#include "RovOzazo/ririz/omjournalmgr.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/prayer/omdprayer.h"
#include "ririztest.h"

namespace
{

// Each test works on a newly opened ririz. The helpers person, group and prayer add one object to
// it and return the pointer, and a failure inside them is recorded while the test goes on.
class PeopleTest : public RirizFixture
{
protected:
    void SetUp() override
    {
        // The base is set up first, and only then is the ririz opened.
        RirizFixture::SetUp();
        m_ririz = open_ririz();
    }
    OmPersonMgr& people() { return m_ririz->person(); }
    // add_person takes the name as typed and splits it into first name and surname itself.
    // NamesSplitIntoFirstNameAndSurname shows the rule.
    OmDPerson* person(const std::string& name)
    {
        OmDPerson* p = nullptr;
        EXPECT_EQ(people().add_person(p, name), OmErrC_ok) << last_raised().text;
        return p;
    }
    // add_group takes no name, so the summary is set once the group exists.
    OmDGroup* group(const std::string& name)
    {
        OmDGroup* g = nullptr;
        EXPECT_EQ(people().add_group(g), OmErrC_ok) << last_raised().text;
        g->set_summary(name);
        return g;
    }
    // Person and group are set before the prayer is added. JournalEntries passes -1 for both to
    // get a prayer that refers to nobody.
    OmDPrayer* prayer(int person_id, int group_id)
    {
        auto* p = new OmDPrayer;
        p->set_person(person_id);
        p->set_prayergroup(group_id);
        OmDPrayer* added = p;
        EXPECT_EQ(m_ririz->add_module_object(added, m_ririz.get(), ZaZorad::C_PrayerTag,
                                             ZaZorad::C_PrayerSpec),
                  OmErrC_ok);
        return added;
    }
    std::unique_ptr<ZaZorad> m_ririz;
};

TEST_F(PeopleTest, NamesSplitIntoFirstNameAndSurname)
{
    struct Case {
        const char* typed;
        const char* first;
        const char* last;
    };
    // The last word is the surname and whatever stands before it the first name, so "Ann Marie
    // Lee" splits into "Ann Marie" and "Lee". A single word is a first name, but with a space in
    // front, as in " Lee", it is a surname. A space at the end does not count.
    const Case cases[] = {
        {"Ann Marie Lee", "Ann Marie", "Lee"},
        {"Ann", "Ann", ""},
        {"", "", ""},
        {"Ann  Lee", "Ann", "Lee"},
        {"Ann Lee ", "Ann", "Lee"},
        {" Lee", "", "Lee"},
    };
    for (const Case& c : cases) {
        OmDPerson* p = person(c.typed);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->get_firstname(), c.first) << '"' << c.typed << '"';
        EXPECT_EQ(p->get_surname(), c.last) << '"' << c.typed << '"';
    }
    // Persons with an empty or partial name are added like the others, so all six cases count.
    EXPECT_EQ(people().get_npeople(), 6);
}

TEST_F(PeopleTest, FullNamesAndCleaning)
{
    OmDPerson p;
    // Blanks at both ends are dropped, and the line break inside becomes one space.
    p.set_firstname(" \tAnn\nMarie \r\n");
    EXPECT_EQ(p.get_firstname(), "Ann Marie");
    // The stamp is taken after the first change, so only the second call can count. The setter
    // compares the cleaned value with the one it holds.
    const long before = stamp();
    p.set_firstname("Ann Marie");
    EXPECT_FALSE(p.has_changed_since(before)) << "the same cleaned value marks nothing";
    p.set_surname("   ");
    EXPECT_EQ(p.get_surname(), "");
    // The joining space appears only when both parts are there, so "" and "Lee" give "Lee" with no
    // blank in front.
    const std::tuple<const char*, const char*, const char*> names[] = {
        {"Ann", "Lee", "Ann Lee"}, {"", "Lee", "Lee"}, {"Ann", "", "Ann"}, {"", "", ""}};
    for (const auto& [first, last, full] : names) {
        OmDPerson n;
        n.set_firstname(first);
        n.set_surname(last);
        EXPECT_EQ(n.get_name(), full);
    }
}

TEST_F(PeopleTest, LookUps)
{
    OmDPerson* ann = person("Ann Lee");
    OmDPerson* bob = person("bob stone");
    person("Cy Young");
    OmDGroup* choir = group("Choir");
    // Positions count from 0 in the order of adding, and the group takes none. With three people,
    // 3 is the first position past the end, and it gives null like -1 does.
    EXPECT_EQ(people().get_person_no(1), bob);
    EXPECT_EQ(people().get_person_no(-1), nullptr);
    EXPECT_EQ(people().get_person_no(3), nullptr);
    EXPECT_EQ(people().get_person_id(ann->get_id()), ann);
    EXPECT_EQ(people().get_person_id(choir->get_id()), nullptr) << "a group is no person";
    EXPECT_EQ(people().get_person_name("Ann Lee"), ann);
    EXPECT_EQ(people().get_person_name("ann lee"), nullptr) << "case counts";
    EXPECT_EQ(people().person_name_for_id(bob->get_id()), "bob stone");
    // An unknown id gives an empty name, not an error.
    EXPECT_EQ(people().person_name_for_id(999), "");
    EXPECT_EQ(people().group_name_for_id(choir->get_id()), "Choir");
    EXPECT_EQ(people().get_group_id(ann->get_id()), nullptr);
    EXPECT_EQ(m_ririz->get_dentry_id(choir->get_id()), choir);
    EXPECT_EQ(m_ririz->get_dentry_id(0), nullptr) << "the database itself is no entry";

    // An empty search lists everyone. Capital letters come before small ones in byte order, so
    // "bob stone" follows "Cy Young".
    const OmIdString all = people().find_people("");
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all.get_row_name(0), "Ann Lee");
    EXPECT_EQ(all.get_row_name(1), "Cy Young");
    EXPECT_EQ(all.get_row_name(2), "bob stone") << "byte order";
    // This search ignores case and matches inside a name, so "STON" finds "bob stone".
    // get_person_name above needs the exact name.
    const OmIdString found = people().find_people("STON");
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.get_row_id(0).m_id, bob->get_id());
}

TEST_F(PeopleTest, UseCountsAndRefusedDeletions)
{
    OmDPerson* ann = person("Ann Lee");
    OmDPerson* bob = person("Bob Stone");
    OmDGroup* choir = group("Choir");
    OmDGroup* empty = group("Empty");
    ann->add_group(choir->get_id());
    bob->add_group(choir->get_id());
    bob->add_group(choir->get_id());
    EXPECT_EQ(bob->get_groups().size(), 1u) << "a member is added once";
    OmDPrayer* p1 = prayer(ann->get_id(), choir->get_id());
    prayer(ann->get_id(), choir->get_id());
    // Being in a group is not a use of a person: Bob is in the choir and counts 0, while Ann
    // counts 2 for her two prayers.
    EXPECT_EQ(people().person_use_count(ann->get_id()), 2);
    EXPECT_EQ(people().person_use_count(bob->get_id()), 0);
    // The choir has two members and two prayers and counts 2, not 4.
    EXPECT_EQ(people().group_use_count(choir->get_id()), 2);
    EXPECT_EQ(people().group_use_count(empty->get_id()), 0);

    const OmIdString members = people().get_group_people(choir->get_id());
    ASSERT_EQ(members.size(), 2);
    // The number in brackets is the use count of the person. It is left out when it is 0, as for
    // Bob.
    EXPECT_EQ(members.get_row_name(0), "Ann Lee (2)");
    EXPECT_EQ(members.get_row_name(1), "Bob Stone");
    // With true, the list ends in a row for no group, with id -1 and the name "---". That makes
    // three rows for two groups, and false leaves the row out.
    const OmIdString groups = people().get_groups(true);
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups.get_row_name(0), "Choir");
    EXPECT_EQ(groups.get_row_id(2).m_id, -1);
    EXPECT_EQ(groups.get_row_name(2), "---");
    EXPECT_EQ(people().get_groups(false).size(), 2);

    // Warnings to the user, in the words they read.
    EXPECT_EQ(dbcore_severity(people().delete_person(*ann)), 1);
    EXPECT_EQ(omuserinfo_get(), "Person is in use.");
    EXPECT_EQ(dbcore_severity(people().delete_group(choir->get_id())), 1);
    EXPECT_EQ(omuserinfo_get(), "Group is in use.");
    EXPECT_EQ(people().get_npeople(), 2);

    ASSERT_EQ(people().delete_group(empty->get_id()), OmErrC_ok);
    EXPECT_EQ(people().get_ngroups(), 1);
    // With one of the two prayers deleted, Ann's count drops from 2 to 1, so deleted prayers do
    // not count.
    ASSERT_EQ(m_ririz->delete_object(p1->get_id(), ""), OmErrC_ok);
    EXPECT_EQ(people().person_use_count(ann->get_id()), 1);
    // Bob goes although he is still a member of the choir, because his use count is 0.
    ASSERT_EQ(people().delete_person(*bob), OmErrC_ok);
    EXPECT_EQ(people().get_person_id(bob->get_id()), nullptr);
}

TEST_F(PeopleTest, DeletionRemapsReferences)
{
    OmDPerson* ann = person("Ann Lee");
    OmDGroup* choir = group("Choir");
    OmDGroup* home = group("Home");
    // set_groups keeps the repeated id, unlike add_group, so the deletion below has two places to
    // change in one list.
    ann->set_groups({choir->get_id(), home->get_id(), choir->get_id()});
    home->set_email({ann->get_id()});
    OmDEvent* event = nullptr;
    ASSERT_EQ(m_ririz->eventE().add_event(m_ririz.get(), event), OmErrC_ok);
    event->set_person(ann->get_id());
    // The engine deletes what it is told to; the remaining references to the
    // id become -1.
    ASSERT_EQ(m_ririz->delete_object(choir->get_id(), ""), OmErrC_ok);
    // The lost ids are replaced where they stand, so the list keeps its length and its order.
    EXPECT_EQ(ann->get_groups(), (std::vector<int>{-1, home->get_id(), -1}));
    // Persons in use by nothing go; references to them become -1.
    OmDPerson* bob = person("Bob");
    event->set_person(bob->get_id());
    // Taken after set_person, so only the remapping done by the deletion can mark the event.
    const long before = stamp();
    ASSERT_EQ(people().delete_person(*bob), OmErrC_ok);
    EXPECT_EQ(event->get_person(), -1);
    EXPECT_TRUE(event->has_changed_since(before)) << "the change reaches the next save";
    EXPECT_EQ(home->get_email(), std::vector<int>{ann->get_id()}) << "recipients are kept";

    OmDPerson p;
    p.set_groups({5, 3, 5});
    // Called directly on a person in no database: both 5s become 9 and the 3 between them stays.
    p.remap_id(5, 9);
    EXPECT_EQ(p.get_groups(), (std::vector<int>{9, 3, 9}));
}

// The setters differ in whether they mark the group as changed. A caller of one that does not mark
// has to see to it that the change is saved.
TEST_F(PeopleTest, GroupSetters)
{
    OmDGroup g;
    long before = stamp();
    // A new group uses its schedule already, so this sets nothing new.
    g.set_useschedule(true);
    EXPECT_FALSE(g.has_changed_since(before));
    // The list was empty before, so this marks the group without any change of value.
    g.set_email({});
    EXPECT_TRUE(g.has_changed_since(before)) << "set_email always marks";
    before = stamp();
    // The value does change here, from no type to 4, and still the group is not marked.
    g.set_prayertype(4);
    EXPECT_FALSE(g.has_changed_since(before)) << "the editor's transaction marks it";
    // Asking for the schedule to edit marks the group at once, even though nothing is written to
    // it here.
    g.edit_schedule();
    EXPECT_TRUE(g.has_changed_since(before));
}

TEST_F(PeopleTest, ContactReminders)
{
    OmDPerson p;
    // The test clock stands at 4 January 2027, and the reminder is set to that day without a time.
    p.mark_reminder();
    EXPECT_EQ(p.get_reminder(), at(2027, 1, 4));
    long before = stamp();
    p.mark_reminder();
    EXPECT_FALSE(p.has_changed_since(before)) << "twice a day marks once";
    EXPECT_TRUE(p.has_reminder());
    // The time of day is dropped: 13:00 on the 5th is kept as the 5th.
    p.set_reminder(at(2027, 1, 5, 13));
    EXPECT_EQ(p.get_reminder(), at(2027, 1, 5));
    EXPECT_FALSE(p.has_reminder()) << "tomorrow's is not due";
    // The reminder is due again today, so the false that follows can come only from
    // set_contact(false).
    p.set_reminder(at(2027, 1, 4, 13));
    p.set_contact(false);
    EXPECT_FALSE(p.has_reminder()) << "reminders off";
    OmDPerson off;
    off.set_contact(false);
    // With reminders off, marking does nothing and the date stays blank.
    off.mark_reminder();
    EXPECT_TRUE(off.get_reminder().is_blank());

    OmDPerson once;
    once.set_reminder(at(2027, 1, 1));
    // Completing a reminder notes today as the day of contact and looks for the next date. Without
    // a rule there is none, so the reminder is cleared.
    once.complete_reminder();
    EXPECT_TRUE(once.get_reminder().is_blank()) << "no rule, no next reminder";
    EXPECT_TRUE(once.contacted_today());
    // contacted_today goes by the calendar date, so the first minute of the next day is enough to
    // end it. The clock stays at 5 January for the rest of the test.
    set_now(ririz_clock_at(2027, 1, 5, 0, 0));
    EXPECT_FALSE(once.contacted_today());

    OmDPerson weekly;
    ASSERT_EQ(weekly.edit_encouragement().from_string("T=3@N=1@D=2@A=36000;"), OmErrC_ok);
    // Weekly has a rule but no reminder yet, so it gets the first date the rule gives, which is
    // the 5th itself.
    weekly.initialise_reminder();
    EXPECT_EQ(weekly.get_reminder(), at(2027, 1, 5));
    weekly.set_reminder(at(2027, 1, 9));
    weekly.initialise_reminder();
    EXPECT_EQ(weekly.get_reminder(), at(2027, 1, 9)) << "a valid reminder stays";
    OmDPerson plain;
    // The same date that weekly kept above. Without a rule behind it, initialise_reminder clears
    // it.
    plain.set_reminder(at(2027, 1, 9));
    plain.initialise_reminder();
    EXPECT_TRUE(plain.get_reminder().is_blank());
}

TEST_F(PeopleTest, ContactUrlTemplates)
{
    OmDPerson ann;
    ann.set_firstname("Ann");
    ann.set_surname("Lee");
    ann.set_email("ann@example.org");
    // The template of the manager serves persons who have none of their own. Each occurrence of a
    // variable is replaced and the value is percent-encoded, so the space in "Ann Lee" becomes %20
    // both times.
    people().set_contacturl("https://chat.example/$<FullName>/$<FullName>?d=$<Details>");
    EXPECT_EQ(people().fill_contact_url(ann, "Tea"),
              "https://chat.example/Ann%20Lee/Ann%20Lee?d=Tea");
    ann.set_contacturl("mailto:$<Email>?subject=$<firstname>");
    EXPECT_EQ(people().fill_contact_url(ann, ""), "mailto:ann%40example.org?subject=$<firstname>")
        << "own template first; variables match in their own case only";
    // A link into the program itself: its own scheme is a contact address.
    ASSERT_EQ(ann.set_contacturl("radarudidizar://Note/Call%20$<FullName>"), OmErrC_ok);
    EXPECT_EQ(people().fill_contact_url(ann, ""), "radarudidizar://Note/Call%20Ann%20Lee");
    OmDPerson nobody;
    // With no template on the person and none in the manager the result is empty, whatever the
    // details say.
    people().set_contacturl("");
    EXPECT_EQ(people().fill_contact_url(nobody, "x"), "");
    // The shared template belongs to the database, so it is the ririz that is marked, and only
    // when the text differs.
    const long before = stamp();
    people().set_contacturl("");
    EXPECT_FALSE(m_ririz->has_changed_since(before));
    people().set_contacturl("tel:$<LastName>");
    EXPECT_TRUE(m_ririz->has_changed_since(before));
    EXPECT_EQ(OmDPerson::url_guide(),
              "A URL that can be opened to contact a person, including these substitutes.\n"
              "$<FirstName> The person's first name.\n"
              "$<LastName>  The person's last name.\n"
              "$<FullName>  The person's full name.\n"
              "$<Email>     The person's email address.\n"
              "$<Details>   Additional details including an event name.\n");
}

TEST_F(PeopleTest, HostileNamesCannotReshapeTheContactUrl)
{
    struct Case {
        const char* first;
        const char* email;
        const char* details;
        const char* templ;
        const char* expected;
    };
    // Each value is encoded as it is filled in, so it cannot add a part to the address. "&"
    // becomes %26, "=" %3D, "/" %2F, and CR LF %0D%0A. The first name "$<Email>" comes out as
    // text, because filled values are not searched for variables again. "ë" is two bytes in UTF-8,
    // hence %C3%AB.
    const Case cases[] = {
        {"Ann&admin=1", "", "", "https://x.example/?who=$<FirstName>",
         "https://x.example/?who=Ann%26admin%3D1"},
        {"", "a@b.org?cc=evil@c.org", "", "mailto:$<Email>",
         "mailto:a%40b.org%3Fcc%3Devil%40c.org"},
        {"$<Email>", "a@b.org", "", "https://x.example/$<FirstName>",
         "https://x.example/%24%3CEmail%3E"},
        {"", "", "Party\r\nBcc: x@y.z", "mailto:a@b.org?subject=$<Details>",
         "mailto:a@b.org?subject=Party%0D%0ABcc%3A%20x%40y.z"},
        {"../../etc", "", "", "https://x.example/$<FirstName>", "https://x.example/..%2F..%2Fetc"},
        {"Zoë", "", "", "https://x.example/$<FirstName>", "https://x.example/Zo%C3%AB"},
    };
    for (const Case& c : cases) {
        OmDPerson p;
        p.set_firstname(c.first);
        // The address holding "?cc=" is accepted here, and encoding takes care of it when the
        // template is filled.
        ASSERT_EQ(p.set_email(c.email), OmErrC_ok);
        // The template is passed in directly and not stored on the person first.
        EXPECT_EQ(p.populate_url(c.templ, c.details), c.expected);
    }
}

TEST_F(PeopleTest, AddressesWithLineBreaksAreRefused)
{
    OmDPerson p;
    ASSERT_EQ(p.set_email("ann@example.org"), OmErrC_ok);
    // CR LF, a single LF and a single CR are each refused. The last one stands at the very end and
    // is still refused, not trimmed off.
    for (const char* bad : {"a@b.org\r\nBcc: x@y.z", "a@b.org\nx", "a@b.org\r"}) {
        // A warning to the user, in the words they read.
        EXPECT_EQ(dbcore_severity(p.set_email(bad)), 1) << bad;
        EXPECT_EQ(omuserinfo_get(), "An e-mail address cannot contain a line break.");
        // A refused address leaves the earlier one in place.
        EXPECT_EQ(p.get_email(), "ann@example.org");
    }
}

TEST_F(PeopleTest, OnlyWebMailAndCallAddressesAreContactTemplates)
{
    OmDPerson ann;
    ann.set_firstname("Ann");
    // The scheme is compared without regard to case, so "HTTPS:" passes. An empty text is accepted
    // too and takes the template away.
    for (const char* good :
         {"http://x.example/$<FirstName>", "HTTPS://x.example/", "mailto:$<Email>",
          "tel:$<LastName>", "radarudidizar://Note/Call%20$<FullName>", ""}) {
        EXPECT_EQ(ann.set_contacturl(good), OmErrC_ok) << good;
        EXPECT_EQ(people().set_contacturl(good), OmErrC_ok) << good;
    }
    // The last good value was empty. With "tel:1" in place, the check below can tell a kept
    // template from a cleared one.
    ASSERT_EQ(people().set_contacturl("tel:1"), OmErrC_ok);
    // "$<Details>" and "x" have no scheme of their own. The template is judged as it stands,
    // before a variable is filled in.
    for (const char* bad :
         {"file:///etc/passwd", "javascript:alert(1)", "$<Details>", "smb://host/share", "x"}) {
        const std::string told = std::string("The contact address ") + bad +
                                 " is not an http, https, mailto, tel or radarudidizar address.";
        EXPECT_EQ(dbcore_severity(ann.set_contacturl(bad)), 1) << bad;
        EXPECT_EQ(omuserinfo_get(), told);
        EXPECT_EQ(dbcore_severity(people().set_contacturl(bad)), 1) << bad;
        EXPECT_EQ(omuserinfo_get(), told);
        EXPECT_EQ(people().get_contacturl(), "tel:1");
        // A template of another scheme read from a file gives no link.
        EXPECT_EQ(ann.populate_url(bad, "x"), "") << bad;
    }
}

TEST_F(PeopleTest, APullAsksBeforeTakingAnotherTemplate)
{
    ASSERT_EQ(people().set_contacturl("tel:$<LastName>"), OmErrC_ok);
    ZaZorad copy("Zizev");
    ZaZorad hostile("Zizev");
    ASSERT_EQ(copy.person().set_contacturl("https://x.example/$<FirstName>"), OmErrC_ok);
    // A file of another scheme read into the copy.
    ASSERT_EQ(hostile.object_from_string("{ZaZorad\n!contactURL!file:///x\n}\n", 15), OmErrC_ok);
    std::vector<std::string> asked;
    bool answer = false;
    // Stands in for the user. The lambda holds answer and asked by reference, so the test can
    // change its reply between pulls and count the questions.
    om_screen_hooks().question = [&](const std::string& title, const std::string&) {
        asked.push_back(title);
        return answer;
    };
    // The merge of a copy: taken only when the user agrees.
    ASSERT_EQ(m_ririz->pull_db_data(hostile), OmErrC_ok);
    EXPECT_TRUE(asked.empty()) << "another scheme is not even offered";
    // The answer is still no, so the pull succeeds but this ririz keeps its own template.
    ASSERT_EQ(m_ririz->pull_db_data(copy), OmErrC_ok);
    EXPECT_EQ(people().get_contacturl(), "tel:$<LastName>");
    answer = true;
    ASSERT_EQ(m_ririz->pull_db_data(copy), OmErrC_ok);
    EXPECT_EQ(people().get_contacturl(), "https://x.example/$<FirstName>");
    // One question for each of the two pulls from copy, and none for the pull from hostile.
    EXPECT_EQ(asked.size(), 2u);

    // A replace by the copy: the user's no puts this file's template back.
    ASSERT_EQ(people().set_contacturl("tel:$<LastName>"), OmErrC_ok);
    answer = false;
    // pull_replacing has to come while this ririz still holds its own template. Reading the record
    // of the copy overwrites it, and pull_complete asks and, on a no, puts the earlier one back.
    ASSERT_EQ(m_ririz->pull_replacing(copy), OmErrC_ok);
    std::string record;
    ASSERT_EQ(copy.object_to_string(record, 15), OmErrC_ok);
    ASSERT_EQ(m_ririz->object_from_string(record, 15), OmErrC_ok);
    ASSERT_EQ(people().get_contacturl(), "https://x.example/$<FirstName>");
    const long before = stamp();
    ASSERT_EQ(people().pull_complete(), OmErrC_ok);
    EXPECT_EQ(people().get_contacturl(), "tel:$<LastName>");
    // Putting the template back marks the ririz as changed, since it now differs from the record
    // just read.
    EXPECT_TRUE(m_ririz->has_changed_since(before));
    // The hook refers to local variables of this test, so it has to go before they do.
    om_reset_screen_hooks();
}

TEST_F(PeopleTest, JournalEntries)
{
    // The colon joins summary and text only when both are there.
    const std::tuple<const char*, const char*, const char*> combined[] = {
        {"Call", "Ask about Sunday", "Call: Ask about Sunday"},
        {"Call", "", "Call"},
        {"", "Ask about Sunday", "Ask about Sunday"},
        {"", "", ""}};
    for (const auto& [summary, text, expected] : combined) {
        OmDJournal j;
        j.set_summary(summary);
        j.set_text(text);
        EXPECT_EQ(j.get_combined(), expected);
    }
    // A prayer serves as the parent of the nested entry, so the count below has to look further
    // than the entries at the top.
    OmDPrayer* under = prayer(-1, -1);
    OmDJournal* top = nullptr;
    OmDJournal* nested = nullptr;
    ASSERT_EQ(m_ririz->journal().add_journal(m_ririz.get(), top), OmErrC_ok);
    ASSERT_EQ(m_ririz->journal().add_journal(under, nested), OmErrC_ok);
    EXPECT_EQ(m_ririz->journalC().get_njournal(), 2) << "every journal entry";
    EXPECT_EQ(m_ririz->journalC().get_journal_id(nested->get_id()), nested);
    // The id exists but belongs to a prayer, so the look-up by class gives null.
    EXPECT_EQ(m_ririz->journalC().get_journal_id(under->get_id()), nullptr);
    EXPECT_EQ(top->get_entrytype(), 'J');

    OmDEvent* event = nullptr;
    ASSERT_EQ(m_ririz->eventE().add_event(m_ririz.get(), event), OmErrC_ok);
    event->set_summary("Dentist");
    event->set_text("Bring the card");
    const OmDateSlot slot(at(2027, 1, 6, 10), at(2027, 1, 6, 11));
    event->set_time(slot);
    // Kept aside because the event is gone after the conversion, while its id lives on in the
    // journal entry.
    const int id = event->get_id();
    ASSERT_EQ(m_ririz->journal().event_to_journal(id), OmErrC_ok) << last_raised().text;
    // The journal entry takes over the id of the event, along with its summary, text, time and
    // parent.
    const OmDJournal* converted = m_ririz->journalC().get_journal_id(id);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->get_summary(), "Dentist");
    EXPECT_EQ(converted->get_text(), "Bring the card");
    EXPECT_EQ(converted->get_time(), slot);
    EXPECT_EQ(converted->get_parent(), m_ririz.get());
    EXPECT_EQ(m_ririz->eventC().get_event_id(id), nullptr);
    // The id now belongs to a journal entry, so no event is found. This is severity 2, an
    // assertion, unlike the warnings of severity 1 that users read.
    EXPECT_EQ(dbcore_severity(m_ririz->journal().event_to_journal(id)), 2);
    EXPECT_EQ(last_raised().text, "Assertion Failed: event != nullptr");
}

// Two refusals at different points of an insert. In both, add_event must set the pointer of the
// caller to null.
TEST_F(PeopleTest, ARefusedInsertLeavesNothingBehind)
{
    // A parent without an id is refused before the database takes the
    // object: the manager deletes it and hands back null.
    OmDPerson orphan_parent;
    // Starts as a made-up non-null value, so the null checked below must have been written by
    // add_event. The value must not be followed as a pointer.
    OmDEvent* event = reinterpret_cast<OmDEvent*>(0x1);
    EXPECT_TRUE(isomwarn(m_ririz->eventE().add_event(&orphan_parent, event)));
    EXPECT_EQ(event, nullptr);
    // A parent without the container: refused after the object was given
    // a parent; no container keeps a pointer to it.
    OmDJournal* top = nullptr;
    ASSERT_EQ(m_ririz->journal().add_journal(m_ririz.get(), top), OmErrC_ok);
    OmDEvent* under_journal = nullptr;
    // A journal entry has an id but no container for events, so this refusal comes later than the
    // first.
    EXPECT_TRUE(isomwarn(m_ririz->eventE().add_event(top, under_journal)));
    EXPECT_EQ(under_journal, nullptr);
    EXPECT_EQ(m_ririz->eventC().get_events(OmDateSlot::C_Blank).size(), 0);
    // The journal entry used as a parent is still there after the refusal.
    EXPECT_EQ(m_ririz->journalC().get_njournal(), 1);
}

} // namespace
