/*
 * Runs a saved definition of a CSV task import against a project, and copies, compares, describes
 * and stores that definition. import() finds the target, asks the user where needed, opens the CSV
 * file and its log, and hands a stream to import_rows(), which checks the header and spec, does
 * the optional closing and clearing, then applies the rows one by one. The log text is shared
 * between them: import_rows() appends to it, and the stream's buffer has it written out whenever
 * it needs more of the file. The header and the index are state of a run, not part of the
 * definition.
 */
#include "importtasks.h"

#include "importcsv.h"

#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryspent.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/fixedtimesindex.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/application/omscreenhooks.h"
#include "LibCore/error/omerrdetails.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/format.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omsrlvalue.h"

#include <QSysInfo>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <unistd.h>
#include <unordered_map>
#include <utility>

const std::string ImportTasks::C_ObjectParent = "ObjectParent";
const std::string ImportTasks::C_ObjectSpec = "ObjectSpec";
const std::string ImportTasks::C_Operation = "Import Tasks";
// Added to the whole file name, so tasks.csv logs to tasks.csv.omlog beside it.
const std::string ImportTasks::C_LogSuffix = ".omlog";

namespace
{

// The log file, opened without following a symbolic link at its name, so a
// definition from elsewhere cannot make the run empty some other file.
class LogFile
{
public:
    // O_TRUNC makes each run start an empty log. When the open fails, m_fd stays negative, which
    // is_open() reports and the destructor respects.
    explicit LogFile(const std::string& path)
    {
        m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    }
    ~LogFile()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    // The object owns the descriptor; a copy would close it a second time.
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    bool is_open() const { return m_fd >= 0; }
    // Writes and empties the buffered lines.
    bool flush(std::string& text)
    {
        std::size_t done = 0;
        // write() may take fewer bytes than it is given, so the loop goes on from where the last
        // call ended: of 100 bytes with 60 taken, the next call offers the remaining 40. A call
        // interrupted by a signal before it wrote anything is repeated.
        while (done < text.size()) {
            const ssize_t n = ::write(m_fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                // The text is left as it was on failure, with any part already written still in
                // it, so calling again with the same text would write that part twice.
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        text.clear();
        return true;
    }

private:
    int m_fd = -1;
};

// The run's CSV text, read through here so that its log goes to disk as the
// run goes: the rows are read whole before each is applied, so whenever the
// reader needs more of the file every row read so far has all its lines in
// the log, and a run that stops half way leaves the log of what it did, short
// of at most the rows of the last piece read.
class LoggedFeed : public std::streambuf
{
public:
    LoggedFeed(std::streambuf& source, std::function<void()> between)
        : m_source(source), m_between(std::move(between))
    {
    }

protected:
    // Called when the reader has used up the current piece. The callback runs before the buffer is
    // refilled, at the moment when the rows completed from earlier pieces have been dealt with.
    int_type underflow() override
    {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        m_between();
        const std::streamsize n = m_source.sgetn(m_buffer.data(), C_Chunk);
        if (n <= 0) {
            return traits_type::eof();
        }
        // Only the n bytes just read become readable; the last piece is usually shorter than the
        // buffer, and what lies behind it is left from the piece before.
        setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + n);
        return traits_type::to_int_type(*gptr());
    }

private:
    static constexpr std::streamsize C_Chunk = 8192;
    // Held by reference, so the source buffer must outlive this object; in import() the file
    // stream is declared first and so destroyed last.
    std::streambuf& m_source;
    std::function<void()> m_between;
    std::array<char, C_Chunk> m_buffer{};
};

const char* yes_no(bool on)
{
    return on ? "yes" : "no";
}

} // namespace

ImportTasks::ImportTasks()
{
    set_defaults(false);
}

ImportTasks::ImportTasks(const ImportTasks& other) : OmObject(other)
{
    set_defaults(false);
    *this = other;
}

// Copies the definition only; m_header, m_index and m_indexed belong to a run and are left out. A
// new setting has to be added here and also in operator==, set_defaults(), dump() and serialise().
ImportTasks& ImportTasks::operator=(const ImportTasks& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        m_name = other.m_name;
        m_file = other.m_file;
        m_entry = other.m_entry;
        m_spec = other.m_spec;
        m_update = other.m_update;
        m_details = other.m_details;
        m_updateRemaining = other.m_updateRemaining;
        m_preClose = other.m_preClose;
        m_clearTime = other.m_clearTime;
        m_origin = other.m_origin;
    }
    return *this;
}

