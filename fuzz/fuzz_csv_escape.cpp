// CSV records and the one-line escapes of the text format. Records read
// from the input are written with the CSV writer, read and written again;
// escaped text is unescaped, escaped, unescaped and escaped again. Both
// writes must agree.
#include "fuzzsupport.h"

#include "LibCore/textstr/format.h"
#include "LibCore/textstr/whitespace.h"
#include "LibObject/object/omsrlescape.h"

#include <sstream>
#include <vector>

namespace
{

// Every record of the text, each written as one CSV line.
std::string csv_rewrite(const std::string& text)
{
    std::istringstream in(text);
    std::string out;
    for (int n = 0; n < 1000; ++n) {
        const std::vector<std::string> fields = om_read_csv(in);
        if (fields.empty() && in.fail()) {
            break;
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            out += (i ? "," : "") + om_csv_out(fields[i]);
        }
        out += '\n';
    }
    return out;
}

std::string srl_round(const std::string& escaped)
{
    std::string text = escaped;
    om_srl_unescape(text);
    std::string out;
    om_srl_escape_append(out, text);
    if (om_srl_needs_escape(text) != (out != text)) {
        omfuzz::fail("one-line escape: needs_escape disagrees with the escape", escaped, out);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (omfuzz::setup(), true);
    (void)ready;
    const std::string input = omfuzz::text_of(data, size);

    const std::string csv = csv_rewrite(input);
    omfuzz::same_or_abort("csv", input, csv, csv_rewrite(csv));

    const std::string escaped = om_stream_out(om_stream_in(input));
    if (escaped.find('\n') != std::string::npos) {
        omfuzz::fail("stream escape: a line feed in the escaped text", input, escaped);
    }
    omfuzz::same_or_abort("stream escape", input, escaped, om_stream_out(om_stream_in(escaped)));

    const std::string srl = srl_round(input);
    omfuzz::same_or_abort("one-line escape", input, srl, srl_round(srl));
    omfuzz::clear_errors();
    return 0;
}
