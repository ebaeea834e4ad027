// Value expansion of a stored object's variables: "$<...>" references
// replaced by the values they name, "$=(...)" expressions evaluated, derived
// values kept current, counters counted and copies numbered.
//
// Text that a reference puts in is data: it never starts an expression, and
// inside an expression it reaches the script engine as a bound value, never
// as program text, so a value holding "')" or "$=(" cannot change a program.
#include "LibCore/error/omerror.h"
#include "LibCore/textstr/numbertext.h"
#include "omdbobject.h"
#include "omdbobjectimpl.h"
#include "omdbparser.h"
#include "omdbscriptcache.h"
#include "omvariable.h"

#include <QString>

#include <cctype>
#include <climits>
#include <cstdio>

namespace
{

constexpr int C_MaxVisits = 10000;
constexpr int C_MaxExpressions = 100;
constexpr int C_MaxNumbering = 100;
constexpr int C_MaxParentSteps = 100000;

char apply_case(char c, char modifier)
{
    const unsigned char u = static_cast<unsigned char>(c);
    if (modifier == 'L' || modifier == 'l') {
        return static_cast<char>(std::tolower(u));
    }
    if (modifier == 'U' || modifier == 'u') {
        return static_cast<char>(std::toupper(u));
    }
    return c;
}

// The working text of one expansion with, per character, whether a
// reference put it there.
struct Marked {
    std::string text;
    std::string data; // '1' for inserted characters, '0' for the text's own

    void replace(std::size_t at, std::size_t length, const std::string& with, char mark)
    {
        text.replace(at, length, with);
        data.replace(at, length, std::string(with.size(), mark));
    }
    bool code_at(std::size_t i) const { return data[i] == '0'; }
};

// The first "$=(" written in the text itself (not put in by a reference).
std::size_t find_expression(const Marked& m)
{
    const std::string& start = OmDBParser::C_ExprStart;
    for (std::size_t at = m.text.find(start); at != std::string::npos;
         at = m.text.find(start, at + 1)) {
        bool code = true;
        for (std::size_t k = 0; k < start.size() && code; ++k) {
            code = m.code_at(at + k);
        }
        if (code) {
            return at;
        }
    }
    return std::string::npos;
}

// The last position of the expression that starts at at: the ")" of the
// text itself that balances its "(", or the end of the text.
std::size_t expression_end(const Marked& m, std::size_t at)
{
    int depth = 1;
    for (std::size_t i = at + OmDBParser::C_ExprStart.size(); i < m.text.size(); ++i) {
        if (!m.code_at(i)) {
            continue;
        }
        if (m.text[i] == OmDBParser::C_OpenBracket) {
            ++depth;
        } else if (m.text[i] == OmDBParser::C_CloseBracket && --depth == 0) {
            return i;
        }
    }
    return m.text.size() - 1;
}

// The program of the expression [at, end]: its own characters as written,
// each run of inserted characters replaced by a read of a bound value. A run
// inside a string literal joins the literal as escaped characters; one inside
// a comment is left out.
std::string bind_values(const Marked& m, std::size_t at, std::size_t end,
                        OmDBScriptCache::Bound& values)
{
    enum State { E_Code, E_Single, E_Double, E_Line, E_Block };
    State state = E_Code;
    std::string program;
    std::size_t i = at;
    while (i <= end) {
        if (!m.code_at(i)) {
            std::size_t j = i;
            while (j <= end && !m.code_at(j)) {
                ++j;
            }
            const std::string text = m.text.substr(i, j - i);
            const std::string read = std::string(OmDBScriptCache::C_BoundName) + "[" +
                                     std::to_string(values.size()) + "]";
            if (state == E_Single || state == E_Double) {
                // Inside a string literal every character is written as an
                // escape, which no value can turn into an end of the literal.
                const QString chars = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
                for (const QChar ch : chars) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", ch.unicode());
                    program += escape;
                }
            } else if (state == E_Code) {
                program += "(" + read + ")";
                values.push_back(text);
            }
            i = j;
            continue;
        }
        const char c = m.text[i];
        const char next = i + 1 <= end && m.code_at(i + 1) ? m.text[i + 1] : '\0';
        program += c;
        switch (state) {
        case E_Code:
            if (c == '\'') {
                state = E_Single;
            } else if (c == '"') {
                state = E_Double;
            } else if (c == '/' && next == '/') {
                state = E_Line;
            } else if (c == '/' && next == '*') {
                program += next;
                ++i;
                state = E_Block;
            }
            break;
        case E_Single:
        case E_Double:
            if (c == '\\' && next != '\0') {
                program += next;
                ++i;
            } else if ((c == '\'' && state == E_Single) || (c == '"' && state == E_Double)) {
                state = E_Code;
            } else if (c == '\n') {
                state = E_Code;
            }
            break;
        case E_Line:
            if (c == '\n') {
                state = E_Code;
            }
            break;
        case E_Block:
            if (c == '*' && next == '/') {
                program += next;
                ++i;
                state = E_Code;
            }
            break;
        }
        ++i;
    }
    return program;
}

} // namespace

