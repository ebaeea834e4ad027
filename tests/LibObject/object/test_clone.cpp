// Clone, compare and assign through the text form, and the modification
// baseline built on them.
#include "LibObject/object/ommodobject.h"
#include "objecttestclasses.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <sstream>
#include <typeinfo>

namespace
{
// The single list element is a SpecialEntry, not a plain DayTypeEntry, so tests built on this
// sample can also see whether a derived element keeps its class.
DayType sample_day_type()
{
    DayType d;
    d.id = 3;
    d.name = "Half day";
    d.entry.push_back(new SpecialEntry);
    d.ref = {1, 2};
    return d;
}
} // namespace

class CloneTest : public ObjectTest
{
};

// DayType has no field for the tag "odd", so that line is kept as an unhandled entry while "id" is
// consumed. The expected count of 1 is therefore the odd line alone, and comparing the written
// texts shows that the clone carries it as well.
TEST_F(CloneTest, CloneKeepsTheMostDerivedClassAndKeptLines)
{
    DayType d;
    ASSERT_EQ(d.object_from_string("{DayType\n!id!4\n!odd!x\n}\n", 0), OmErrC_ok);
    std::unique_ptr<OmObject> copy(d.clone_class());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(dynamic_cast<DayType*>(copy.get()), nullptr);
    EXPECT_EQ(copy->get_nserentries(), 1);
    EXPECT_EQ(write(*copy), write(d));
}

TEST_F(CloneTest, CopiedListKeepsDerivedElements)
{
    OmPtrArray<DayTypeEntry> list;
    auto* special = new SpecialEntry;
    special->extra = 7;
    list.push_back(special);
    list.push_back(new DayTypeEntry);
    const OmPtrArray<DayTypeEntry> copy(list);
    ASSERT_EQ(copy.size(), 2);
    auto* copied = dynamic_cast<SpecialEntry*>(copy[0]);
    ASSERT_NE(copied, nullptr) << "a plain copy would keep only the base part";
    EXPECT_EQ(copied->extra, 7);
    EXPECT_EQ(write(*copy[0]), write(*list[0]));
    // typeid demands the exact class here; a dynamic_cast would also accept an element of a
    // derived class.
    EXPECT_EQ(typeid(*copy[1]), typeid(DayTypeEntry));
}

TEST_F(CloneTest, CloneOfUnregisteredObjectFails)
{
    NotRegistered n;
    EXPECT_EQ(n.clone_class(), nullptr);
    EXPECT_EQ(last_code(), OmErrC_ObjectNotRegistered);
    // rfind with start position 0 is a prefix test, so the rest of the message may vary.
    EXPECT_EQ(last_text().rfind("Object has invalid id -1", 0), 0u);
}

TEST_F(CloneTest, CompareAndAssign)
{
    DayType d = sample_day_type();
    DayType copy;
    ASSERT_EQ(copy.derived_assign(d, 0), OmErrC_ok);
    EXPECT_TRUE(copy.derived_compare(d, 0));
    ASSERT_EQ(copy.entry.size(), 1);
    EXPECT_NE(dynamic_cast<SpecialEntry*>(copy.entry[0]), nullptr);
    // The list grows from {1, 2} to {1, 2, 9} in the copy only, and that one element is enough to
    // make the comparison fail.
    copy.ref.push_back(9);
    EXPECT_FALSE(copy.derived_compare(d, 0));
}

TEST_F(CloneTest, AssignFromAnotherClassKeepsForeignLines)
{
    DayTypeEntry e;
    e.start = 5;
    e.comment = "c";
    DayType d;
    d.name = "before";
    ASSERT_EQ(d.derived_assign(e, 0), OmErrC_ok);
    // The entry's text has no name line, so the assignment leaves this field as it was instead of
    // resetting it.
    EXPECT_EQ(d.name, "before");
    EXPECT_EQ(d.get_nserentries(), 4); // start, end, timeType, comment
}

