/*
 * Turns the text of one object spec into calls on an OmObjectSpecImpl, one statement at a time.
 * parse() tells the kind of a statement by its leading mark or keyword, hands the longer kinds to
 * a parse_ method and then demands the end mark itself. They all share the read position of the
 * OmDBParser base, which a successful match() moves on. Statements act on the spec as they are
 * read, so a failure leaves the earlier ones applied.
 */
#include "omspecparser.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "omobjectspecchild.h"
#include "omobjectspecimpl.h"
#include "omvarspec.h"

#include <cstdio>
#include <ostream>

// The four words parse_var() accepts after the assignment sign. With prompt the bracketed text is
// read but not kept; the other three store it as the variable's spec.
const std::string OmSpecParser::C_VarPromptField = "prompt";
const std::string OmSpecParser::C_VarInit = "init";
const std::string OmSpecParser::C_VarEval = "eval";
const std::string OmSpecParser::C_VarAuto = "auto";
const std::string OmSpecParser::C_ChildStart = "$[";
const std::string OmSpecParser::C_ChildEnd = "]";
const std::string OmSpecParser::C_ChildArray = "[]";
const std::string OmSpecParser::C_ChildMandArray = "[+]";
const std::string OmSpecParser::C_ChildAddCreate = "[^]";
const std::string OmSpecParser::C_ChildDefunct = "[-]";
const std::string OmSpecParser::C_SpecNameStart = "${";
const std::string OmSpecParser::C_SpecNameEnd = "}";
const std::string OmSpecParser::C_SpecDefault = "=";
const std::string OmSpecParser::C_Inherits = "inherits";
const std::string OmSpecParser::C_BaseOnly = "baseOnly";
const std::string OmSpecParser::C_Defunct = "defunct";
const std::string OmSpecParser::C_Private = "private";
const std::string OmSpecParser::C_Constrain = "constrain";
// OmSpecFileReader compares only the first character of these two marks and takes the rest of the
// opening line as the name, so a longer start mark would spill into the name. They also have to
// differ from the query marks, by which it tells the two kinds of block apart.
const std::string OmSpecParser::C_ExportSpecStart = "{";
const std::string OmSpecParser::C_ExportSpecEnd = "}";
const std::string OmSpecParser::C_ScriptStart = "@Script";
const std::string OmSpecParser::C_ScriptShortcut = "@Shortcut";

namespace
{

std::string var_help()
{
    const char* format = "Variable definitions are of the form \"%sVARIABLE[:ASSOC]%s %c VALUE%c\" "
                         "(where CHILD and ASSOC may contain letters, numbers or \"_\")";
    // The first call only measures: with a null buffer snprintf returns the length without the
    // terminator. The second writes into a string of that length, its '\0' landing on the one the
    // string already ends with, so both calls must get the same arguments.
    const int n =
        std::snprintf(nullptr, 0, format, OmDBParser::C_VarStart.c_str(),
                      OmDBParser::C_VarEnd.c_str(), OmDBParser::C_Equals, OmDBParser::C_EndLine);
    std::string out(static_cast<std::size_t>(n), '\0');
    std::snprintf(&out[0], out.size() + 1, format, OmDBParser::C_VarStart.c_str(),
                  OmDBParser::C_VarEnd.c_str(), OmDBParser::C_Equals, OmDBParser::C_EndLine);
    return out;
}

std::string child_help()
{
    using P = OmSpecParser;
    const char* format =
        "Child definitions are of the form \"%sCHILD%s %c %sSPEC%s%c\" or "
        "\"%sCHILD%s %c %sSPEC%sDEFAULT%s%c\"(where CHILD, SPEC and DEFAULT may contain "
        "letters, numbers or \"_\")";
    // Six arguments fill the plain form and seven the form with a default, which adds
    // C_SpecDefault; the second call repeats all thirteen in the same order.
    const int n = std::snprintf(nullptr, 0, format, P::C_ChildStart.c_str(), P::C_ChildEnd.c_str(),
                                P::C_Equals, P::C_SpecNameStart.c_str(), P::C_SpecNameEnd.c_str(),
                                P::C_EndLine, P::C_ChildStart.c_str(), P::C_ChildEnd.c_str(),
                                P::C_Equals, P::C_SpecNameStart.c_str(), P::C_SpecDefault.c_str(),
                                P::C_SpecNameEnd.c_str(), P::C_EndLine);
    std::string out(static_cast<std::size_t>(n), '\0');
    std::snprintf(&out[0], out.size() + 1, format, P::C_ChildStart.c_str(), P::C_ChildEnd.c_str(),
                  P::C_Equals, P::C_SpecNameStart.c_str(), P::C_SpecNameEnd.c_str(), P::C_EndLine,
                  P::C_ChildStart.c_str(), P::C_ChildEnd.c_str(), P::C_Equals,
                  P::C_SpecNameStart.c_str(), P::C_SpecDefault.c_str(), P::C_SpecNameEnd.c_str(),
                  P::C_EndLine);
    return out;
}

// Reads the "[name]" that follows a statement's keyword and finds that
// variable of the spec; p is the error prefix naming spec and line.
int read_var_name(OmSpecParser& parser, const char* p, const std::string& keyword,
                  OmObjectSpecImpl& spec, std::string& name, OmVarSpec*& var)
{
    if (!parser.match(OmDBParser::C_VarStart)) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC,
                          "%s %s should be followed by a variable name.", p, keyword.c_str());
    }
    if (!parser.is_valid_name()) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s Invalid variable name.", p);
    }
    name = parser.pop_token();
    if (!parser.match(OmDBParser::C_VarEnd)) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s Unterminated variable name.", p);
    }
    // Nothing is created here, unlike in parse_var(): the spec has to know a variable before a
    // private or constrain statement names it, so the order of statements matters.
    var = spec.get_varspec_by_name(name);
    if (var == nullptr) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s Could not find the variable %s.", p,
                          name.c_str());
    }
    return OmErrC_ok;
}

} // namespace