int OmDBObject::locate_next_var(const std::string& text, int from)
{
    if (from < 0) {
        from = 0;
    }
    const std::size_t at = text.find(OmDBParser::C_VarStart, static_cast<std::size_t>(from));
    return at == std::string::npos ? static_cast<int>(text.size()) : static_cast<int>(at);
}

int OmDBObject::extract_var(const std::string& text, int pos, std::string& name, char& modifier,
                            int& steps)
{
    name.clear();
    steps = 0;
    modifier = ' ';
    const std::size_t start = static_cast<std::size_t>(pos) + OmDBParser::C_VarStart.size();
    const std::size_t close =
        start <= text.size() ? text.find(OmDBParser::C_VarEnd, start) : std::string::npos;
    if (start < text.size()) {
        name = text.substr(start, close == std::string::npos ? std::string::npos : close - start);
    }
    const int end =
        close == std::string::npos ? static_cast<int>(text.size()) - 1 : static_cast<int>(close);
    for (;;) {
        if (name.size() >= 3 &&
            name.compare(0, OmDBParser::C_VarModifier.size(), OmDBParser::C_VarModifier) == 0) {
            modifier = name[1];
            name.erase(0, 2);
        } else if (!name.empty() &&
                   name.compare(0, OmDBParser::C_VarParent.size(), OmDBParser::C_VarParent) == 0) {
            ++steps;
            name.erase(0, 1);
        } else {
            break;
        }
    }
    return end;
}

int OmDBObject::extract_var(const std::string& text, int pos, std::string& name)
{
    char modifier = ' ';
    int steps = 0;
    return extract_var(text, pos, name, modifier, steps);
}

int OmDBObject::apply_vars(std::string& text, bool count, OmDBScriptCache* cache)
{
    Marked m{text, std::string(text.size(), '0')};
    bool all_resolved = true;
    std::size_t pos = 0;
    for (int visit = 0; visit < C_MaxVisits; ++visit) {
        const std::size_t at = m.text.find(OmDBParser::C_VarStart, pos);
        if (at == std::string::npos) {
            break;
        }
        std::string name;
        char modifier = ' ';
        int steps = 0;
        const int end = extract_var(m.text, static_cast<int>(at), name, modifier, steps);
        OmDBObject* source = this;
        for (int s = 0; s < steps && source != nullptr; ++s) {
            source = source->m_parent;
        }
        const OmVariable* v = source != nullptr ? source->get_var_by_tag(name, true) : nullptr;
        if (v == nullptr || !v->isinitialised()) {
            all_resolved = false;
            pos = at + 1;
            continue;
        }
        std::string value = source->get_var_value(name, true, count);
        for (char& c : value) {
            c = apply_case(c, modifier);
        }
        const std::size_t length = std::min(static_cast<std::size_t>(end) + 1, m.text.size()) - at;
        if (m.text.compare(at, length, value) == 0) {
            // The reference stands for itself: every further visit would put
            // the same text back.
            break;
        }
        m.replace(at, length, value, '1');
    }
    if (!all_resolved) {
        text = m.text;
        return OmErrC_okNotFinished;
    }
    OmDBScriptCache scratch;
    for (int i = 0; i < C_MaxExpressions; ++i) {
        const std::size_t at = find_expression(m);
        if (at == std::string::npos) {
            break;
        }
        const std::size_t end = expression_end(m, at);
        const std::string expression = m.text.substr(at, end - at + 1);
        OmDBScriptCache::Bound values;
        const std::string program = bind_values(m, at, end, values);
        const std::string result = cache != nullptr
                                       ? cache->evaluate(expression, i, program, values)
                                       : scratch.evaluate(expression, -1, program, values);
        if (result == expression) {
            // It failed or ran out of time. The next turn would meet it
            // first again, and the turns after it too, so it is not run again
            // in this expansion: the text stays as every further turn would
            // leave it.
            break;
        }
        m.replace(at, expression.size(), result, '1');
    }
    text = m.text;
    return OmErrC_okFinished;
}

int OmDBObject::expand_var(OmVariable& variable)
{
    std::string copy = variable.get_value();
    const bool count = !variable.isderived() && !variable.isinitialised();
    const int r = apply_vars(copy, count, &variable.get_script_cache());
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    variable.set_value(copy, r == OmErrC_okFinished);
    return r;
}

