/*
 * Pastes the objects on the clipboard under a parent and lists the places there that could take
 * them. Both pastes walk m_id, which holds ids and not pointers, so each object is looked up again
 * and one that has gone is passed over. A copied object goes through add_copy(), a cut one is
 * moved itself after refuse_cycles() and note_move(). Both pastes then end in finish(), which
 * brings the touched places in line and completes the work as one operation. The two listing
 * methods share finalise_list() for order and labels.
 */
#include "omdbclipboard.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/objects/omdbobject.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omobjectspecchild.h"
#include "LibDatabase/db/objects/omspecalign.h"
#include "omdatabase.h"

#include <algorithm>
#include <ostream>

const std::string OmDBClipboard::C_PasteOperation = "Paste objects";
OmIdList OmDBClipboard::m_cutID;

OmDBClipboard::OmDBClipboard(OmDatabase& database) : m_database(database)
{
    set_defaults(false);
}

OmDBClipboard::~OmDBClipboard() = default;

void OmDBClipboard::set_defaults(bool)
{
    // False selects the moving branch in both pastes. The ids in m_id and the shared cut ids are
    // left as they are.
    m_wereCopied = false;
}

bool OmDBClipboard::is_cut(int id)
{
    for (int i = 0; i < m_cutID.size(); ++i) {
        if (m_cutID[i] == id) {
            return true;
        }
    }
    return false;
}

void OmDBClipboard::reset_pasted(OmPtrArray<OmDBObject>& pasted)
{
    // The array is emptied under whatever ownership the caller gave it, and only then made
    // non-owning, since what is pushed afterwards belongs to the database.
    pasted.clear();
    pasted.set_managed(false);
}

int OmDBClipboard::refuse_cycles(const OmDBObject& parent) const
{
    // Moving an object under itself or one of its descendants would make the
    // tree a loop; refused before anything moves.
    for (int i = 0; i < m_id.size(); ++i) {
        // The question is whether the cut object is the new parent or stands above it. With A over
        // B over C, pasting A under C or under A itself is refused, while pasting C under A goes
        // on. Ids that no longer name an object are skipped. Copies need no such test, because the
        // original stays where it is.
        const OmDBObject* object = m_database.get_object_by_id(m_id[i].m_id);
        if (object != nullptr && parent.is_ancestor_or_self(object)) {
            return omwarnuser(OmErrC_InvalidValue, OMLOC,
                              "An object cannot be pasted under itself or one of its children.");
        }
    }
    return OmErrC_ok;
}

