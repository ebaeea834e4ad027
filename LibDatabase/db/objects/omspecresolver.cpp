/*
 * Walks two graphs: a recursive walk over base specs that merges them, and a walk with its own
 * stack over child rules that only looks for loops. The inheritance walk shares the path of names
 * being resolved, which exposes cycles, and m_resolved, which lets a base used by several specs be
 * prepared once. Child ids and child loops are separate static steps that use the rules as they
 * stand when called, so rules that come from a merge are covered only after resolve.
 */
#include "omspecresolver.h"

#include "LibCore/error/omerror.h"
#include "omobjectspecchild.h"
#include "omobjectspecimpl.h"

#include <algorithm>
#include <map>

namespace
{

// Skips the names before from, so a message shows the cycle alone: path X, A, B with from 1 and
// last A gives "A -> B -> A".
std::string join_path(const std::vector<std::string>& path, std::size_t from,
                      const std::string& last)
{
    std::string text;
    for (std::size_t i = from; i < path.size(); ++i) {
        text += path[i] + " -> ";
    }
    return text + last;
}

// The spec a created child of the rule gets.
std::string created_spec(const OmObjectSpecChild& rule)
{
    // The same fallback that resolve_children applies to ids: without a default spec, the child
    // gets the rule's own spec.
    return rule.get_default_spec().empty() ? rule.get_spec_name() : rule.get_default_spec();
}

} // namespace

// Both callbacks are kept and called during later resolve calls, so whatever they refer to must
// live as long as the resolver.
OmSpecResolver::OmSpecResolver(Lookup lookup, Prepare prepare)
    : m_lookup(std::move(lookup)), m_prepare(std::move(prepare))
{
}

int OmSpecResolver::resolve(OmObjectSpecImpl& spec, int* line)
{
    std::vector<std::string> path;
    // A flag left from an earlier call would make an ordinary failure in a base pass as a cycle
    // and skip its wrapping message.
    m_pathError = false;
    return resolve_path(spec, line, path);
}

// Does not look in m_resolved for the spec itself, so a spec passed to resolve is prepared and
// merged anew even if it was resolved before as a base.
int OmSpecResolver::resolve_path(OmObjectSpecImpl& spec, int* line, std::vector<std::string>& path)
{
    const std::string& name = spec.get_name();
    // Tested before the name is pushed: a path may hold 256 names, and the next one is refused.
    // This also bounds the recursion.
    if (path.size() >= static_cast<std::size_t>(C_MaxDepth)) {
        m_pathError = true;
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC,
                          "Spec Inheritance Error: %s The specs inherit more than %d levels deep.",
                          name.c_str(), C_MaxDepth);
    }
    path.push_back(name);
    OM_PROPAGATE(m_prepare(spec, line));
    // The list grows while it is walked: each merge appends the base's own
    // ancestors, which are merged after the direct bases.
    for (int i = 0; i < spec.get_ninherited(); ++i) {
        const std::string base_name = spec.get_inherited_by_index(i);
        // The path holds just the specs whose merge is still under way. A base shared by two
        // branches has left the path when it is met again, so it is not taken for a cycle.
        const auto on_path = std::find(path.begin(), path.end(), base_name);
        if (on_path != path.end()) {
            m_pathError = true;
            const std::string cycle =
                join_path(path, static_cast<std::size_t>(on_path - path.begin()), base_name);
            path.pop_back();
            return omwarnuser(OmErrC_FileLineInvalid, OMLOC,
                              "Spec Inheritance Error: %s The specs inherit from each other in "
                              "a cycle: %s.",
                              name.c_str(), cycle.c_str());
        }
        OmObjectSpecImpl* base = m_lookup(base_name);
        if (base == nullptr) {
            path.pop_back();
            return omwarnuser(OmErrC_FileLineInvalid, OMLOC,
                              "Spec Inheritance Error: %s Could not find inherited spec name %s.",
                              name.c_str(), base_name.c_str());
        }
        // If B and C both inherit A, A is resolved while B is and then only merged for C. Names
        // stay in the set across resolve calls until reset.
        if (m_resolved.count(base_name) == 0) {
            // Null is passed because line belongs to the text of the spec the caller asked for; a
            // line number inside a base would point into another text.
            const int r = resolve_path(*base, nullptr, path);
            if (isomerr(r)) {
                path.pop_back();
                return r;
            }
            if (isomwarn(r)) {
                path.pop_back();
                if (m_pathError) {
                    // The cycle's own message names the specs; keep it.
                    omsysinfo_append(OMLOC);
                    return omerrorvalue();
                }
                // The base's warning is replaced by one naming this spec. If A inherits B and B
                // inherits a missing C, the caller of A reads that B has an error, not that C is
                // missing.
                get_omerror()->clear_last_error();
                return omwarnuser(OmErrC_FileLineInvalid, OMLOC,
                                  "Spec Error: %s Error in inherited spec %s.", name.c_str(),
                                  base_name.c_str());
            }
        }
        // The base must be complete here, since its own list of ancestors is appended to this
        // spec's and extends the loop.
        OM_PROPAGATE(spec.apply_inheritance(*base));
    }
    path.pop_back();
    // Reached on success only, so a base that failed is tried again the next time it is needed.
    m_resolved.insert(name);
    return OmErrC_ok;
}