std::string OmDBObject::get_var_value(const std::string& tag, bool inherited, bool count)
{
    OmDBObject* owner = this;
    OmVariable* v = nullptr;
    for (int depth = 0; owner != nullptr && depth < C_MaxParentSteps; ++depth) {
        v = owner->get_var_by_tag(tag, false);
        if (v != nullptr || !inherited) {
            break;
        }
        owner = owner->m_parent;
    }
    if (v == nullptr) {
        return OmDBParser::C_VarStart + tag + OmDBParser::C_VarEnd;
    }
    if (v->get_isauto() && count && v->iscached()) {
        const std::string current = v->get_value();
        long number = 0;
        std::size_t i = 0;
        for (; i < current.size() && std::isdigit(static_cast<unsigned char>(current[i])) &&
               number < 100000000000000L;
             ++i) {
            number = number * 10 + (current[i] - '0');
        }
        char format[32];
        std::snprintf(format, sizeof format, "%%0%dld", static_cast<int>(current.size()));
        char next[64];
        std::snprintf(next, sizeof next, format, number + 1);
        v->set_value(next, true);
        return current;
    }
    if (!v->iscached()) {
        if (v->issysvalue()) {
            return owner->get_sysvalue(tag);
        }
        v->clone_spec();
        owner->expand_var(*v);
    }
    return v->get_value();
}

int OmDBObject::update_vars()
{
    Impl& d = *impl;
    // The pending variables are final system values: they only mirror the
    // object's fields, which making them sets up. Expanding others may read
    // any variable, so they are made first then.
    if (d.lazyCount > 0) {
        for (const OmVariable* v : d.variablesMade) {
            if (v->isderived() || !v->isinitialised() || sysval_is_calculated(v->get_tag())) {
                d.make_lazy();
                break;
            }
        }
    }
    for (OmVariable* v : d.variablesMade) {
        if (!v->isderived() && v->isinitialised()) {
            if (v->issysvalue()) {
                v->set_from_sysvalue(*this, true);
            }
        } else if (sysval_is_calculated(v->get_tag())) {
            if (v->issysvalue()) {
                v->set_from_sysvalue(*this, v->isinitialised());
            }
        } else {
            v->clone_spec();
        }
    }
    const auto wants_expansion = [this](const OmVariable& v) {
        return !v.isinitialised() && (!v.isprompt() || v.isderived()) &&
               !sysval_is_calculated(v.get_tag());
    };
    for (bool progress = true; progress;) {
        progress = false;
        for (int i = 0; i < d.variablesMade.size(); ++i) {
            OmVariable& v = *d.variablesMade[i];
            if (!wants_expansion(v)) {
                continue;
            }
            const int r = expand_var(v);
            if (isomwarn(r)) {
                omsysinfo_append(OMLOC);
                return omerrorvalue();
            }
            if (r == OmErrC_okFinished) {
                progress = true;
                if (v.issysvalue()) {
                    set_sysvalue(v.get_tag(), v.get_value());
                }
            }
        }
    }
    for (OmVariable* v : d.variablesMade) {
        if (v->issysvalue() && wants_expansion(*v)) {
            set_sysvalue(v->get_tag(), v->get_value());
        }
    }
    d.triggerUpdateVars = false;
    return OmErrC_ok;
}

int OmDBObject::locate_vars(const std::string& text)
{
    for (std::size_t at = text.find(OmDBParser::C_VarStart); at != std::string::npos;) {
        std::string name;
        const int end = extract_var(text, static_cast<int>(at), name);
        if (get_var_by_tag(name, true) == nullptr) {
            OmVariable* v = add_var(new OmVariable(name, std::string(), false));
            v->set_isprompt(true);
            // The value was set before the kind: not final.
            v->set_value(std::string(), false);
        }
        at = text.find(OmDBParser::C_VarStart, static_cast<std::size_t>(end) + 1);
    }
    trigger_update_vars();
    return OmErrC_ok;
}

void OmDBObject::set_number_seq(int offset)
{
    update_vars();
    for (int n = 0; n < impl->vars().size(); ++n) {
        const OmVariable* v = impl->vars()[n];
        if (v->isderived()) {
            continue;
        }
        const std::string tag = v->get_tag();
        std::string copy = v->get_value();
        for (int iteration = 0; iteration < C_MaxNumbering; ++iteration) {
            bool seen = false;
            std::string digits;
            bool at_end = true;
            bool found = false;
            for (std::size_t i = 0; i <= copy.size(); ++i) {
                if (i == copy.size()) {
                    found = seen && !digits.empty();
                    break;
                }
                const char c = copy[i];
                if (std::isdigit(static_cast<unsigned char>(c))) {
                    if (seen) {
                        digits += c;
                    }
                } else if (seen && !digits.empty()) {
                    found = true;
                    at_end = false;
                    break;
                } else if (c == '#') {
                    seen = true;
                }
            }
            if (!found) {
                break;
            }
            // Long digit runs are numbered on their last digits.
            const std::string tail =
                digits.size() > 15 ? digits.substr(digits.size() - 15) : digits;
            const long long number = om_read_integer(tail, 0, LLONG_MAX) + offset;
            char text[64];
            std::snprintf(text, sizeof text, "%0*lld",
                          static_cast<int>(digits.size() > 40 ? 40 : digits.size()), number);
            const std::string pattern = "#" + digits;
            const std::size_t where = copy.find(pattern);
            if (where != std::string::npos) {
                copy.replace(where, pattern.size(), text);
            }
            if (at_end) {
                break;
            }
        }
        set_var_value(tag, copy, false);
    }
}
