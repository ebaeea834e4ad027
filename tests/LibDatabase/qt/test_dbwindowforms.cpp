// Form fields for the user-defined variables of stored objects, and the
// writing back of edited values.
#include "dbwindowfixture.h"

#include "LibCore/omgeopoint.h"
#include "LibDatabase/db/dbcoretest.h"
#include "LibDatabase/db/objects/omdbobject.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/framework/omformitemqt.h"
#include "LibGui/qt/framework/omformqt.h"
#include "LibGui/qt/widgets/omcompleterqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include <QWidget>

#include <map>

using namespace dbwindowtest;

namespace
{
// Puts one variable with its specification and value on the object. The constraint is the letter
// of the variable's kind, and param is its detail, such as the choices "S,M,L" or the number
// format "%.2f".
void add(OmDBObject& object, const std::string& tag, int constraint, const std::string& param,
         const std::string& value, bool derived = false, bool is_private = false)
{
    // The flags go by position: derived comes first and private last, with three in between that
    // stay false here. The third of the five marks a system value, which
    // SystemValuesAreStoredAsTyped sets itself.
    const OmVarSpec spec(tag, "", derived, false, false, false, is_private, constraint, param);
    object.add_var(new OmVariable(spec, value, true));
}
// An object that refuses the text "bad" before anything is stored.
class RefusingObject : public OmDBObject
{
public:
    // Returning false makes save_value stop with OmErrC_InvalidValue and hand this message on to
    // its caller.
    bool pre_validate_value(const std::string&, const std::string&, const std::string& value,
                            std::string& message) const override
    {
        if (value == "bad") {
            message = "refused";
            return false;
        }
        return true;
    }
};

// An object whose system values are fields of its own, as an entry's are.
class FieldObject : public OmDBObject
{
public:
    using OmDBObject::get_sysvalue;
    using OmDBObject::set_sysvalue;
    // A tag that has been set is answered from the map; any other falls back to the base class.
    std::string get_sysvalue(const std::string& tag) const override
    {
        const auto it = m_fields.find(tag);
        return it != m_fields.end() ? it->second : OmDBObject::get_sysvalue(tag);
    }
    void set_sysvalue(const std::string& tag, const std::string& value) override
    {
        // Writes the map only, so the test can tell from it which text save_value passed on.
        m_fields[tag] = value;
    }
    std::map<std::string, std::string> m_fields;
};
} // namespace

// Each kind letter must lead to its own type of field, private variables must stay out, and
// derived ones must become labels that cannot be edited.
TEST_F(DbWindowFixture, VariablesBecomeFieldsOfTheirKind)
{
    OmDatabase& db = make_db();
    // An empty name gives a database without a file, which is enough for building forms.
    ASSERT_EQ(db.load("", false, "", false, false, false), OmErrC_ok);
    OmDBObject object;
    const struct {
        const char* tag;
        int letter;
        const char* param;
        const char* value;
        OmFormItemQt::E_DataType type;
    } cases[] = {
        {"Done", 'b', "", "1", OmFormItemQt::E_Bool},
        {"Size", 'c', "S,M,L", "M", OmFormItemQt::E_Choice},
        {"Cost", 'f', "%.2f", "2.5", OmFormItemQt::E_Float},
        {"Count", 'i', "", "7", OmFormItemQt::E_Int},
        {"Where", 'l', "", "", OmFormItemQt::E_Location},
        {"File", 'p', "", "/tmp/x", OmFormItemQt::E_Path},
        {"Took", 'u', "", "2h", OmFormItemQt::E_Duration},
    };
    for (const auto& c : cases) {
        add(object, c.tag, c.letter, c.param, c.value);
    }
    // One variable is private and the other derived, the two kinds that load_form treats
    // differently from the table.
    add(object, "Secret", 'n', "", "hidden", false, true);
    add(object, "Total", 'f', "", "9", true);
    OmFormQt form;
    ASSERT_EQ(OmDBManagerQt::load_form(db, object, false, false, false, form), OmErrC_ok);
    for (const auto& c : cases) {
        const OmFormItemQt* item = form.get_item_by_tag(c.tag);
        ASSERT_NE(item, nullptr) << c.tag;
        EXPECT_EQ(item->get_type(), c.type) << c.tag;
    }
    EXPECT_EQ(form.get_item_by_tag("Secret"), nullptr) << "private stays out";
    ASSERT_NE(form.get_item_by_tag("Total"), nullptr);
    EXPECT_EQ(form.get_item_by_tag("Total")->get_type(), OmFormItemQt::E_Label)
        << "derived is read only";
    // Counted before "Size" is added a second time: a tag that already has a field must not get
    // another.
    const int items = form.get_nitems();
    ASSERT_EQ(OmDBManagerQt::add_variable_to_form(db, object, false, "Size", "tip", false, form,
                                                  false, false),
              OmErrC_ok);
    EXPECT_EQ(form.get_nitems(), items) << "an existing field is reused";
    // load_form left this private variable out, but asked for by its tag it does get a field.
    ASSERT_EQ(OmDBManagerQt::add_variable_to_form(db, object, false, "Secret", "", true, form,
                                                  false, false),
              OmErrC_ok);
    EXPECT_NE(form.get_item_by_tag("Secret"), nullptr);
    db.unload();
}