// Copies the whole tree below the object and adds the copy under the parent, keeping the container
// tag the copy came with. A warning counts as failure here, not just an error. The copy is pushed
// to pasted only once the database has taken it, so that list never holds a refused one.
int OmDBClipboard::add_copy(const OmDBObject& object, OmDBObject& parent,
                            const std::string& member_tag, int spec_id,
                            OmPtrArray<OmDBObject>& pasted)
{
    OmDBObject* copy = nullptr;
    int r = m_database.copy_object_tree(object.get_id(), copy);
    if (!isomwarn(r)) {
        const std::string container = copy != nullptr ? copy->get_container_tag() : std::string();
        r = m_database.add_object(copy, &parent, container, member_tag, spec_id, "", -1);
    }
    if (isomwarn(r)) {
        // The database never listed a copy it refused.
        if (copy != nullptr && m_database.get_object_by_id(copy->get_id()) != copy) {
            // The test compares pointers, not just whether the id is known: a copy the database
            // does list belongs to it, and deleting that here would leave the database with a
            // dangling pointer.
            delete copy;
        }
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    pasted.push_back(copy);
    return OmErrC_ok;
}

// Last part of both pastes, run once after all objects are in place. The order matters: the parent
// is marked changed and the alignment applied first, so that both fall within the operation
// completed at the end. When the alignment fails, the operation is not completed.
int OmDBClipboard::finish(OmDBObject& parent, OmSpecAlign& align)
{
    parent.mark_changed(OM_CHANGELOC, true);
    // Only what the paste touched: the rest of the database was in line.
    int r = align.apply();
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    r = m_database.complete_operation(C_PasteOperation);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}

// Each object keeps its own spec and takes the given member tag. The cycle test covers all objects
// before the first one moves, so a refusal leaves the tree as it was. A later failure returns at
// once, with the objects handled so far already in pasted.
int OmDBClipboard::do_paste(OmDBObject& parent, OmPtrArray<OmDBObject>& pasted,
                            const std::string& member_tag)
{
    reset_pasted(pasted);
    if (!m_wereCopied) {
        OM_PROPAGATE(refuse_cycles(parent));
    }
    OmSpecAlign align(m_database);
    align.note_place(parent, false);
    for (int i = 0; i < m_id.size(); ++i) {
        OmDBObject* object = m_database.get_object_by_id(m_id[i].m_id);
        if (object == nullptr) {
            continue;
        }
        const OmObjectSpec* spec = m_database.get_objectspec_by_id(object->get_specid());
        if (spec == nullptr || member_tag.empty()) {
            return omerror(OmErrC_NullPointer, OMLOC, "Missing spec or member tag.");
        }
        if (m_wereCopied) {
            OM_PROPAGATE(add_copy(*object, parent, member_tag, spec->get_id(), pasted));
        } else {
            note_move(align, *object);
            const int r = m_database.move_object(object, &parent, member_tag);
            if (isomwarn(r)) {
                omsysinfo_append(OMLOC);
                return omerrorvalue();
            }
            pasted.push_back(object);
        }
    }
    // From here is_cut() answers false for these ids in every clipboard, as the list is shared.
    m_cutID.clear();
    return finish(parent, align);
}

// Unlike do_paste(), this gives every pasted object the one spec named by spec_name, whatever spec
// it had before. An empty tag, an empty name or a name the database does not know leaves spec
// null, and then the loop takes no object.
int OmDBClipboard::do_paste_as(OmDBObject& parent, OmPtrArray<OmDBObject>& pasted,
                               const std::string& member_tag, const std::string& spec_name)
{
    if (m_id.size() == 0) {
        return omerror(OmErrC_NullPointer, OMLOC, "No object on the clipboard.");
    }
    reset_pasted(pasted);
    const OmObjectSpec* spec = member_tag.empty() || spec_name.empty()
                                   ? nullptr
                                   : m_database.get_objectspec_by_name(spec_name);
    if (spec != nullptr && !m_wereCopied) {
        OM_PROPAGATE(refuse_cycles(parent));
    }
    OmSpecAlign align(m_database);
    align.note_place(parent, false);
    for (int i = 0; spec != nullptr && i < m_id.size(); ++i) {
        OmDBObject* object = m_database.get_object_by_id(m_id[i].m_id);
        if (object == nullptr) {
            continue;
        }
        if (m_wereCopied) {
            OM_PROPAGATE(add_copy(*object, parent, member_tag, spec->get_id(), pasted));
            continue;
        }
        note_move(align, *object);
        // A cut object gets its new spec while still under its old parent, and only if it uses a
        // spec at all. An error stops the paste, while a mere warning is recorded and the move
        // goes on. The move below is stricter and stops at a warning too.
        if (object->uses_spec()) {
            const int r = m_database.apply_objectspec_to_db(*object, spec->get_id(), true);
            if (isomerr(r)) {
                omsysinfo_append(OMLOC);
                return omerrorvalue();
            }
            if (isomwarn(r)) {
                omsysinfo_append(OMLOC);
            }
        }
        const int r = m_database.move_object(object, &parent, member_tag);
        if (isomwarn(r)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        pasted.push_back(object);
    }
    m_cutID.clear();
    // The objects have now moved, so a further paste of the same ids makes copies of them instead
    // of moving them again.
    m_wereCopied = true;
    return finish(parent, align);
}

void OmDBClipboard::note_move(OmSpecAlign& align, const OmDBObject& object) const
{
    // The parent id still names the old parent only because this runs before move_object();
    // afterwards it would give the new parent, and the place the object left would go unnoted. An
    // object without a known parent has just itself noted.
    if (const OmDBObject* from = m_database.get_object_by_id(object.get_parent_id())) {
        align.note_place(*from, true);
    }
    align.note_moved(object);
}

// Only array rules of the parent's spec count. Each gives one entry for every spec name derived
// from the rule's spec, all with the rule's member tag. A rule whose spec name is unknown adds
// nothing, and a parent without a spec gives an empty list.
std::vector<OmDBClipboard::ListEntry> OmDBClipboard::get_possible_children(OmDatabase& database,
                                                                           OmDBObject& parent)
{
    std::vector<ListEntry> list;
    const OmObjectSpec* spec = database.get_objectspec_by_id(parent.get_specid());
    if (spec == nullptr) {
        return list;
    }
    for (int i = 0; i < spec->get_nchildren(); ++i) {
        const OmObjectSpecChild* rule = spec->get_child_by_index(i);
        if (rule == nullptr || !rule->is_array()) {
            continue;
        }
        const OmObjectSpec* child = database.get_objectspec_by_name(rule->get_spec_name());
        if (child == nullptr) {
            continue;
        }
        std::vector<std::string> names = database.get_derived_specs(*child, false, false);
        const std::string& tag = rule->get_member_tag();
        const OmObjectSpec* preferred =
            rule->get_defaultspecid() >= 0
                ? database.get_objectspec_by_id(rule->get_defaultspecid())
                : nullptr;
        if (preferred != nullptr) {
            const auto it = std::find(names.begin(), names.end(), preferred->get_name());
            if (it != names.end()) {
                list.push_back({*it, tag, tag});
                names.erase(it);
            }
        }
        for (const std::string& name : names) {
            list.push_back({name, tag, tag});
        }
    }
    finalise_list(list);
    return list;
}

// Finds the array rules of the parent that fit all clipboard objects at once, by intersecting the
// names their specs inherit. If one object inherits Part and Pipe and another Part and Valve, only
// Part is kept, so a rule for Part is listed and a rule for Pipe is not.
std::vector<OmDBClipboard::ListEntry> OmDBClipboard::get_matching_children(OmDBObject& parent) const
{
    std::vector<ListEntry> list;
    const OmObjectSpec* parentSpec = m_database.get_objectspec_by_id(parent.get_specid());
    if (m_id.size() == 0 || parentSpec == nullptr) {
        return list;
    }
    std::vector<const OmObjectSpec*> specs;
    for (int i = 0; i < m_id.size(); ++i) {
        const OmDBObject* object = m_database.get_object_by_id(m_id[i].m_id);
        if (object == nullptr) {
            continue;
        }
        const OmObjectSpec* spec = m_database.get_objectspec_by_id(object->get_specid());
        if (spec == nullptr) {
            // One object with an unknown spec empties the answer, since no place could then be
            // said to fit them all. An object that has gone is merely left out.
            return list;
        }
        specs.push_back(spec);
    }
    if (specs.empty()) {
        return list;
    }
    // The first spec's names start the set and each further spec can only take names away, so a
    // single object keeps all of its own.
    std::vector<std::string> kept = specs.front()->get_inherited(true);
    for (std::size_t s = 1; s < specs.size(); ++s) {
        const std::vector<std::string> names = specs[s]->get_inherited(true);
        kept.erase(std::remove_if(kept.begin(), kept.end(),
                                  [&names](const std::string& name) {
                                      return std::find(names.begin(), names.end(), name) ==
                                             names.end();
                                  }),
                   kept.end());
    }
    for (int i = 0; i < parentSpec->get_nchildren(); ++i) {
        const OmObjectSpecChild* rule = parentSpec->get_child_by_index(i);
        if (rule != nullptr && rule->is_array() &&
            std::find(kept.begin(), kept.end(), rule->get_spec_name()) != kept.end()) {
            list.push_back({rule->get_spec_name(), rule->get_member_tag(), rule->get_member_tag()});
        }
    }
    finalise_list(list);
    return list;
}

bool OmDBClipboard::ListEntry::greater(const ListEntry& a, const ListEntry& b)
{
    // Equal entries give false in both directions, as std::sort requires of its comparison; using
    // >= here would break the sort.
    if (a.m_entryTag != b.m_entryTag) {
        return a.m_entryTag > b.m_entryTag;
    }
    return a.m_entrySpec > b.m_entrySpec;
}

// Sorts the entries and labels each with just what tells them apart. Entries (tag a, spec X) and
// (tag b, spec X) become "a" and "b"; (a, X) and (a, Y) become "X" and "Y"; (a, X) and (b, Y)
// become "a (X)" and "b (Y)".
void OmDBClipboard::finalise_list(std::vector<ListEntry>& list)
{
    std::sort(list.begin(), list.end(), &ListEntry::greater);
    bool sameSpec = true;
    bool sameTag = true;
    // Comparing with the first entry is enough to find whether all are alike. Starting at 1 means
    // an empty list is never read, and a single entry leaves both flags true and is labelled by
    // its tag.
    for (std::size_t i = 1; i < list.size(); ++i) {
        sameSpec = sameSpec && list[i].m_entrySpec == list[0].m_entrySpec;
        sameTag = sameTag && list[i].m_entryTag == list[0].m_entryTag;
    }
    for (ListEntry& entry : list) {
        if (sameSpec) {
            entry.m_entryLabel = entry.m_entryTag;
        } else if (!sameTag) {
            entry.m_entryLabel = entry.m_entryTag + " (" + entry.m_entrySpec + ")";
        } else {
            entry.m_entryLabel = entry.m_entrySpec;
        }
    }
}

std::ostream& OmDBClipboard::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDBClipboard", os, indent);
    d.add("m_wereCopied", m_wereCopied);
    d.write_heading("m_id");
    m_id.dump(os, d.get_indent() + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmDBClipboard& clipboard)
{
    return clipboard.dump(os, 0);
}