ImportTasks::~ImportTasks() = default;

bool ImportTasks::operator==(const ImportTasks& other) const
{
    return OmObject::operator==(other) && m_name == other.m_name && m_file == other.m_file &&
           m_entry == other.m_entry && m_spec == other.m_spec && m_update == other.m_update &&
           m_details == other.m_details && m_updateRemaining == other.m_updateRemaining &&
           m_preClose == other.m_preClose && m_clearTime == other.m_clearTime &&
           m_origin == other.m_origin;
}

// full also resets the base class part. The constructors pass false because the base has already
// been constructed by then.
void ImportTasks::set_defaults(bool full)
{
    if (full) {
        OmObject::set_defaults(true);
    }
    register_omobject();
    m_name.clear();
    m_file.clear();
    m_entry = -1;
    m_spec = -1;
    m_update = true;
    m_details = true;
    m_updateRemaining = true;
    m_preClose = true;
    m_clearTime = false;
    m_origin.clear();
}

void ImportTasks::register_omobject()
{
    register_objectname<ImportTasks>("ImportTasks");
}

int ImportTasks::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<ImportTasks>(out, from, "ImportTasks");
}

// Falls back to the host name where the system offers no unique id.
std::string ImportTasks::this_machine()
{
    const QByteArray id = QSysInfo::machineUniqueId();
    if (!id.isEmpty()) {
        return id.toStdString();
    }
    return QSysInfo::machineHostName().toStdString();
}

// The two tests are independent, so an id held in both fields is replaced in both.
void ImportTasks::remap_id(int old_id, int new_id)
{
    if (m_entry == old_id) {
        m_entry = new_id;
    }
    if (m_spec == old_id) {
        m_spec = new_id;
    }
}

// This is the question import() puts to the user before a run, so it names both files touched and
// every switch that changes what happens to the tasks.
std::string ImportTasks::describe() const
{
    std::string text = "The import \"" + m_name + "\" will read the file\n" + m_file +
                       "\nand write its log to\n" + m_file + C_LogSuffix + "\n";
    text += std::string("Update found tasks: ") + yes_no(m_update) + "\n";
    text += std::string("Take titles from Details: ") + yes_no(m_details) + "\n";
    text += std::string("Remaining changes started tasks: ") + yes_no(m_updateRemaining) + "\n";
    text += std::string("Close untouched tasks first: ") + yes_no(m_preClose) + "\n";
    text += std::string("Remove all recorded time first: ") + yes_no(m_clearTime) + "\n";
    text += "Run it?";
    return text;
}

std::ostream& ImportTasks::dump(std::ostream& os, int indent) const
{
    OmDump d("ImportTasks", os, indent);
    d.add("m_name", m_name);
    d.add("m_file", m_file);
    d.add("m_entry", m_entry);
    d.add("m_spec", m_spec);
    d.add("m_update", m_update);
    d.add("m_details", m_details);
    d.add("m_updateRemaining", m_updateRemaining);
    d.add("m_preClose", m_preClose);
    d.add("m_clearTime", m_clearTime);
    d.add("m_origin", m_origin);
    d.write_heading("Base Class");
    return OmObject::dump(os, indent + 1);
}

// One sequence of calls takes both the input and the output stream, so the order and the tags are
// the stored format, and changing either affects definitions already saved.
int ImportTasks::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    OM_PROPAGATE(serialise_string(in, out, tag, "name", m_name, false));
    OM_PROPAGATE(serialise_string(in, out, tag, "file", m_file, false));
    OmSrlValue<int> entry(m_entry);
    OM_PROPAGATE(serialise_value(in, out, tag, "entry", entry));
    OmSrlValue<int> spec(m_spec);
    OM_PROPAGATE(serialise_value(in, out, tag, "spec", spec));
    OmSrlValue<bool> update(m_update);
    OM_PROPAGATE(serialise_value(in, out, tag, "update", update));
    OmSrlValue<bool> details(m_details);
    OM_PROPAGATE(serialise_value(in, out, tag, "details", details));
    OmSrlValue<bool> remaining(m_updateRemaining);
    OM_PROPAGATE(serialise_value(in, out, tag, "updateRemaining", remaining));
    OmSrlValue<bool> preClose(m_preClose);
    OM_PROPAGATE(serialise_value(in, out, tag, "preClose", preClose));
    OmSrlValue<bool> clearTime(m_clearTime);
    OM_PROPAGATE(serialise_value(in, out, tag, "clearTime", clearTime));
    OM_PROPAGATE(serialise_string(in, out, tag, "origin", m_origin, true));
    return OmObject::serialise(in, out, "OmObject", version);
}

