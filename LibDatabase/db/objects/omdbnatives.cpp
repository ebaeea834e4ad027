/*
 * Provides the functions that a running script can call on the program: variables, prompts, window
 * actions, scripts of other objects, searches and dates. A native takes its arguments by position
 * from the script context and, where it needs one, the object from the engine that runs the
 * script. Screen work goes through one set of hooks shared by the whole process, so behaviour
 * depends on what was installed there. When a native cannot do its work it either raises a script
 * error or quietly returns its first argument, and scripts can tell the two apart. The trust
 * checks at the end decide whether scripts run at all and whether they may reach outside the
 * database.
 */
#include "omdbnatives.h"

#include "LibCore/application/omscreenhooks.h"
#include "LibCore/omregexp.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/base/omactionmgr.h"
#include "LibObject/object/omid.h"
#include "omdbobject.h"
#include "omdbscript.h"
#include "omdbscriptengineqt.h"
#include "omobjectspec.h"
#include "omvariable.h"

#include <QCoreApplication>
#include <QScriptContext>
#include <QThread>
#include <QUrl>

#include <algorithm>

const std::string OmDBNatives::C_NotTrustedText =
    "The scripts of this database are not trusted to act outside it.";
const std::string OmDBNatives::C_SchemeText =
    "Only http, https and mailto addresses can be opened from a script.";
const std::string OmDBNatives::C_ThreadText =
    "A URL can only be opened from the program's main thread.";

