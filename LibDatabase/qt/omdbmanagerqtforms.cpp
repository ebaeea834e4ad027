// Form fields for the user-defined variables of stored objects, and the
// writing back of an edited field.
#include "omdbmanagerqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omgeopoint.h"
#include "LibCore/textstr/number.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/objects/omdbobject.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/framework/omformitemqt.h"
#include "LibGui/qt/framework/omformqt.h"

#include <cstdio>
#include <regex>
#include <vector>

namespace
{
// Cuts at each comma and keeps empty parts, so n commas give n + 1 choices: "a,,b" yields "a", ""
// and "b", and an empty text yields one empty choice. Spaces around a comma stay part of the
// choice.
std::vector<std::string> split_choices(const std::string& text)
{
    std::vector<std::string> out;
    std::string part;
    for (const char c : text) {
        if (c == ',') {
            out.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // The last part has no comma behind it to push it out of the loop.
    out.push_back(part);
    return out;
}

// The format goes straight to snprintf, so it must hold exactly one conversion and that must fit
// T. Callers pass the result of number_format(), with a double for its float form and a long for
// its integer form.
template <class T> std::string print_number(const std::string& format, T value)
{
    const int n = std::snprintf(nullptr, 0, format.c_str(), value);
    if (n < 0) {
        return std::string();
    }
    // The first call only measured. The extra byte takes the terminating null that snprintf
    // writes, and the resize below drops it: 3.14159 with "%.2f" measures 4, fills 5 bytes and
    // returns "3.14".
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), value);
    out.resize(static_cast<size_t>(n));
    return out;
}

// Whether the typed text of a number field reads as the number the variable
// holds already (both read as the writer below reads them). An empty
// variable holds no number: a 0 typed there is a value.
bool holds_number(const OmVariable& var, const std::string& typed)
{
    const std::string& held = var.get_value();
    if (held.empty() || typed.empty()) {
        return false;
    }
    const OmLocale& locale = *omlocale();
    switch (var.get_constraint()) {
    case OmVarSpec::E_Float:
        return locale.to_double(typed) == locale.to_double(held);
    case OmVarSpec::E_Int:
        return locale.to_long(typed) == locale.to_long(held);
    // For other constraints the text itself counts, so "1.0" typed over "1" is a change there.
    default:
        return false;
    }
}
} // namespace

// Turns a variable's constraint parameter into a format that can be handed to snprintf with a
// double (is_float) or a long. A text that isn't literal text around one suitable conversion is
// replaced as a whole by "%f" or "%ld": "%s", "%*d" and "%d of %d" all end up as the default.
std::string OmDBManagerQt::number_format(const string& format, bool is_float)
{
    if (format.empty()) {
        return is_float ? "%f" : "%ld";
    }
    // Literal text around one conversion; "%%" is a literal percent sign.
    // Widths and precisions stay small, so one value never prints a page.
    static const std::regex float_form(
        R"(^([^%]|%%)*%[-+ #0]*[0-9]{0,2}(\.[0-9]{1,2})?[fFeEgG]([^%]|%%)*$)");
    // Unlike the float form, this takes no "#" and no precision, so "%.3d" falls back to "%ld".
    // The "l" is optional here because the loop below adds it.
    static const std::regex int_form(R"(^([^%]|%%)*%[-+ 0]*[0-9]{0,2}l?d([^%]|%%)*$)");
    if (is_float) {
        return std::regex_match(format, float_form) ? format : "%f";
    }
    if (!std::regex_match(format, int_form)) {
        return "%ld";
    }
    // The value is a long: the one conversion gets its "l" whatever the
    // literal text around it holds.
    string out = format;
    // Finds the one real conversion. In "100%% %5d" the pair at 3 and 4 is skipped, the conversion
    // starts at 6, its letter is at 8, and the result is "100%% %5ld".
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] != '%') {
            continue;
        }
        if (i + 1 < out.size() && out[i + 1] == '%') {
            // Steps over the second sign of the pair too, or it would be taken for the start of a
            // conversion.
            ++i;
            continue;
        }
        const std::size_t letter = out.find_first_not_of("-+ 0123456789", i + 1);
        // In "%ld" the search stops at the "l", so a format that already has it is left alone.
        if (letter != string::npos && out[letter] == 'd') {
            out.insert(letter, 1, 'l');
        }
        break;
    }
    return out;
}

