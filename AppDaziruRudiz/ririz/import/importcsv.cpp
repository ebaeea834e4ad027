/*
 * Splits a character stream into CSV records and words the outcome of an import run. Each call of
 * next() reads one record straight from the stream buffer, one character at a time with one of
 * lookahead, and tells a record, an empty line, the end and malformed text apart. The line count,
 * the byte-order-mark flag and the last error stay in the reader between calls, so the records
 * must be read in order. The report text is built from counts the caller has filled in, and one
 * report is kept per thread.
 */
#include "importcsv.h"

#include <istream>

namespace
{

constexpr int C_Eof = std::char_traits<char>::eof();

bool is_blank_text(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

ImportCsvReader::ImportCsvReader(std::istream& in) : m_in(in.rdbuf()) {}

// Matching bytes are put in field as they are consumed, since they are not put back: for EF BB
// followed by "a", field keeps the two bytes and next() reads on from the "a".
void ImportCsvReader::skip_mark(std::string& field)
{
    // Spreadsheets start UTF-8 files with a byte-order mark the user never
    // sees; a partial mark is ordinary text.
    static const char C_Mark[] = "\xEF\xBB\xBF";
    for (int i = 0; i < 3; ++i) {
        // peek() gives bytes as 0 to 255, while a plain char may be signed; without the cast EF
        // could compare as a negative number and never match.
        if (peek() != static_cast<unsigned char>(C_Mark[i])) {
            return;
        }
        field += static_cast<char>(get());
    }
    field.clear();
}

bool ImportCsvReader::more_data()
{
    for (int c = peek(); c != C_Eof; c = peek()) {
        if (c != '\r' && c != '\n' && c != ' ' && c != '\t') {
            return true;
        }
        get();
    }
    return false;
}

ImportCsvReader::Result ImportCsvReader::next(std::vector<std::string>& fields)
{
    fields.clear();
    m_error.clear();
    m_errorColumn = 0;
    m_recordLine = m_line;
    std::string field;
    if (!m_started) {
        m_started = true;
        skip_mark(field);
    }
    // Separates the end of the input from a last record with no line end: "a,b" at the end still
    // yields a record, and the call after it returns End.
    bool any = !field.empty();
    bool inQuotes = false;
    bool closed = false; // the field's closing quote was read
    int quoteLine = 0;
    const auto fail = [&](const std::string& why) {
        m_error = why;
        // The fields finished so far number the same as the index, from 0, of the one being read.
        m_errorColumn = fields.size();
        return Result::Error;
    };
    for (;;) {
        const int c = get();
        if (c == C_Eof) {
            if (inQuotes) {
                return fail("the quote opened on line " + std::to_string(quoteLine) +
                            " is not closed before the end of the file");
            }
            if (!any) {
                return Result::End;
            }
            fields.push_back(std::move(field));
            return Result::Record;
        }
        any = true;
        if (inQuotes) {
            if (c == '"') {
                if (peek() == '"') {
                    get();
                    field += '"';
                } else {
                    inQuotes = false;
                    closed = true;
                }
            } else if (c == '\r' || c == '\n') {
                if (c == '\r' && peek() == '\n') {
                    get();
                }
                field += '\n';
                ++m_line;
            } else {
                field += static_cast<char>(c);
            }
            continue;
        }
        if (c == ',') {
            fields.push_back(std::move(field));
            field.clear();
            closed = false;
            continue;
        }
        if (c == '\r' || c == '\n') {
            if (c == '\r' && peek() == '\n') {
                get();
            }
            ++m_line;
            // A line holding just "" is a record with one empty field, not an empty line; closed
            // is what tells them apart.
            if (fields.empty() && field.empty() && !closed) {
                return Result::Blank;
            }
            fields.push_back(std::move(field));
            return Result::Record;
        }
        if (closed) {
            // Spaces after a closing quote are padding; anything else means
            // the quoting is not what the writer meant.
            if (c == ' ' || c == '\t') {
                continue;
            }
            return fail("text follows the closing quote");
        }
        // Blanks before an opening quote are dropped with it.
        if (c == '"' && is_blank_text(field)) {
            field.clear();
            inQuotes = true;
            quoteLine = m_line;
            continue;
        }
        // A quote inside an unquoted field is part of the text.
        field += static_cast<char>(c);
    }
}

std::string ImportRunReport::text(const std::string& logName) const
{
    const auto rows = [](int n) { return std::to_string(n) + (n == 1 ? " row" : " rows"); };
    std::string out;
    if (!stopped.empty()) {
        out = stopped + "\nThe import stopped there: " + rows(applied) + " before it applied, " +
              rows(refused) + " refused.";
    } else {
        out = rows(applied) + " applied, " + rows(refused) + " refused.";
    }
    if (skipped > 0) {
        out += " " + rows(skipped) + " without a key skipped.";
    }
    // A long list of the same mistake says no more than its first lines.
    constexpr std::size_t C_Shown = 10;
    for (std::size_t i = 0; i < reasons.size() && i < C_Shown; ++i) {
        out += "\n" + reasons[i];
    }
    // With 12 reasons, ten are shown and the last line says 2 more.
    if (reasons.size() > C_Shown) {
        out += "\n... and " + std::to_string(reasons.size() - C_Shown) +
               " more, listed in the log " + logName + ".";
    }
    return out;
}

std::string& import_last_report()
{
    thread_local std::string report;
    return report;
}

void import_log_refusal(std::string& log, const std::string& why)
{
    log += "- " + why + "\n";
}