std::ostream& OmSpecParser::dump(std::ostream& os, int indent) const
{
    OmDump d("OmSpecParser", os, indent);
    d.write_heading("Base Class");
    return OmDBParser::dump(os, d.get_indent() + 1);
}

// Reads the rest of a quoted text whose opening C_Quotes the caller has already matched. False
// means that the closing quote did not follow; text has been overwritten even then, so callers
// must go by the result.
bool OmSpecParser::read_text(std::string& text)
{
    text = pop_content();
    return match(C_Quotes);
}

// Reads statements until the text runs out. line is -1 after success and otherwise the line where
// the failing statement began, counted within this text; offset goes only into the messages, and
// only when source is given.
int OmSpecParser::parse(int& line, const std::string& source, int offset, OmObjectSpecImpl& spec)
{
    for (;;) {
        pop_whitespace();
        if (size() == 0) {
            line = -1;
            return OmErrC_ok;
        }
        const int token_line = get_line_no();
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, ":%d: error ",
                      source.empty() ? token_line : token_line + offset);
        const std::string prefix = (source.empty() ? spec.get_name() : source) + buffer;
        line = token_line;

        // A comment skips the end-of-line check below: the end mark is taken if it is there, and
        // its absence is no error.
        if (match(C_Comment)) {
            pop_content();
            match(C_EndLine);
            continue;
        }
        if (match(C_Inherits)) {
            if (!is_valid_name()) {
                return omwarnuser(OmErrC_FileLineInvalid, OMLOC,
                                  "%s The %s keyword should be followed by the name of an "
                                  "object spec.",
                                  prefix.c_str(), C_Inherits.c_str());
            }
            spec.add_inherited(pop_token());
        } else if (match(C_BaseOnly)) {
            spec.set_baseonly(true);
        } else if (match(C_Defunct)) {
            spec.set_defunct(true);
        } else if (match(C_Private)) {
            OM_PROPAGATE(parse_private(prefix, spec));
        } else if (match(C_Constrain)) {
            OM_PROPAGATE(parse_constrain(prefix, spec));
        } else if (match(C_VarStart)) {
            OM_PROPAGATE(parse_var(prefix, spec));
        } else if (match(C_ChildStart)) {
            OM_PROPAGATE(parse_child(prefix, spec));
        } else if (match(C_ScriptStart)) {
            OM_PROPAGATE(parse_script(prefix, spec));
        } else {
            const std::string token = pop_token();
            return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s Unknown symbol \"%s\"",
                              prefix.c_str(), token.c_str());
        }
        // This one check ends every statement but a comment, so the parse_ methods must leave
        // C_EndLine unread.
        if (!match(C_EndLine)) {
            return omwarnuser(OmErrC_FileLineInvalid, OMLOC,
                              "%s Unterminated line (must end with \"%c\").", prefix.c_str(),
                              C_EndLine);
        }
    }
}

