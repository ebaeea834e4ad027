// Lengths of date-set slots in microseconds, for the searches that skip
// ahead by the longest entry.
#pragma once

#include "LibDate/date/omdateslot.h"

#include <cstdint>

class OmDuration;

// The length in microseconds; C_OmDateSetTooLong (with the sign of the
// length) when it does not fit.
const std::int64_t C_OmDateSetTooLong = INT64_MAX;
std::int64_t omdateset_length_us(const OmDateSlot& slot);
OmDuration omdateset_duration_us(std::int64_t micro);
