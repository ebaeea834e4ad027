/*
 * Splits a stream into blocks, line by line, as a small state machine: outside a block, in a spec
 * or in a query. The first character of the trimmed line picks the next state. A block's lines
 * gather in one Definition, which goes to the handler at the closing mark, so blocks before a
 * failing line have already been handed over.
 */
#include "omspecfilereader.h"

#include "LibCore/error/omerror.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/query/omqueryparser.h"
#include "omdbparser.h"
#include "omspecparser.h"

#include <istream>

int OmSpecFileReader::read(std::istream& in, const std::string& file_name, const Handler& handler)
{
    enum State { E_Outside, E_InSpec, E_InQuery };
    State state = E_Outside;
    Definition open;
    int line_no = 0;
    const char spec_start = OmSpecParser::C_ExportSpecStart[0];
    const char spec_end = OmSpecParser::C_ExportSpecEnd[0];
    const char query_start = OmQueryParser::C_ExportQueryStart[0];
    const char query_end = OmQueryParser::C_ExportQueryEnd[0];
    for (std::string line; std::getline(in, line);) {
        ++line_no;
        // '\r' is dropped so that files with Windows line ends read the same. raw keeps its blanks
        // for the text, while the marks are looked for in the trimmed copy.
        std::string raw;
        raw.reserve(line.size());
        for (const char c : line) {
            if (c != '\r' && c != '\n') {
                raw += c;
            }
        }
        std::string trimmed = raw;
        om_elim_whitespace(trimmed, true, false, true, true);
        if (state == E_Outside) {
            if (trimmed.empty() || trimmed[0] == OmDBParser::C_Comment) {
                continue;
            }
            if (trimmed[0] != spec_start && trimmed[0] != query_start) {
                return omwarnuser(OmErrC_StringNull, OMLOC,
                                  "(%s:%d): error: Unknown line \"%s\" outside spec definition.",
                                  file_name.c_str(), line_no, trimmed.c_str());
            }
            open = Definition();
            open.query = trimmed[0] == query_start;
            open.name = trimmed.substr(1);
            om_elim_whitespace(open.name, true, false, true, true);
            open.line = line_no;
            if (open.name.empty()) {
                return omwarnuser(OmErrC_StringNull, OMLOC,
                                  open.query ? "(%s:%d): error: Empty query name."
                                             : "(%s:%d): error: Empty spec name.",
                                  file_name.c_str(), line_no);
            }
            state = open.query ? E_InQuery : E_InSpec;
            continue;
        }
        const char mark = trimmed.empty() ? '\0' : trimmed[0];
        const char own_end = state == E_InSpec ? spec_end : query_end;
        const char other_end = state == E_InSpec ? query_end : spec_end;
        if (mark == other_end) {
            return omwarnuser(OmErrC_StringNull, OMLOC, "(%s:%d): error: Extra \"%c\" tag.",
                              file_name.c_str(), line_no, mark);
        }
        if (mark != own_end) {
            open.text += raw;
            open.text += '\n';
            continue;
        }
        state = E_Outside;
        const int r = handler(open);
        if (isomwarn(r)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
    }
    if (state == E_InSpec) {
        return omwarnuser(OmErrC_StringNull, OMLOC, "(%s:%d): error: Unterminated spec \"%s\"",
                          file_name.c_str(), line_no, open.name.c_str());
    }
    return OmErrC_ok;
}
