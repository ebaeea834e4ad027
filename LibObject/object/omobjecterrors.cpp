/*
 * Ties each of the object library's three error codes to a message in one function-local table,
 * built on first call; the numbers 0 to 2 follow the order of its rows.
 */
#include "omobjecterrors.h"

const OmErrCodeTable& om_object_error_codes()
{
    static const OmErrCodeTable table({
        {"OmErrC_ObjectFuncNotRegistered", "The object creator function has not been registered."},
        {"OmErrC_ObjectUnknown", "Could not find a reference to the supplied object name."},
        {"OmErrC_ObjectNotRegistered",
         "That object has not been registered in the object database."},
    });
    return table;
}

OM_ERROR_CODE(om_object_error_codes, OmErrC_ObjectFuncNotRegistered, 0)
OM_ERROR_CODE(om_object_error_codes, OmErrC_ObjectUnknown, 1)
OM_ERROR_CODE(om_object_error_codes, OmErrC_ObjectNotRegistered, 2)
