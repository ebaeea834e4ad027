// Reads the spec exchange file ("*.omo"): blocks of specs and queries with
// their names, texts and opening lines, and the reader's errors by file and
// line. The database takes each block in as it closes.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

class OmSpecFileReader
{
public:
    struct Definition {
        bool query = false;
        std::string name;
        std::string text;
        int line = 0; // of the opening line
    };
    using Handler = std::function<int(const Definition&)>;

    // Calls handler for each definition as it closes; the first failure (of
    // the reader or the handler) ends the reading and is returned. A query
    // left open at the end is dropped without a message.
    static int read(std::istream& in, const std::string& file_name, const Handler& handler);
};