namespace
{

OmDBNativeHooks default_hooks()
{
    // withdraw_trust and trust_new are left empty here, and calling an empty std::function throws,
    // so code that uses them has to test them first. The two action sets stay empty as well, which
    // makes om_gui_call refuse whatever action is named.
    OmDBNativeHooks hooks;
    hooks.prompt_text = [](const std::string&, const std::string&, const std::string&, bool& ok) {
        ok = false;
        return std::string();
    };
    hooks.prompt_choice = [](const std::string&, const std::string&,
                             const std::vector<std::string>&, int, bool, bool& ok) {
        ok = false;
        return std::string();
    };
    hooks.trusted = [](const OmDatabase&) { return false; };
    hooks.gui_thread = [] {
        // Without an application object there is no main thread to compare with, and the answer is
        // false.
        const QCoreApplication* app = QCoreApplication::instance();
        return app != nullptr && QThread::currentThread() == app->thread();
    };
    return hooks;
}

// --- Arguments and results ---------------------------------------------------

std::string text_arg(QScriptContext* context, int index)
{
    // An argument the script did not pass arrives as undefined, and its text is then the word
    // "undefined", not an empty string. om_gui_call depends on this to notice omitted parameters.
    return context->argument(index).toString().toUtf8().toStdString();
}

int int_arg(QScriptContext* context, int index)
{
    // Undefined and text that is not a number both convert to 0, so an omitted flag counts as off
    // for the callers that test for more than 0.
    return context->argument(index).toInt32();
}

bool bool_arg(QScriptContext* context, int index)
{
    return context->argument(index).toBool();
}

QScriptValue text_value(const std::string& text)
{
    // The length is passed along so that text holding a zero byte is not cut short there.
    return QScriptValue(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

QScriptValue raise(QScriptContext* context, const std::string& message)
{
    // throwError marks the context as failed, and its result has to become the result of the
    // native: callers return it at once and do nothing more.
    return context->throwError(QString::fromUtf8(message.data(), static_cast<int>(message.size())));
}

bool is_spec(const OmDBObject* object)
{
    return dynamic_cast<const OmObjectSpec*>(object) != nullptr;
}

bool is_trusted(const OmDatabase* database)
{
    return OmDBNatives::trusted(database);
}

bool on_gui_thread()
{
    const OmDBNativeHooks& hooks = om_dbnative_hooks();
    // An empty hook counts as the wrong thread, so the prompts fall back to their default answers
    // instead of calling an empty function.
    return hooks.gui_thread && hooks.gui_thread();
}

// Runs the named script on the target when it has one.
bool run_on(OmDBObject& target, const std::string& name)
{
    OmDBScript* script = target.edit_script(name);
    if (script == nullptr) {
        return false;
    }
    // A failure stays on the called script.
    script->run(target, false);
    // True means that the script was found and started, not that it succeeded. The natives that
    // raise "Could not find script" therefore stay silent when a script was found but failed.
    return true;
}

// --- Variables and specs --------------------------------------------------------

QScriptValue om_get(QScriptContext* context, OmDBScriptEngineQt& engine)
{
    const std::string name = text_arg(context, 0);
    const OmVariable* variable = engine.get_object().get_var_by_tag(name, false);
    if (variable == nullptr) {
        return raise(context, "Unknown variable " + name);
    }
    // The script receives text even for a variable that holds a number: adding the values "5" and
    // "3" in the script gives "53" unless it converts them first.
    return text_value(variable->get_value());
}

QScriptValue om_set(QScriptContext* context, OmDBScriptEngineQt& engine)
{
    const std::string name = text_arg(context, 0);
    OmDBObject& object = engine.get_object();
    // Checked before anything is written, so an unknown name leaves the object untouched and the
    // script gets an error.
    if (object.get_var_by_tag(name, false) == nullptr) {
        return raise(context, "Unknown variable " + name);
    }
    object.set_var_value(name, text_arg(context, 1), false);
    // Done before returning, so that an OmGet later in the same script reads the variables after
    // this update. The native's result is the variable's name, not its new value.
    object.update_vars();
    return context->argument(0);
}

QScriptValue om_set_spec(QScriptContext* context, OmDBScriptEngineQt& engine)
{
    const std::string name = text_arg(context, 0);
    OmDBObject& object = engine.get_object();
    OmDatabase* db = object.get_database();
    if (db == nullptr) {
        return raise(context, "Could not locate the overall database.");
    }
    const OmObjectSpec* base = db->get_child_base_spec(object);
    if (base == nullptr) {
        return raise(context, "Object does not have an object spec");
    }
    // The new spec must be among those derived from the base spec that the database finds for this
    // object. Any other name is refused, even if a spec of that name exists.
    const std::vector<std::string> allowed = db->get_derived_specs(*base, false, false);
    if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
        return raise(context, "Cannot set the spec to " + name + ".");
    }
    const OmObjectSpec* spec = db->get_objectspec_by_name(name);
    if (spec != nullptr) {
        db->apply_objectspec_to_db(object, spec->get_id(), true);
    }
    return context->argument(0);
}

// --- Prompts -----------------------------------------------------------------------

QScriptValue om_prompt_text(QScriptContext* context, OmDBScriptEngineQt& engine)
{
    const std::string label = text_arg(context, 0);
    const std::string text = text_arg(context, 1);
    const OmDBNativeHooks& hooks = om_dbnative_hooks();
    // Off the main thread no dialog may be shown: the script goes on with an empty answer instead
    // of waiting or failing.
    if (!on_gui_thread() || !hooks.prompt_text) {
        return text_value(std::string());
    }
    bool ok = false;
    const std::string answer = hooks.prompt_text(engine.get_script_name(), label, text, ok);
    // Cancelling gives an empty text, not the suggested one, so a script cannot tell a cancelled
    // prompt from one confirmed while empty.
    return text_value(ok ? answer : std::string());
}

QScriptValue choose(OmDBScriptEngineQt& engine, const std::string& label,
                    const std::vector<std::string>& items, const std::string& current,
                    bool editable)
{
    // An unknown current value preselects the first item. With the items red, green, blue and the
    // current value blue the index is 2; with the current value pink it is 0.
    int preselected = 0;
    const auto it = std::find(items.begin(), items.end(), current);
    if (it != items.end()) {
        preselected = static_cast<int>(it - items.begin());
    }
    // This is the answer when no dialog can be shown or the user cancels, so unlike om_prompt_text
    // a cancelled choice still gives an item. The empty list is tested first because index 0 would
    // be out of range there.
    const std::string fallback = items.empty() ? std::string() : items[preselected];
    const OmDBNativeHooks& hooks = om_dbnative_hooks();
    if (!on_gui_thread() || !hooks.prompt_choice) {
        return text_value(fallback);
    }
    bool ok = false;
    const std::string answer =
        hooks.prompt_choice(engine.get_script_name(), label, items, preselected, editable, ok);
    return text_value(ok ? answer : fallback);
}

QScriptValue om_prompt_choice(QScriptContext* context, OmDBScriptEngineQt& engine)
{
    const std::string choices = text_arg(context, 1);
    std::vector<std::string> items;
    std::size_t start = 0;
    // Splits at commas and drops empty pieces; blanks around a piece are kept. For "a,,b" the
    // passes see the ranges 0 to 1, 2 to 2 and 3 to 4, which gives a and b; start then becomes 5,
    // past the size of 4, and the loop ends. An empty text makes one pass and gives no item.
    while (start <= choices.size()) {
        std::size_t end = choices.find(',', start);
        if (end == std::string::npos) {
            end = choices.size();
        }
        if (end > start) {
            items.push_back(choices.substr(start, end - start));
        }
        start = end + 1;
    }
    return choose(engine, text_arg(context, 0), items, text_arg(context, 2), bool_arg(context, 3));
}

QScriptValue om_prompt_db(QScriptContext* context, OmDBScriptEngineQt& engine)
{
    OmDatabase* db = engine.get_object().get_database();
    // Without a database there is nothing to choose from, and the script gets the label back as
    // its answer.
    if (db == nullptr) {
        return context->argument(0);
    }
    std::vector<std::string> items;
    // The second and third argument are set into a reference text: with Kind and Name it reads
    // "${Kind} $<Name>". The database fills the items from it.
    db->get_ref_constraint_values("${" + text_arg(context, 1) + "} $<" + text_arg(context, 2) + ">",
                                  items);
    return choose(engine, text_arg(context, 0), items, text_arg(context, 3), bool_arg(context, 4));
}

// --- Actions and URLs ----------------------------------------------------------------

QScriptValue om_gui_call(QScriptContext* context, OmDBScriptEngineQt& engine)
{
    const std::string action = text_arg(context, 0);
    std::string params[4];
    for (int i = 0; i < 4; ++i) {
        params[i] = text_arg(context, i + 1);
        // Omitted parameters are passed on as empty texts. A script that passes the literal word
        // undefined gets the same treatment.
        if (params[i] == "undefined") {
            params[i].clear();
        }
    }
    OmDatabase* db = engine.get_object().get_database();
    OmActionMgr* manager = db != nullptr ? db->get_actionmgr() : nullptr;
    // This comes before the trust check: without a database or an action manager no action could
    // run, and the script continues without an error.
    if (manager == nullptr) {
        return context->argument(0);
    }
    // A script from a file the user has not trusted reaches no window
    // action, and a trusted one only those the application lets scripts call.
    if (!is_trusted(db)) {
        return raise(context, OmDBNatives::C_NotTrustedText);
    }
    const OmDBNativeHooks& hooks = om_dbnative_hooks();
    if (hooks.allowed_actions.count(action) == 0) {
        return raise(context, "The action " + action + " cannot be called from a script.");
    }
    if (hooks.confirmed_actions.count(action) != 0) {
        const std::string text = "The script " + engine.get_script_name() +
                                 " wants to run the action " + action + ".\n\nRun it?";
        // A refusal is no error: the action is skipped and the script goes on. Only actions that
        // are also in allowed_actions get this far, so listing one in confirmed_actions alone does
        // not make it callable.
        if (!om_screen_hooks().question("Run Script Action", text)) {
            return context->argument(0);
        }
    }
    manager->run_command(engine.get_script_name(), OmId(-1, -1, -1), action, params[0], params[1],
                         params[2], params[3]);
    return context->argument(0);
}

QScriptValue om_open_url(QScriptContext* context, OmDBScriptEngineQt& engine)
{
    const std::string text = text_arg(context, 0);
    if (!is_trusted(engine.get_object().get_database())) {
        return raise(context, OmDBNatives::C_NotTrustedText);
    }
    const QUrl url(QString::fromUtf8(text.data(), static_cast<int>(text.size())),
                   QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // The scheme is taken from the parsed URL, the same object that is opened below, not from the
    // raw text. A bare host name has an empty scheme and is refused like any other unlisted one.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
                           scheme != QLatin1String("mailto"))) {
        return raise(context, OmDBNatives::C_SchemeText);
    }
    if (!on_gui_thread()) {
        return raise(context, OmDBNatives::C_ThreadText);
    }
    // The encoded form is both shown in the question and passed to open_url, so the user agrees to
    // exactly the address that is opened.
    const std::string address = url.toString(QUrl::FullyEncoded).toStdString();
    const OmScreenHooks& screen = om_screen_hooks();
    if (screen.question("Open URL", "The script " + engine.get_script_name() +
                                        " wants to open this address:\n" + address +
                                        "\n\nOpen it?")) {
        screen.open_url(address);
    }
    return context->argument(0);
}

// --- Running other scripts ---------------------------------------------------------

QScriptValue om_call_self(QScriptContext* context, OmDBScriptEngineQt& engine)
{
    const std::string name = text_arg(context, 0);
    if (!run_on(engine.get_object(), name)) {
        return raise(context, "Could not find script " + name);
    }
    return context->argument(0);
}

QScriptValue om_call_parent(QScriptContext* context, OmDBScriptEngineQt& engine)
{
    const std::string name = text_arg(context, 0);
    OmDBObject* parent = engine.get_object().get_parent();
    if (parent == nullptr) {
        return raise(context, "Object does not have a parent.");
    }
    if (!run_on(*parent, name)) {
        return raise(context, "Could not find script " + name);
    }
    return context->argument(0);
}

QScriptValue om_call_child(QScriptContext* context, OmDBScriptEngineQt& engine)
{
    const std::string name = text_arg(context, 0);
    const std::string tag = text_arg(context, 1);
    // An omitted third argument reads as 0, so only the first child found is called.
    const bool all = int_arg(context, 2) > 0;
    OmPtrArray<OmDBObject> children(false);
    engine.get_object().get_children_by_mtag(tag, children);
    if (all) {
        // In this mode a child without the script is skipped and no error is raised, even when no
        // child has the tag at all. Calling a single child is stricter: no child or no script is
        // an error.
        for (OmDBObject* child : children) {
            run_on(*child, name);
        }
        return context->argument(0);
    }
    if (children.empty()) {
        return raise(context, "Could not find child " + tag);
    }
    if (!run_on(*children[0], name)) {
        return raise(context, "Could not find script " + name);
    }
    return context->argument(0);
}

QScriptValue om_call_all(QScriptContext* context, OmDBScriptEngineQt& engine)
{
    const std::string name = text_arg(context, 0);
    const bool all = int_arg(context, 1) > 0;
    OmDatabase* db = engine.get_object().get_database();
    if (db == nullptr) {
        return context->argument(0);
    }
    // Scripts may add objects: the count is read again on every step.
    for (int i = 0; i < db->get_nobjects(); ++i) {
        OmDBObject* object = db->get_object_by_index(i);
        if (object == nullptr || is_spec(object)) {
            continue;
        }
        // Without the flag the walk ends at the first object that has the script; objects without
        // it do not count. With three objects of which the second and third have the script, only
        // the second runs it.
        if (run_on(*object, name) && !all) {
            break;
        }
    }
    return context->argument(0);
}

QScriptValue om_call_id(QScriptContext* context, OmDBScriptEngineQt& engine)
{
    const std::string name = text_arg(context, 0);
    const int id = int_arg(context, 1);
    OmDatabase* db = engine.get_object().get_database();
    OmDBObject* target = db != nullptr ? db->get_object_by_id(id) : nullptr;
    // An unknown id, like a target without the script, passes without an error, in contrast to
    // om_call_self and om_call_parent.
    if (target != nullptr) {
        run_on(*target, name);
    }
    return context->argument(0);
}

// --- Searching and dates ---------------------------------------------------------------

QScriptValue om_search_db(QScriptContext* context, OmDBScriptEngineQt& engine)
{
    const std::string specName = text_arg(context, 0);
    const std::string tag = text_arg(context, 1);
    const std::string pattern = text_arg(context, 2);
    std::vector<int> ids;
    const OmDatabase* db = engine.get_object().get_database();
    if (db != nullptr) {
        for (int i = 0; i < db->get_nobjects(); ++i) {
            const OmDBObject* object = db->get_object_by_index(i);
            if (object == nullptr || object->get_obj_state() == OmDBObject::E_StateDeleted ||
                is_spec(object)) {
                continue;
            }
            // "*" accepts an object whatever its spec, including one whose spec cannot be found.
            // With a name given, an object without a known spec never matches.
            if (specName != "*") {
                const OmObjectSpec* spec = db->get_objectspec_by_id(object->get_specid());
                if (spec == nullptr || spec->get_name() != specName) {
                    continue;
                }
            }
            bool match = false;
            if (tag == "*") {
                // One matching variable is enough, and the loop stops there, so an object enters
                // the result once however many of its variables match.
                for (int v = 0; v < object->get_nvars(false) && !match; ++v) {
                    match = OmRegExp::match_regex(
                        pattern, object->get_var_by_index(v, false)->get_value(), true, false);
                }
            } else {
                const OmVariable* variable = object->get_var_by_tag(tag, false);
                match = variable != nullptr &&
                        OmRegExp::match_regex(pattern, variable->get_value(), true, false);
            }
            if (match) {
                ids.push_back(object->get_id());
            }
        }
    }
    QScriptValue array = engine.newArray(static_cast<uint>(ids.size()));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        array.setProperty(static_cast<quint32>(i), QScriptValue(ids[i]));
    }
    return array;
}

