// The manager's lists: the prayers to pray through in praying order, review
// and focus lists, types, shortcuts and contacts; and the fast orders, which
// must equal the pointer array's insertion sort on random lists.
#include "LibCore/omidstring.h"
#include "LibObject/object/omidlist.h"
#include "RovOzazo/ririz/prayer/omprayersort.h"
#include "prayertest.h"

#include <random>

namespace
{

class ListsTest : public PrayerFixture
{
protected:
    // The titles of the listed prayers, in order.
    std::string titles(const OmIdList& ids)
    {
        std::string out;
        for (const OmId& id : ids) {
            const OmDPrayer* p = mgr().get_prayer_id(id.m_id);
            out += (p != nullptr ? p->get_summary() : "?") + " ";
        }
        return out;
    }
    OmDPrayer* selected(const OmDPrayerType& t, const std::string& title, double days_ago)
    {
        OmDPrayer* p = prayer(t, title, 1.0, days_ago);
        p->set_autoselected(true, 1, false);
        return p;
    }
};

TEST_F(ListsTest, PrayingOrder)
{
    OmDPrayerType* a = type("A");
    OmDPrayerType* b = type("B");
    selected(*a, "a1", 2.0);
    OmDPrayer* a3 = selected(*a, "a3", 4.0);
    OmDPrayer* a_done = selected(*a, "a-done", 3.0);
    prayer(*a, "a-unselected", 9.0);
    selected(*b, "b1", 1.0);
    OmDPrayer* b_done = selected(*b, "b-done", 2.0);
    OmDPrayer* focus = prayer(*b, "focus", 1.0, 6.0);
    focus->set_focus(at(2027, 1, 8), false);
    OmDPrayer* urgent = selected(*b, "b-urgent", 1.5);
    urgent->set_urgent(true);

    // Prayed today, still counted: after the unprayed ones of its type.
    clock_at(at(2027, 1, 4, 7));
    a_done->set_prayercount(2);
    a_done->mark_prayed(20.0);
    b_done->set_prayercount(2);
    clock_at(at(2027, 1, 4, 8));
    b_done->mark_prayed(20.0);
    clock_at(at(2027, 1, 4, 9));
    ASSERT_TRUE(a_done->prayed_today());
    ASSERT_TRUE(a_done->needs_prayer(true, true));

    EXPECT_EQ(titles(mgr().prayer_list({a->get_id(), OmDPrayer::C_FocusTypeID, b->get_id()})),
              "b-urgent a3 a1 a-done focus b1 b-done ");
    EXPECT_EQ(titles(mgr().prayer_list(OmDPrayer::C_FocusTypeID)), "focus ");
    // Prayed today ones of both types go to the end, the earliest prayed
    // first.
    EXPECT_EQ(titles(mgr().prayer_list({a->get_id(), b->get_id()})),
              "b-urgent a3 a1 b1 a-done b-done ");
    // A prayer both in focus and of a requested type is listed once.
    focus->set_autoselected(true, 1, false);
    EXPECT_EQ(titles(mgr().prayer_list({OmDPrayer::C_FocusTypeID, b->get_id()})),
              "b-urgent focus b1 b-done ");
    // Done counting: off the list.
    a_done->mark_prayed(20.0);
    EXPECT_EQ(titles(mgr().prayer_list(a->get_id())), "a3 a1 ");
    // Types with reviews list the most recently reviewed last.
    reviewed_at(*a3, at(2027, 1, 4, 8));
    a->set_reviewcount(1);
    EXPECT_EQ(titles(mgr().prayer_list(a->get_id())), "a1 a3 ");
    EXPECT_EQ(titles(mgr().prayer_list(9999)), "");
}

TEST_F(ListsTest, ReviewFocusAndByType)
{
    OmDPrayerType* a = type("A");
    OmDPrayer* low = prayer(*a, "low", 1.0, 1.0);
    OmDPrayer* high = prayer(*a, "high", 1.0, 5.0);
    OmDPrayer* untyped = bare_prayer(-1, "untyped");
    low->mark_needs_review();
    high->mark_needs_review();
    untyped->mark_needs_review();
    EXPECT_EQ(titles(mgr().review_list(a->get_id())), "high low ");
    EXPECT_EQ(titles(mgr().review_list(-1)), "untyped ");

    OmPtrArray<OmDPrayer> listed(true);
    ASSERT_EQ(mgr().prayer_list_by_type(-1, listed), OmErrC_ok);
    EXPECT_EQ(listed.size(), 3);
    EXPECT_FALSE(listed.is_managed());
    ASSERT_EQ(mgr().prayer_list_by_type(a->get_id(), listed), OmErrC_ok);
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0], low);

    low->set_focus(at(2027, 1, 6), false);
    high->set_focus(at(2027, 1, 6), false);
    // Least recently prayed first.
    EXPECT_EQ(titles(mgr().focus_list()), "high low ");
}

