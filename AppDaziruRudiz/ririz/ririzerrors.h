// The error codes of the project database.
#pragma once

#include "LibCore/error/omerrorcodes.h"

const OmErrCodeTable& om_ririz_error_codes();
extern const OmErrCodeVar OmErrC_CircularDependancy;
