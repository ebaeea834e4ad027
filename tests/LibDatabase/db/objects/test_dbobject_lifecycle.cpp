// The edit transaction, ids, parents and the lock of stored objects.
#include "LibDatabase/db/objcoretest.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibDatabase/db/objects/omlockable.h"
#include "LibObject/object/omid.h"

namespace
{

// Takes stored objects through edit, commit and revert, and through changes of id, parent, links,
// lock and variables. Most tests bring an object into a known state, note its update stamp or a
// value of the shared update counter, act, and then check whether the stamp moved. An edit has to
// be open before commit or revert, and either of them ends it. Comparing objects with == leaves
// out some fields, so those are checked through their getters or through the record text.
class DBObjectLife : public ObjCoreFixture
{
};

// Each case changes the object inside an edit, then commits or reverts.
TEST_F(DBObjectLife, EditCommitRevertTable)
{
    struct Case {
        const char* note;
        // A plain function pointer, so the lambdas can capture nothing. The same change can
        // therefore be run on the edited item and again on a separate copy that serves as the
        // expected result.
        void (*change)(ObjTestItem&);
    };
    // Colour is added first, so removing index 0 removes Colour. The script row allocates a new
    // script in each call, so the item and the expected copy never get the same one.
    const Case cases[] = {
        {"own field", [](ObjTestItem& o) { o.set_title("changed"); }},
        {"variable value", [](ObjTestItem& o) { o.set_var_value("Colour", "blue", false); }},
        {"empty initialised variable filled",
         [](ObjTestItem& o) { o.set_var_value("Empty", "now set", false); }},
        {"variable added", [](ObjTestItem& o) { o.set_var_value("New", "x", false); }},
        {"variable removed", [](ObjTestItem& o) { o.remove_var_by_index(0); }},
        {"prompt variable answered",
         [](ObjTestItem& o) { o.get_var_by_tag("Ask", false)->set_value("yes", true); }},
        {"state", [](ObjTestItem& o) { o.set_state(OmDBObject::E_StateDeleted); }},
        {"link", [](ObjTestItem& o) { o.add_link(8, "t"); }},
        {"script", [](ObjTestItem& o) { o.add_script(new OmDBScript("s", "1", "")); }},
        {"spec id", [](ObjTestItem& o) { o.set_specid(4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // Each case runs twice on a freshly built item, once committed and once reverted, so
        // nothing carries over from one run to the other.
        for (bool keep : {true, false}) {
            ObjTestItem item;
            item.set_id(3, OmDateUtils::now(), true);
            item.set_title("start");
            item.add_var(new OmVariable("Colour", "red", true));
            item.add_var(new OmVariable("Empty", "", true));
            auto* prompt = new OmVariable("Ask", "", false);
            // An unanswered prompt shows what the end of the edit does to it: commit marks it
            // initialised, revert leaves it uninitialised.
            prompt->set_isprompt(true);
            item.add_var(prompt);
            // The copy, the record text and the counter value must all be taken before edit(), as
            // they describe the state that revert has to bring back and that commit has to differ
            // from.
            const ObjTestItem before(item);
            const std::string record = record_of(item);
            const long stamp = OmUpdateCounter::get_counter(false);

            ASSERT_EQ(item.edit(-1, false), OmErrC_ok);
            EXPECT_TRUE(item.is_edited());
            c.change(item);
            // The clock moves between the change and the commit, so a modify time equal to now()
            // can only come from the commit itself and not from the earlier change.
            advance(5);
            if (keep) {
                ASSERT_EQ(item.commit(), OmErrC_ok);
                // The expected object gets the change directly, without an edit around it: a
                // committed edit must end in the same state as the plain change.
                ObjTestItem expected(before);
                c.change(expected);
                // Committing answers the prompts.
                expected.get_var_by_tag("Ask", false)->mark_initialised();
                EXPECT_TRUE(item == expected);
                EXPECT_EQ(item.title(), expected.title());
                // Spec ids take no part in ==, so without this line the "spec id" case would pass
                // even if commit lost the new value.
                EXPECT_EQ(item.get_specid(), expected.get_specid());
                EXPECT_TRUE(item.has_changed_since(stamp));
                EXPECT_EQ(item.get_modify_time(), OmDateUtils::now());
                // The location names the source file where commit stamps the object, not the place
                // in this test that made the change.
                EXPECT_NE(item.get_modify_loc().find("omdbobject.cpp:"), std::string::npos);
            } else {
                ASSERT_EQ(item.revert(), OmErrC_ok);
                EXPECT_TRUE(item == before) << c.note;
                EXPECT_EQ(item.title(), "start");
                // The record also covers fields that == passes over, such as the spec id, so it
                // catches a partial revert that the comparison above would miss.
                EXPECT_EQ(record_of(item), record);
                EXPECT_EQ(item.get_id(), 3);
                // Revert restores the answer state of prompts as well.
                EXPECT_FALSE(item.get_var_by_tag("Ask", false)->isinitialised());
            }
            EXPECT_FALSE(item.is_edited());
            // The backup made for the edit must be gone after commit as well as after revert.
            EXPECT_EQ(item.get_backup(), nullptr);
        }
    }
}

TEST_F(DBObjectLife, CommitMarksPromptsAnswered)
{
    ObjTestItem item;
    auto* prompt = new OmVariable("Ask", "", false);
    prompt->set_isprompt(true);
    item.add_var(prompt);
    // Nothing is changed inside this edit: the commit alone turns the prompt into an answered
    // variable.
    ASSERT_EQ(item.edit(-1, false), OmErrC_ok);
    ASSERT_EQ(item.commit(), OmErrC_ok);
    EXPECT_TRUE(item.get_var_by_tag("Ask", false)->isinitialised());
}

TEST_F(DBObjectLife, EditTwiceFailsAtTheLockAndTheFirstEditStillCommits)
{
    ObjTestItem item;
    ASSERT_EQ(item.edit(-1, true), OmErrC_ok);
    EXPECT_TRUE(isomerr(item.edit(-1, false)));
    EXPECT_EQ(last_raised().code, static_cast<int>(OmLockable::OmErrC_ObjectLocked));
    // The first edit passed true, yet the flag is false here: the refused second call has still
    // stored its own false. The lock and the first edit are untouched, so the commit below
    // succeeds.
    EXPECT_FALSE(item.get_created());
    EXPECT_EQ(item.commit(), OmErrC_ok);
}

TEST_F(DBObjectLife, CommitOrRevertWithoutEditFails)
{
    ObjTestItem item;
    item.set_id(12, OmDateUtils::now(), true);
    EXPECT_TRUE(isomerr(item.commit()));
    EXPECT_EQ(last_raised().code, static_cast<int>(OmLockable::OmErrC_ObjectNotLocked));
    // The message carries the id of the object, which is why the item is given id 12 first.
    EXPECT_NE(last_raised().text.find("The object 12 was not locked."), std::string::npos);
    EXPECT_TRUE(isomerr(item.revert()));
    EXPECT_EQ(last_raised().code, static_cast<int>(OmLockable::OmErrC_ObjectNotLocked));
}

TEST_F(DBObjectLife, RevertKeepsTheCreatedFlag)
{
    ObjTestItem item;
    ASSERT_EQ(item.edit(-1, true), OmErrC_ok);
    ASSERT_EQ(item.revert(), OmErrC_ok);
    EXPECT_TRUE(item.get_created());
}

TEST_F(DBObjectLife, CopyOfAnEditedObjectIsNotLocked)
{
    ObjTestItem item;
    ASSERT_EQ(item.edit(-1, false), OmErrC_ok);
    // The copy takes the contents but not the lock, so it can be edited on its own while the
    // original stays in its edit.
    ObjTestItem copy(item);
    EXPECT_FALSE(copy.is_edited());
    EXPECT_TRUE(item.is_edited());
}

TEST_F(DBObjectLife, SetIdTable)
{
    ObjTestItem item;
    item.set_id(5, OmDateUtils::now(), true);
    // With false as the last argument only the id changes and the create id stays 5; with true the
    // create id follows the id.
    item.set_id(9, OmDateUtils::now(), false);
    EXPECT_EQ(item.get_create_id(), 5);
    item.set_id(12, OmDateUtils::now(), false);
    EXPECT_EQ(item.get_create_id(), 5);
    EXPECT_EQ(item.get_id(), 12);

    const long stamp = item.get_last_update();
    item.set_id(12, OmDateUtils::now(), false);
    EXPECT_EQ(item.get_last_update(), stamp);
    // The id is already 12, so no new stamp is drawn, although this call does move the create id
    // from 5 to 12.
    item.set_id(12, OmDateUtils::now(), true);
    EXPECT_EQ(item.get_last_update(), stamp);
    EXPECT_EQ(item.get_create_id(), 12);
}

TEST_F(DBObjectLife, IdsWithoutDatabaseHaveNoGroup)
{
    ObjTestItem item;
    item.set_id(17, OmDateUtils::now(), true);
    const OmId id = item.get_ids(3);
    // The argument 3 is passed through as the second part of the id; without a database the third
    // part is -1.
    EXPECT_EQ(id, OmId(17, 3, -1));
}

TEST_F(DBObjectLife, SetParentStampsOnlyRealChanges)
{
    ObjTestItem parent;
    parent.set_id(1, OmDateUtils::now(), true);
    ObjTestItem child;
    child.set_id(2, OmDateUtils::now(), true);
    ASSERT_EQ(child.set_parent(&parent, "A", "Object", nullptr), OmErrC_ok);
    const long stamp = child.get_last_update();
    ASSERT_EQ(child.set_parent(&parent, "A", "Object", nullptr), OmErrC_ok);
    EXPECT_EQ(child.get_last_update(), stamp);
    // Clearing the parent also clears both tags, so the "A" passed here is not kept.
    ASSERT_EQ(child.set_parent(nullptr, "A", "Object", nullptr), OmErrC_ok);
    EXPECT_EQ(child.get_parent_id(), -1);
    EXPECT_EQ(child.get_container_tag(), "");
    EXPECT_EQ(child.get_member_tag(), "");
}

TEST_F(DBObjectLife, ObjectCannotBecomeItsOwnAncestor)
{
    ObjTestItem a;
    ObjTestItem b;
    ObjTestItem c;
    a.set_id(1, OmDateUtils::now(), true);
    b.set_id(2, OmDateUtils::now(), true);
    c.set_id(3, OmDateUtils::now(), true);
    ASSERT_EQ(b.set_parent(&a, "A", "", nullptr), OmErrC_ok);
    ASSERT_EQ(c.set_parent(&b, "A", "", nullptr), OmErrC_ok);
    // The chain is a, then b below it, then c below b. Each of the three targets would close a
    // loop, and each refusal must leave a without a parent.
    for (ObjTestItem* target : {&a, &b, &c}) {
        // Moving a under itself or under a descendant.
        EXPECT_TRUE(isomerr(a.set_parent(target == &a ? &a : target, "A", "", nullptr)));
        EXPECT_EQ(last_raised().code, static_cast<int>(OmErrC_InvalidValue));
        EXPECT_EQ(a.get_parent_id(), -1);
    }
    // The argument is the possible ancestor: a stands above c, but c does not stand above a.
    EXPECT_TRUE(c.is_ancestor_or_self(&a));
    EXPECT_FALSE(a.is_ancestor_or_self(&c));
}

TEST_F(DBObjectLife, RemapIdTouchesParentSpecAndLinksOnly)
{
    ObjTestItem item;
    item.set_id(7, OmDateUtils::now(), true);
    const long stamp = item.get_last_update();
    // No reference of the item holds 50, so nothing is rewritten and no new stamp is drawn.
    item.remap_id(50, 51);
    EXPECT_EQ(item.get_last_update(), stamp);

    ObjTestItem parent;
    parent.set_id(50, OmDateUtils::now(), true);
    ASSERT_EQ(item.set_parent(&parent, "A", "", nullptr), OmErrC_ok);
    item.set_specid(50);
    item.add_link(50, "t");
    item.add_link(4, "t");
    // The parent, the spec id and the first link hold 50 and become 60. The link to 4 and the
    // item's own id 7 do not match and stay.
    item.remap_id(50, 60);
    EXPECT_EQ(item.get_parent_id(), 60);
    EXPECT_EQ(item.get_specid(), 60);
    EXPECT_EQ(item.get_links("t")[0].get_id(), 60);
    EXPECT_EQ(item.get_links("t")[1].get_id(), 4);
    EXPECT_EQ(item.get_id(), 7);
}

TEST_F(DBObjectLife, MarkChangedLaterAdvancesBySeconds)
{
    ObjTestItem item;
    item.mark_changed("a.cpp:1", true);
    const OmDate first = item.get_modify_time();
    // With false, each call sets the time one second past the previous modify time. Two calls give
    // a difference of 2 although the clock has not moved.
    item.mark_changed("a.cpp:2", false);
    item.mark_changed("a.cpp:3", false);
    EXPECT_EQ(item.get_modify_time().get_time_t() - first.get_time_t(), 2);
    EXPECT_EQ(item.get_modify_loc(), "a.cpp:3");
}

TEST_F(DBObjectLife, LockTable)
{
    OmLockable lock;
    EXPECT_FALSE(lock.is_locked());
    EXPECT_EQ(lock.get_lock_id(), -1);
    EXPECT_EQ(lock.lock(5), OmErrC_ok);
    EXPECT_EQ(lock.get_lock_id(), 5);
    // The lock does not nest: the same id is refused just like another one, and the holder stays
    // 5.
    EXPECT_TRUE(isomerr(lock.lock(5)));
    EXPECT_NE(last_raised().text.find("Could not lock for ID 5"), std::string::npos);
    EXPECT_TRUE(isomerr(lock.lock(7)));
    EXPECT_EQ(lock.get_lock_id(), 5);
    EXPECT_EQ(lock.unlock(), OmErrC_ok);
    EXPECT_EQ(lock.get_lock_id(), -1);
    EXPECT_TRUE(isomerr(lock.unlock()));
    EXPECT_NE(last_raised().text.find("Object already unlocked."), std::string::npos);
    // -1 is a valid id to lock with and also what an unlocked object returns, so only is_locked()
    // tells the two states apart.
    EXPECT_EQ(lock.lock(-1), OmErrC_ok);
    EXPECT_TRUE(lock.is_locked());
    EXPECT_EQ(lock.get_lock_id(), -1);
}

TEST_F(DBObjectLife, SettingAVariableOfAParentStampsTheParent)
{
    ObjTestItem parent;
    parent.set_id(1, OmDateUtils::now(), true);
    parent.add_var(new OmVariable("Budget", "10", true));
    ObjTestItem child;
    child.set_id(2, OmDateUtils::now(), true);
    ASSERT_EQ(child.set_parent(&parent, "A", "", nullptr), OmErrC_ok);
    // Taken after the setup, so that only the set_var_value call below can count as a change.
    const long stamp = OmUpdateCounter::get_counter(false);
    child.set_var_value("Budget", "20", true);
    EXPECT_EQ(parent.get_var_value("Budget", false), "20");
    EXPECT_TRUE(parent.has_changed_since(stamp));
    EXPECT_FALSE(child.has_changed_since(stamp));
}

} // namespace

namespace
{

TEST_F(DBObjectLife, AppendValuesKeepsFilledValuesUnlessOverwriting)
{
    ObjTestItem source;
    source.add_var(new OmVariable("a", "from source", true));
    source.add_var(new OmVariable("b", "from source", true));
    source.add_var(new OmVariable("c", "from source", true));
    ObjTestItem target;
    target.add_var(new OmVariable("a", "mine", true));
    target.add_var(new OmVariable("b", "", true));
    // The last argument is the overwrite flag. Without it "a" keeps "mine", "b" is filled because
    // it is empty, though initialised, and the absent "c" is added.
    ASSERT_EQ(target.append_values(source, false, false, false), OmErrC_ok);
    EXPECT_EQ(target.get_var_value("a", false), "mine");
    EXPECT_EQ(target.get_var_value("b", false), "from source");
    EXPECT_EQ(target.get_var_value("c", false), "from source");
    ASSERT_EQ(target.append_values(source, false, false, true), OmErrC_ok);
    EXPECT_EQ(target.get_var_value("a", false), "from source");
}

} // namespace