OmDate read_script_date(const std::string& text)
{
    return OmDateUtils::read_date(text, nullptr, nullptr);
}

QScriptValue om_date_compare(QScriptContext* context, OmDBScriptEngineQt&)
{
    const OmDate a = read_script_date(text_arg(context, 0));
    const std::string op = text_arg(context, 1);
    const OmDate b = read_script_date(text_arg(context, 2));
    // An operator outside the five below leaves this false: a script that passes "!=" gets 0 for
    // any two dates.
    bool result = false;
    if (op == "==") {
        result = a == b;
    } else if (op == "<") {
        result = a < b;
    } else if (op == "<=") {
        result = a <= b;
    } else if (op == ">") {
        result = a > b;
    } else if (op == ">=") {
        result = a >= b;
    }
    return QScriptValue(result ? 1 : 0);
}

QScriptValue om_date_eval(QScriptContext* context, OmDBScriptEngineQt&)
{
    const OmDate date = read_script_date(text_arg(context, 0));
    // A text that gives no valid date comes back as an empty text, which lets a script test its
    // input.
    return text_value(date.is_ok() ? date.to_string("") : std::string());
}

struct NativeEntry {
    const char* name;
    QScriptValue (*function)(QScriptContext*, OmDBScriptEngineQt&);
};