// Runs what a user would type through save_value and compares what the variable then holds.
TEST_F(DbWindowFixture, SavedValuesAreNormalised)
{
    // An empty format means the default of the kind: "2.5" is stored with six decimals. With
    // "%.1f" the value 2.25 lies exactly between two results and is rounded to the even digit,
    // 2.2. An empty entry stays empty instead of turning into zero, and 90 minutes become "01:30".
    const struct {
        int letter;
        const char* param;
        const char* entered;
        const char* stored;
    } cases[] = {
        {'f', "", "2.5", "2.500000"},
        {'f', "%.1f", "2.25", "2.2"},
        {'f', "", "", ""},
        {'i', "", "42", "42"},
        {'i', "%03d", "7", "007"},
        {'u', "", "90m", "01:30"},
        {'n', "", "as typed", "as typed"},
        // Formats from a file that printf would misread fall back.
        {'f', "%s", "1.5", "1.500000"},
        {'f', "%f %n", "1.5", "1.500000"},
        {'i', "%d%d", "3", "3"},
        {'i', "%x", "3", "3"},
    };
    for (const auto& c : cases) {
        OmDBObject object;
        add(object, "V", c.letter, c.param, "");
        std::string message;
        ASSERT_EQ(OmDBManagerQt::save_value("V", c.entered, object, false, message), OmErrC_ok)
            << message;
        EXPECT_EQ(object.get_var_by_tag("V", false)->get_value(), c.stored)
            << char(c.letter) << " " << c.param << " " << c.entered;
    }
}