// Reads one variable statement after parse() has matched C_VarStart. Statements for the same name
// add up on one OmVarSpec: a prompt followed by an init with "5" gives a prompting variable whose
// spec is "5". A later eval replaces that spec and sets the derived flag, but does not touch the
// prompt flag.
int OmSpecParser::parse_var(const std::string& prefix, OmObjectSpecImpl& spec)
{
    const std::string help = var_help();
    const char* p = prefix.c_str();
    if (!is_valid_name()) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s Invalid variable name.\n%s", p,
                          help.c_str());
    }
    const std::string name = pop_token();
    std::string assoc;
    const bool has_assoc = match(C_VarAssoc);
    if (has_assoc) {
        if (!is_valid_name()) {
            return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s Invalid associative name.\n%s", p,
                              help.c_str());
        }
        assoc = pop_token();
    }
    if (!match(C_VarEnd)) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s Unterminated variable name.\n%s", p,
                          help.c_str());
    }
    const std::string full = has_assoc ? name + C_VarAssoc + assoc : name;
    OmVarSpec* var = spec.get_varspec_by_name(full);
    if (var == nullptr) {
        var = new OmVarSpec(full, "", false, false, false, false, false, OmVarSpec::E_None, "");
        // A new associative variable takes the system-value flag of its plain one, which
        // parse_constrain() checks later. The flag is copied once, at creation, so the plain
        // variable must be in the spec by then.
        if (has_assoc) {
            if (const OmVarSpec* plain = spec.get_varspec_by_name(name)) {
                var->set_issysvalue(plain->issysvalue());
            }
        }
        // The setters below write through var after it has been added, so they rely on the spec
        // keeping this very object and not a copy.
        OM_PROPAGATE(spec.add_varspec(var));
    }
    if (!match(C_Equals)) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s missing variable assignment.\n%s", p,
                          help.c_str());
    }
    const std::string kind = pop_token();
    if (kind != C_VarPromptField && kind != C_VarInit && kind != C_VarEval && kind != C_VarAuto) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC,
                          "%s invalid value \"%s\" after assignment.", p, kind.c_str());
    }
    if (!match(C_OpenBracket)) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s invalid assignment - Missing \"%c\"",
                          p, C_OpenBracket);
    }
    // The quoted text is optional: empty brackets give an empty value, which init, eval and auto
    // store as it is.
    std::string value;
    if (match(C_Quotes) && !read_text(value)) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s invalid assignment - Missing \"%c\"",
                          p, C_Quotes);
    }
    if (!match(C_CloseBracket)) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s invalid assignment - Missing \"%c\"",
                          p, C_CloseBracket);
    }
    if (kind == C_VarPromptField) {
        var->set_isderived(false);
        var->set_isprompt(true);
    } else if (kind == C_VarInit) {
        var->set_isderived(false);
        var->set_spec(value);
    } else if (kind == C_VarEval) {
        var->set_isderived(true);
        var->set_spec(value);
    } else {
        // Unlike init and eval, auto leaves the derived flag as it was.
        var->set_isauto(true);
        var->set_spec(value);
    }
    return OmErrC_ok;
}

// Reads a child rule after parse() has matched C_ChildStart. For a child named wheel,
// "${Round=Flat}[+]" gives the spec name Round, the default Flat and the tag wheel, with mandatory
// and array both true.
int OmSpecParser::parse_child(const std::string& prefix, OmObjectSpecImpl& spec)
{
    const std::string help = child_help();
    const char* p = prefix.c_str();
    // Counted within the parsed text: the offset that parse() puts into its messages is not added
    // here.
    const int line = get_line_no();
    if (!is_valid_name()) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s Invalid child name.\n%s", p,
                          help.c_str());
    }
    const std::string member_tag = pop_token();
    if (!match(C_ChildEnd)) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s Unterminated child name.\n%s", p,
                          help.c_str());
    }
    if (!match(C_Equals)) {
        const std::string token = pop_token();
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s Unknown symbol \"%s\".\n%s", p,
                          token.c_str(), help.c_str());
    }
    if (!match(C_SpecNameStart)) {
        const std::string token = pop_token();
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC,
                          "%s Missing spec name for child (\"%s\" instead).\n%s", p, token.c_str(),
                          help.c_str());
    }
    if (!is_valid_name()) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s Invalid spec name.\n%s", p,
                          help.c_str());
    }
    const std::string spec_name = pop_token();
    std::string default_name;
    if (match(C_SpecDefault)) {
        if (!is_valid_name()) {
            return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s Invalid default spec name.\n%s", p,
                              help.c_str());
        }
        default_name = pop_token();
    }
    if (!match(C_SpecNameEnd)) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s Unterminated spec name.\n%s", p,
                          help.c_str());
    }
    // Without a suffix a child is mandatory and single. "[]" makes it an optional array, "[+]" a
    // mandatory array, "[^]" an optional array with add_create set, and "[-]" an optional single
    // child. At most one suffix is taken; a second one fails the end-of-line check in parse().
    bool mandatory = true;
    bool array = false;
    bool add_create = false;
    if (match(C_ChildArray)) {
        mandatory = false;
        array = true;
    } else if (match(C_ChildMandArray)) {
        array = true;
    } else if (match(C_ChildAddCreate)) {
        mandatory = false;
        array = true;
        add_create = true;
    } else if (match(C_ChildDefunct)) {
        mandatory = false;
    }
    return spec.add_child(new OmObjectSpecChild(spec_name, default_name, member_tag, mandatory,
                                                array, add_create, line));
}

