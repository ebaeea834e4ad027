/*
 * Checks an array of pointers and its keyed variant: who deletes the elements, how they are
 * reordered, how misuse is reported, and whether the keys stay in step with the elements. A static
 * count of destroyed items is the shared measure, set to zero before each test and compared after
 * steps that must or must not delete. Element order is compared through a string built from the
 * array. For misuse, a test looks at the returned code or pointer and then reads the system
 * information text right after the failing call, before another call can change it.
 */
#include "LibCore/ptrarray/omptrarrayindex.h"
#include "tests/LibCore/error/errorfixture.h"

#include <functional>
#include <memory>
#include <string>

namespace
{

// Counts its deletions, so ownership faults show as wrong counts.
struct Item {
    // Counts every destroyed item, including copies and items on the stack, so expected numbers
    // depend on where a scope ends.
    static int deleted;
    int value;
    std::string name;
    // The optional name tells items of equal value apart, which the sort tests need to see their
    // order.
    explicit Item(int v, std::string n = "") : value(v), name(std::move(n)) {}
    Item(const Item&) = default;
    ~Item() { ++deleted; }
    bool operator==(const Item& o) const { return value == o.value; }
};
int Item::deleted = 0;

// Returns 1 only if a must come after b. Equal values give 0, so the sort alone decides their
// order.
int after(Item& a, Item& b)
{
    return a.value > b.value ? 1 : 0;
}

// Shows the name if there is one, otherwise the value, with a blank after each item. Expected
// strings therefore end in a blank. A null element would be dereferenced.
std::string order(const OmPtrArray<Item>& a)
{
    std::string s;
    for (Item* i : a) {
        s += i->name.empty() ? std::to_string(i->value) : i->name;
        s += ' ';
    }
    return s;
}

class PtrArrayTest : public ErrorFixture
{
protected:
    void SetUp() override
    {
        ErrorFixture::SetUp();
        Item::deleted = 0;
    }
};

} // namespace

TEST_F(PtrArrayTest, OwnershipDeletesOnceAndOnlyWhenOwning)
{
    {
        OmPtrArray<Item> owning(true);
        owning.push_back(new Item(1));
        owning.push_back(new Item(2));
        owning.push_back(new Item(3));
        // The array goes from 1 2 3 to 2 3, then set() deletes the 2 and leaves 9 3. Taking the 9
        // deletes nothing. The explicit delete makes three and clear() makes four.
        owning.remove(0);
        EXPECT_EQ(Item::deleted, 1);
        owning.set(0, new Item(9));
        EXPECT_EQ(Item::deleted, 2);
        Item* taken = owning.take(0);
        EXPECT_EQ(Item::deleted, 2);
        delete taken;
        owning.clear();
        EXPECT_EQ(Item::deleted, 4);
        // Left in the array on purpose, so that its destructor has to make the fifth deletion.
        owning.push_back(new Item(5));
    }
    EXPECT_EQ(Item::deleted, 5);

    // These live on the stack, so an array that owned them would delete memory that never came
    // from new. They outlive the last check and are not in its count.
    Item a(1), b(2);
    {
        OmPtrArray<Item> view(false);
        view.push_back(&a);
        view.push_back(&b);
        OmPtrArray<Item> copy(view, true); // an owning copy holds new copies
        EXPECT_NE(copy[0], &a);
        view.clear();
    }
    EXPECT_EQ(Item::deleted, 7); // only the two copies
}

TEST_F(PtrArrayTest, MovingAppendHandsElementsOver)
{
    OmPtrArray<Item> a, b;
    a.push_back(new Item(1));
    b.push_back(new Item(2));
    b.push_back(new Item(3));
    a += std::move(b);
    EXPECT_EQ(order(a), "1 2 3 ");
    EXPECT_EQ(b.size(), 0);
    // Taking from itself must change nothing. Emptying the source after the transfer would lose
    // all elements here.
    a.take_all(a);
    EXPECT_EQ(order(a), "1 2 3 ");
    EXPECT_EQ(Item::deleted, 0);
}

