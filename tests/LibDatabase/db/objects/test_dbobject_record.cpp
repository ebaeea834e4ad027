// The stored record of a stored object: exact text, reading back, and the
// read rules of the base fields and the variable lines.
#include "LibDatabase/db/objcoretest.h"
#include "LibDatabase/db/objects/omdbobjectlink.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "tests/common/omtestutil.h"

#include <climits>
#include <memory>

namespace
{

// Pins the text of a stored object's record in both directions, from whole records down to single
// variable lines and links. The read helper turns text into a test item and hands over ownership,
// and record_of gives the text back, so many tests read, check the fields and write again. Other
// tests build the object by hand and compare its text with the expected one. The last two handle
// several create times in a row, where no record may pick up the date of a neighbour.
class DBObjectRecord : public ObjCoreFixture
{
protected:
    std::unique_ptr<ObjTestItem> read(const std::string& text)
    {
        OmObject* raw = nullptr;
        const int r = OmObject::object_from_string(text, raw, 0);
        EXPECT_FALSE(isomwarn(r)) << last_raised().text;
        auto* item = dynamic_cast<ObjTestItem*>(raw);
        // A record of another class still yields an object, but the cast gives null. That object
        // is deleted here, and callers get an empty pointer, which they must check before use.
        EXPECT_NE(item, nullptr);
        if (item == nullptr) {
            delete raw;
        }
        return std::unique_ptr<ObjTestItem>(item);
    }
};

// A record of the test item (tests/data/db/full_record.txt), written by hand
// from the field rules: base fields under the prefix "d", default fields left
// out, variables in their line form escaped once more by the record, a
// managed child and a script as nested blocks, and a line no field reads kept
// at the end of the block.
std::string full_record()
{
    return omtest::read_data("db/full_record.txt");
}

TEST_F(DBObjectRecord, FullRecordReadsAndWritesBackByteForByte)
{
    // Ends the test with a clear failure when the data file gives no text, before anything is
    // parsed.
    ASSERT_FALSE(full_record().empty());
    auto item = read(full_record());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->title(), "Kitchen\nfloor");
    EXPECT_EQ(item->get_id(), 17);
    EXPECT_EQ(item->get_obj_state(), OmDBObject::E_StateDeleted);
    EXPECT_EQ(item->get_parent_id(), 3);
    EXPECT_EQ(item->get_container_tag(), "A");
    EXPECT_EQ(item->get_member_tag(), "Object");
    EXPECT_EQ(item->get_specid(), 9);
    EXPECT_EQ(item->get_create_id(), 5);
    ASSERT_EQ(item->get_links("tag").size(), 1u);
    EXPECT_EQ(item->get_links("tag")[0].get_id(), 4);
    ASSERT_EQ(item->get_nvars(false), 2);
    // The stored value has been unescaped twice by now, once by the record and once by the
    // variable line, so it holds a real newline and a single backslash.
    EXPECT_EQ(item->get_var_value("Note", false), "two\nlines \\ x");
    EXPECT_FALSE(item->get_var_by_tag("Note", false)->isinitialised());
    EXPECT_TRUE(item->get_var_by_tag("Colour", false)->isinitialised());
    ASSERT_EQ(item->get_nmanaged_children(), 1);
    ASSERT_EQ(item->get_nscripts(), 1);
    EXPECT_EQ(item->get_script_no(0)->get_script(), "OmSet('a', 1);\nvar x = \"q\";");
    EXPECT_TRUE(item->get_object_serialised());

    // The byte comparison also covers what no getter above shows: the order of the fields and the
    // line that no field reads.
    EXPECT_EQ(record_of(*item), full_record());

    auto again = read(record_of(*item));
    ASSERT_TRUE(again);
    EXPECT_TRUE(*again == *item);
}

