// The class registry: registration, look-ups, create functions and the type
// check done before creation.
#include "objecttestclasses.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

// These tests check the class registry in two settings: the one that omclassindex() returns, which
// the test classes are already in, and local OmObjectIndex objects that start empty and get known
// ids. Expected failures are read back through last_code() and last_text() of the shared error
// object, so the order of calls before such a check matters. The last test takes the installed
// registry out, works with its own and puts the first one back.
class RegistryTest : public ObjectTest
{
};

TEST_F(RegistryTest, EveryTestClassIsRegisteredOnce)
{
    EXPECT_TRUE(omclassindex()->has_library("objecttest"));
    // The library is already in, so a second add_library call is refused with false and must not
    // register its classes again.
    EXPECT_FALSE(omclassindex()->add_library("objecttest", &objecttest_register_classes));
    for (const std::string& name : objecttest_class_names()) {
        const OmObjectIndexEntry* e = omclassindex()->find_name(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_NE(e->get_create_fn(), nullptr) << name;
        EXPECT_TRUE(e->has_probe()) << name;
        // This compares addresses, so the look-up by name and the one by id must end at the very
        // same entry, not just at equal ones.
        EXPECT_EQ(omclassindex()->find_id(e->get_id()), e) << name;
    }
}

TEST_F(RegistryTest, ObjectsCarryTheMostDerivedClassId)
{
    SpecialEntry s;
    EXPECT_EQ(s.get_class_name(), "SpecialEntry");
    EXPECT_EQ(s.get_class_id(), OmObject::get_id_from_name("SpecialEntry"));
    TwoNames two;
    EXPECT_EQ(two.get_class_name(), "TwoNames");
    // The second name is registered as well, yet the object above reports TwoNames.
    EXPECT_NE(OmObject::get_id_from_name("OldTwoNames"), -1);
}

TEST_F(RegistryTest, SecondRegistrationKeepsTheFirst)
{
    OmObjectIndex index;
    // Both ids start at -1, so a 0 afterwards proves that append wrote the id back, also when the
    // name was already taken.
    int first = -1;
    int second = -1;
    index.append("A", &DayType::create_omobject, first);
    index.append("A", &Sample::create_omobject, second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(index.size(), 1);
    EXPECT_EQ(index.find_name("A")->get_create_fn(), &DayType::create_omobject);
}

TEST_F(RegistryTest, LookUps)
{
    OmObjectIndex index;
    int id = -1;
    index.append("A", &DayType::create_omobject, id);
    EXPECT_EQ(index.find_name("B"), nullptr);
    // An id of -1 means "not registered" and gives null without raising an error. Id 1 is just
    // past the single entry, whose id is 0, and raises the bounds error.
    EXPECT_EQ(index.find_id(-1), nullptr);
    EXPECT_EQ(last_code(), 0);
    EXPECT_EQ(index.find_id(1), nullptr);
    EXPECT_EQ(last_code(), OmErrC_ArrayBounds);
    // rfind with start 0 can match only at the beginning, so this is a prefix test and any text
    // after it is left open.
    EXPECT_EQ(last_text().rfind("Element 1 out of bounds (1 items)", 0), 0u);
    EXPECT_EQ(OmObject::get_id_from_name("NoSuchClass"), -1);

    OmObjectIndex copy(index);
    EXPECT_EQ(copy, index);
    // Emptying the copy must leave the source alone: it still holds its one entry, so the two now
    // differ.
    copy.set_defaults(true);
    EXPECT_EQ(copy.size(), 0);
    EXPECT_NE(copy, index);
}

TEST_F(RegistryTest, UnregisteredClassHasNoName)
{
    NotRegistered n;
    EXPECT_EQ(n.get_class_id(), -1);
    EXPECT_EQ(n.get_class_name(), "");
    EXPECT_EQ(last_code(), OmErrC_ObjectNotRegistered);
    EXPECT_EQ(last_text().rfind("Object has invalid id -1", 0), 0u);
    OmObjectIndexEntry* entry = nullptr;
    // Clearing drops the error of the unregistered object, so the text read next can come only
    // from the look-up below.
    get_omerror()->clear_all();
    DayType d;
    EXPECT_TRUE(isomerr(d.get_class_index_entry("NoSuchClass", entry)));
    EXPECT_EQ(last_text().rfind("Object NoSuchClass not in class index", 0), 0u);
    EXPECT_EQ(d.get_class_index_entry("Sample", entry), OmErrC_ok);
    EXPECT_EQ(entry->get_name(), "Sample");
}

TEST_F(RegistryTest, CreateFunctionContract)
{
    OmObject* out = nullptr;
    ASSERT_EQ(DayType::create_omobject(out, nullptr), OmErrC_ok);
    // The create function hands over a new object through its reference argument; the unique_ptr
    // frees it at the end of the test.
    std::unique_ptr<OmObject> fresh(out);
    EXPECT_NE(dynamic_cast<DayType*>(out), nullptr);

    Sample other;
    // A Sample cannot be cast to DayType, so creation fails. The pointer passed in must keep its
    // old value, as the caller still owns that object.
    OmObject* unchanged = fresh.get();
    EXPECT_TRUE(isomerr(DayType::create_omobject(unchanged, &other)));
    EXPECT_EQ(unchanged, fresh.get());
    EXPECT_EQ(last_code(), OmErrC_DynamicCast);
    EXPECT_EQ(last_text().rfind("Dynamic cast to DayType failed.", 0), 0u);
}

TEST_F(RegistryTest, KindCheckWithoutCreating)
{
    const OmObjectIndexEntry* special = omclassindex()->find_name("SpecialEntry");
    const OmObjectIndexEntry* unrelated = omclassindex()->find_name("Unrelated");
    // The entry answers for its own class, for a base class and for the root, without the test
    // making any object.
    EXPECT_TRUE(special->is_kind_of<SpecialEntry>());
    EXPECT_TRUE(special->is_kind_of<DayTypeEntry>());
    EXPECT_TRUE(special->is_kind_of<OmObject>());
    EXPECT_FALSE(special->is_kind_of<DayType>());
    EXPECT_FALSE(unrelated->is_kind_of<DayTypeEntry>());
    // Asked twice: the cached answer.
    EXPECT_FALSE(unrelated->is_kind_of<DayTypeEntry>());
}

TEST_F(RegistryTest, CopiesCompareEqualAndDefaultsClearKeptLines)
{
    DayType d;
    ASSERT_EQ(d.object_from_string("{DayType\n!odd!1\n}\n", 0), OmErrC_ok);
    DayType c;
    // The casts select the assignment and comparison of OmObject, so the test covers the part that
    // every object shares, here the line kept from the text.
    static_cast<OmObject&>(c) = d;
    EXPECT_TRUE(static_cast<OmObject&>(c) == d);
    // The qualified call bypasses any override in DayType. Kept lines go with either argument,
    // false here and true below.
    c.OmObject::set_defaults(false);
    EXPECT_EQ(c.get_nserentries(), 0);
    EXPECT_FALSE(static_cast<OmObject&>(c) == d);
    d.OmObject::set_defaults(true);
    EXPECT_EQ(d.get_nserentries(), 0);
}

TEST_F(RegistryTest, PrintFormat)
{
    OmObjectIndex index;
    int id = -1;
    index.append("Alpha", &DayType::create_omobject, id);
    char* buffer = nullptr;
    std::size_t size = 0;
    // The stream sets buffer and size when it is flushed or closed, so they may be read only after
    // fclose, and the buffer must be freed by the caller.
    FILE* f = open_memstream(&buffer, &size);
    index.print(f, 1);
    std::fclose(f);
    // Indent level 1 puts the heading at 4 spaces, the entry at 8 and its fields at 9.
    EXPECT_EQ(std::string(buffer, size), "    OmObjectIndex Object:\n"
                                         "        OmObjectIndexEntry Object:\n"
                                         "         ID   = 0\n"
                                         "         Name = Alpha\n");
    std::free(buffer);
}

// Look-ups remembered from an earlier registry, or from before the registry
// was emptied, never answer for the current one.
TEST_F(RegistryTest, LookUpsFollowEmptyingAndNewRegistries)
{
    int id = -1;
    {
        OmObjectIndex index;
        index.append("A", &DayType::create_omobject, id);
        index.append("B", &Sample::create_omobject, id);
        ASSERT_NE(index.find_name("B"), nullptr);
        EXPECT_EQ(index.find_name("B")->get_id(), 1);
        index.set_defaults(true);
        EXPECT_EQ(index.find_name("B"), nullptr);
        // Numbering restarts after emptying: B had id 1 behind A and now gets 0, so a remembered
        // answer would show up as a wrong id.
        index.append("B", &Sample::create_omobject, id);
        EXPECT_EQ(id, 0);
        ASSERT_NE(index.find_name("B"), nullptr);
        EXPECT_EQ(index.find_name("B")->get_id(), 0);
    }
    // Likely at the same address as the one above.
    OmObjectIndex other;
    EXPECT_EQ(other.find_name("B"), nullptr);
    other.append("A", &DayType::create_omobject, id);
    // B has id 1 as it first had above, but another create function, so an answer left from the
    // earlier registry would be noticed.
    other.append("B", &DayType::create_omobject, id);
    ASSERT_NE(other.find_name("B"), nullptr);
    EXPECT_EQ(other.find_name("B")->get_create_fn(), &DayType::create_omobject);
    // The view is "B" with an "x" right behind it in memory, so the look-up has to respect the
    // length and not read on to a terminator.
    EXPECT_EQ(other.find_name(std::string_view("Bx").substr(0, 1))->get_id(), 1);
}

// Many more classes than a first table holds, looked up by other threads
// while they are added; emptying and copying keep every look-up right.
TEST_F(RegistryTest, LookUpsWhileClassesAreAdded)
{
    constexpr int C_Names = 600;
    std::vector<std::string> names;
    for (int i = 0; i < C_Names; ++i) {
        names.push_back("Class" + std::to_string(i * 7919));
    }
    OmObjectIndex index;
    std::atomic<int> added{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&] {
            while (added.load() < C_Names) {
                // The count is raised only after append has returned, so each name below this
                // snapshot must be found with its final id.
                const int known = added.load();
                for (int i = 0; i < known; ++i) {
                    const OmObjectIndexEntry* e = index.find_name(names[i]);
                    if (e == nullptr || e->get_id() != i) {
                        ++wrong;
                    }
                }
            }
        });
    }
    for (int i = 0; i < C_Names; ++i) {
        int id = -1;
        index.append(names[i], &DayType::create_omobject, id);
        ASSERT_EQ(id, i);
        added.store(i + 1);
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(wrong.load(), 0);
    for (int i = 0; i < C_Names; ++i) {
        int id = -1;
        // Registering every name again changes neither the ids nor the create functions, also at
        // this size.
        index.append(names[i], &Sample::create_omobject, id);
        EXPECT_EQ(id, i);
        ASSERT_NE(index.find_name(names[i]), nullptr);
        EXPECT_EQ(index.find_name(names[i])->get_create_fn(), &DayType::create_omobject);
    }
    EXPECT_EQ(index.size(), C_Names);

    // The copy is taken before emptying and must answer from its own entries afterwards.
    OmObjectIndex copy(index);
    index.set_defaults(true);
    EXPECT_EQ(index.find_name(names[0]), nullptr);
    EXPECT_EQ(index.find_name(names[C_Names - 1]), nullptr);
    for (int i = 0; i < C_Names; ++i) {
        ASSERT_NE(copy.find_name(names[i]), nullptr) << names[i];
        EXPECT_EQ(copy.find_name(names[i])->get_id(), i);
    }
    int id = -1;
    // The sixth name had id 5 and is now the first entry with id 0, while its neighbour stays
    // unknown.
    index.append(names[5], &Sample::create_omobject, id);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(index.find_name(names[5])->get_create_fn(), &Sample::create_omobject);
    EXPECT_EQ(index.find_name(names[4]), nullptr);
}

// Objects made one after another take their class ids from the registry in
// use, also after it was emptied or replaced by one that numbers the
// classes differently.
TEST_F(RegistryTest, ObjectsFollowTheRegistryInUse)
{
    const auto check = [](const char* when) {
        SpecialEntry entry;
        EXPECT_EQ(entry.get_class_id(), OmObject::get_id_from_name("SpecialEntry")) << when;
        EXPECT_EQ(entry.get_class_name(), "SpecialEntry") << when;
        TwoNames two;
        EXPECT_EQ(two.get_class_id(), OmObject::get_id_from_name("TwoNames")) << when;
        Sample sample;
        EXPECT_EQ(sample.get_class_id(), OmObject::get_id_from_name("Sample")) << when;
    };
    check("before");
    // The second run covers objects made once their classes have already been looked up in this
    // registry.
    check("again");
    const int before = OmObject::get_id_from_name("SpecialEntry");

    OmObjectIndex* installed = omclassindex();
    OmObjectIndex::detach(installed);
    auto* fresh = new OmObjectIndex();
    ASSERT_TRUE(OmObjectIndex::install(fresh, false));
    int id = -1;
    // The filler shifts the numbers: with ids given in order of adding, Sample gets 1, TwoNames 2
    // and SpecialEntry 3.
    fresh->append("Filler", &Sample::create_omobject, id);
    fresh->add<Sample>("Sample");
    fresh->add<TwoNames>("TwoNames");
    fresh->add<SpecialEntry>("SpecialEntry");
    EXPECT_NE(OmObject::get_id_from_name("SpecialEntry"), before);
    check("new registry");
    check("new registry, again");
    fresh->set_defaults(true);
    // The reverse order gives the same classes other ids at an unchanged registry address, so the
    // address alone cannot tell whether a remembered id still holds.
    fresh->add<SpecialEntry>("SpecialEntry");
    fresh->add<TwoNames>("TwoNames");
    fresh->add<Sample>("Sample");
    check("emptied");
    OmObjectIndex copy;
    copy.append("Filler", &Sample::create_omobject, id);
    copy.add<TwoNames>("TwoNames");
    copy.add<Sample>("Sample");
    copy.add<SpecialEntry>("SpecialEntry");
    *fresh = copy;
    check("assigned");

    // The temporary registry is detached before it is deleted, and the first one goes back in
    // because other tests look up their classes there.
    OmObjectIndex::detach(fresh);
    ASSERT_TRUE(OmObjectIndex::install(installed, true));
    delete fresh;
    check("restored");
    EXPECT_EQ(OmObject::get_id_from_name("SpecialEntry"), before);
}
