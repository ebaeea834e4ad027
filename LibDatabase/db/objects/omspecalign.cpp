#include "omspecalign.h"

#include "LibCore/error/omerror.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/engine/omdbchecker.h"
#include "omdbcontainerbase.h"
#include "omdbobject.h"
#include "omobjectspec.h"
#include "omobjectspecchild.h"
#include "omvariable.h"

#include <algorithm>
#include <unordered_set>

OmSpecAlign::OmSpecAlign(OmDatabase& database)
    : m_database(database), m_start(database.get_nobjects())
{
}

int OmSpecAlign::find_spec(const OmDatabase& database, const OmDBObject& object, int spec_id,
                           OmObjectSpec*& spec)
{
    spec = database.get_objectspec_by_id(spec_id);
    if (spec == nullptr) {
        if (object.get_specid() < 0) {
            spec = database.get_nobjectspecs() > 0
                       ? database.get_objectspec_by_id(database.default_spec_id())
                       : nullptr;
        } else {
            spec = database.get_objectspec_by_id(object.get_specid());
        }
    }
    if (spec == nullptr) {
        return omerror(OmErrC_Error, OMLOC, "Could not find the object spec for ID %d",
                       object.get_id());
    }
    return OmErrC_ok;
}

std::vector<std::string> OmSpecAlign::values_of(const OmDBObject& object)
{
    std::vector<std::string> values;
    for (int i = 0; i < object.get_nvars(false); ++i) {
        const OmVariable* v = object.get_var_by_index(i, false);
        values.push_back(v->get_tag() + "=" + v->get_value());
    }
    return values;
}

void OmSpecAlign::note_place(const OmDBObject& place, bool left)
{
    // The place and every object above it: their values may be read below.
    std::vector<const OmDBObject*> chain;
    const OmDBObject* at = &place;
    for (int steps = 0; at != nullptr && steps <= m_database.get_nobjects(); ++steps) {
        chain.push_back(at);
        if (at == &m_database || at->get_parent_id() < 0) {
            break;
        }
        at = m_database.get_object_by_id(at->get_parent_id());
    }
    for (std::size_t k = 0; k < chain.size(); ++k) {
        const int id = chain[k]->get_id();
        auto it = std::find_if(m_watched.begin(), m_watched.end(),
                               [id](const Watched& w) { return w.id == id; });
        if (it == m_watched.end()) {
            Watched w;
            w.id = id;
            w.depth = static_cast<int>(chain.size() - 1 - k);
            w.values = values_of(*chain[k]);
            m_watched.push_back(std::move(w));
            it = m_watched.end() - 1;
        }
        if (k == 0) {
            it->visit = true;
            it->left = it->left || left;
        }
    }
}

void OmSpecAlign::note_moved(const OmDBObject& object)
{
    m_moved.push_back(object.get_id());
}

bool OmSpecAlign::listed_under(const OmDBObject& place, const std::string& container,
                               const OmDBObject& object) const
{
    // Where the database files an object: its parent's container of its
    // tag and the parent's untagged one; the database object also lists
    // every object of a tag, at any depth, under "DB:" and the tag.
    const std::string& tag = object.get_container_tag();
    if (object.get_parent_id() == place.get_id() && (container == tag || container.empty())) {
        return true;
    }
    const std::string& all = OmDatabase::C_DatabaseAllTag;
    return &place == &m_database && container.size() == all.size() + tag.size() &&
           container.compare(0, all.size(), all) == 0 &&
           container.compare(all.size(), std::string::npos, tag) == 0;
}

std::vector<int> OmSpecAlign::subtree(const OmDBObject& root) const
{
    std::vector<int> out;
    std::unordered_set<int> seen;
    std::vector<const OmDBObject*> stack{&root};
    std::vector<OmDBObject*> listed;
    while (!stack.empty()) {
        const OmDBObject* node = stack.back();
        stack.pop_back();
        if (!seen.insert(node->get_id()).second) {
            continue;
        }
        out.push_back(node->get_id());
        listed.clear();
        for (int c = 0; c < node->get_ncontainers(); ++c) {
            node->get_container_by_index(c)->append_all(listed);
        }
        // Pushed last to first, so the children come out in their order.
        for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
            const OmDBObject* child = *it;
            if (child != node && child->get_parent_id() == node->get_id() &&
                child->get_obj_state() != OmDBObject::E_StateDeleted &&
                seen.count(child->get_id()) == 0) {
                stack.push_back(child);
            }
        }
    }
    return out;
}