// A format comes from data and ends up in a printf call, so number_format lets through only one
// that has a single conversion fitting the number. Anything else is replaced as a whole by "%f" or
// "%ld".
TEST_F(DbWindowFixture, NumberFormatsFromDataAreChecked)
{
    // Whole numbers are printed as long, so an "l" is put in where it is missing: "%d items"
    // becomes "%ld items". "%%" is literal text, which is why in "100%%d %d" only the last "d" is
    // changed. "%.2f%n" falls back because of its second conversion, "%999.999f" because of its
    // size.
    const struct {
        const char* format;
        bool is_float;
        const char* used;
    } cases[] = {
        {"", true, "%f"},
        {"%.2f", true, "%.2f"},
        {"%8.3e h", true, "%8.3e h"},
        {"100%% %.1f", true, "100%% %.1f"},
        {"%s", true, "%f"},
        {"%.2f%n", true, "%f"},
        {"%999.999f", true, "%f"},
        {"", false, "%ld"},
        {"%d items", false, "%ld items"},
        {"%05ld", false, "%05ld"},
        {"%p", false, "%ld"},
        {"%d %d", false, "%ld"},
        // An "ld" in the literal text says nothing about the conversion.
        {"%d old", false, "%ld old"},
        {"%3d build", false, "%3ld build"},
        {"ld: %d", false, "ld: %ld"},
        {"100%%d %d", false, "100%%d %ld"},
        {"%-4ld%%", false, "%-4ld%%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OmDBManagerQt::number_format(c.format, c.is_float), c.used) << c.format;
    }
}

// The kinds the first table leaves out, a read-only form, a tooltip, and a
// reference field that keeps the choices it got first.
TEST_F(DbWindowFixture, MoreFieldKindsReadOnlyAndTooltip)
{
    OmDatabase& db = make_db();
    ASSERT_EQ(db.load("", false, "", false, false, false), OmErrC_ok);
    OmDBObject object;
    add(object, "When", 'd', "", "01/03/27");
    add(object, "Note", 'n', "", "free");
    add(object, "Site", 'w', "", "http://example.org");
    add(object, "Owner", 'r', "Person", "");
    add(object, "Size", 'c', "S,M,L", "M");
    OmFormQt form;
    const struct {
        const char* tag;
        bool readOnly;
        OmFormItemQt::E_DataType type;
    } cases[] = {
        {"When", false, OmFormItemQt::E_Date}, {"Note", false, OmFormItemQt::E_Text},
        {"Site", false, OmFormItemQt::E_Text}, {"Owner", false, OmFormItemQt::E_Choice},
        {"Size", true, OmFormItemQt::E_Label},
    };
    // A tooltip reaches the field's widget, which the form's layout makes.
    for (const char* tip : {"", "tip"}) {
        for (const auto& c : cases) {
            // The first pass makes the fields without a tooltip. The second finds them by tag and
            // has to set the tip on fields that already exist.
            ASSERT_EQ(OmDBManagerQt::add_variable_to_form(db, object, false, c.tag, tip, false,
                                                          form, c.readOnly, true),
                      OmErrC_ok)
                << c.tag;
        }
        // Needed before the widgets are looked at below, as it is the layout that makes them.
        ASSERT_EQ(form.update_display(), OmErrC_ok);
    }
    for (const auto& c : cases) {
        const OmFormItemQt* item = form.get_item_by_tag(c.tag);
        ASSERT_NE(item, nullptr) << c.tag;
        EXPECT_EQ(item->get_type(), c.type) << c.tag;
        ASSERT_NE(item->get_field_widget(), nullptr) << c.tag;
        EXPECT_EQ(item->get_field_widget()->toolTip().toStdString(), "tip") << c.tag;
    }
    // Five fields after two passes over five tags: nothing was added twice.
    EXPECT_EQ(form.get_nitems(), 5);
    // Read only turns the choice into a label, but the value is still shown.
    EXPECT_EQ(form.get_item_by_tag("Size")->get_value(), "M");
    OmFormItemQt* owner = form.get_item_by_tag("Owner");
    // Gives the field choices of its own; adding the variable again must not replace them with a
    // list made from the database.
    owner->set_choice_type("Owner", "", {"Ann", "Bob"}, false, false, false);
    ASSERT_EQ(OmDBManagerQt::add_variable_to_form(db, object, false, "Owner", "", false, form,
                                                  false, false),
              OmErrC_ok);
    EXPECT_EQ(owner->get_choices(), (std::vector<std::string>{"Ann", "Bob"}));
    db.unload();
}

// Dates and places are stored in their normal form; a text the object
// refuses first is not stored.
TEST_F(DbWindowFixture, SavedDatesAndPlacesAndRefusals)
{
    {
        OmDBObject object;
        add(object, "When", 'd', "", "");
        std::string message;
        ASSERT_EQ(OmDBManagerQt::save_value("When", "2027-03-28 03:30", object, false, message),
                  OmErrC_ok);
        const std::string stored = object.get_var_by_tag("When", false)->get_value();
        // The stored text reads back to the same wall-clock time.
        EXPECT_EQ(OmDateUtils::read_date(stored, nullptr, nullptr),
                  OmDate(2027, 2, 27, 3, 30, 0, 0, OmDate::C_DefaultTime))
            << stored;
        EXPECT_EQ(stored, OmDate(2027, 2, 27, 3, 30, 0, 0, OmDate::C_DefaultTime).to_string(""));
    }
    {
        OmDBObject object;
        add(object, "Where", 'l', "", "51.5, -0.1");
        std::string message;
        // An emptied place is stored as the text of a default OmGeoPoint and not as an empty
        // string. The variable starts with real coordinates, so the replacement can be seen.
        ASSERT_EQ(OmDBManagerQt::save_value("Where", "", object, false, message), OmErrC_ok);
        EXPECT_EQ(object.get_var_by_tag("Where", false)->get_value(), OmGeoPoint().to_string());
    }
    {
        RefusingObject object;
        add(object, "V", 'n', "", "before");
        std::string message;
        // A refusal gives an error code, passes on the object's own message and leaves the old
        // value in place.
        EXPECT_EQ(OmDBManagerQt::save_value("V", "bad", object, false, message),
                  OmErrC_InvalidValue);
        EXPECT_EQ(message, "refused");
        EXPECT_EQ(object.get_var_by_tag("V", false)->get_value(), "before");
    }
}

// A system value is stored as the user typed it; the same text in an
// ordinary variable of its kind is stored in that kind's normal form.
TEST_F(DbWindowFixture, SystemValuesAreStoredAsTyped)
{
    // Where normal is null the exact text is not laid down, only that it differs from what was
    // typed.
    const struct {
        int letter;
        const char* typed;
        const char* normal;
    } cases[] = {
        {'f', "2.5", "2.500000"},
        {'i', "0042", "42"},
        {'u', "90 minutes", nullptr},
        {'d', "2027-03-28 03:30", nullptr},
    };
    for (const auto& c : cases) {
        for (const bool system : {true, false}) {
            SCOPED_TRACE(std::string(1, static_cast<char>(c.letter)) + (system ? " system" : ""));
            // A fresh object for each run, so that no value from the run before can be taken for
            // the new one.
            FieldObject object;
            // The third flag makes the variable a system value; nothing else differs between the
            // two runs.
            const OmVarSpec spec("V", "", false, false, system, false, false, c.letter, "");
            object.add_var(new OmVariable(spec, "", true));
            std::string message;
            ASSERT_EQ(OmDBManagerQt::save_value("V", c.typed, object, false, message), OmErrC_ok)
                << message;
            const std::string stored = object.get_var_by_tag("V", false)->get_value();
            if (system) {
                EXPECT_EQ(object.m_fields["V"], c.typed) << "the field takes the typed text";
                EXPECT_EQ(stored, c.typed);
            } else {
                EXPECT_NE(stored, c.typed) << "an ordinary value is normalised";
                if (c.normal != nullptr) {
                    EXPECT_EQ(stored, c.normal);
                }
            }
        }
    }
}

// A save refused on the way to the schema dialog stops it: the user is
// told and nothing opens (the window's autosave may write the changes
// later, once the disk takes them).
TEST_F(DbWindowFixture, AFailedSaveBeforeTheSchemaOpensNothing)
{
    TestWindow& w = started(project());
    // The unsaved change is what makes the window want to save before it opens the schema.
    change(w.get_db());
    // Set after the change, so that the save that follows the answer "Yes" is what runs into the
    // fault.
    OmDBFileIO::set_fault(OmDBFileIO::E_FaultError, 1);
    script_message(OmMessageBox::C_Yes);
    // Returns before the matter is settled: the answer and the failed save are dealt with in the
    // event loop, which the two waits below keep running.
    EXPECT_EQ(w.start_speclist(), OmErrC_ok);
    EXPECT_TRUE(omtest::wait_until([] { return OmWidgetMgrQt::pending_answers() == 0; }));
    EXPECT_TRUE(omtest::wait_until([] { return !OmErrorQt::reports().empty(); }));
    OmDBFileIO::clear_fault();
    // One more round of events, so that a schema dialog still on its way would show up in the
    // check that follows.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.m_schemaOpened.empty());
    EXPECT_NE(reports_text().find("Failed write"), std::string::npos) << reports_text();
}

// A spec that does not parse is recorded as a failure and the request is
// done with; mended, the next check clears the failure.
TEST_F(DbWindowFixture, SpecCheckRecordsAFailure)
{
    TestWindow& w = started(project());
    auto* spec = new OmObjectSpec;
    spec->set_name("Bad");
    spec->set_text("inherits Nowhere;");
    // The database works on this very object, so changing its text through the pointer further
    // down is enough to mend the spec.
    ASSERT_EQ(w.get_db().add_objectspec(spec), OmErrC_ok) << last_error();
    // A spec that does not parse is no failure of the check itself, which returns OmErrC_ok; the
    // result is read from spec_errors().
    EXPECT_EQ(w.validate_specs(), OmErrC_ok);
    EXPECT_TRUE(w.spec_errors());
    EXPECT_FALSE(w.validate_specs_due());
    EXPECT_NE(last_error().find("Nowhere"), std::string::npos) << last_error();
    // This text inherits nothing and parses, so the second check has to take the error mark away
    // again.
    spec->set_text("$<g> = init(\"1\");");
    EXPECT_EQ(w.validate_specs(), OmErrC_ok);
    EXPECT_FALSE(w.spec_errors());
}

// A new free-text field completes from the values its variable has anywhere
// in the database; asked for none, or reused, it gets none.
TEST_F(DbWindowFixture, TextFieldsCompleteFromTheDatabasesValues)
{
    dbcore_register_test_classes();
    DbTestDatabase db("Zizev");
    ASSERT_EQ(db.load(project(), false, "", false, true, true), OmErrC_ok) << last_error();
    // "Berlin" is stored twice, so the values include a repeated one.
    for (const char* place : {"Berlin", "Oslo", "Berlin"}) {
        auto* item = new DbTestItem;
        item->set_var_value("Place", place, false);
        ASSERT_EQ(db.add_object(item, &db, "DB:X", "", -1, ""), OmErrC_ok) << last_error();
    }
    std::vector<std::string> values;
    // The expected number of choices is taken from the database itself, so the test need not
    // settle how repeated values are counted.
    ASSERT_EQ(db.get_var_values("Place", values), OmErrC_ok);
    ASSERT_FALSE(values.empty());
    for (const bool noCompletion : {false, true}) {
        OmDBObject object;
        add(object, "Place", 'n', "", "");
        OmFormQt form;
        ASSERT_EQ(OmDBManagerQt::add_variable_to_form(db, object, false, "Place", "", false, form,
                                                      false, noCompletion),
                  OmErrC_ok);
        // The widget exists only after the form has been laid out, and the cast below depends on
        // it.
        ASSERT_EQ(form.update_display(), OmErrC_ok);
        auto* field = dynamic_cast<OmLineEditQt*>(form.get_item_by_tag("Place")->get_widget());
        ASSERT_NE(field, nullptr);
        // Both runs have a completer; with completion switched off it merely offers no choices.
        EXPECT_EQ(field->get_completer()->get_nchoices(),
                  noCompletion ? 0 : static_cast<int>(values.size()))
            << noCompletion;
    }
    db.unload();
}
