// The database's links to shared copies of itself: adding and removing them,
// looking them up, and the status questions the database window asks.
#include "LibCore/error/omerror.h"
#include "LibCore/log/omlog.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"

int OmDatabase::add_external(int type, const std::string& name, int mode, OmExternalDB*& link)
{
    Impl& d = *impl;
    link = new OmExternalDB(type, name);
    d.m_external.push_back(link);
    // The new link reaches the file with the next save.
    mark_changed(OMLOC, true);
    int r = OmErrC_ok;
    if (mode == 1) {
        // Joining a copy that exists already: it is merged in, never taken
        // whole in place of this database.
        d.m_writeTime = OmDate::C_Blank;
        d.m_writeHost.clear();
        std::string report;
        r = pull(*link, false, report);
    } else if (mode == 0) {
        r = push(*link, false);
    } else {
        r = pull_all(false);
    }
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return r;
}

int OmDatabase::remove_external(int type)
{
    Impl& d = *impl;
    for (int i = d.m_external.size() - 1; i >= 0; --i) {
        if (d.m_external[i]->get_dbtype() == type) {
            d.m_external.remove(i);
        }
    }
    mark_changed(OMLOC, true);
    return OmErrC_ok;
}

int OmDatabase::get_nexternals() const
{
    return impl->m_external.size();
}

OmExternalDB* OmDatabase::get_external_no(int n) const
{
    return n >= 0 && n < impl->m_external.size() ? impl->m_external[n] : nullptr;
}

OmExternalDB* OmDatabase::get_external_type(int type) const
{
    for (OmExternalDB* link : impl->m_external) {
        if (link->get_dbtype() == type) {
            return link;
        }
    }
    return nullptr;
}

OmExternalDB* OmDatabase::get_external_name(const std::string& name) const
{
    for (OmExternalDB* link : impl->m_external) {
        if (link->get_name() == name) {
            return link;
        }
    }
    return nullptr;
}

bool OmDatabase::has_ext_data() const
{
    for (const OmExternalDB* link : impl->m_external) {
        if (link->has_data()) {
            return true;
        }
    }
    return false;
}

bool OmDatabase::is_syncing() const
{
    for (const OmExternalDB* link : impl->m_external) {
        if (link->download_in_progress() || link->upload_in_progress()) {
            return true;
        }
    }
    return false;
}

bool OmDatabase::needs_push() const
{
    return needs_save();
}

int OmDatabase::get_cloud_state() const
{
    std::vector<int> states;
    states.reserve(static_cast<std::size_t>(impl->m_external.size()));
    for (const OmExternalDB* link : impl->m_external) {
        states.push_back(link->get_state());
    }
    return combined_cloud_state(states);
}

int OmDatabase::combined_cloud_state(const std::vector<int>& states)
{
    bool seen[5] = {false, false, false, false, false};
    for (const int s : states) {
        if (s >= 0 && s <= 4) {
            seen[s] = true;
        }
    }
    // One unavailable link makes the whole database unavailable, and an
    // upload outranks a download.
    for (const int s : {1, 0, 3, 2}) {
        if (seen[s]) {
            return s;
        }
    }
    return 4;
}

std::string OmDatabase::get_merge_details() const
{
    static const std::string separator = "--------------\n";
    std::string text;
    for (const OmExternalDB* link : impl->m_external) {
        if (!text.empty()) {
            text += separator;
        }
        text += link->get_details() + "\n";
        text += link->debug_info();
    }
    text += separator;
    text += omlog()->read(Impl::C_CloudLog);
    return text;
}