// The one list behind both register_all and names: a native added here is registered and named
// together, in this order.
const NativeEntry C_Natives[] = {
    {"OmGet", &om_get},
    {"OmSet", &om_set},
    {"OmSetSpec", &om_set_spec},
    {"OmPromptText", &om_prompt_text},
    {"OmPromptChoice", &om_prompt_choice},
    {"OmPromptDB", &om_prompt_db},
    {"OmGuiCall", &om_gui_call},
    {"OmCallSelf", &om_call_self},
    {"OmCallParent", &om_call_parent},
    {"OmCallChild", &om_call_child},
    {"OmCallAll", &om_call_all},
    {"OmCallID", &om_call_id},
    {"OmSearchDB", &om_search_db},
    {"OmDateCompare", &om_date_compare},
    {"OmDateEval", &om_date_eval},
    {"OmOpenUrl", &om_open_url},
};

} // namespace

OmDBNativeHooks& om_dbnative_hooks()
{
    // Made on first use, so the order in which other files initialise their statics does not
    // matter. Callers get the one shared object, and a change through the reference takes effect
    // for every later call.
    static OmDBNativeHooks hooks = default_hooks();
    return hooks;
}

bool OmDBNatives::trusted(const OmDatabase* database)
{
    const OmDBNativeHooks& hooks = om_dbnative_hooks();
    // The flags of the database are tested first: when it took in scripts from elsewhere or trust
    // was refused, the application's hook is not asked. An empty hook means no trust.
    return database != nullptr && !database->scripts_untrusted() && !database->trust_refused() &&
           hooks.trusted && hooks.trusted(*database);
}

