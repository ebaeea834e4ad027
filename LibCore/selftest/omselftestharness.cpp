#include "omselftest.h"

#include "LibCore/application/omscreenhooks.h"
#include "LibCore/error/omerrdetails.h"
#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorcodes.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/omdump.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <iostream>

class OmSelftestData
{
public:
    bool m_runDiff = true;
    std::string m_ftestStream;
    std::string m_ftestFile;
    std::FILE* m_handle = nullptr;
    std::unique_ptr<std::ofstream> m_stream;
    std::string m_fSect;
    std::vector<std::pair<std::string, OmSelftest::TestFunction>> m_selftestFunc;
    std::string m_directory;
    std::vector<std::pair<std::string, std::string>> m_compareFiles;
    std::vector<std::string> m_pass;
    std::vector<std::string> m_fail;
    bool m_silent = false;
};

const char* const OmSelftest::C_ParamCheckFn = "-checkfn";
const char* const OmSelftest::C_ParamCheckFnName = "FunctionName";
const char* const OmSelftest::C_ParamCheckFnSect = "FunctionSect";
const char* const OmSelftest::C_ParamDiff = "-diff";

OmSelftest::OmSelftest(const std::string& directory, bool silent)
    : m_data(std::make_unique<OmSelftestData>())
{
    m_data->m_directory = directory;
    set_defaults(true);
    m_data->m_silent = silent;
}

OmSelftest::OmSelftest(const OmSelftest& other) : m_data(std::make_unique<OmSelftestData>())
{
    set_defaults(true);
    *this = other;
}

OmSelftest& OmSelftest::operator=(const OmSelftest& other)
{
    if (this != &other) {
        m_data->m_ftestStream = other.m_data->m_ftestStream;
        m_data->m_ftestFile = other.m_data->m_ftestFile;
        m_data->m_fSect = other.m_data->m_fSect;
        m_data->m_directory = other.m_data->m_directory;
        m_data->m_selftestFunc = other.m_data->m_selftestFunc;
        m_data->m_compareFiles = other.m_data->m_compareFiles;
    }
    return *this;
}

OmSelftest::~OmSelftest()
{
    closefiles();
}

bool OmSelftest::operator==(const OmSelftest& other) const
{
    const auto& a = m_data->m_selftestFunc;
    const auto& b = other.m_data->m_selftestFunc;
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].first != b[i].first) {
            return false;
        }
    }
    return m_data->m_compareFiles == other.m_data->m_compareFiles &&
           m_data->m_ftestStream == other.m_data->m_ftestStream &&
           m_data->m_ftestFile == other.m_data->m_ftestFile &&
           m_data->m_directory == other.m_data->m_directory;
}

void OmSelftest::set_defaults(bool)
{
    closefiles();
    m_data->m_runDiff = std::getenv("OMENV_SILENT_TEST") == nullptr;
    m_data->m_ftestStream.clear();
    m_data->m_ftestFile.clear();
    m_data->m_fSect.clear();
    m_data->m_selftestFunc.clear();
    m_data->m_compareFiles.clear();
    m_data->m_pass.clear();
    m_data->m_fail.clear();
    set_resfiles("test", "gold", "str", "fhn");
}

void OmSelftest::set_resfiles(const std::string& result, const std::string& reference,
                              const std::string& stream_ext, const std::string& trace_ext)
{
    m_data->m_compareFiles.clear();
    m_data->m_ftestStream = get_localfile(result + "." + stream_ext);
    m_data->m_ftestFile = get_localfile(result + "." + trace_ext);
    add_compare_file(m_data->m_ftestStream, get_localfile(reference + "." + stream_ext));
    add_compare_file(m_data->m_ftestFile, get_localfile(reference + "." + trace_ext));
}

std::string OmSelftest::get_localfile(const std::string& name) const
{
    return m_data->m_directory + "/" + name;
}

