// A value as entered or stored (orig) beside the value in use after
// calculation (calc) and the id of the entry calc came from. Only orig is
// stored; the owner recomputes the rest.
#pragma once

#include "LibCore/omdump.h"
#include "omobject.h"
#include "omsrlvalue.h"

#include <ostream>
#include <string>
#include <string_view>

template <class T> class OmCalcPair
{
public:
    OmCalcPair() = default;
    OmCalcPair(const OmCalcPair&) = default;
    OmCalcPair& operator=(const OmCalcPair&) = default;
    virtual ~OmCalcPair() = default;

    // Compares orig and calc, not id.
    bool operator==(const OmCalcPair& other) const
    {
        return orig == other.orig && calc == other.calc;
    }
    bool operator!=(const OmCalcPair& other) const { return !(*this == other); }

    int serialise(OmObject& owner, std::istream* in, std::ostream* out, const T& def,
                  const std::string& outer, std::string_view tag)
    {
        OmSrlValue<T> binder(orig, def, -1);
        const int r = owner.serialise_value(in, out, outer, tag, binder, false);
        if (isomwarn(r)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        if (in != nullptr) {
            calc = orig;
        }
        return r;
    }

    virtual std::ostream& dump(std::ostream& os, int indent, const std::string& name) const
    {
        OmDump d(name, os, indent);
        d.add("orig", orig);
        d.add("calc", calc);
        d.add("id", id);
        return os;
    }

    T orig{};
    T calc{};
    int id = -1;
};
