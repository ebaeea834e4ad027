/*
 * Ties the three error code variables to one table of names and texts; their numbers 0 to 2 follow
 * the order of the table's rows.
 */
#include "ririzerrors.h"

const OmErrCodeTable& om_ririz_error_codes()
{
    // Being local, the table is built on the first call, whichever caller comes first.
    static const OmErrCodeTable table(std::vector<OmErrCodeTable::Entry>{
        {"OmErrC_CircularDependancy", "The entries contain a circular dependancy."},
        {"OmErrC_ActionRefused", "The action was not run."},
        {"OmErrC_WaitsBeyondPlan", "A task waits for work that is not planned to finish."}});
    return table;
}

OM_ERROR_CODE(om_ririz_error_codes, OmErrC_CircularDependancy, 0)
OM_ERROR_CODE(om_ririz_error_codes, OmErrC_ActionRefused, 1)
OM_ERROR_CODE(om_ririz_error_codes, OmErrC_WaitsBeyondPlan, 2)
