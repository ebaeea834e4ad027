// Reader of the object-spec language: fills a spec statement by statement
// from the tokens of its text and stops at the first error, naming the spec
// (or the file) and the line.
#pragma once

#include "omdbparser.h"

#include <iosfwd>
#include <string>

class OmObjectSpecImpl;

class OmSpecParser : public OmDBParser
{
public:
    OmSpecParser() = default;
    OmSpecParser(const OmSpecParser& other) = default;
    OmSpecParser& operator=(const OmSpecParser& other) = default;
    ~OmSpecParser() override = default;

    std::ostream& dump(std::ostream& os, int indent) const override;

    // line receives the token line of the failing statement (without the
    // offset), or -1 when the whole text was read.
    int parse(int& line, const std::string& source, int offset, OmObjectSpecImpl& spec);

    int parse_var(const std::string& prefix, OmObjectSpecImpl& spec);
    int parse_child(const std::string& prefix, OmObjectSpecImpl& spec);
    int parse_private(const std::string& prefix, OmObjectSpecImpl& spec);
    int parse_constrain(const std::string& prefix, OmObjectSpecImpl& spec);
    int parse_script(const std::string& prefix, OmObjectSpecImpl& spec);

    static const std::string C_VarPromptField;
    static const std::string C_VarInit;
    static const std::string C_VarEval;
    static const std::string C_VarAuto;
    static const std::string C_ChildStart;
    static const std::string C_ChildEnd;
    static const std::string C_ChildArray;
    static const std::string C_ChildMandArray;
    static const std::string C_ChildAddCreate;
    static const std::string C_ChildDefunct;
    static const std::string C_SpecNameStart;
    static const std::string C_SpecNameEnd;
    static const std::string C_SpecDefault;
    static const std::string C_Inherits;
    static const std::string C_BaseOnly;
    static const std::string C_Defunct;
    static const std::string C_Private;
    static const std::string C_Constrain;
    static const std::string C_ExportSpecStart;
    static const std::string C_ExportSpecEnd;
    static const std::string C_ScriptStart;
    static const std::string C_ScriptShortcut;

private:
    // A quoted string or raw block into text; false when it is not closed.
    bool read_text(std::string& text);
};

std::ostream& operator<<(std::ostream& os, const OmSpecParser& parser);