TEST_F(DBObjectRecord, BuiltObjectWritesTheExpectedRecord)
{
    ObjTestItem item;
    item.set_title("Kitchen\nfloor");
    item.set_id(17, OmDateUtils::now(), true);
    item.add_link(4, "tag");
    // A link without a tag and with id -1 is still written, as ":-1:".
    item.add_link(-1, "");
    item.add_var(new OmVariable("Colour", "red", true));
    item.add_var(new OmVariable("Note", "two\nlines \\ x", false));
    // Initialised and empty: not written.
    item.add_var(new OmVariable("Empty", "", true));
    // A derived variable is left out of the record even with a value: no line for Sum appears in
    // the expected text.
    auto* derived = new OmVariable("Sum", "3", true);
    derived->set_isderived(true);
    item.add_var(derived);
    item.add_script(new OmDBScript("on_edit", "x = 1;", ""));
    const OmDate created = OmDateUtils::now();
    // Without this step both times would be equal, and the modify time would be left out of the
    // record.
    advance(60);
    item.mark_changed("here.cpp:1", true);
    // The stamps are dates of the user's zone.
    const std::string ct = omdatetest::write(created);
    const std::string mt = omdatetest::write(OmDateUtils::now());
    EXPECT_EQ(ct.substr(0, 15) + mt.substr(0, 15), "000009030002027000109030002027");

    // A newline in the title is escaped once, to a backslash and n. In the variable Note it is
    // escaped twice, to two backslashes and n, and its single backslash becomes four; the C++
    // literal doubles them again. The location given to mark_changed does not appear in the
    // record.
    EXPECT_EQ(record_of(item), "{ObjTestItem\n"
                               "!title!Kitchen\\nfloor\n"
                               "!d+I!17\n"
                               "!d+L!tag:4:\n"
                               "!d+L!:-1:\n"
                               "!d+V!Colour#1 red\n"
                               "!d+V!Note#0 two\\\\nlines \\\\\\\\ x\n"
                               "!d+CT!" +
                                   ct + "\n!d+MT!" + mt +
                                   "\n"
                                   "@d+SC\n"
                                   "{OmDBScript\n"
                                   "!name!on_edit\n"
                                   "!script!x = 1;\n"
                                   "!shortcut!\n"
                                   "}\n"
                                   "}\n");
}

TEST_F(DBObjectRecord, DefaultObjectWritesNoBaseField)
{
    // Id, parent, state and times still have their defaults, so neither class writes more than its
    // name and the braces.
    EXPECT_EQ(record_of(ObjTestItem()), "{ObjTestItem\n}\n");
    EXPECT_EQ(record_of(OmDBObject()), "{OmDBObject\n}\n");
}

TEST_F(DBObjectRecord, ModifyTimeEqualToCreateTimeIsNotWritten)
{
    ObjTestItem item;
    // Setting the id with true also sets the create time, and the modify time is then the same.
    item.set_id(2, OmDateUtils::now(), true);
    const std::string text = record_of(item);
    EXPECT_NE(text.find("!d+CT!"), std::string::npos);
    EXPECT_EQ(text.find("!d+MT!"), std::string::npos);
    auto back = read(text);
    ASSERT_TRUE(back);
    // With no modify time in the text, the object takes over its create time.
    EXPECT_EQ(back->get_modify_time(), back->get_create_time());
}