int OmSpecAlign::visit_entered(OmDBObject& place, const std::vector<int>& touched)
{
    if (!place.uses_spec() || place.get_obj_state() == OmDBObject::E_StateDeleted) {
        return OmErrC_ok;
    }
    OmObjectSpec* spec = nullptr;
    OM_PROPAGATE(find_spec(m_database, place, place.get_specid(), spec));
    OM_PROPAGATE(place.apply_objectspec(*spec));
    // Its other children were in line before: only those that came may
    // misfit their slot.
    for (int i = 0; !touched.empty() && i < spec->get_nchildren(); ++i) {
        const OmObjectSpecChild& slot = *spec->get_child_by_index(i);
        const std::string& tag = slot.get_member_tag();
        if (tag.empty()) {
            continue;
        }
        for (int c = 0; c < place.get_ncontainers(); ++c) {
            const std::string& container = place.get_container_by_index(c)->get_tag();
            for (const int id : touched) {
                OmDBObject* child = m_database.get_object_by_id(id);
                if (child != nullptr && child->get_member_tag() == tag &&
                    listed_under(place, container, *child) &&
                    !m_database.is_spec_derived_from(slot.get_spec_id(), child->get_specid())) {
                    OM_PROPAGATE(
                        m_database.apply_objectspec_to_db(*child, slot.get_spec_id(), false));
                }
            }
        }
    }
    return OmErrC_ok;
}

int OmSpecAlign::apply()
{
    OmDatabase& db = m_database;
    OM_PROPAGATE(db.create_default_spec());

    // What the change touched: the moved objects with everything below
    // them, then the objects added since the start, in the store's order.
    std::unordered_set<int> added;
    for (int i = m_start; i < db.get_nobjects(); ++i) {
        added.insert(db.get_object_by_index(i)->get_id());
    }
    std::vector<int> moved;
    std::unordered_set<int> seen;
    for (const int id : m_moved) {
        const OmDBObject* root = db.get_object_by_id(id);
        if (root == nullptr) {
            continue;
        }
        for (const int below : subtree(*root)) {
            if (added.count(below) == 0 && seen.insert(below).second) {
                moved.push_back(below);
            }
        }
    }
    std::vector<int> touched = moved;
    for (int i = m_start; i < db.get_nobjects(); ++i) {
        touched.push_back(db.get_object_by_index(i)->get_id());
    }

    // The database object stands first in the store, the places before
    // anything added.
    OM_PROPAGATE(visit_entered(db, touched));
    std::vector<const Watched*> places;
    for (const Watched& w : m_watched) {
        if (w.visit) {
            places.push_back(&w);
        }
    }
    std::sort(places.begin(), places.end(),
              [](const Watched* a, const Watched* b) { return a->id < b->id; });
    for (const Watched* w : places) {
        OmDBObject* place = db.get_object_by_id(w->id);
        if (place == nullptr || (place == &db && !(w->left && db.allow_children()))) {
            continue;
        }
        if (w->left) {
            OM_PROPAGATE(db.apply_objectspec_to_db(*place, place->get_specid(), false));
        } else {
            OM_PROPAGATE(visit_entered(*place, touched));
        }
    }
    for (const int id : moved) {
        if (OmDBObject* object = db.get_object_by_id(id)) {
            OM_PROPAGATE(db.apply_objectspec_to_db(*object, object->get_specid(), false));
        }
    }
    // The count is read afresh: children made on the way are visited too.
    for (int i = m_start; i < db.get_nobjects(); ++i) {
        OmDBObject* object = db.get_object_by_index(i);
        OM_PROPAGATE(db.apply_objectspec_to_db(*object, object->get_specid(), false));
    }

    // Values, each object once, every object after those above it. The
    // database's own values are not part of the pass.
    std::unordered_set<int> updated;
    const auto update = [&db, &updated](int id) {
        OmDBObject* object = db.get_object_by_id(id);
        if (object == nullptr || object == &db || !updated.insert(id).second) {
            return static_cast<int>(OmErrC_ok);
        }
        return object->update_vars();
    };
    std::vector<const Watched*> watched;
    for (const Watched& w : m_watched) {
        watched.push_back(&w);
    }
    std::stable_sort(watched.begin(), watched.end(),
                     [](const Watched* a, const Watched* b) { return a->depth < b->depth; });
    for (const Watched* w : watched) {
        const OmDBObject* object = db.get_object_by_id(w->id);
        if (object == nullptr) {
            continue;
        }
        OM_PROPAGATE(update(w->id));
        // A value below may read this one (a count of children, say).
        if (values_of(*object) != w->values) {
            for (const int below : subtree(*object)) {
                OM_PROPAGATE(update(below));
            }
        }
    }
    for (const int id : moved) {
        OM_PROPAGATE(update(id));
    }
    for (int i = m_start; i < db.get_nobjects(); ++i) {
        OM_PROPAGATE(update(db.get_object_by_index(i)->get_id()));
    }
    // What was brought into line is checked again at the checker's next
    // run, as after a pass over every object; the rest was in line.
    OmDBChecker& checker = db.edit_checker();
    checker.recheck(db.get_id());
    for (const Watched& w : m_watched) {
        checker.recheck(w.id);
    }
    for (const int id : updated) {
        checker.recheck(id);
    }
    OM_PROPAGATE(db.recalculate(OmDatabase::E_RecalcChanges));
    db.mark_db_structure_change(db);
    return OmErrC_ok;
}
