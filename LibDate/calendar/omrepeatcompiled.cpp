/*
 * Lets callers copy, compare, print and dump a pair of compiled expressions through pointers that
 * may be null; OM_HAVE_DATEEXP chooses between working bodies and stubs for all but the copy.
 */
#include "omrepeatcompiled.h"

#include <ostream>

std::unique_ptr<OmRepeatCompiled> OmRepeatCompiled::copy(const OmRepeatCompiled* other)
{
    if (other == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<OmRepeatCompiled>(new OmRepeatCompiled(*other));
}

#ifdef OM_HAVE_DATEEXP
bool OmRepeatCompiled::equal(const OmRepeatCompiled* a, const OmRepeatCompiled* b)
{
    // Null is compared as two default-built expressions, so it can equal an object whose
    // expressions were never set.
    const OmDateExp empty;
    const OmDateExp& ae = a != nullptr ? a->m_expr : empty;
    const OmDateExp& be = b != nullptr ? b->m_expr : empty;
    const OmDateExp& ao = a != nullptr ? a->m_offsetExpr : empty;
    const OmDateExp& bo = b != nullptr ? b->m_offsetExpr : empty;
    return ae == be && ao == bo;
}

std::string OmRepeatCompiled::expr_text(const OmRepeatCompiled* c, bool offset)
{
    if (c == nullptr) {
        return std::string();
    }
    return offset ? c->m_offsetExpr.to_string() : c->m_expr.to_string();
}

void OmRepeatCompiled::dump(const OmRepeatCompiled* c, std::ostream& os, int indent)
{
    // A null still dumps two expressions, step before offset.
    const OmDateExp empty;
    (c != nullptr ? c->m_expr : empty).dump(os, indent);
    (c != nullptr ? c->m_offsetExpr : empty).dump(os, indent);
}
#else
bool OmRepeatCompiled::equal(const OmRepeatCompiled*, const OmRepeatCompiled*)
{
    // Without the expression language even null and non-null compare equal, so a true result here
    // says nothing about the contents.
    return true;
}

std::string OmRepeatCompiled::expr_text(const OmRepeatCompiled*, bool)
{
    return std::string();
}

void OmRepeatCompiled::dump(const OmRepeatCompiled*, std::ostream&, int) {}
#endif