TEST_F(PtrArrayTest, MisuseIsReported)
{
    OmPtrArray<Item> a;
    EXPECT_TRUE(isomerr(a.push_back(nullptr)));
    EXPECT_EQ(a.size(), 0);
    EXPECT_EQ(omsysinfo_get(), "Assertion Failed: nentry != nullptr");
    a.push_back(new Item(1));
    // An owning array that accepted this stack object would later delete it, so the refused insert
    // must not keep the pointer.
    Item outside(2);
    EXPECT_TRUE(isomerr(a.insert(2, &outside)));
    EXPECT_EQ(omsysinfo_get(), "Element 2 out of bounds (1 items)");
    // An index equal to the size appends. With one item, 1 is valid and 2 would leave a gap.
    EXPECT_EQ(a.insert(1, new Item(3)), OmErrC_ok);
    // Ownership is fixed once elements exist, since a switch would leave it unclear who deletes
    // them.
    EXPECT_TRUE(isomerr(a.set_managed(false)));
    EXPECT_EQ(omsysinfo_get(), "The array already contains values.");
    EXPECT_TRUE(a.is_managed());
    auto owned = std::make_unique<Item>(7);
    Item& stranger = *owned;
    EXPECT_TRUE(isomerr(a.remove_ptr(&stranger)));
    EXPECT_EQ(omsysinfo_get(), "Could not locate pointer in array to remove.");
    EXPECT_EQ(a.find_ptr(&stranger, 5), -1);
    EXPECT_EQ(omsysinfo_get(), "Element 5 out of bounds (2 items)");
    // Emptied first, because the next search must not record an error: start 0 in an empty array
    // simply finds nothing, unlike start 5 among two items.
    get_omerror()->clear_all();
    OmPtrArray<Item> empty;
    EXPECT_EQ(empty.find_ptr(&stranger, 0), -1);
    EXPECT_FALSE(get_omerror()->is_error());
}

TEST_F(PtrArrayTest, BinaryInsertionSortOrder)
{
    // Both bounds are inclusive. An upper bound of -1 or beyond the end means the last element.
    // Sorting 5 4 3 2 1 from 1 to 3 reorders only 4 3 2, giving 5 2 3 4 1.
    struct Case {
        std::vector<std::pair<int, std::string>> in;
        int lo, hi;
        std::string out;
    } cases[] = {
        {{{3, ""}, {1, ""}, {2, ""}}, 0, -1, "1 2 3 "},
        // Equal elements end reversed: the sort is not stable.
        {{{1, "A1"}, {1, "A2"}}, 0, -1, "A2 A1 "},
        {{{5, ""}, {4, ""}, {3, ""}, {2, ""}, {1, ""}}, 1, 3, "5 2 3 4 1 "},
        {{{2, "a"}, {1, "b"}, {2, "c"}, {1, "d"}}, 0, -1, "d b c a "},
        {{{9, ""}, {8, ""}, {7, ""}}, 0, 99, "7 8 9 "},
    };
    for (const Case& c : cases) {
        OmPtrArray<Item> a;
        for (const auto& p : c.in) {
            a.push_back(new Item(p.first, p.second));
        }
        EXPECT_EQ(a.sort(after, c.lo, c.hi), OmErrC_ok);
        EXPECT_EQ(order(a), c.out);
    }
    OmPtrArray<Item> a;
    a.push_back(new Item(1));
    a.push_back(new Item(2));
    // Unlike the upper bound, a lower bound past the last element is an error.
    EXPECT_TRUE(isomerr(a.sort(after, 2, -1)));
    EXPECT_TRUE(isomerr(a.sort(nullptr, 0, -1)));
    EXPECT_EQ(omsysinfo_get(), "Null function pointer");
}

TEST_F(PtrArrayTest, Reverse)
{
    OmPtrArray<Item> a;
    for (int i = 1; i <= 5; ++i) {
        a.push_back(new Item(i));
    }
    a.reverse(1, -1);
    EXPECT_EQ(order(a), "1 5 4 3 2 ");
    // A start behind the end is an empty range and leaves the order alone.
    a.reverse(3, 2);
    EXPECT_EQ(order(a), "1 5 4 3 2 ");
}

TEST_F(PtrArrayTest, IndexedArray)
{
    OmPtrArrayIndex<Item, std::string> idx;
    idx.add("b", new Item(2));
    idx.add("a", new Item(1));
    EXPECT_EQ(idx.get("a")->value, 1);
    // Positions follow insertion, not key order, so "b" stays at 0.
    EXPECT_EQ(idx.tag(0), "b");

    OmPtrArrayIndex<Item, std::string> copy;
    copy = idx;
    EXPECT_NE(copy.get("a"), idx.get("a"));
    EXPECT_EQ(copy.get("a")->value, 1);
    // The copy's keys must name the copy's own elements. Keys taken over unchanged would point
    // into the source array.
    EXPECT_EQ(copy.get("a"), copy[1]);

    EXPECT_EQ(idx.extract_value("zzz"), nullptr);
    EXPECT_EQ(omsysinfo_get(), "Value not found.");
    EXPECT_EQ(idx.size(), 2);

    idx.replace(0, new Item(20));
    EXPECT_EQ(idx.get("b")->value, 20);
    // The replacement above already deleted an item, so only the difference is compared.
    const int before = Item::deleted;
    EXPECT_EQ(idx.remove_value("b"), OmErrC_ok);
    EXPECT_EQ(Item::deleted, before + 1);
    EXPECT_EQ(idx.get("b"), nullptr);
    Item* out = idx.extract(0);
    ASSERT_NE(out, nullptr);
    EXPECT_FALSE(idx.contains("a"));
    delete out;
    EXPECT_EQ(idx.extract(3), nullptr);
    EXPECT_EQ(omsysinfo_get(), "Index 3 out of bounds.");
}