bool OmDBNatives::may_run(const OmDatabase* database)
{
    // A file that holds no script of its own has nothing to trust: the user
    // is not asked, and its plan does not wait for an answer.
    if (database != nullptr && !database->scripts_off() && !database->scripts_untrusted() &&
        !database->holds_scripts()) {
        return true;
    }
    // A null database and one with scripts off or untrusted also arrive here and are refused
    // there.
    return may_run_script(database);
}

bool OmDBNatives::may_run_script(const OmDatabase* database)
{
    // A script whose database is not known cannot be weighed: it came from
    // somewhere no trust was given to.
    if (database == nullptr) {
        return false;
    }
    if (database->scripts_off() || database->scripts_untrusted()) {
        return false;
    }
    // A database without a file name runs its scripts without asking the trust hook. Running is
    // not the same as acting outside: OmOpenUrl in such a database still needs trusted() to be
    // true.
    return database->get_filename().empty() || trusted(database);
}

void om_reset_dbnative_hooks()
{
    // Assigns into the shared object, so references to it stay valid but see the defaults from now
    // on; installed prompts and action lists are gone.
    om_dbnative_hooks() = default_hooks();
}

void OmDBNatives::register_all()
{
    for (const NativeEntry& entry : C_Natives) {
        OmDBScriptEngineQt::register_native(QString::fromLatin1(entry.name), entry.function);
    }
}

const std::vector<std::string>& OmDBNatives::names()
{
    // Filled once, on the first call, so the returned reference stays valid until the program
    // ends.
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const NativeEntry& entry : C_Natives) {
            out.emplace_back(entry.name);
        }
        return out;
    }();
    return list;
}