// A null result has two meanings: m_entry is the project itself, so the rows go to the top level,
// or m_entry names no entry. A caller that must tell them apart compares m_entry with the
// project's id, as import() does.
RirizEntry* ImportTasks::target_entry(Zizev& ririz) const
{
    return m_entry == ririz.get_id() ? nullptr : ririz.get_entry_id(m_entry);
}

std::string ImportTasks::target_name(Zizev& ririz) const
{
    const RirizEntry* target = target_entry(ririz);
    return target != nullptr ? target->get_summary() : "the top level of the database";
}

// Closes untouched leaves only: an entry with children is never marked itself, it just passes the
// call down. The caller supplies now, so all tasks closed in one run carry the same time.
int ImportTasks::pre_close(Zizev& ririz, RirizEntry* entry, const OmDate& now)
{
    if (entry == nullptr) {
        return OmErrC_ok;
    }
    if (entry->get_nchildren() > 0) {
        for (int i = 0; i < entry->get_nchildren(); ++i) {
            OM_PROPAGATE(pre_close(ririz, entry->get_child_no(i), now));
        }
        return OmErrC_ok;
    }
    // All three tests must hold: the spec is related to the import's spec, no time is booked and
    // no completion is recorded. A task with a single minute booked therefore stays open.
    if (ririz.is_spec_derived_from(m_spec, entry->get_specid()) &&
        entry->get_spent().get_time_spent().get_seconds() == 0 &&
        entry->get_due().get_total_completion() == 0.0) {
        entry->mark_complete(now);
    }
    return OmErrC_ok;
}

// Unlike pre_close(), this clears parents as well as leaves and takes no account of the spec.
int ImportTasks::remove_spent(Zizev& ririz, RirizEntry* entry)
{
    if (entry == nullptr) {
        return OmErrC_ok;
    }
    for (int i = 0; i < entry->get_nchildren(); ++i) {
        OM_PROPAGATE(remove_spent(ririz, entry->get_child_no(i)));
    }
    // Entries without sessions are never opened for editing.
    if (entry->get_spent().get_session().size() > 0) {
        entry->edit_spent().edit_session().clear();
    }
    return OmErrC_ok;
}

// Nothing in the project is touched until the target is found, the user has agreed where asked,
// and both files are open. After that the function runs to its end even if the rows fail, so that
// the undo step is completed and the log is written.
int ImportTasks::import(Zizev& ririz, bool from_script)
{
    RirizEntry* target = target_entry(ririz);
    if (m_entry != ririz.get_id() && target == nullptr) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC, "Could not locate the entry to import to.");
    }
    // A run from a script, or of a definition that is not local, needs the user's consent. With no
    // question hook installed there is nobody to ask, and that counts as a refusal.
    if (from_script || !is_local()) {
        const OmScreenHooks& hooks = om_screen_hooks();
        if (!hooks.question || !hooks.question(C_Operation, describe())) {
            return omwarnuser(OmErrC_InvalidState, OMLOC, "The import \"%s\" was not run.",
                              m_name.c_str());
        }
    }
    // Binary mode hands the bytes over unchanged; the CSV reader deals with the different line
    // ends itself.
    std::ifstream in(m_file, std::ios::binary);
    if (!in) {
        return omwarnuser(OmErrC_FileOpen, OMLOC, "Could not open the file %s", m_file.c_str());
    }
    const std::string logName = m_file + C_LogSuffix;
    // Opened after the CSV file, because opening empties the log: a mistyped or missing CSV file
    // leaves the log of the previous run intact.
    LogFile logFile(logName);
    if (!logFile.is_open()) {
        return omwarnuser(OmErrC_FileOpen, OMLOC, "Could not open the log file %s",
                          logName.c_str());
    }
    // After a failed write the rest is dropped; the run reports it at the end.
    bool written = true;
    std::string log = "Opening " + m_file + "\n";
    const auto spill = [&written, &logFile, &log] {
        // Once a write has failed, flush() is not called again, but the text is still cleared so
        // it does not pile up for the rest of the run.
        written = written && logFile.flush(log);
        log.clear();
    };
    LoggedFeed feed(*in.rdbuf(), [&spill, &log] {
        if (!log.empty()) {
            spill();
        }
    });
    std::istream rows(&feed);
    // Puts the opening line on disk before any row is read.
    spill();
    const int r = import_rows(ririz, rows, log);
    // Whatever the rows did is one undoable step, also when a row failed.
    const int done = ririz.complete_operation(C_Operation);
    // The rows of the last piece were applied after the feed's final callback or left unread by a
    // stop, so their lines are written here.
    spill();
    // Of several failures the one from the rows is reported first, then the undo step's, then the
    // log's.
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return r;
    }
    if (isomwarn(done)) {
        omsysinfo_append(OMLOC);
        return done;
    }
    if (!written) {
        return omwarnuser(OmErrC_FileWrite, OMLOC, "Could not write the log file %s",
                          logName.c_str());
    }
    return OmErrC_ok;
}

