// Writing the whole database, as text, into the shared copies behind its
// links, so the user's other machines can take it in.
#include "LibCore/error/omerror.h"
#include "LibCore/log/omlog.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"

int OmDatabase::push(OmExternalDB& link, bool force)
{
    if (!force && !link.can_push()) {
        return OmErrC_ok;
    }
    // Whatever is forced, a copy is only ever written under a plain name.
    if (link.get_name().empty() || !link.is_bound()) {
        return OmErrC_ok;
    }
    om_database_log(Impl::C_CloudLog, "---");
    om_database_log(Impl::C_CloudLog, "Writing Linked DB: " + link.get_name());
    std::string text;
    OM_PROPAGATE(export_db("", &text, false, ""));
    OM_PROPAGATE(link.write(text));
    return OmErrC_ok;
}

int OmDatabase::push_all(bool include_manual, bool force)
{
    Impl& d = *impl;
    for (int i = 0; i < d.m_external.size(); ++i) {
        OmExternalDB* link = d.m_external[i];
        if (link == nullptr) {
            return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: ext != nullptr");
        }
        if (!include_manual && link->get_manual()) {
            continue;
        }
        const int r = push(*link, force);
        if (isomerr(r)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        if (isomwarn(r)) {
            // Noted with its place; the other links are still written.
            omsysinfo_append(OMLOC);
        }
    }
    return OmErrC_ok;
}