TEST_F(DBObjectRecord, ReadRules)
{
    struct Case {
        const char* text;
        int id;
        int parent;
        char state;
        const char* note;
    };
    // The columns after the text are the expected id, parent and state. In the third row both
    // lines have the prefix q: the id 8 is still read, while the parent 2 is not and stays -1.
    const Case cases[] = {
        {"{ObjTestItem\n!d+I!4\n!d+P!4\n}\n", 4, -1, 'N', "a parent equal to the id is none"},
        {"{ObjTestItem\n!d+I!4\n!d+E!1\n}\n", 4, -1, 'N', "the field E is accepted"},
        {"{ObjTestItem\n!q+I!8\n!q+P!2\n}\n", 8, -1, 'N', "another prefix: only the id falls back"},
        {"{ObjTestItem\n!d+I!6\n!d+S!X\n}\n", 6, -1, 'N', "an unknown state reads as normal"},
        {"{ObjTestItem\n!d+I!6\n!d+S!L\n}\n", 6, -1, 'L', "state L is kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        auto item = read(c.text);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->get_id(), c.id);
        EXPECT_EQ(item->get_parent_id(), c.parent);
        EXPECT_EQ(item->get_obj_state(), c.state);
    }
    // The unknown letter is written back as it was, and the dropped E too.
    auto x = read("{ObjTestItem\n!d+I!6\n!d+S!X\n!d+E!1\n}\n");
    ASSERT_TRUE(x);
    // The state reads as normal, but the letter X is kept for writing. The E line is consumed by
    // the read, so it does not come back the way an unread line would.
    EXPECT_EQ(record_of(*x), "{ObjTestItem\n!d+I!6\n!d+S!X\n}\n");
}

// An empty variable line, as an older record's bare "!d+V" line comes back
// once converted, holds no variable: the record reads, and is written
// without it.
TEST_F(DBObjectRecord, AnEmptyVariableLineIsNoVariable)
{
    // Only a line that is wholly empty passes as no variable; one with text in the wrong form,
    // such as "broken", makes the read fail.
    auto x = read("{ObjTestItem\n!d+I!6\n!d+V!\n!d+V!Colour#1 red\n}\n");
    ASSERT_TRUE(x) << last_raised().text;
    EXPECT_EQ(x->get_nvars(false), 1);
    EXPECT_EQ(record_of(*x), "{ObjTestItem\n!d+I!6\n!d+V!Colour#1 red\n}\n");
}

TEST_F(DBObjectRecord, VariableLines)
{
    struct Case {
        const char* line;
        bool ok;
        const char* tag;
        const char* value;
        bool initialised;
    };
    // The tag ends at the first # or space, then come the flag 0 or 1, one space and the value. In
    // "Colour 1 a#b" the space comes first, so the later # belongs to the value. "Colour#1 " has
    // an empty value, while "Colour#1" lacks the space and is refused.
    const Case cases[] = {
        {"Colour#1 red", true, "Colour", "red", true},
        {"Colour 1 red", true, "Colour", "red", true},
        {"Colour#0 red", true, "Colour", "red", false},
        {"Colour#1 ", true, "Colour", "", true},
        {"Colour 1 a#b", true, "Colour", "a#b", true},
        {"Note#1 a\\nb", true, "Note", "a\nb", true},
        {"Colour#x red", false, "", "", false},
        {"Colour", false, "", "", false},
        {"Colour#1", false, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ObjTestItem item;
        const int r = item.var_from_string(c.line);
        EXPECT_EQ(isomwarn(r), !c.ok);
        if (!c.ok) {
            EXPECT_EQ(last_raised().code, static_cast<int>(OmErrC_FileLineInvalid));
            // A refused line must not leave a half-made variable behind.
            EXPECT_EQ(item.get_nvars(false), 0);
            continue;
        }
        const OmVariable* v = item.get_var_by_tag(c.tag, false);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->get_value(), c.value);
        EXPECT_EQ(v->isinitialised(), c.initialised);
    }
}

TEST_F(DBObjectRecord, ManyVariableLinesAndARepeatedTag)
{
    std::string text = "{ObjTestItem\n!d+I!3\n";
    // The values are longer than the buffer std::string commonly keeps inside itself, so each
    // needs storage of its own, and 40 of them make the list grow repeatedly.
    for (int i = 0; i < 40; ++i) {
        text += "!d+V!V" + std::to_string(i) + "#1 value " + std::to_string(i) +
                " with a text longer than a short string\n";
    }
    // A later line of the same tag sets the variable again.
    text += "!d+V!V7#0 again\n}\n";
    auto item = read(text);
    ASSERT_TRUE(item);
    // 41 lines give 40 variables: the second V7 replaces the value and clears the initialised flag
    // of the first instead of adding another.
    ASSERT_EQ(item->get_nvars(false), 40);
    EXPECT_EQ(item->get_var_by_index(0, false)->get_tag(), "V0");
    EXPECT_EQ(item->get_var_value("V39", false), "value 39 with a text longer than a short string");
    EXPECT_EQ(item->get_var_value("V7", false), "again");
    EXPECT_FALSE(item->get_var_by_tag("V7", false)->isinitialised());
    auto again = read(record_of(*item));
    ASSERT_TRUE(again);
    EXPECT_TRUE(*again == *item);
}

TEST_F(DBObjectRecord, VariablesReadFromLinesAreRegisteredPlainVariables)
{
    auto item = read("{ObjTestItem\n!d+V!A#1 a\n!d+V!B#1 b\n!d+V!C#0 c\n}\n");
    ASSERT_TRUE(item);
    const int variable_id = OmObject::get_id_from_name("OmVariable");
    // A negative id would mean the class name is not registered, and the comparisons below would
    // prove nothing.
    ASSERT_GE(variable_id, 0);
    ASSERT_EQ(item->get_nvars(false), 3);
    for (int i = 0; i < 3; ++i) {
        const OmVariable* v = item->get_var_by_index(i, false);
        EXPECT_EQ(v->get_class_id(), variable_id);
        EXPECT_EQ(v->get_class_name(), "OmVariable");
    }
    // A variable made before with lines of its own passes none on.
    ObjTestItem holder;
    auto* first = holder.add_var(new OmVariable("First", "1", true));
    std::istringstream none;
    // Gives the first variable an unread line to keep. The second variable is then made from a
    // line in the same holder and must start without such entries.
    first->save_unhandled_line("!future!x", none);
    ASSERT_EQ(first->get_nserentries(), 1);
    ASSERT_FALSE(isomwarn(holder.var_from_string("Second#1 2")));
    const OmVariable* second = holder.get_var_by_tag("Second", false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->get_nserentries(), 0);
    EXPECT_EQ(second->get_class_id(), variable_id);
}

TEST_F(DBObjectRecord, BadVariableLineFailsTheRead)
{
    OmObject* raw = nullptr;
    const int r = OmObject::object_from_string("{ObjTestItem\n!d+V!broken\n}\n", raw, 0);
    // Runs before the check and works for both outcomes, as raw starts as null and deleting null
    // does nothing.
    delete raw;
    EXPECT_TRUE(isomerr(r));
}

TEST_F(DBObjectRecord, OldModifyLocationIsClearedOnWrite)
{
    ObjTestItem item;
    item.mark_changed("place.cpp:7", true);
    // Called for its side effect: writing is what drops an old location. The first write comes at
    // once and keeps it; the next comes a day and one second later and clears it.
    record_of(item);
    EXPECT_EQ(item.get_modify_loc(), "place.cpp:7");
    advance(OmDate::C_DaySecs + 1);
    record_of(item);
    EXPECT_EQ(item.get_modify_loc(), "");
}

TEST_F(DBObjectRecord, LinkTextForms)
{
    struct Case {
        const char* text;
        const char* tag;
        int id;
        const char* rest;
    };
    // The tag runs to the first colon and the id to the next one; a newline ends either. A missing
    // id gives -1, but one that is no number gives 0, so "t::" and "t:ab:" differ. "a:b:c:d" gives
    // tag a, id 0 and leaves "c:d" in the stream. A number too large for an int stops at INT_MAX.
    const Case cases[] = {
        {"tag:4:", "tag", 4, ""},
        {":-1:", "", -1, ""},
        {"t::", "t", -1, ""},
        {"t:ab:", "t", 0, ""},
        {"t:12", "t", 12, ""},
        {"", "", -1, ""},
        {"plain", "plain", -1, ""},
        {"t:3:more", "t", 3, "more"},
        {"t:5\nnext", "t", 5, "next"},
        {"t: 7:", "t", 7, ""},
        {"t:-3:", "t", -3, ""},
        {"a:b:c:d", "a", 0, "c:d"},
        {"t:+8:", "t", 8, ""},
        {"\n4:", "", -1, "4:"},
        {"t:99999999999:", "t", INT_MAX, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        OmDBObjectLink link;
        in >> link;
        EXPECT_EQ(link.get_tag(), c.tag);
        EXPECT_EQ(link.get_id(), c.id);
        std::string rest;
        std::getline(in, rest);
        // The operator may take no more than the link itself, as whatever follows in the stream
        // belongs to the next reader.
        EXPECT_EQ(rest, c.rest);
        // The record reads the same text in place.
        OmDBObjectLink direct(9, "old");
        // The link starts with other values, so a field that read_stored failed to set would show
        // in the comparison.
        direct.read_stored(c.text);
        EXPECT_EQ(direct, link);
    }
    std::ostringstream out;
    out << OmDBObjectLink(-1, "");
    EXPECT_EQ(out.str(), ":-1:");
}

TEST_F(DBObjectRecord, CopyAndCompare)
{
    ASSERT_FALSE(full_record().empty());
    auto item = read(full_record());
    ASSERT_TRUE(item);
    ObjTestItem copy(*item);
    EXPECT_TRUE(copy == *item);
    EXPECT_EQ(copy.get_nmanaged_children(), 1);
    // The copy has a child object of its own, of the same class, rather than sharing the pointer
    // with the original.
    EXPECT_NE(copy.get_managed_child(0), item->get_managed_child(0));
    EXPECT_EQ(copy.get_managed_child(0)->get_class_name(), "ObjTestItem");

    // Ids, times and spec ids take no part; variables do.
    copy.set_id(99, OmDate::C_Blank, true);
    copy.set_specid(1);
    EXPECT_TRUE(copy == *item);
    copy.set_var_value("Colour", "blue", false);
    EXPECT_FALSE(copy == *item);

    // Self-assignment draws a new stamp and asks for an update of variables.
    const long before = item->get_last_update();
    *item = *item;
    EXPECT_GT(item->get_last_update(), before);
    EXPECT_TRUE(item->get_trigger_update_vars());
}

// Create times read one after another, the same text again or another: every
// record gets the date its own text names, as a read on its own gives it, in
// each of three zones, one read after the other.
TEST_F(DBObjectRecord, CreateTimesReadOneAfterAnotherAreThoseOfTheirTexts)
{
    // The last one is read by the zone's rules of summer time.
    const char* const texts[] = {
        "000009030002027000000",
        "000009030002027000000",
        "000010030002027000000",
        "000009030002027000000",
        "1790000000",
        "000009030002027000000",
        "1790000000",
        "123456000009030002027000000",
        "000000010007020240000000",
        "1790000000",
    };
    auto record = [](const std::string& ct) {
        return "{ObjTestItem\n!d+I!4\n!d+CT!" + ct + "\n}\n";
    };
    // The lambda returns nothing, so a failing ASSERT leaves only this call and the remaining
    // zones are still checked.
    auto check = [&](const char* zone) {
        SCOPED_TRACE(zone);
        // The zone holds until the end of this call, so the expected dates and the checked reads
        // both use it.
        omdatetest::TzScope tz(zone);
        std::vector<std::string> expected;
        for (const char* t : texts) {
            auto alone = read(record(t));
            ASSERT_TRUE(alone);
            // The zone offset is joined to the written date, so two dates that write alike but
            // carry different offsets do not pass as equal.
            expected.push_back(omdatetest::write(alone->get_create_time()) + " " +
                               std::to_string(alone->get_create_time().get_timezone()));
        }
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            SCOPED_TRACE(texts[i]);
            auto item = read(record(texts[i]));
            ASSERT_TRUE(item);
            EXPECT_EQ(omdatetest::write(item->get_create_time()) + " " +
                          std::to_string(item->get_create_time().get_timezone()),
                      expected[i]);
        }
    };
    check("UTC");
    // The same texts follow in another zone, so a date remembered from the zone before would show
    // up here.
    check("Europe/Berlin");
    check("America/New_York");
}

// Records written one after another each carry their own create time, the
// same one again or another.
TEST_F(DBObjectRecord, CreateTimesWrittenOneAfterAnotherAreTheirOwn)
{
    const OmDate first = OmDateUtils::now();
    advance(3600);
    const OmDate second = OmDateUtils::now();
    // The order covers a repeat, a change, a return to an earlier date, and a blank one between
    // two that are set.
    const OmDate order[] = {first, first, second, first, OmDate::C_Blank, second, second};
    for (const OmDate& created : order) {
        ObjTestItem item;
        item.set_id(3, created, true);
        const std::string text = record_of(item);
        if (created.is_blank()) {
            // A blank create time writes no field at all, even directly after a record that had
            // one.
            EXPECT_EQ(text.find("!d+CT!"), std::string::npos);
            continue;
        }
        // The newline in the searched text makes the whole value match, not just its beginning.
        EXPECT_NE(text.find("!d+CT!" + omdatetest::write(created) + "\n"), std::string::npos)
            << text;
    }
}

} // namespace
