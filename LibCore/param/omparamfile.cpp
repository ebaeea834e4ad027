#include "omparamfile.h"
#include "LibCore/textstr/asciichar.h"
#include "omparam.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/omdump.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

bool is_name_letter(char c)
{
    return om_ascii_is_alpha(c);
}

// Tabs become blanks, line ends go, blanks at both ends go.
std::string clean_line(const std::string& line)
{
    std::string text;
    text.reserve(line.size());
    for (char c : line) {
        if (c == '\r' || c == '\n') {
            continue;
        }
        text += (c == '\t') ? ' ' : c;
    }
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::string();
    }
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string trim(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::string();
    }
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// A line that names a secret shows the name only.
std::string shown_line(const std::string& line)
{
    for (const char* name : {"GoogleAuthToken", "GoogleRefreshToken", "GoogleAuthExpires"}) {
        if (line.find(name) != std::string::npos) {
            return name;
        }
    }
    std::string lower = line;
    for (char& c : lower) {
        c = om_ascii_tolower(c);
    }
    const auto at = lower.find("secret");
    if (at != std::string::npos) {
        // The word that holds "secret", without what follows it.
        auto start = line.find_last_of(" =", at);
        start = (start == std::string::npos) ? 0 : start + 1;
        auto end = line.find_first_of(" =", at);
        return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    return line;
}

std::mutex& allowed_mutex()
{
    static std::mutex m;
    return m;
}

std::set<std::string>& allowed_options()
{
    static std::set<std::string> names{OmParam::C_ParamEditor};
    return names;
}

bool write_all(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

OmParamFile::OmParamFile()
{
    set_defaults(false);
}

OmParamFile::OmParamFile(const std::string& path, bool user_config)
{
    set_defaults(false);
    m_fileName = path;
    m_userConfig = user_config;
}

OmParamFile::OmParamFile(const OmParamFile& other) : OmParamCmdLine(other)
{
    *this = other;
}

OmParamFile& OmParamFile::operator=(const OmParamFile& other)
{
    if (this != &other) {
        OmParamCmdLine::operator=(other);
        m_fileName = other.m_fileName;
        m_userConfig = other.m_userConfig;
        m_readStamp = other.m_readStamp;
    }
    return *this;
}

OmParamFile::~OmParamFile() = default;

bool OmParamFile::operator==(const OmParamFile& other) const
{
    return OmParamCmdLine::operator==(other) && m_fileName == other.m_fileName &&
           m_userConfig == other.m_userConfig;
}

void OmParamFile::set_defaults(bool all)
{
    if (all) {
        OmParamCmdLine::set_defaults(true);
    }
    m_fileName.clear();
    m_userConfig = false;
    m_readStamp = 0;
}

std::ostream& OmParamFile::dump(std::ostream& os, int indent) const
{
    OmDump d("OmParamFile", os, indent);
    d.add_entry("m_fileName", m_fileName);
    d.add("m_userConfig", m_userConfig);
    d.write_heading("Base Class");
    OmParamCmdLine::dump(os, indent + 1);
    return os;
}

int OmParamFile::validate()
{
    const int v = OmParamCmdLine::validate();
    if (isomwarn(v)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}

void OmParamFile::allow_system_option(const std::string& name)
{
    std::lock_guard<std::mutex> lock(allowed_mutex());
    allowed_options().insert(name);
}

bool OmParamFile::is_system_option_allowed(const std::string& name)
{
    std::lock_guard<std::mutex> lock(allowed_mutex());
    return allowed_options().count(name) != 0;
}

int OmParamFile::read_file(OmParamSet& set)
{
    const QString path = QFile::decodeName(m_fileName.c_str());
    if (!m_fileName.empty() && !QFileInfo::exists(path)) {
        // A configuration file kept in the data folder by earlier releases
        // moves to the configuration folder once.
        const QString old = QString::fromStdString(omapplication().get_data_dir()) + "/" +
                            QFileInfo(path).fileName();
        if (QFileInfo(old).isFile() &&
            !(QDir().mkpath(QFileInfo(path).absolutePath()) && QFile::rename(old, path))) {
            // The settings stay where they were; the run goes on without them.
            const int v = omreport_user(OmErrC_FileRename, OmErrSev_Warning, OMLOC,
                                        "Could not move the settings file %s to %s",
                                        old.toStdString().c_str(), m_fileName.c_str());
            get_omerror()->handle_last_warning(v);
        }
    }

    for (int i = 0; i < m_params.get_nparameters(); ++i) {
        m_params.get_param_by_index(i)->clear_values();
    }

    std::ifstream in(m_fileName, std::ios::binary);
    if (!in.is_open()) {
        return OmErrC_okEndOfFile;
    }
    std::string line;
    int number = 0;
    std::vector<std::pair<std::string, std::string>> fromSettings;
    while (std::getline(in, line)) {
        ++number;
        const std::string cleaned = clean_line(line);
        if (cleaned.empty() || !is_name_letter(cleaned[0])) {
            continue;
        }
        const auto eq = cleaned.find('=');
        if (eq == std::string::npos) {
            const std::string shown = shown_line(cleaned);
            const int v = omwarnuser(OmErrC_FileLineInvalid, OMLOC, "Invalid line %s in %s:%d",
                                     shown.c_str(), m_fileName.c_str(), number);
            get_omerror()->handle_last_warning(v);
            continue;
        }
        // Names are read trimmed, so a hand-written "name = value" counts.
        // Only that form loses the blanks after "=": lines the program wrote
        // have none before it, and their values (a setting's tag among them)
        // read back exactly.
        const std::string written = cleaned.substr(0, eq);
        const std::string name = trim(written);
        std::string value = cleaned.substr(eq + 1);
        if (written != name) {
            value.erase(0, value.find_first_not_of(' ') == std::string::npos
                               ? value.size()
                               : value.find_first_not_of(' '));
        }
        if (get_param_by_name(name) != nullptr && !value.empty()) {
            set.set_value(name, value, m_fileName);
            m_params.set_value(name, value, m_fileName);
        }
        const auto eq2 = value.find('=');
        if (name == OmParamBase::C_System && eq2 != std::string::npos && eq2 > 0 &&
            eq2 + 1 < value.size()) {
            const std::string tag = value.substr(0, eq2);
            if (is_system_option_allowed(tag)) {
                fromSettings.emplace_back(tag, value.substr(eq2 + 1));
            }
        }
    }
    // A stored setting is the user's last choice for its option, and it
    // applies after the option's own lines: a rewrite puts the lines in
    // another order, and the option must not change with it.
    for (const auto& s : fromSettings) {
        set.set_value(s.first, s.second, m_fileName);
    }
    m_readStamp = OmParamBase::get_update_count();
    return OmErrC_ok;
}

bool OmParamFile::needs_write() const
{
    for (int i = 0; i < m_params.get_nparameters(); ++i) {
        if (m_params.get_param_by_index(i)->modified_since(m_readStamp)) {
            return true;
        }
    }
    return false;
}

int OmParamFile::rewrite_file()
{
    std::ostringstream out;
    {
        std::ifstream in(m_fileName, std::ios::binary);
        if (!in.is_open() && QFileInfo::exists(QFile::decodeName(m_fileName.c_str()))) {
            // Writing now would replace lines we could not read.
            return omreport_user(OmErrC_FileOpen, OmErrSev_Warning, OMLOC,
                                 "Could not read the file %s", m_fileName.c_str());
        }
        std::string line;
        while (in.is_open() && std::getline(in, line)) {
            const std::string cleaned = clean_line(line);
            if (!cleaned.empty() && is_name_letter(cleaned[0])) {
                const auto eq = cleaned.find('=');
                if (eq != std::string::npos &&
                    get_param_by_name(trim(cleaned.substr(0, eq))) != nullptr) {
                    continue;
                }
            }
            out << line << '\n';
        }
    }
    for (int i = 0; i < m_params.get_nparameters(); ++i) {
        const OmParamBase* p = m_params.get_param_by_index(i);
        if (p->get_name().empty()) {
            continue;
        }
        for (int k = 0; k < p->get_nvalues(); ++k) {
            // A line break would split the entry into lines of its own.
            if (p->get_value(k).find_first_of("\r\n") == std::string::npos) {
                out << p->get_name() << '=' << p->get_value(k) << '\n';
            }
        }
    }

    const std::string tmp = m_fileName + ".tmp";
    ::unlink(tmp.c_str());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return omreport_user(OmErrC_FileCreate, OmErrSev_Warning, OMLOC,
                             "Could not create the file %s", tmp.c_str());
    }
    const bool written = write_all(fd, out.str()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(tmp.c_str());
        return omreport_user(OmErrC_FileWrite, OmErrSev_Warning, OMLOC,
                             "Could not write the file %s", tmp.c_str());
    }
    if (::rename(tmp.c_str(), m_fileName.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return omreport_user(OmErrC_FileRename, OmErrSev_Warning, OMLOC,
                             "Could not rename the file %s to %s", tmp.c_str(), m_fileName.c_str());
    }
    // The file holds every value now: a setting stored again unchanged
    // writes nothing. Without this, every setting stored after the first
    // change of a session rewrote and flushed the file, on the window's
    // thread at each copy of the project for its plan, a tenth of a second
    // and more on a busy disk.
    m_readStamp = OmParamBase::get_update_count();
    return OmErrC_ok;
}

std::ostream& operator<<(std::ostream& os, const OmParamFile& file)
{
    return file.dump(os, 0);
}
