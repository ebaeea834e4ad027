// Shared set-up of the fuzz targets: a quiet error object that returns
// instead of throwing, a fixed zone, locale and clock, and the round-trip
// check that stops the run with the texts that differ.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace omfuzz
{

// Once per process: zone UTC, the C locale, English date names, errors
// returned quietly, "now" fixed at 4 March 2026 10:00 UTC.
void setup();

// Drops the error records the last input left behind.
void clear_errors();

// Prints the input and both written texts and aborts when they differ.
void same_or_abort(const char* what, const std::string& input, const std::string& first,
                   const std::string& second);

// Stops the run with a message (a broken invariant other than a mismatch).
[[noreturn]] void fail(const char* what, const std::string& input, const std::string& detail);

inline std::string text_of(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace omfuzz