std::string OmSelftest::strip_path(const std::string& path)
{
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

void OmSelftest::add_compare_file(const std::string& result, const std::string& reference)
{
    m_data->m_compareFiles.emplace_back(result, reference);
}

void OmSelftest::register_function(const std::string& name, TestFunction function)
{
    m_data->m_selftestFunc.emplace_back(name, std::move(function));
}

void OmSelftest::record_result(const std::string& name, bool passed)
{
    (passed ? m_data->m_pass : m_data->m_fail).push_back(name);
}

std::ostream* OmSelftest::get_stream()
{
    return m_data->m_stream.get();
}

std::FILE* OmSelftest::get_fhandle()
{
    return m_data->m_handle;
}

bool OmSelftest::is_silent() const
{
    return m_data->m_silent;
}

const std::string& OmSelftest::get_section() const
{
    return m_data->m_fSect;
}

const std::vector<std::pair<std::string, std::string>>& OmSelftest::get_compare_files() const
{
    return m_data->m_compareFiles;
}

int OmSelftest::openfiles()
{
    closefiles();
    m_data->m_handle = std::fopen(m_data->m_ftestFile.c_str(), "w");
    if (m_data->m_handle == nullptr) {
        return omwarning(OmErrC_FileCreate, OMLOC, "Could not open %s for writing.",
                         m_data->m_ftestFile.c_str());
    }
    m_data->m_stream = std::make_unique<std::ofstream>(m_data->m_ftestStream, std::ios::trunc);
    if (!*m_data->m_stream) {
        m_data->m_stream.reset();
        return omwarning(OmErrC_FileCreate, OMLOC, "Could not open %s for writing.",
                         m_data->m_ftestStream.c_str());
    }
    return OmErrC_ok;
}

int OmSelftest::closefiles()
{
    if (m_data->m_handle != nullptr) {
        std::fclose(m_data->m_handle);
        m_data->m_handle = nullptr;
    }
    m_data->m_stream.reset();
    return OmErrC_ok;
}

void OmSelftest::make_check_string(std::string& out, const std::string& section,
                                   const std::string& name, bool entering)
{
    out = entering ? ">" : "<";
    if (!section.empty()) {
        out += section + "::";
    }
    out += name;
}

void OmSelftest::write_checks(const std::string& names, bool entering)
{
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = names.find(',', start);
        const std::string piece =
            names.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        std::string line;
        make_check_string(line, m_data->m_fSect, piece, entering);
        if (m_data->m_handle != nullptr) {
            std::fprintf(m_data->m_handle, "%s\n", line.c_str());
            std::fflush(m_data->m_handle);
        }
        if (m_data->m_stream) {
            *m_data->m_stream << line << '\n';
            m_data->m_stream->flush();
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
}

int OmSelftest::start_fn_check(const std::string& names)
{
    write_checks(names, true);
    return OmErrC_ok;
}

int OmSelftest::end_fn_check(const std::string& names)
{
    write_checks(names, false);
    return OmErrC_ok;
}

int OmSelftest::check_function(const std::string& section, const std::string& name)
{
    std::ifstream in(m_data->m_ftestFile);
    if (!in) {
        return omerror(OmErrC_FileOpen, OMLOC, "Could not open %s for reading.",
                       m_data->m_ftestFile.c_str());
    }
    std::string wanted;
    make_check_string(wanted, section, name, true);
    std::string line;
    while (std::getline(in, line)) {
        if (line == wanted) {
            return 0;
        }
    }
    return 1;
}

int OmSelftest::compare(const std::string& result, const std::string& reference)
{
    if (om_file_exists(result) && om_file_exists(reference) &&
        om_file_compare(result, reference) == 0) {
        return OmErrC_ok;
    }
    if (!m_data->m_silent) {
        std::cerr << result << " and " << reference << " differ." << std::endl;
    }
    return OmErrC_FileInvalid;
}

bool OmSelftest::display_results(std::ostream& os, bool summary, bool failed, bool passed) const
{
    const auto& pass = m_data->m_pass;
    const auto& fail = m_data->m_fail;
    if (summary) {
        os << "Passed " << pass.size() << " tests out of " << pass.size() + fail.size() << "\n\n";
    }
    if (passed && !pass.empty()) {
        os << "Passed the following tests:\n";
        for (const std::string& n : pass) {
            os << "  " << n << "\n";
        }
        os << "\n";
    }
    if (failed && !fail.empty()) {
        os << "Failed the following tests:\n";
        for (const std::string& n : fail) {
            os << "  " << n << "\n";
        }
        os << "\n";
    }
    return fail.empty();
}

int OmSelftest::diff()
{
    const char* differ = std::getenv("DIFFER");
    if (differ == nullptr) {
        return omerror(OmErrC_StringNull, OMLOC, "The DIFFER environment variable is not set.");
    }
    for (const auto& pair : m_data->m_compareFiles) {
        if (compare(pair.first, pair.second) == OmErrC_ok) {
            continue;
        }
        if (om_file_exists(pair.second)) {
            // The differ gets the two paths as arguments, never through a shell.
            const int status =
                QProcess::execute(QString::fromLocal8Bit(differ),
                                  QStringList{QString::fromLocal8Bit(pair.first.c_str()),
                                              QString::fromLocal8Bit(pair.second.c_str())});
            if (status != 0) {
                return omwarning(OmErrC_EnvVar, OMLOC, "Could not run the differ");
            }
        } else {
            const OmScreenHooks& hooks = om_screen_hooks();
            const bool copy = hooks.question &&
                              hooks.question("Missing File", pair.second + " is missing.   Copy?");
            if (!copy) {
                return OmErrC_ok;
            }
        }
        OM_PROPAGATE(om_copy_file(pair.first, pair.second, true, false));
    }
    return OmErrC_ok;
}

int OmSelftest::fail_run(int value)
{
    if (!m_data->m_silent) {
        get_omerror()->dump(std::cout, 0);
    }
    return value;
}

int OmSelftest::run(bool no_compare)
{
    int v = openfiles();
    if (v != OmErrC_ok) {
        if (isomwarn(v)) {
            omsysinfo_append(OMLOC);
            v = omerrorvalue();
        }
        return fail_run(v);
    }
    for (const auto& test : m_data->m_selftestFunc) {
        m_data->m_fSect = test.first;
        v = test.second(*this);
        if (isomwarn(v)) {
            omsysinfo_append(OMLOC);
            v = omerrorvalue();
        }
        if (v != OmErrC_ok) {
            return fail_run(v);
        }
    }
    m_data->m_fSect.clear();
    const bool all_passed = display_results(*m_data->m_stream, true, true, true);
    closefiles();
    if (m_data->m_runDiff && !no_compare) {
        // Its outcome is not used: an error raised as an exception stays recorded.
        try {
            diff();
        } catch (const OmErrDetails&) {
        }
    }
    if (!all_passed) {
        return fail_run(1);
    }
    if (no_compare) {
        return 0;
    }
    for (const auto& pair : m_data->m_compareFiles) {
        if (compare(pair.first, pair.second) != OmErrC_ok) {
            return fail_run(1);
        }
    }
    return 0;
}

std::ostream& OmSelftest::dump(std::ostream& os, int indent) const
{
    OmDump d("OmSelftest", os, indent);
    d.add("m_runDiff", m_data->m_runDiff);
    d.add("m_ftestStream", m_data->m_ftestStream);
    d.add("m_ftestFile", m_data->m_ftestFile);
    d.add("m_fSect", m_data->m_fSect);
    d.add("m_selftestFunc", m_data->m_selftestFunc.size());
    d.add("m_directory", m_data->m_directory);
    d.add("m_compareFiles", m_data->m_compareFiles.size());
    d.add("m_pass", m_data->m_pass.size());
    d.add("m_fail", m_data->m_fail.size());
    d.add("silent", m_data->m_silent);
    return d.write();
}
