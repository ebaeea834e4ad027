// The program definition the parameter fuzz targets parse against: help and
// version modes, then a default mode with single, repeated and secret
// options and an optional file value.
#pragma once

#include "LibCore/param/omparam.h"

#include <memory>
#include <string>
#include <vector>

namespace omfuzz
{

OmParamCmdLine fuzz_cmdline();

// The values of the definition's own names in a fixed order, one
// "name=value" line each: what a parse took from its input.
std::string parsed_values(const OmParamSet& set);

// A process-wide parameter object for the words and the configuration file.
std::unique_ptr<OmParam> fuzz_param(const std::string& config,
                                    const std::vector<std::string>& words);

} // namespace omfuzz
