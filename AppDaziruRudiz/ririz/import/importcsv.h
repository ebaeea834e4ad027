// The record reader of the CSV task import. Unlike the lenient reader of the
// core it says where a file is malformed instead of guessing: an unclosed
// quote or text after a closing quote is an error naming the record and the
// column, a leading byte-order mark is skipped, and LF, CR LF and CR alone
// all end a record.
#pragma once

#include <iosfwd>
#include <streambuf>
#include <string>
#include <vector>

// What became of a run's rows, as the user is told it.
struct ImportRunReport {
    int applied = 0;
    int refused = 0;
    int skipped = 0;                  // rows without a key
    std::vector<std::string> reasons; // one per refused row
    std::string stopped;              // why the run ended early, if it did
    // The counts, the first reasons and the stop; longer lists point to the
    // log.
    std::string text(const std::string& logName) const;
};

// The report of the last run on this thread, for the screen that started
// it; empty before a run reads its rows.
std::string& import_last_report();
// Why a row cannot be applied as it stands (a cell that does not read as
// what its column holds), naming the row and the column; empty when it can.
// dates: the columns whose variable holds a date.
std::string import_row_problem(const std::vector<std::string>& header,
                               const std::vector<std::string>& fields, int row,
                               const std::vector<bool>& dates = {});
void import_log_refusal(std::string& log, const std::string& why);

class ImportCsvReader
{
public:
    enum class Result {
        Record, // fields hold the record
        Blank,  // an empty line
        End,    // the end of the input
        Error   // malformed: see error() and error_column()
    };

    explicit ImportCsvReader(std::istream& in);

    Result next(std::vector<std::string>& fields);
    // Why the last record failed, without its row; and the column (from 0)
    // where it did.
    const std::string& error() const { return m_error; }
    std::size_t error_column() const { return m_errorColumn; }
    // The line (from 1) the last record started on.
    int line() const { return m_recordLine; }
    // Whether anything but line ends is left to read.
    bool more_data();

private:
    int get() { return m_in == nullptr ? std::char_traits<char>::eof() : m_in->sbumpc(); }
    int peek() { return m_in == nullptr ? std::char_traits<char>::eof() : m_in->sgetc(); }
    void skip_mark(std::string& field);

    std::streambuf* m_in = nullptr;
    bool m_started = false;
    int m_line = 1;
    int m_recordLine = 1;
    std::string m_error;
    std::size_t m_errorColumn = 0;
};
