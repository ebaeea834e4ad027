// Error codes of the object model: class registration and creation by name.
#pragma once

#include "LibCore/error/omerrorcodes.h"

// The object library's code table (all codes allocated together on first use).
const OmErrCodeTable& om_object_error_codes();

extern const OmErrCodeVar OmErrC_ObjectFuncNotRegistered;
extern const OmErrCodeVar OmErrC_ObjectUnknown;
extern const OmErrCodeVar OmErrC_ObjectNotRegistered;
