/*
 * Builds the error table on first use and defines OmErrC_CircularDependancy through the function
 * returning it.
 */
#include "ririzerrors.h"

const OmErrCodeTable& om_ririz_error_codes()
{
    static const OmErrCodeTable table(std::vector<OmErrCodeTable::Entry>{
        {"OmErrC_CircularDependancy", "The entries contain a circular dependancy."}});
    return table;
}

OM_ERROR_CODE(om_ririz_error_codes, OmErrC_CircularDependancy, 0)
