#include "omapplication.h"

#include "LibCore/fileutils/fileutils.h"
#include "LibCore/omdump.h"
#include "LibCore/param/omparam.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/number.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include <algorithm>
#include <climits>
#include <mutex>
#include <ostream>

const std::string C_FileSep = "/";

const std::string OmApplication::C_LastDBFile = "LastFile";
const std::string OmApplication::C_NumLastFiles = "NumLastFiles";
const std::string OmApplication::C_LastSession = "LastSession";
const std::string OmApplication::C_RecentBookmark = "RecentBookmark";

namespace
{

std::string first_location(QStandardPaths::StandardLocation kind)
{
    const QStringList list = QStandardPaths::standardLocations(kind);
    return list.isEmpty() ? std::string() : list.first().toStdString();
}

// The blank instance the accessor makes when it is asked before any
// application object exists.
OmApplication*& stand_in()
{
    static OmApplication* made = nullptr;
    return made;
}

} // namespace

OmApplication::OmApplication()
    : OmApplication(0, nullptr, "", "", "", "", "", "", "", "", "", "", "", "", "", "", "")
{
}

OmApplication::OmApplication(int argc, char** argv, const std::string& application,
                             const std::string& title, const std::string& extension,
                             const std::string& release, const std::string& tag,
                             const std::string& date, const std::string& description,
                             const std::string& company, const std::string& domain,
                             const std::string& copyright, const std::string& authors,
                             const std::string& logo, const std::string& email,
                             const std::string& web, const std::string& website)
{
    set_defaults(false);
    m_argc = argc;
    m_argv = argv;
    if (argc > 0 && argv != nullptr && argv[0] != nullptr) {
        m_executable = argv[0];
    }
    m_application = application;
    m_title = title;
    m_extension = extension;
    m_release = release;
    m_tag = tag;
    m_date = date;
    m_description = description;
    m_company = company;
    m_domain = domain;
    m_copyright = copyright;
    m_authors = authors;
    m_logo = logo;
    m_email = email;
    m_web = web;
    m_website = website;
    {
        // A blank stand-in made by an early accessor gives way: otherwise it
        // stays the instance everyone reaches and this application, its
        // name and its folders included, is never seen.
        const std::lock_guard<std::recursive_mutex> lock(mutex());
        OmApplication* blank = stand_in();
        if (blank != nullptr && blank != this && get_instance() == blank) {
            stand_in() = nullptr;
            detach(blank);
            delete blank;
        }
        install(this, false);
    }
    QCoreApplication::setApplicationName(QString::fromStdString(m_application));
    QCoreApplication::setApplicationVersion(QString::fromStdString(m_release));
    QCoreApplication::setOrganizationName(QString::fromStdString(m_company));
    QCoreApplication::setOrganizationDomain(QString::fromStdString(m_domain));
}

OmApplication::OmApplication(const OmApplication& other)
{
    *this = other;
}

OmApplication::~OmApplication()
{
    if (get_instance() == this) {
        // The singletons the start-up installed go before the application.
        OmSingleton<OmParam>::release();
        OmSingleton<OmError>::release();
        detach(this);
    }
}

OmApplication& OmApplication::operator=(const OmApplication& other)
{
    if (this == &other) {
        return *this;
    }
    m_argc = other.m_argc;
    m_argv = other.m_argv;
    m_executable = other.m_executable;
    m_application = other.m_application;
    m_title = other.m_title;
    m_extension = other.m_extension;
    m_release = other.m_release;
    m_tag = other.m_tag;
    m_date = other.m_date;
    m_description = other.m_description;
    m_company = other.m_company;
    m_domain = other.m_domain;
    m_copyright = other.m_copyright;
    m_authors = other.m_authors;
    m_attribution = other.m_attribution;
    m_logo = other.m_logo;
    m_email = other.m_email;
    m_web = other.m_web;
    m_website = other.m_website;
    m_recentFile = other.m_recentFile;
    m_session = other.m_session;
    m_recentWindows = other.m_recentWindows;
    m_foreground = other.m_foreground;
    m_background = other.m_background;
    return *this;
}

bool OmApplication::operator==(const OmApplication& other) const
{
    return m_argc == other.m_argc && m_argv == other.m_argv && m_executable == other.m_executable &&
           m_application == other.m_application && m_title == other.m_title &&
           m_extension == other.m_extension && m_release == other.m_release &&
           m_tag == other.m_tag && m_date == other.m_date && m_description == other.m_description &&
           m_company == other.m_company && m_domain == other.m_domain &&
           m_copyright == other.m_copyright && m_authors == other.m_authors &&
           m_attribution == other.m_attribution && m_logo == other.m_logo &&
           m_email == other.m_email && m_web == other.m_web && m_website == other.m_website &&
           m_recentFile == other.m_recentFile && m_session == other.m_session &&
           m_recentWindows == other.m_recentWindows && m_foreground == other.m_foreground &&
           m_background == other.m_background;
}