TEST_F(CloneTest, BaselineTracksStoredFieldsOnly)
{
    OmModObject watch;
    // With no baseline recorded, a watch counts as modified.
    EXPECT_TRUE(watch.is_modified());
    DayType d = sample_day_type();
    ASSERT_EQ(watch.record_baseline(&d), OmErrC_ok);
    EXPECT_FALSE(watch.is_modified());
    d.OmObject::block_signals(true); // not part of the text form
    EXPECT_FALSE(watch.is_modified());
    // The watch is not told of this change: is_modified() follows the live object given to
    // record_baseline, so that object must still exist when it is called.
    d.name = "Full day";
    EXPECT_TRUE(watch.is_modified());

    DayType other = sample_day_type();
    // Recording again replaces both the baseline and the watched object: d still differs from its
    // own baseline, yet the watch now reports no change.
    ASSERT_EQ(watch.record_baseline(&other), OmErrC_ok);
    EXPECT_FALSE(watch.is_modified());
    other.ref.clear();
    EXPECT_TRUE(watch.is_modified());
}

TEST_F(CloneTest, BaselineCopiesAndEquality)
{
    OmModObject a;
    OmModObject b;
    EXPECT_TRUE(a == b);
    DayType d = sample_day_type();
    ASSERT_EQ(a.record_baseline(&d), OmErrC_ok);
    EXPECT_FALSE(a == b);
    // The copy takes over the watched object along with the baseline, which is why the later
    // change to d.id shows through b too.
    b = a;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(b.is_modified());
    d.id = 99;
    EXPECT_TRUE(b.is_modified());
    OmModObject c(a);
    EXPECT_TRUE(c == a);
}

TEST_F(CloneTest, BaselineOfUnregisteredObjectFails)
{
    OmModObject watch;
    NotRegistered n;
    EXPECT_TRUE(isomerr(watch.record_baseline(&n)));
    // A failed recording leaves the watch in the modified state, as if nothing had been recorded.
    EXPECT_TRUE(watch.is_modified());
}

TEST_F(CloneTest, BaselinePrint)
{
    OmModObject watch;
    char* buffer = nullptr;
    std::size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    watch.print(f, 2);
    // The stream must be closed before buffer and size are read, since open_memstream sets them
    // only on a flush or close. The buffer then belongs to the caller, who frees it.
    std::fclose(f);
    EXPECT_EQ(std::string(buffer, size), "        OmModObject Object:\n");
    std::free(buffer);
}

// The development check writes its file in the working folder: the tests
// run it in a folder of their own and put the old one back.
class SelfTestTest : public CloneTest
{
protected:
    void SetUp() override
    {
        CloneTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_was = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    }
    void TearDown() override
    {
        // Leaving the folder here comes before m_dir is destroyed, which is when QTemporaryDir
        // removes it.
        QDir::setCurrent(m_was);
        CloneTest::TearDown();
    }
    bool leaves_no_file() const { return QDir(m_dir.path()).isEmpty(); }

    QTemporaryDir m_dir;
    QString m_was;
};

TEST_F(SelfTestTest, ARoundTripOfEachKindOfObjectIsLogged)
{
    const DayType d = sample_day_type();
    DayType into;
    DayTypeEntry other;
    NotRegistered unregistered;
    const std::string block = write(d);
    // A null into lets the check read into a new object; log is the complete expected output, so
    // an empty string means nothing may be logged.
    struct Case {
        const char* note;
        const OmObject& object;
        OmObject* into;
        bool verbose;
        bool passes;
        std::string log;
    } cases[] = {
        {"quiet, a new object", d, nullptr, false, true, ""},
        {"verbose, into a given object", d, &into, true, true,
         "Original Object DayType\n" + block + "Read Object DayType\n" + block +
             "Cloned Object DayType\n" + block},
        // Read into another class, the block comes back as that class with
        // the fields it does not know kept aside.
        {"into an object of another class", d, &other, false, false,
         "Read object DayType failed equality test.\n"},
        {"a class that is not registered", unregistered, nullptr, true, false,
         "Object not registered in class index.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        std::ostringstream log;
        EXPECT_EQ(c.object.selftest_serialisation(c.verbose, 0, &log, c.into), c.passes);
        EXPECT_EQ(log.str(), c.log);
        // Checked after failing cases too: the working file must be gone whichever way the check
        // ends.
        EXPECT_TRUE(leaves_no_file());
    }
    // Only the verbose case reads into this object, and it must hold the same content as d
    // afterwards.
    EXPECT_TRUE(into.derived_compare(d, 0));
}
