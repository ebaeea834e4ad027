// Form fields for the user-defined variables of stored objects, and the
// writing back of edited values.
#include "dbwindowfixture.h"

#include "LibDatabase/db/objects/omdbobject.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibGui/qt/framework/omformitemqt.h"
#include "LibGui/qt/framework/omformqt.h"

using namespace dbwindowtest;

namespace
{
void add(OmDBObject& object, const std::string& tag, int constraint, const std::string& param,
         const std::string& value, bool derived = false, bool is_private = false)
{
    const OmVarSpec spec(tag, "", derived, false, false, false, is_private, constraint, param);
    object.add_var(new OmVariable(spec, value, true));
}
} // namespace

TEST_F(DbWindowFixture, VariablesBecomeFieldsOfTheirKind)
{
    OmDatabase& db = make_db();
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
    const int items = form.get_nitems();
    ASSERT_EQ(OmDBManagerQt::add_variable_to_form(db, object, false, "Size", "tip", false, form,
                                                  false, false),
              OmErrC_ok);
    EXPECT_EQ(form.get_nitems(), items) << "an existing field is reused";
    ASSERT_EQ(OmDBManagerQt::add_variable_to_form(db, object, false, "Secret", "", true, form,
                                                  false, false),
              OmErrC_ok);
    EXPECT_NE(form.get_item_by_tag("Secret"), nullptr);
    db.unload();
}

TEST_F(DbWindowFixture, SavedValuesAreNormalised)
{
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

TEST_F(DbWindowFixture, NumberFormatsFromDataAreChecked)
{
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
