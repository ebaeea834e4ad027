// Resolves object specs the way the database needs them: prepares (parses)
// each spec, merges its bases in order, resolves child rules to ids, and
// refuses cycles of inheritance and of children created for a spec.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

class OmObjectSpecImpl;

class OmSpecResolver
{
public:
    // The spec of a name, or null.
    using Lookup = std::function<OmObjectSpecImpl*(const std::string& name)>;
    // Brings a spec to its parsed state: clear, system values, parse.
    using Prepare = std::function<int(OmObjectSpecImpl& spec, int* line)>;
    // The id of the spec of a name, or -1.
    using IdOf = std::function<int(const std::string& name)>;

    OmSpecResolver(Lookup lookup, Prepare prepare);

    // Prepares the spec and merges every base (each resolved once per
    // resolver). A cycle gives a user warning naming it.
    int resolve(OmObjectSpecImpl& spec, int* line);
    // Sets the ids of the spec's child rules; a missing spec stops with the
    // rule's line in line.
    static int resolve_children(OmObjectSpecImpl& spec, const IdOf& id_of, int* line);
    // A user warning when the children created for a spec (mandatory and
    // add-create rules, through their default specs) lead back to it.
    static int check_child_loops(const std::vector<const OmObjectSpecImpl*>& specs,
                                 const Lookup& lookup, int* line);
    // Forgets which specs were resolved.
    void reset() { m_resolved.clear(); }

    static const int C_MaxDepth = 256;

private:
    int resolve_path(OmObjectSpecImpl& spec, int* line, std::vector<std::string>& path);

    Lookup m_lookup;
    Prepare m_prepare;
    std::set<std::string> m_resolved;
    bool m_pathError = false;
};
