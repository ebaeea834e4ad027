// The prayer manager's registry: adding, finding and deleting prayers,
// types and shortcuts with their refusals, the settings, the clean-up, the
// pull of settings, the details roll-over and the upgrade of older files.
#include "LibCore/omidstring.h"
#include "RovOzazo/ririz/omdgroup.h"
#include "prayertest.h"

#include <QTemporaryDir>

namespace
{

// Exercises the prayer manager through its public calls and checks results, raised texts and what
// is left in the database. Most tests run on the ririz that SetUp opens; those that check undo
// labels first swap it for one with a file through use_file. Within a test the steps build on each
// other, so counts, ids and settings checked later depend on the earlier calls, and moving a step
// changes the expected values.
class RegistryTest : public PrayerFixture
{
protected:
    // A ririz with a file: only a journal keeps the operation labels.
    void use_file()
    {
        ASSERT_TRUE(m_dir.isValid());
        // Objects made before this call belong to the ririz released here, so a test must call
        // use_file before it makes any types or prayers.
        m_ririz.reset();
        m_ririz = std::make_unique<ZaZorad>("Zizev");
        ASSERT_EQ(m_ririz->create(m_dir.filePath("registry.zz").toStdString(), false), OmErrC_ok)
            << last_raised().text;
    }
    void TearDown() override
    {
        // Unloading comes before the base TearDown releases the ririz, and while m_dir, destroyed
        // later with the fixture, still holds the file.
        if (m_ririz != nullptr && !m_ririz->get_filename().empty()) {
            m_ririz->unload();
        }
        PrayerFixture::TearDown();
    }
    // Removes its directory when the fixture is destroyed.
    QTemporaryDir m_dir;
};

// Follows how a new prayer gets its type and schedule. A type named by the current group wins over
// the requested type, and a negative request falls back on the default type.
TEST_F(RegistryTest, AddingPrayers)
{
    OmDPrayer* p = nullptr;
    // This is a warning and not a refusal: the prayer is added all the same, so the count below is
    // 1.
    EXPECT_TRUE(isomwarn(mgr().add_prayer(p, -1)));
    EXPECT_EQ(last_raised().text, "There are no prayer types.");
    ASSERT_NE(p, nullptr) << "the prayer stays, without a type";
    EXPECT_EQ(mgr().get_nprayers(), 1);
    EXPECT_EQ(p->get_type(), -1);

    OmDPrayerType* family = type("Family");
    family->edit_schedule().set_urgency(8.0);
    OmDPrayer* q = nullptr;
    // An unknown id, unlike -1, is an error, even though a type exists by now.
    EXPECT_TRUE(isomerr(mgr().add_prayer(q, 9999)));
    EXPECT_EQ(last_raised().text, "Assertion Failed: pType != nullptr");

    // A negative type is the default type, set by the recalculation.
    ASSERT_EQ(mgr().recalculate(OmDatabase::E_RecalcAll), OmErrC_ok);
    // Family is the only type, so the recalculation can pick no other.
    EXPECT_EQ(mgr().get_defaulttype(), family->get_id());
    OmDPrayer* r = nullptr;
    ASSERT_EQ(mgr().add_prayer(r, -1), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(r->get_type(), family->get_id());
    EXPECT_EQ(r->get_schedule().get_urgency(), 8.0) << "the type's schedule";
    EXPECT_EQ(r->get_lastprayer(), r->get_create_time());
    EXPECT_EQ(r->get_lastreview(), r->get_create_time());
    EXPECT_EQ(r->get_manualselected(), 1);
    EXPECT_EQ(mgr().get_prayer_id(r->get_id()), r);
    // Ids are shared by all kinds of objects in the database, so the lookup has to check the kind
    // as well as the id.
    EXPECT_EQ(mgr().get_prayer_id(family->get_id()), nullptr) << "not a prayer";
    // Valid positions run from 0 to the count less one; both ends are tried just outside.
    EXPECT_EQ(mgr().get_prayer_no(mgr().get_nprayers()), nullptr);
    EXPECT_EQ(mgr().get_prayer_no(-1), nullptr);

    // With a current group that applies its schedule and names no type.
    OmDGroup* group = nullptr;
    ASSERT_EQ(m_ririz->person().add_group(group), OmErrC_ok);
    group->set_useschedule(true);
    group->edit_schedule().set_urgency(2.0);
    OmDPrayer::set_currentgroup(group->get_id());
    OmDPrayer* s = nullptr;
    ASSERT_EQ(mgr().add_prayer(s, family->get_id()), OmErrC_ok);
    // The group's 2.0 replaces the 8.0 of Family, while the requested type stays because the group
    // names none yet.
    EXPECT_EQ(s->get_schedule().get_urgency(), 2.0);
    EXPECT_EQ(s->get_type(), family->get_id());
    EXPECT_EQ(s->get_prayergroup(), group->get_id());
    // A group naming a type gives that type (and its schedule).
    OmDPrayerType* friends = type("Friends");
    group->set_prayertype(friends->get_id());
    OmDPrayer* u = nullptr;
    ASSERT_EQ(mgr().add_prayer(u, family->get_id()), OmErrC_ok);
    EXPECT_EQ(u->get_type(), friends->get_id());
    // The group still has its own schedule of 2.0 switched on, but once it names a type, the
    // untouched 5.0 of Friends is used.
    EXPECT_EQ(u->get_schedule().get_urgency(), 5.0);
}

TEST_F(RegistryTest, TypesAndTheirRefusals)
{
    // Comes first because it replaces the ririz, and because the undo labels checked below need a
    // journal.
    use_file();
    OmDPrayerType* family = type("Family");
    OmDPrayerType* friends = type("Friends");
    EXPECT_EQ(mgr().get_ntypes(), 2);
    EXPECT_EQ(mgr().get_type_no(1), friends);
    EXPECT_EQ(mgr().get_type_no(2), nullptr);
    EXPECT_EQ(mgr().get_type_name("Friends"), friends);
    // Names are matched by case.
    EXPECT_EQ(mgr().get_type_name("friends"), nullptr);
    EXPECT_EQ(mgr().type_id_for_name("Family"), family->get_id());
    EXPECT_EQ(mgr().type_id_for_name("Nobody"), -1);
    // The id -1 stands for prayers without a type and has a name of its own, whereas an unknown id
    // gives an empty one.
    EXPECT_EQ(mgr().type_name_for_id(-1), "Prayers");
    EXPECT_EQ(mgr().type_name_for_id(friends->get_id()), "Friends");
    EXPECT_EQ(mgr().type_name_for_id(9999), "");
    // An empty text adds no row. Any other text here becomes a last row with no id, so two types
    // give three rows and the extra one has index 2.
    EXPECT_EQ(mgr().get_types("").size(), 2);
    const OmIdString with_none = mgr().get_types("(none)");
    ASSERT_EQ(with_none.size(), 3);
    EXPECT_EQ(with_none.get_row_id(2), OmId(-1, -1, -1));
    EXPECT_EQ(with_none.get_row_name(2), "(none)");

    OmDPrayer* p = prayer(*family, "For Ann");
    EXPECT_EQ(mgr().type_use_count(family->get_id()), 1);
    // One prayer uses Family, so the deletion is refused and the type stays usable. Deleting that
    // prayer brings the use count to 0, and the same call then succeeds.
    EXPECT_TRUE(isomwarn(mgr().delete_type(*family)));
    EXPECT_EQ(last_raised().text, "Type is in use.");
    EXPECT_EQ(mgr().get_ntypes(), 2);
    ASSERT_EQ(mgr().delete_prayer(*p), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(m_ririz->get_undo_operation(), "Delete Prayer");
    ASSERT_EQ(mgr().delete_type(*family), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(m_ririz->get_undo_operation(), "Delete Type");
    EXPECT_EQ(mgr().get_ntypes(), 1);
}

TEST_F(RegistryTest, ShortcutsStayWhileATypeListsThem)
{
    use_file();
    OmDPrayerType* t = type("T");
    OmDPrayerType* u = type("U");
    OmDPrayerShortcut* s = nullptr;
    ASSERT_EQ(mgr().add_shortcut(s), OmErrC_ok);
    s->set_name("Later");
    t->add_shortcut(s->get_id());
    // Listing the shortcut twice in one type must not raise its use count, which counts types and
    // not entries: three calls, but a count of 2.
    t->add_shortcut(s->get_id());
    u->add_shortcut(s->get_id());
    EXPECT_EQ(mgr().shortcut_use_count(s->get_id()), 2);
    EXPECT_EQ(mgr().shortcut_name_for_id(s->get_id()), "Later");
    EXPECT_EQ(mgr().shortcut_name_for_id(t->get_id()), "");
    // The shortcut is first taken off the list of the type given, and the object is deleted only
    // when no type lists it any more. Here U still does, so it stays; the second call removes the
    // last use and the shortcut with it.
    ASSERT_EQ(mgr().delete_shortcut(s->get_id(), t->get_id()), OmErrC_ok);
    EXPECT_TRUE(t->get_shortcuts().empty());
    EXPECT_EQ(mgr().get_nshortcuts(), 1);
    ASSERT_EQ(mgr().delete_shortcut(s->get_id(), u->get_id()), OmErrC_ok);
    EXPECT_EQ(mgr().get_nshortcuts(), 0);
    EXPECT_EQ(m_ririz->get_undo_operation(), "Delete Shortcut");
    // An id of another kind of object is never deleted as a shortcut.
    ASSERT_EQ(mgr().delete_shortcut(t->get_id(), -1), OmErrC_ok);
    EXPECT_EQ(mgr().get_ntypes(), 2);
}

TEST_F(RegistryTest, Settings)
{
    struct Case {
        int typed;
        int kept;
    };
    // Days are held within 1 to 365: 0 and -3 become 1, 400 becomes 365, and 30 passes unchanged.
    // The last case leaves 30 in place for the check of equal values below.
    for (const Case& c : {Case{0, 1}, Case{400, 365}, Case{-3, 1}, Case{30, 30}}) {
        mgr().set_focusdays(c.typed);
        EXPECT_EQ(mgr().get_focusdays(), c.kept) << c.typed;
    }
    long before = stamp();
    mgr().set_focusdays(30);
    mgr().set_delay(0);
    mgr().set_eventcontact(true);
    EXPECT_FALSE(m_ririz->has_changed_since(before)) << "equal values change nothing";
    mgr().set_delay(10);
    EXPECT_TRUE(m_ririz->has_changed_since(before));
    // A new stamp is needed, or the change of the delay would already satisfy the next check.
    before = stamp();
    mgr().set_showprayer(true);
    EXPECT_TRUE(m_ririz->has_changed_since(before));
    EXPECT_TRUE(mgr().get_showprayer());
    EXPECT_FALSE(mgr().has_user_data());

    // A pull takes the other ririz's six settings.
    ZaZorad other("Zizev");
    other.prayer().set_delay(4);
    // No type has this id in either ririz; the pull copies the number as it is.
    other.prayer().set_defaulttype(77);
    other.prayer().set_focusdays(3);
    other.prayer().set_combinefocus(true);
    other.prayer().set_eventcontact(false);
    ASSERT_EQ(mgr().pull_db_data(other), OmErrC_ok);
    EXPECT_EQ(mgr().get_delay(), 4);
    EXPECT_EQ(mgr().get_defaulttype(), 77);
    EXPECT_EQ(mgr().get_focusdays(), 3);
    // It was set to true above and never set in the other ririz, so false shows that the pull
    // overwrites values rather than merging them.
    EXPECT_FALSE(mgr().get_showprayer());
    EXPECT_TRUE(mgr().get_combinefocus());
    EXPECT_FALSE(mgr().get_eventcontact());
}

TEST_F(RegistryTest, CleanUpOfDuplicateTypes)
{
    OmDPrayerType* a1 = type("A");
    OmDPrayerType* a2 = type("A");
    OmDPrayerType* a3 = type("A");
    // The ids are noted now because the clean-up deletes types, after which their pointers must
    // not be used.
    const int id2 = a2->get_id();
    const int id3 = a3->get_id();
    const int id1 = a1->get_id();
    prayer(*a2, "two");
    prayer(*a3, "three");
    OmDPrayerShortcut* loose = nullptr;
    ASSERT_EQ(mgr().add_shortcut(loose), OmErrC_ok);
    OmDPrayerShortcut* kept = nullptr;
    ASSERT_EQ(mgr().add_shortcut(kept), OmErrC_ok);
    a2->add_shortcut(kept->get_id());
    const int kept_id = kept->get_id();
    ASSERT_EQ(mgr().cleanup_db(), OmErrC_ok) << last_raised().text;
    // Use decides before age: a1 is the oldest but has no prayers, so it goes. Both a2 and a3 are
    // in use and stay, a2 with the name and a3 with a number added to it.
    EXPECT_EQ(mgr().get_type_id(id1), nullptr);
    ASSERT_NE(mgr().get_type_id(id2), nullptr);
    EXPECT_EQ(mgr().get_type_id(id2)->get_name(), "A");
    ASSERT_NE(mgr().get_type_id(id3), nullptr);
    EXPECT_EQ(mgr().get_type_id(id3)->get_name(), "A1");
    // The shortcut no type lists is removed; the one listed by a2 stays.
    ASSERT_EQ(mgr().get_nshortcuts(), 1);
    EXPECT_EQ(mgr().get_shortcut_no(0)->get_id(), kept_id);

    // Two of one name that no prayer uses: the later goes.
    OmDPrayerType* b1 = type("B");
    OmDPrayerType* b2 = type("B");
    const int b1_id = b1->get_id();
    const int b2_id = b2->get_id();
    ASSERT_EQ(mgr().cleanup_db(), OmErrC_ok);
    EXPECT_NE(mgr().get_type_id(b1_id), nullptr);
    EXPECT_EQ(mgr().get_type_id(b2_id), nullptr);
}

TEST_F(RegistryTest, DetailsRollOverIntoAnUpdate)
{
    OmDPrayerType* t = type("Family");
    OmDPrayer* p = prayer(*t, "For Ann");
    p->set_text("Her exams");
    // The details move into a new journal entry under the prayer, titled with the prayer's
    // summary, and the prayer's own text is emptied.
    ASSERT_EQ(p->rollover_details(*m_ririz), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(p->get_text(), "");
    OmPtrArray<const OmDJournal> updates = p->get_updates();
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates[0]->get_summary(), "For Ann");
    EXPECT_EQ(updates[0]->get_text(), "Her exams");
    // No details date: the prayer's creation time.
    EXPECT_EQ(updates[0]->get_time(), OmDateSlot(p->get_create_time()));
}

TEST_F(RegistryTest, OlderFilesMoveUpdatesIntoJournalEntries)
{
    QTemporaryDir dir;
    // A copy in a temporary directory is loaded, so the test data itself is not opened.
    const std::string file = omtest::copy_data("db/ririz_prayer_v9.omp", dir.path(), "old.zz");
    ASSERT_FALSE(file.empty());
    ZaZorad ririz("Zizev");
    ASSERT_EQ(ririz.load(file, false, "", false, false, false), OmErrC_ok) << last_raised().text;
    const OmPrayerMgr& m = ririz.prayerC();
    ASSERT_EQ(m.get_ntypes(), 1);
    EXPECT_EQ(m.get_type_no(0)->get_name(), "Friends");
    ASSERT_EQ(m.get_nshortcuts(), 1);
    EXPECT_EQ(m.get_shortcut_no(0)->get_name(), "Pray now");
    ASSERT_EQ(m.get_nprayers(), 1);
    const OmDPrayer* p = m.get_prayer_no(0);
    EXPECT_EQ(p->get_summary(), "For Ann");
    EXPECT_EQ(p->get_type(), m.get_type_no(0)->get_id());
    // Held updates are those kept inside the prayer itself. Loading must empty that list and file
    // each one as a journal entry, where get_updates finds it.
    EXPECT_EQ(p->get_held_updates().size(), 0);
    OmPtrArray<const OmDJournal> updates = p->get_updates();
    ASSERT_EQ(updates.size(), 2);
    for (const OmDJournal* update : updates) {
        EXPECT_EQ(update->get_summary(), "Update");
    }
    std::vector<std::string> texts = {updates[0]->get_text(), updates[1]->get_text()};
    // Sorting keeps the check free of the order in which the updates are returned.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"First news", "Second news"}));
    ririz.unload();

    // A current file is left alone.
    std::unique_ptr<OmDPrayer> current =
        read_as<OmDPrayer>("{OmDPrayer\n@u\n{OmDJournal\n!D+s!kept\n}\n}\n", 15);
    ASSERT_NE(current, nullptr);
    // The version passed here decides, not the one the text was read with: 10 leaves the held
    // update in place, while the test below passes 9 and the move is tried.
    ASSERT_EQ(current->upgrade_appfilever(10, *m_ririz), OmErrC_ok);
    EXPECT_EQ(current->get_held_updates().size(), 1);
}

TEST_F(RegistryTest, AFailedUpgradeKeepsTheUpdate)
{
    // A prayer outside the database: the database refuses to file its
    // updates under it, and the prayer keeps them as they were.
    std::unique_ptr<OmDPrayer> read =
        read_as<OmDPrayer>("{OmDPrayer\n@u\n{OmDJournal\n!D+s!First news\n!D+t!kept\n}\n}\n", 15);
    ASSERT_NE(read, nullptr);
    OmDPrayer& outside = *read;
    // The pointer is kept to show that the very same object is still held after the failure, not a
    // copy.
    const OmDJournal* held = outside.get_held_updates()[0];
    EXPECT_TRUE(isomwarn(outside.upgrade_appfilever(9, *m_ririz)));
    ASSERT_EQ(outside.get_held_updates().size(), 1);
    EXPECT_EQ(outside.get_held_updates()[0], held);
    // A completed upgrade titles the entry "Update", as in the test above, so the old title and
    // text show that nothing was left half changed.
    EXPECT_EQ(held->get_summary(), "First news");
    EXPECT_EQ(held->get_text(), "kept");
    EXPECT_EQ(mgr().get_nprayers(), 0);
}

TEST_F(RegistryTest, ManagerPlumbing)
{
    std::ostringstream out;
    out << mgr();
    // Searching backwards from position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(out.str().rfind("OmPrayerMgr\n", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("Base Class"), std::string::npos);
    EXPECT_EQ(mgr().initialise(), OmErrC_ok);
    EXPECT_EQ(mgr().update_feature(7), 7);
    EXPECT_FALSE(mgr().has_user_data());
}

} // namespace
