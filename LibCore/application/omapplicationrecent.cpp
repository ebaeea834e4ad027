// Recent files and the recorded session of the application object.
#include "omapplication.h"

#include "LibCore/fileutils/fileutils.h"
#include "LibCore/omcrytpo.h"
#include "LibCore/param/omparam.h"
#include "LibCore/textstr/number.h"
#include "LibCore/textstr/whitespace.h"

std::string recentTag(const std::string& file)
{
    return OmApplication::C_RecentBookmark + OmCrytpo::md5hash(file);
}

std::string om_recent_list_text(const std::vector<std::string>& files, int count)
{
    std::string text;
    int n = 0;
    for (const std::string& file : files) {
        if (n >= count) {
            break;
        }
        // A name with a line break cannot be stored as a setting.
        if (file.find_first_of("\r\n") != std::string::npos) {
            continue;
        }
        for (char c : file) {
            if (c == ';' || c == '\\') {
                text += '\\';
            }
            text += c;
        }
        text += ';';
        ++n;
    }
    return text;
}

std::vector<std::string> om_recent_list_split(const std::string& text)
{
    std::vector<std::string> names;
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == ';' || text[i + 1] == '\\')) {
            name += text[++i];
        } else if (c == ';') {
            names.push_back(name);
            name.clear();
        } else {
            name += c;
        }
    }
    if (!name.empty()) {
        names.push_back(name);
    }
    return names;
}

namespace
{

std::vector<std::string> read_list(const std::string& tag)
{
    std::string text = omparam()->get_system_value(tag);
    om_elim_whitespace(text, true, true, true, true);
    return om_recent_list_split(text);
}

} // namespace

int OmApplication::add_recent(const std::string& file, int position)
{
    if (m_recentFile.empty() || m_recentFile.front() != file) {
        const int size = static_cast<int>(m_recentFile.size());
        if (position < 0 || position > size) {
            m_recentFile.insert(m_recentFile.begin(), file);
        } else {
            m_recentFile.insert(m_recentFile.begin() + position, file);
        }
        OM_PROPAGATE(save_recent());
    }
    OM_PROPAGATE(store_security_bookmark(recentTag(file), file));
    return OmErrC_ok;
}

int OmApplication::save_recent()
{
    std::vector<std::string> unique;
    for (const std::string& file : m_recentFile) {
        bool seen = false;
        for (const std::string& kept : unique) {
            if (kept == file) {
                seen = true;
                break;
            }
        }
        if (!seen) {
            unique.push_back(file);
        }
    }
    m_recentFile = unique;
    const int v = omparam()->set_system_value(C_LastDBFile,
                                              om_recent_list_text(m_recentFile, C_RecentStored));
    get_omerror()->handle_last_warning(v);
    return OmErrC_ok;
}

int OmApplication::load_recent()
{
    m_session = read_list(C_LastSession);
    m_recentFile = read_list(C_LastDBFile);
    m_recentWindows = om_string_to_int(omparam()->get_system_value(C_NumLastFiles), 1);
    for (const std::string& name : m_session.empty() ? m_recentFile : m_session) {
        access_security_bookmark(recentTag(name));
    }
    return OmErrC_ok;
}

void OmApplication::record_open_windows(int count, bool record_session)
{
    if (record_session) {
        const std::string text = om_recent_list_text(m_recentFile, count < 1 ? 0 : count);
        get_omerror()->handle_last_warning(omparam()->set_system_value(C_LastSession, text));
        m_session = om_recent_list_split(text);
    }
    get_omerror()->handle_last_warning(
        omparam()->set_system_value(C_NumLastFiles, om_int_to_string(count, "")));
}

void OmApplication::clear_session()
{
    get_omerror()->handle_last_warning(omparam()->set_system_value(C_LastSession, ""));
}

std::string OmApplication::get_first_file() const
{
    if (!m_session.empty()) {
        return m_session.front();
    }
    if (!m_recentFile.empty()) {
        return m_recentFile.front();
    }
    return std::string();
}
