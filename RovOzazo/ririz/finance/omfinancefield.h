// The error rule of the finance records' fields: an error ends the record at
// once with this place added; a warning is noted with its place and the
// record goes on with the next field.
#pragma once

#include "LibCore/error/omerror.h"

#define OM_FINANCE_FIELD(expr)                                                                     \
    do {                                                                                           \
        const int om_field_ = (expr);                                                              \
        if (isomerr(om_field_)) {                                                                  \
            omsysinfo_append(OMLOC);                                                               \
            return omerrorvalue();                                                                 \
        }                                                                                          \
        if (isomwarn(om_field_)) {                                                                 \
            omsysinfo_append(OMLOC);                                                               \
        }                                                                                          \
    } while (0)