TEST_F(PtrArrayTest, ElementUnderTwoKeys)
{
    OmPtrArrayIndex<Item, std::string> idx;
    // Two keys, but one element: it counts once in the size and must be deleted once.
    Item* e = new Item(1);
    idx.add("b", e);
    idx.set_key("a", e);
    idx.add("c", new Item(3));
    EXPECT_EQ(idx.tag(0), "a") << "first key in key order";

    // The element leaves the array, so neither key may still name it.
    Item* out = idx.extract_value("b");
    EXPECT_EQ(out, e);
    EXPECT_FALSE(idx.contains("a"));
    EXPECT_FALSE(idx.contains("b"));
    EXPECT_EQ(idx.size(), 1);
    delete out;

    Item* f = new Item(5);
    idx.add("x", f);
    idx.set_key("y", f);
    // Removing through one key deletes the element, so the other key would dangle if it stayed.
    EXPECT_EQ(idx.remove_value("y"), OmErrC_ok);
    EXPECT_EQ(idx.get("x"), nullptr);

    // A replacement takes over every key of the old element.
    idx.set_key("d", idx[0]);
    idx.replace(0, new Item(30));
    EXPECT_EQ(idx.get("c")->value, 30);
    EXPECT_EQ(idx.get("d")->value, 30);
}

// The array's own removal, taking and replacement leave no key naming an
// element that is gone.
TEST_F(PtrArrayTest, InheritedChangesKeepTheIndex)
{
    // Each case changes a fresh array holding a=1 and b=2. Setting a new element drops the key of
    // the old one, unlike replace(), which passes it on. Setting the same element again must
    // neither delete it nor lose its key.
    struct Case {
        const char* note;
        std::function<void(OmPtrArrayIndex<Item, std::string>&)> change;
        const char* keys; // what the index holds afterwards: key=value
    } const cases[] = {
        {"remove", [](OmPtrArrayIndex<Item, std::string>& i) { EXPECT_EQ(i.remove(0), OmErrC_ok); },
         "b=2 "},
        {"take",
         [](OmPtrArrayIndex<Item, std::string>& i) {
             // A taken element belongs to the caller, and the smart pointer deletes it.
             std::unique_ptr<Item> out(i.take(1));
             EXPECT_EQ(out->value, 2);
         },
         "a=1 "},
        {"remove by pointer",
         [](OmPtrArrayIndex<Item, std::string>& i) { EXPECT_EQ(i.remove_ptr(i[1]), OmErrC_ok); },
         "a=1 "},
        {"set",
         [](OmPtrArrayIndex<Item, std::string>& i) { EXPECT_EQ(i.set(0, new Item(7)), OmErrC_ok); },
         "b=2 "},
        {"set the same element",
         [](OmPtrArrayIndex<Item, std::string>& i) { EXPECT_EQ(i.set(0, i[0]), OmErrC_ok); },
         "a=1 b=2 "},
        {"remove out of range",
         [](OmPtrArrayIndex<Item, std::string>& i) { EXPECT_NE(i.remove(5), OmErrC_ok); },
         "a=1 b=2 "},
    };
    for (const Case& c : cases) {
        OmPtrArrayIndex<Item, std::string> idx;
        idx.add("a", new Item(1));
        idx.add("b", new Item(2));
        c.change(idx);
        std::string keys;
        for (const auto& entry : idx.index()) {
            // The pointer is looked up by address before its value is read, so a key left for a
            // deleted element fails here instead of reading freed memory.
            ASSERT_GE(idx.find_ptr(entry.second), 0) << c.note << ": key " << entry.first;
            keys += entry.first + "=" + std::to_string(entry.second->value) + " ";
        }
        EXPECT_EQ(keys, c.keys) << c.note;
        get_omerror()->clear_all();
    }
}