// Stops at the first unknown name: rules before it have both ids set, while later ones keep what
// they had.
int OmSpecResolver::resolve_children(OmObjectSpecImpl& spec, const IdOf& id_of, int* line)
{
    for (int i = 0; i < spec.get_nchildren(); ++i) {
        OmObjectSpecChild& rule = *spec.get_child_by_index(i);
        int id = id_of(rule.get_spec_name());
        if (id < 0) {
            rule.set_spec_id(-1);
            if (line != nullptr) {
                *line = rule.get_lineno();
            }
            return omwarnuser(OmErrC_FileLineInvalid, OMLOC,
                              "Child Spec Error: %s:%d Could not find child spec name %s.",
                              spec.get_name().c_str(), rule.get_lineno(),
                              rule.get_spec_name().c_str());
        }
        rule.set_spec_id(id);
        if (!rule.get_default_spec().empty()) {
            id = id_of(rule.get_default_spec());
            if (id < 0) {
                if (line != nullptr) {
                    *line = rule.get_lineno();
                }
                return omwarnuser(
                    OmErrC_FileLineInvalid, OMLOC,
                    "Child Default Spec Error: %s:%d Could not find child spec name %s.",
                    spec.get_name().c_str(), rule.get_lineno(), rule.get_default_spec().c_str());
            }
        }
        // Without a default spec, id still holds the rule's own spec id, so both ids are equal.
        rule.set_defaultspecid(id);
    }
    return OmErrC_ok;
}

int OmSpecResolver::check_child_loops(const std::vector<const OmObjectSpecImpl*>& specs,
                                      const Lookup& lookup, int* line)
{
    // Depth-first over "creates a child of" edges, without recursion: a
    // spec still on the path that is reached again closes a loop.
    enum Mark { E_New, E_OnPath, E_Done };
    // A name looked up for the first time gets the value zero, which is E_New; that enumerator has
    // to stay first.
    std::map<std::string, Mark> mark;
    struct Frame {
        const OmObjectSpecImpl* spec;
        int next;
    };
    for (const OmObjectSpecImpl* start : specs) {
        if (start == nullptr || mark[start->get_name()] != E_New) {
            continue;
        }
        std::vector<Frame> stack{{start, 0}};
        mark[start->get_name()] = E_OnPath;
        while (!stack.empty()) {
            // This reference dies when push_back below moves the frames, so the push must remain
            // the last step of a turn.
            Frame& top = stack.back();
            if (top.next >= top.spec->get_nchildren()) {
                mark[top.spec->get_name()] = E_Done;
                stack.pop_back();
                continue;
            }
            // The index advances before the child is entered, so the walk goes on with the
            // following rule once the child's frame is popped.
            const OmObjectSpecChild& rule = *top.spec->get_child_by_index(top.next++);
            // Only rules that create a child by themselves count as edges, and only if they have a
            // member tag; an optional child may lead back to its parent.
            if (rule.get_member_tag().empty() || (!rule.is_mandatory() && !rule.is_add_create())) {
                continue;
            }
            const std::string target = created_spec(rule);
            const OmObjectSpecImpl* child = lookup(target);
            // An unknown name is not an error here; resolve_children reports names that have no
            // id.
            if (child == nullptr) {
                continue;
            }
            // References into a map survive later insertions. E_Done specs match neither branch
            // below, so the rules of a spec are walked only once.
            Mark& m = mark[child->get_name()];
            if (m == E_OnPath) {
                std::string cycle;
                bool on = false;
                // Names are collected from the frame of the repeated spec onwards: with X, A, B on
                // the stack and B creating A, the text is "A -> B -> A".
                for (const Frame& f : stack) {
                    on = on || f.spec->get_name() == child->get_name();
                    if (on) {
                        cycle += f.spec->get_name() + " -> ";
                    }
                }
                cycle += child->get_name();
                if (line != nullptr) {
                    *line = rule.get_lineno();
                }
                return omwarnuser(OmErrC_FileLineInvalid, OMLOC,
                                  "Child Spec Error: %s:%d The children created for the spec "
                                  "create it again without end: %s.",
                                  top.spec->get_name().c_str(), rule.get_lineno(), cycle.c_str());
            }
            if (m == E_New) {
                m = E_OnPath;
                stack.push_back({child, 0});
            }
        }
    }
    return OmErrC_ok;
}
