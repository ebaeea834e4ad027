// The step and offset expressions a repeat rule is compiled into. Kept out
// of the rule's header so that users of rules do not pull in the expression
// language.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "LibDate/date/omdateexp.h"

class OmRepeatCompiled
{
public:
    OmDateExp m_expr;
    OmDateExp m_offsetExpr;

    static std::unique_ptr<OmRepeatCompiled> copy(const OmRepeatCompiled* other);
    static bool equal(const OmRepeatCompiled* a, const OmRepeatCompiled* b);
    static std::string expr_text(const OmRepeatCompiled* c, bool offset);
    static void dump(const OmRepeatCompiled* c, std::ostream& os, int indent);
};
