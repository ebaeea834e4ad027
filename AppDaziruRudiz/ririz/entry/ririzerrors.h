// The error codes of the project database.
#pragma once

#include "LibCore/error/omerrorcodes.h"

const OmErrCodeTable& om_ririz_error_codes();
extern const OmErrCodeVar OmErrC_CircularDependancy;
// A script asked for an action that deletes data or touches files, and the
// file is not trusted or the user said no.
extern const OmErrCodeVar OmErrC_ActionRefused;
// A task cannot be planned because work it waits for does not finish within
// the look-ahead window.
extern const OmErrCodeVar OmErrC_WaitsBeyondPlan;