TEST_F(ListsTest, TypesShortcutsAndContacts)
{
    OmDPrayerType* family = type("Family");
    OmDPrayerType* morning = type("Morning");
    morning->set_sreminder("7:00");
    OmPtrArray<OmDPrayerType> types = mgr().get_prayer_types();
    ASSERT_EQ(types.size(), 2);
    EXPECT_EQ(types[0], morning);
    EXPECT_FALSE(types.is_managed());

    OmDPrayerShortcut* later = nullptr;
    ASSERT_EQ(mgr().add_shortcut(later), OmErrC_ok);
    later->set_name("Later");
    OmDPrayerShortcut* gone = nullptr;
    ASSERT_EQ(mgr().add_shortcut(gone), OmErrC_ok);
    family->add_shortcut(gone->get_id());
    family->add_shortcut(later->get_id());
    ASSERT_EQ(m_ririz->delete_object(gone->get_id(), "x"), OmErrC_ok);
    // The database turns references to a deleted object into -1.
    ASSERT_EQ(family->get_shortcuts().size(), 2u);
    const OmIdString rows = mgr().get_shortcuts_for_type(family->get_id());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.get_row_id(0), OmId(family->get_shortcuts()[0], -1, -1));
    EXPECT_EQ(rows.get_row_name(0), "") << "a deleted shortcut has no name";
    EXPECT_EQ(rows.get_row_name(1), "Later");
    EXPECT_EQ(mgr().get_shortcuts_for_type(-1).size(), 1);
    EXPECT_EQ(mgr().get_shortcuts_for_type(9999).size(), 0);
    OmDPrayer* p = prayer(*family, "p");
    EXPECT_EQ(mgr().get_shortcuts_for_prayer(p->get_id()), rows);
    EXPECT_EQ(mgr().get_shortcuts_for_prayer(9999).size(), 0);

    OmDPerson* ann = person("Ann Lee");
    person("Bob Ray");
    ann->set_reminder(at(2027, 1, 3));
    OmPtrArray<OmDPerson> due = mgr().get_contacts();
    ASSERT_EQ(due.size(), 1);
    EXPECT_EQ(due[0], ann);
}

// The fast orders against OmPtrArray::sort with the prayer's own
// comparisons, on random lists with many ties, under the fixed clock.
TEST_F(ListsTest, FastOrdersEqualTheInsertionSort)
{
    OmDPrayerType* t = type("T");
    std::mt19937 random(20270104);
    std::vector<OmDPrayer*> pool;
    for (int i = 0; i < 60; ++i) {
        // Few distinct values, so ties are common; some never prayed or
        // never reviewed.
        const int kind = static_cast<int>(random() % 10);
        OmDPrayer* p = kind == 0 ? bare_prayer(t->get_id(), "p", 1.0 + random() % 3)
                                 : prayer(*t, "p", 1.0 + random() % 3, random() % 4);
        if (kind == 1) {
            reviewed_at(*p, at(2027, 1, 1 + static_cast<int>(random() % 3)));
        }
        pool.push_back(p);
    }
    const OmPrayerDay day = OmPrayerDay::current();
    using Compare = bool (*)(const OmDPrayer&, const OmDPrayer&);
    struct Order {
        const char* name;
        Compare compare;
        void (*fast)(std::vector<OmDPrayer*>&, const OmPrayerDay&);
    };
    const Order orders[] = {
        {"score", &OmDPrayer::compare_score, &omprayer::sort_score},
        {"time", &OmDPrayer::compare_time, &omprayer::sort_time},
        {"review", &OmDPrayer::compare_review, &omprayer::sort_review},
    };
    static Compare current = nullptr;
    for (const Order& order : orders) {
        for (int round = 0; round < 200; ++round) {
            std::vector<OmDPrayer*> list = pool;
            std::shuffle(list.begin(), list.end(), random);
            list.resize(1 + random() % list.size());
            // Some lists have every prayer reviewed, so the fast review
            // order is tried as well as the insertion.
            if (round % 2 == 0) {
                list.erase(
                    std::remove_if(list.begin(), list.end(),
                                   [](const OmDPrayer* p) { return !p->get_lastreview().is_ok(); }),
                    list.end());
            }
            OmPtrArray<OmDPrayer> reference(false);
            for (OmDPrayer* p : list) {
                reference.push_back(p);
            }
            current = order.compare;
            ASSERT_EQ(
                reference.sort([](OmDPrayer& a, OmDPrayer& b) { return current(a, b) ? 1 : 0; }),
                OmErrC_ok);
            order.fast(list, day);
            ASSERT_EQ(list, reference.elements()) << order.name << " round " << round;
        }
    }
    // The ranked orders of the selection: by score, then by review score.
    for (int round = 0; round < 100; ++round) {
        std::vector<OmDPrayer*> list = pool;
        std::shuffle(list.begin(), list.end(), random);
        std::vector<omprayer::Ranked> ranked = omprayer::ranked(list, day, true);
        omprayer::sort_by_score(ranked);
        omprayer::sort_by_rscore(ranked);
        OmPtrArray<OmDPrayer> reference(false);
        for (OmDPrayer* p : list) {
            reference.push_back(p);
        }
        reference.sort(
            [](OmDPrayer& a, OmDPrayer& b) { return OmDPrayer::compare_score(a, b) ? 1 : 0; });
        reference.sort(
            [](OmDPrayer& a, OmDPrayer& b) { return OmDPrayer::compare_rscore(a, b) ? 1 : 0; });
        for (std::size_t i = 0; i < ranked.size(); ++i) {
            ASSERT_EQ(ranked[i].prayer, reference[static_cast<int>(i)]) << "round " << round;
        }
    }
}

} // namespace