// Adds the field for one variable, or refreshes it if the form already has an item with that tag,
// so it can be called again on a filled form. A tag the object lacks, or a private variable that
// isn't to be shown, counts as success and adds nothing.
int OmDBManagerQt::add_variable_to_form(OmDatabase& db, OmDBObject& object, bool inherited,
                                        const string& tag, const string& tooltip, bool showPrivate,
                                        OmFormQt& form, bool readOnly, bool noCompletion)
{
    const OmVariable* var = object.get_var_by_tag(tag, inherited);
    if (var == nullptr || (var->get_private() && !showPrivate)) {
        return OmErrC_ok;
    }
    OmFormItemQt* item = form.get_item_by_tag(var->get_tag());
    const bool is_new = item == nullptr;
    if (is_new) {
        item = new OmFormItemQt;
        item->set_signal_final_edit(true);
        form.add_item(item, -1);
    }
    const string& value = var->get_value();
    // What this text means depends on the constraint: a comma-separated list for a choice, a
    // number format for a float or integer, and the key to the database's list of values for a
    // reference.
    const string& param = var->get_constraintparam();
    // These are shown as plain labels whatever their constraint, so the switch below only deals
    // with editable values.
    if (var->isderived() || object.sysval_is_calculated(tag) || readOnly) {
        item->set_label_type(tag, value);
    } else {
        switch (var->get_constraint()) {
        case OmVarSpec::E_Bool:
            item->set_bool_type(tag, om_string_to_bool(value, false));
            break;
        case OmVarSpec::E_Choice:
            item->set_choice_type(tag, value, split_choices(param), false, false, false);
            break;
        case OmVarSpec::E_Date:
            item->set_date_type(tag, value);
            break;
        case OmVarSpec::E_Float:
            item->set_float_type(tag, om_string_to_double(value, 0.0), number_format(param, true));
            break;
        case OmVarSpec::E_Int:
            item->set_int_type(tag, om_string_to_long(value, 0), number_format(param, false));
            break;
        case OmVarSpec::E_Location:
            item->set_location_type(tag, OmGeoPoint(value));
            break;
        case OmVarSpec::E_None:
        case OmVarSpec::E_Url:
            // The completion callback is given once, when the item is created; a refresh sets only
            // the text. The callback holds the database by reference and its own copy of the tag,
            // so the database must still exist whenever it runs.
            if (is_new && !noCompletion) {
                // Every object's value, gathered when the user first types
                // here: most fields of a form are never typed in.
                item->set_text_type(tag, value, [&db, tag] {
                    std::vector<string> values;
                    // The callback can return only a list, so an error has to be handled here
                    // rather than passed on.
                    omhandle_error(db.get_var_values(tag, values), 2);
                    return values;
                });
            } else {
                item->set_text_type(tag, value);
            }
            break;
        case OmVarSpec::E_Path:
            item->set_path_type(tag, value, true, "", "");
            break;
        case OmVarSpec::E_Reference: {
            std::vector<string> choices;
            if (is_new) {
                OM_PROPAGATE(db.get_ref_constraint_values(param, choices));
            } else {
                // A refresh reuses the list the item already has instead of asking the database
                // again; references added since then show up only in a newly created item.
                choices = item->get_choices();
            }
            item->set_choice_type(tag, value, choices, false, false, false);
            break;
        }
        case OmVarSpec::E_Duration:
            item->set_duration_type(tag, OmDateUtils::read_duration(value));
            break;
        default:
            break;
        }
    }
    // An empty tooltip leaves the item's present one untouched, which matters when load_form()
    // refreshes an item, as it passes none.
    if (!tooltip.empty()) {
        item->set_tooltip(tooltip);
    }
    return OmErrC_ok;
}

// Walks the object's variables in index order and lets add_variable_to_form() build or refresh
// each field. System values are filtered only here, so a direct call to that method can still show
// one.
int OmDBManagerQt::load_form(OmDatabase& db, OmDBObject& object, bool inherited,
                             bool showSystemValues, bool showPrivate, OmFormQt& form)
{
    const int n = object.get_nvars(inherited);
    for (int i = 0; i < n; ++i) {
        const OmVariable* var = object.get_var_by_index(i, inherited);
        if (var == nullptr || (var->issysvalue() && !showSystemValues) ||
            (var->get_private() && !showPrivate)) {
            continue;
        }
        OM_PROPAGATE(add_variable_to_form(db, object, inherited, var->get_tag(), "", showPrivate,
                                          form, false, false));
    }
    return OmErrC_ok;
}

// Checks the raw text, converts it to the stored form of its constraint, sets it, and then checks
// the object as a whole. A refusal returns OmErrC_InvalidValue.
int OmDBManagerQt::save_value(const string& tag, const string& value, OmDBObject& object,
                              bool inherited, string& message)
{
    message.clear();
    if (!object.pre_validate_value(tag, value, message)) {
        return OmErrC_InvalidValue;
    }
    const OmVariable* var = object.get_var_by_tag(tag, inherited);
    if (var != nullptr && holds_number(*var, value)) {
        // A number field shows its value in the form's own format ("0.0"
        // for a held "0"); leaving it writes that text back, which is no
        // change of the value.
        return OmErrC_ok;
    }
    // For a tag the object lacks nothing is set, but the update and the final check below still
    // run.
    if (var != nullptr) {
        string text = value;
        const int letter = var->get_constraint();
        // An emptied field is stored as empty, not converted, so clearing a number doesn't turn it
        // into 0. A location is converted even when empty. System values are stored just as typed.
        if (!var->issysvalue() && (!value.empty() || letter == OmVarSpec::E_Location)) {
            const string& param = var->get_constraintparam();
            switch (letter) {
            case OmVarSpec::E_Date: {
                // Refused, never stored as an empty value.
                const OmDate date = OmDateUtils::read_date(value, nullptr, nullptr);
                if (date.is_invalid()) {
                    message = "\"" + value + "\" is not a date.";
                    return OmErrC_InvalidValue;
                }
                text = date.to_string("");
                break;
            }
            case OmVarSpec::E_Float:
                // The format decides what is stored, not just what is shown: with "%.2f", a value
                // of 3.14159 is kept as "3.14".
                text = print_number(number_format(param, true), omlocale()->to_double(value));
                break;
            case OmVarSpec::E_Int:
                // With "%03d", which number_format() turns into "%03ld", a 7 is stored as "007".
                text = print_number(number_format(param, false), omlocale()->to_long(value));
                break;
            case OmVarSpec::E_Location:
                text = OmGeoPoint(value).to_string();
                break;
            case OmVarSpec::E_Duration:
                text = OmDateUtils::read_duration(value).to_string(false);
                break;
            default:
                break;
            }
        }
        object.set_var_value(tag, text, inherited);
    }
    OM_PROPAGATE(object.update_vars());
    // Runs after the value is set and the variables are updated, so it judges the object with the
    // new value in it, where the first check saw only the tag and the typed text.
    if (!object.post_validate_values(message)) {
        return OmErrC_InvalidValue;
    }
    return OmErrC_ok;
}