void OmApplication::set_defaults(bool)
{
    m_argc = 0;
    m_argv = nullptr;
    for (std::string* text : {&m_executable, &m_application, &m_title, &m_extension, &m_release,
                              &m_tag, &m_date, &m_description, &m_company, &m_domain, &m_copyright,
                              &m_authors, &m_attribution, &m_logo, &m_email, &m_web, &m_website}) {
        text->clear();
    }
    m_recentFile.clear();
    m_session.clear();
    m_recentWindows = 0;
    m_foreground.clear();
    m_background.clear();
}

std::ostream& OmApplication::dump(std::ostream& os, int indent) const
{
    OmDump d("OmApplication", os, indent);
    d.add("m_argc", m_argc);
    d.add_entry("m_executable", m_executable);
    d.add_entry("m_application", m_application);
    d.add_entry("m_title", m_title);
    d.add_entry("m_extension", m_extension);
    d.add_entry("m_release", m_release);
    d.add_entry("m_tag", m_tag);
    d.add_entry("m_date", m_date);
    d.add_entry("m_description", m_description);
    d.add_entry("m_company", m_company);
    d.add_entry("m_domain", m_domain);
    d.add_entry("m_copyright", m_copyright);
    d.add_entry("m_authors", m_authors);
    d.add_entry("m_logo", m_logo);
    d.add_entry("m_email", m_email);
    d.add_entry("m_web", m_web);
    d.add_entry("m_website", m_website);
    d.add_entry("m_attribution", m_attribution);
    for (std::size_t i = 0; i < m_recentFile.size(); ++i) {
        d.add_entry("m_recentFile", m_recentFile[i], static_cast<int>(i));
    }
    for (std::size_t i = 0; i < m_session.size(); ++i) {
        d.add_entry("m_session", m_session[i], static_cast<int>(i));
    }
    d.add("m_recentWindows", m_recentWindows);
    for (int i = 0; i < m_foreground.size(); ++i) {
        d.write_heading("m_foreground", i);
        m_foreground[i]->dump(os, indent + 1);
    }
    for (int i = 0; i < m_background.size(); ++i) {
        d.write_heading("m_background", i);
        m_background[i]->dump(os, indent + 1);
    }
    return os;
}

std::string OmApplication::get_release_tag() const
{
    return m_application + "-" + m_release;
}

std::string OmApplication::get_major_tag() const
{
    const auto end = m_release.find_first_of(",-.");
    return m_application + "-" + m_release.substr(0, end);
}

int OmApplication::release_to_int(const std::string& text)
{
    const std::vector<std::string> parts = om_tokenise(text, '.');
    if (parts.empty()) {
        return 0;
    }
    // Worked in 64 bits and capped: a release read from a damaged file may
    // hold any number.
    long long value = static_cast<long long>(om_string_to_int(parts[0], 0)) * 1000;
    if (parts.size() >= 2) {
        value += om_string_to_int(parts[1], 0);
    }
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

std::string OmApplication::get_hostname() const
{
    if (!m_hostOverride.empty()) {
        return m_hostOverride;
    }
    return QSysInfo::machineHostName().toStdString();
}

std::string OmApplication::get_documents_dir() const
{
    return first_location(QStandardPaths::DocumentsLocation);
}

std::string OmApplication::get_cache_dir() const
{
    return first_location(QStandardPaths::CacheLocation);
}

std::string OmApplication::get_config_dir() const
{
    return first_location(QStandardPaths::ConfigLocation);
}

std::string OmApplication::get_data_dir() const
{
    return first_location(QStandardPaths::AppDataLocation);
}

std::string OmApplication::get_scratch_dir() const
{
    return get_data_dir() + "/scratch";
}

std::string OmApplication::get_executable_dir() const
{
    // A bare name was found through the PATH, not in the working folder;
    // a link there leads to the program's real folder, beside its resources.
    if (!m_executable.empty() && m_executable.find('/') == std::string::npos) {
        const QString found = QStandardPaths::findExecutable(QString::fromStdString(m_executable));
        const QString real = found.isEmpty() ? QString() : QFileInfo(found).canonicalFilePath();
        if (!real.isEmpty()) {
            return om_dirname(real.toStdString());
        }
    }
    return om_dirname(m_executable);
}

std::string OmApplication::get_resources_dir() const
{
    return om_clean_pathname(get_executable_dir() + "/../Resources", true);
}

std::string OmApplication::get_doc_dir() const
{
    return get_resources_dir() + C_FileSep + "Doc" + C_FileSep;
}

std::string OmApplication::get_error_log() const
{
    return omapplication().get_cache_dir() + "/" + m_application + "_error.log";
}

std::string OmApplication::get_performance_log() const
{
    return get_cache_dir() + "/" + m_application + "_performance.log";
}

std::ostream& operator<<(std::ostream& os, const OmApplication& application)
{
    return application.dump(os, 0);
}

OmApplication& omapplication()
{
    return *OmApplication::get_or_create([] {
        auto* blank = new OmApplication();
        stand_in() = blank;
        return blank;
    });
}
