// The runner's state from before it took the last output line provisionally
// (that line has no line feed yet), so the line can be taken back and parsed
// again once more of it has arrived. Private to OmProcess.
#pragma once

#include "omprocess.h"

#include <cstddef>
#include <string>
#include <vector>

struct OmProcess::ParseMark {
    bool active = false;
    std::size_t parsedLength = 0;
    std::size_t errorLength = 0;
    std::vector<std::size_t> keywordCounts;
    std::vector<std::string> options;
    std::string prompt;
    bool doPrompt = false;
    double progress = 0;
};