// Works in three stages: checks that change nothing, the optional closing and clearing, then the
// rows. A bad cell refuses its row and the run goes on; a malformed file or a row that fails while
// being applied ends the run, and rows applied earlier are not taken back here.
int ImportTasks::import_rows(Zizev& ririz, std::istream& in, std::string& log)
{
    ImportRunReport report;
    // Cleared first, so a run that fails in the checks does not leave the previous run's report to
    // be shown as its own.
    import_last_report().clear();
    ImportCsvReader reader(in);
    // The header and the spec are checked before anything is closed or
    // cleared, so a wrong file changes nothing.
    const ImportCsvReader::Result head = reader.next(m_header);
    if (head == ImportCsvReader::Result::Error) {
        m_header.clear();
        return omwarnuser(OmErrC_InvalidValue, OMLOC, "Row 1, column %zu: %s.",
                          reader.error_column() + 1, reader.error().c_str());
    }
    // An empty file and an empty first line both end in the message about missing columns below.
    if (head != ImportCsvReader::Result::Record) {
        m_header.clear();
    }
    // Column names as a person types them: "Code, Details" names Details.
    for (std::string& name : m_header) {
        const std::size_t first = name.find_first_not_of(" \t");
        // For " Code " the first character kept is at 1 and the last at 4, so 4 characters are
        // taken. A name of blanks alone becomes empty.
        name = first == std::string::npos
                   ? std::string()
                   : name.substr(first, name.find_last_not_of(" \t") - first + 1);
    }
    if (m_header.empty()) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC,
                          "Row 1: There are no columns in the CSV file.");
    }
    // Of two columns of one name only the last would count, the other's
    // cells dropped without a word. The parent and spec directives are the
    // exception: a later one replaces an earlier one by design.
    std::unordered_map<std::string, std::size_t> named;
    for (std::size_t c = 0; c < m_header.size(); ++c) {
        const std::string& name = m_header[c];
        if (name.empty() || name == C_ObjectParent || name == C_ObjectSpec) {
            continue;
        }
        // emplace() keeps the earlier entry when the name exists, which gives the message both
        // places: for Code,Title,Code it reports columns 1 and 3.
        const auto first = named.emplace(name, c);
        if (!first.second) {
            return omwarnuser(OmErrC_InvalidValue, OMLOC,
                              "Row 1, column %s: the column is named twice (columns %zu and %zu).",
                              name.c_str(), first.first->second + 1, c + 1);
        }
    }
    const OmObjectSpec* spec = ririz.get_objectspec_by_id(m_spec);
    if (spec == nullptr) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC, "Could not locate that object spec.");
    }
    // The first column is the key, so it must be a variable of the spec; rows whose first cell is
    // empty are skipped further down.
    if (spec->get_varspec_by_name(m_header[0]) == nullptr) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC,
                          "Row 1: Cannot find the %s variable in that spec.", m_header[0].c_str());
    }
    RirizEntry* target = target_entry(ririz);
    if (m_preClose) {
        const OmDate now = OmDateUtils::now();
        if (target != nullptr) {
            OM_PROPAGATE(pre_close(ririz, target, now));
        } else {
            for (int i = 0; i < ririz.get_nentries(); ++i) {
                OM_PROPAGATE(pre_close(ririz, ririz.get_entry_index(i), now));
            }
        }
    }
    // Has to follow the closing pass, which looks at booked time: if the time were removed first,
    // a task with two hours booked and no completion would look untouched and be closed.
    if (m_clearTime) {
        if (target != nullptr) {
            OM_PROPAGATE(remove_spent(ririz, target));
        } else {
            for (int i = 0; i < ririz.get_nentries(); ++i) {
                OM_PROPAGATE(remove_spent(ririz, ririz.get_entry_index(i)));
            }
        }
    }
    build_index(ririz);
    const std::vector<bool> dates = date_columns(ririz);
    // Rows that book time find the project's other fixed times here
    // rather than walking every entry per booking.
    const FixedTimesIndex fixedTimes(ririz);
    // Ends the run early for a reason the user can act on. It drops the index, so nothing later
    // relies on it, and stores the counts with the reason as this thread's report.
    const auto stop = [this, &report](int code, const std::string& why) {
        m_indexed = false;
        m_index.clear();
        report.stopped = why;
        import_last_report() = report.text(m_file + C_LogSuffix);
        // Passed as an argument to "%s", because the report can hold text from the file, where a
        // percent sign must not be read as a format.
        return omwarnuser(code, OMLOC, "%s", import_last_report().c_str());
    };
    // Counts records, not lines of the file: the header is row 1, a quoted cell with line breaks
    // adds nothing, and skipped or refused rows still use up a number.
    for (int row = 2;; ++row) {
        std::vector<std::string> fields;
        const ImportCsvReader::Result got = reader.next(fields);
        if (got == ImportCsvReader::Result::End) {
            break;
        }
        if (got == ImportCsvReader::Result::Blank) {
            // Empty lines at the very end of the file are normal and finish the run without
            // complaint.
            if (reader.more_data()) {
                // An empty line ends the rows; what follows it is said, not
                // dropped in silence.
                const std::string why =
                    "Row " + std::to_string(row) + " is empty: the rows after it were not read.";
                import_log_refusal(log, why);
                return stop(OmErrC_InvalidValue, why);
            }
            break;
        }
        if (got == ImportCsvReader::Result::Error) {
            const std::size_t column = reader.error_column();
            // A row may have more fields than the header, so an error past the last name is given
            // by number: with three names, index 3 is reported as column 4.
            const std::string name =
                column < m_header.size() ? m_header[column] : std::to_string(column + 1);
            const std::string why =
                "Row " + std::to_string(row) + ", column " + name + ": " + reader.error() + ".";
            import_log_refusal(log, why);
            return stop(OmErrC_InvalidValue, why);
        }
        // This stops the run instead of refusing the row, since the cells can no longer be matched
        // to their columns. A line of spaces is a one-field record and ends here too when the
        // header has two or more columns.
        if (fields.size() != m_header.size()) {
            const std::string why =
                "Row " + std::to_string(row) + ": Number of columns does not match Row 1.";
            import_log_refusal(log, why);
            return stop(OmErrC_InvalidValue, why);
        }
        // The count check above, with a header that is not empty, guarantees that fields[0]
        // exists.
        if (fields[0].empty()) {
            ++report.skipped;
            continue;
        }
        const std::string why = import_row_problem(m_header, fields, row, dates);
        if (!why.empty()) {
            // Nothing of a row with a bad value is applied; the rows around
            // it still are.
            import_log_refusal(log, why);
            ++report.refused;
            report.reasons.push_back(why);
            continue;
        }
        const int r = read_entry(ririz, log, fields, row);
        if (isomwarn(r)) {
            // Taken before stop() is called, as stop() raises a warning of its own.
            const std::string text = omsysinfo_get();
            import_log_refusal(log, text);
            const OmErrDetails* raised = get_omerror()->error_details();
            if (raised == nullptr || raised->get_severity() != 1) {
                // Not a user's mistake: handed on as it was raised.
                m_indexed = false;
                m_index.clear();
                omsysinfo_append(OMLOC);
                return r;
            }
            return stop(raised->get_code(), text);
        }
        ++report.applied;
    }
    m_indexed = false;
    m_index.clear();
    import_last_report() = report.text(m_file + C_LogSuffix);
    // One refused row makes the whole run return a warning, although the other rows stay applied:
    // three good rows and one bad give "3 rows applied, 1 row refused."
    if (report.refused > 0) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC, "%s", import_last_report().c_str());
    }
    return OmErrC_ok;
}

std::ostream& operator<<(std::ostream& os, const ImportTasks& definition)
{
    return definition.dump(os, 0);
}