// Marks one or more comma-separated variables private. Those already handled stay marked if a
// later name fails. Another name must follow each comma, so a trailing comma is an error. The end
// mark is only looked at here, and parse() takes it.
int OmSpecParser::parse_private(const std::string& prefix, OmObjectSpecImpl& spec)
{
    const char* p = prefix.c_str();
    for (;;) {
        std::string name;
        OmVarSpec* var = nullptr;
        if (const int v = read_var_name(*this, p, C_Private, spec, name, var); isomwarn(v)) {
            return v;
        }
        var->set_private(true);
        pop_whitespace();
        if (first_token() == std::string(1, C_EndLine)) {
            return OmErrC_ok;
        }
        if (!match(',')) {
            return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s missing end of line.", p);
        }
    }
}

// Reads a variable name, a constraint word and an optional quoted parameter. The variable is
// changed only after all the checks here have passed, so an unknown word or an unterminated
// parameter leaves its old constraint in place.
int OmSpecParser::parse_constrain(const std::string& prefix, OmObjectSpecImpl& spec)
{
    const char* p = prefix.c_str();
    std::string name;
    OmVarSpec* var = nullptr;
    if (const int v = read_var_name(*this, p, C_Constrain, spec, name, var); isomwarn(v)) {
        return v;
    }
    if (var->issysvalue()) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC,
                          "%s The variable %s is a system value and cannot have constraints.", p,
                          name.c_str());
    }
    const std::string word = pop_token();
    const int kind = OmVarSpec::str_to_constraint(word);
    if (kind < 0) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s Unknown constrain type %s", p,
                          word.c_str());
    }
    std::string param;
    pop_whitespace();
    // Anything here that is not quoted stays unread, with param empty; parse() then rejects the
    // statement, as it expects the end mark.
    if (first_token() != std::string(1, C_EndLine) && match(C_Quotes) && !read_text(param)) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s invalid assignment - Missing \"%c\"",
                          p, C_Quotes);
    }
    var->set_constraint(kind);
    var->set_constraintparam(param);
    return OmErrC_ok;
}

// Reads the script's name, an optional shortcut and the quoted script text, in that fixed order.
// Without C_ScriptShortcut the shortcut is passed on empty.
int OmSpecParser::parse_script(const std::string& prefix, OmObjectSpecImpl& spec)
{
    const char* p = prefix.c_str();
    const std::string name = pop_token();
    // An empty token gives '\0', which fails the letter test below like any other first character
    // outside a-z and A-Z. The rest of the name is not tested here.
    const char first = name.empty() ? '\0' : name[0];
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC,
                          "%s %s should be followed by the script name.", p, C_ScriptStart.c_str());
    }
    std::string shortcut;
    if (match(C_ScriptShortcut)) {
        shortcut = pop_token();
    }
    if (!match(C_Quotes)) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC,
                          "%s %s should be followed by NAME %s SCRIPT %s", p, C_ScriptStart.c_str(),
                          C_BlockStart.c_str(), C_BlockEnd.c_str());
    }
    std::string script;
    if (!read_text(script)) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s %s should be followed by %s SCRIPT %s",
                          p, C_ScriptStart.c_str(), C_BlockStart.c_str(), C_BlockEnd.c_str());
    }
    return spec.add_script(name, script, shortcut);
}

std::ostream& operator<<(std::ostream& os, const OmSpecParser& parser)
{
    return parser.dump(os, 0);
}
