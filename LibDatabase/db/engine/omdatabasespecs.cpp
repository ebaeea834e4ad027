// Resolving the object specs the database holds: each spec's text is parsed
// afresh, its bases merged in, its child rules bound to spec ids; cycles of
// inheritance and of created children are refused.
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omspecresolver.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"

#include <vector>

namespace
{

OmObjectSpecImpl* find_spec(const OmDatabase& db, const std::string& name)
{
    OmObjectSpec* spec = db.get_objectspec_by_name(name);
    return spec != nullptr ? &spec->get_impl() : nullptr;
}

int spec_id_of(const OmDatabase& db, const std::string& name)
{
    const OmObjectSpec* spec = db.get_objectspec_by_name(name);
    return spec != nullptr ? spec->get_id() : -1;
}

// Brings a spec to its parsed state: cleared, the system values of its host
// added, its own text parsed. extra is a spec not (yet) in the database.
int prepare_spec(OmDatabase& db, OmObjectSpec* extra, OmObjectSpecImpl& spec, int* line)
{
    OM_PROPAGATE(spec.clear_variables());
    OmObjectSpec* host = db.get_objectspec_by_name(spec.get_name());
    if (host == nullptr || &host->get_impl() != &spec) {
        host = extra != nullptr && &extra->get_impl() == &spec ? extra : nullptr;
    }
    if (host != nullptr) {
        OM_PROPAGATE(db.add_sysquants(*host));
    }
    return spec.parse(line);
}

} // namespace

int OmDatabase::parse_objectspec(OmObjectSpec& spec, int* line)
{
    if (line != nullptr) {
        *line = -1;
    }
    OmSpecResolver resolver(
        [this](const std::string& n) { return find_spec(*this, n); },
        [this, &spec](OmObjectSpecImpl& s, int* l) { return prepare_spec(*this, &spec, s, l); });
    OM_PROPAGATE(resolver.resolve(spec.get_impl(), line));
    return OmSpecResolver::resolve_children(
        spec.get_impl(), [this](const std::string& n) { return spec_id_of(*this, n); }, line);
}

int OmDatabase::parse_objectspecs(bool tolerant)
{
    // Without the flag the first warning stops the run; with it a warning is
    // noted and the next spec is resolved. An error always stops it.
    const auto keep_going = [tolerant](int r) {
        if (isomerr(r) || !tolerant) {
            return false;
        }
        omsysinfo_append(OMLOC);
        return true;
    };
    OmDBContainer<OmObjectSpec>& specs = impl->m_objectSpec;
    OmSpecResolver resolver(
        [this](const std::string& n) { return find_spec(*this, n); },
        [this](OmObjectSpecImpl& s, int* l) { return prepare_spec(*this, nullptr, s, l); });
    std::vector<const OmObjectSpecImpl*> all;
    for (int i = 0; i < specs.size(); ++i) {
        OmObjectSpecImpl& spec = specs.get(i)->get_impl();
        all.push_back(&spec);
        int r = resolver.resolve(spec, nullptr);
        if (!isomwarn(r)) {
            r = OmSpecResolver::resolve_children(
                spec, [this](const std::string& n) { return spec_id_of(*this, n); }, nullptr);
        }
        if (isomwarn(r) && !keep_going(r)) {
            return r;
        }
    }
    const int r = OmSpecResolver::check_child_loops(
        all, [this](const std::string& n) { return find_spec(*this, n); }, nullptr);
    if (isomwarn(r) && !keep_going(r)) {
        return r;
    }
    return OmErrC_ok;
}
