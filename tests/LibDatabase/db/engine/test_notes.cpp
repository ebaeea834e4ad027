// Database notes: summary line, stamps of the setters, stored record.
#include "LibDatabase/db/engine/omdbnote.h"
#include "LibDatabase/db/objcoretest.h"

#include <memory>

namespace
{

// Exercises OmDBNote objects directly, without loading a database: text cut to a summary line,
// update stamps, a round trip through the stored record, comparison, and the factory's type check.
class Notes : public ObjCoreFixture
{
};

TEST_F(Notes, SummaryLine)
{
    struct Case {
        const char* text;
        const char* line;
    };
    // The line ends before the first '\n' and nothing else is trimmed, so "carriage\r\nreturn"
    // keeps its '\r' and a leading break gives "".
    const Case cases[] = {
        {"", ""},
        {"one line", "one line"},
        {"first\nsecond", "first"},
        {"\nstarts with a break", ""},
        {"carriage\r\nreturn", "carriage\r"},
    };
    for (const Case& c : cases) {
        OmDBNote note;
        note.set_text(c.text);
        EXPECT_EQ(note.get_note_line(), c.line) << c.text;
    }
}

TEST_F(Notes, SettersStampOnlyStoredChanges)
{
    OmDBNote note;
    EXPECT_EQ(note.get_active(), OmDBNote::E_Inactive);
    EXPECT_EQ(note.get_type(), -1);
    const long start = note.get_last_update();
    // Text and type are set to the values they already have; the active value does change, yet it
    // must not move the stamp either.
    note.set_text("");
    note.set_type(-1);
    note.set_active(OmDBNote::E_ActiveKeep);
    EXPECT_EQ(note.get_last_update(), start);
    note.set_type(89);
    // Strictly greater, although the calls follow at once: two changes may not share a stamp.
    EXPECT_GT(note.get_last_update(), start);
    const long typed = note.get_last_update();
    note.set_text("Buy nails");
    EXPECT_GT(note.get_last_update(), typed);
}

TEST_F(Notes, RecordKeepsTextOnly)
{
    OmDBNote note;
    note.set_text("");
    note.set_active(OmDBNote::E_ActiveDelete);
    note.set_type(89);
    std::string text = record_of(note);
    // Cutting at the base class part leaves the note's own fields: empty text still writes its
    // "!t!" line, while type and active value write none.
    EXPECT_EQ(text.substr(0, text.find("!OmDBObject+")), "{OmDBNote\n!t!\n");

    note.set_text("two\nlines");
    OmObject* raw = nullptr;
    ASSERT_EQ(OmObject::object_from_string(record_of(note), raw, 0), OmErrC_ok);
    // Takes ownership of the object read; a record of another class would give null here.
    std::unique_ptr<OmDBNote> back(dynamic_cast<OmDBNote*>(raw));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->get_text(), "two\nlines");
    EXPECT_EQ(back->get_active(), OmDBNote::E_Inactive);
    EXPECT_EQ(back->get_type(), -1);
    EXPECT_EQ(back->get_modify_time(), note.get_modify_time());
}

TEST_F(Notes, ActiveValueTakesPartInComparison)
{
    OmDBNote a;
    a.set_text("x");
    OmDBNote b(a);
    EXPECT_TRUE(a == b);
    // Since this setter leaves the update stamp alone, the active value itself must make the two
    // differ.
    b.set_active(OmDBNote::E_ActiveKeep);
    EXPECT_FALSE(a == b);
}

TEST_F(Notes, FactoryRefusesOtherClasses)
{
    OmObject* out = nullptr;
    ObjTestItem item;
    EXPECT_TRUE(isomerr(OmDBNote::create_omobject(out, &item)));
    EXPECT_NE(last_raised().text.find("Dynamic cast to OmDBNote failed."), std::string::npos);
    // The refused call leaves the output pointer null, so there is nothing to free.
    EXPECT_EQ(out, nullptr);
}

} // namespace
