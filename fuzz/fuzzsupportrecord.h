// The round trip of the fuzz targets that read single stored records as a
// project file holds them.
#pragma once

#include <string>

class OmObject;

namespace omfuzz
{

// Reads `input` as one record of file version `version`. A record that the
// reader accepts and `ours` takes is written in the `current` form, read
// back (where `ours` must take it again) and written once more; both writes
// must be the same text. `what` names the records in a report.
void record_round_trip(const char* what, const std::string& input, int version, int current,
                       bool (*ours)(const OmObject* record));

} // namespace omfuzz
