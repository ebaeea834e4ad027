// The database's stored queries and notes: look-ups, additions and
// deletions with their undo labels, parsing every query, the active note
// that the next new object takes in, and the list of note locations.
#include "LibCore/error/omerror.h"
#include "LibCore/textstr/extract.h"
#include "LibDatabase/db/query/omquery.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"
#include "omdbnote.h"

OmQuery* OmDatabase::create_query()
{
    return new OmQuery;
}

int OmDatabase::get_nqueries() const
{
    return impl->m_query.size();
}

OmQuery* OmDatabase::get_query_no(int index) const
{
    return impl->m_query.get(index);
}

OmQuery* OmDatabase::get_query_id(int id) const
{
    return dynamic_cast<OmQuery*>(impl->m_object.get(id));
}

OmQuery* OmDatabase::get_query_by_name(const std::string& name) const
{
    for (int i = 0; i < impl->m_query.size(); ++i) {
        OmQuery* query = impl->m_query.get(i);
        if (query->get_name() == name) {
            return query;
        }
    }
    return nullptr;
}

namespace
{

// add_object takes the object over only once it reaches the object index;
// one refused before that would otherwise be lost.
int add_owned(OmDatabase& db, OmDBObject* object, const std::string& tag,
              const std::string& operation)
{
    const int r = db.add_object(object, &db, tag, "", -1, operation, -1);
    if (isomwarn(r)) {
        if (db.get_object_by_id(object->get_id()) != object) {
            delete object;
        }
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}

} // namespace

int OmDatabase::add_query(OmQuery* query)
{
    if (query == nullptr) {
        return OmErrC_ok;
    }
    return add_owned(*this, query, C_QueryTag, "Add query");
}

int OmDatabase::delete_query(int id, const std::string& operation)
{
    OM_PROPAGATE(delete_object(id, operation));
    return OmErrC_ok;
}

int OmDatabase::parse_queries(bool tolerant)
{
    for (int i = 0; i < impl->m_query.size(); ++i) {
        const int r = impl->m_query.get(i)->parse(false, nullptr);
        if (!isomwarn(r)) {
            continue;
        }
        omsysinfo_append(OMLOC);
        if (!tolerant || isomerr(r)) {
            return omerrorvalue();
        }
    }
    return OmErrC_ok;
}

int OmDatabase::get_nnotes() const
{
    return impl->m_note.size();
}

OmDBNote* OmDatabase::get_note_no(int index) const
{
    return impl->m_note.get(index);
}

OmDBNote* OmDatabase::get_note_id(int id) const
{
    return dynamic_cast<OmDBNote*>(impl->m_object.get(id));
}

int OmDatabase::add_note(const std::string& text)
{
    auto* note = new OmDBNote;
    note->set_text(text);
    OM_PROPAGATE(add_owned(*this, note, C_NoteTag, "Add note"));
    OM_PROPAGATE(resolve_containers());
    return OmErrC_ok;
}

int OmDatabase::delete_note(int id)
{
    OM_PROPAGATE(delete_object(id, "Delete note"));
    return OmErrC_ok;
}

const std::string& OmDatabase::get_noteurl() const
{
    return impl->m_noteURL;
}

std::vector<std::string> OmDatabase::get_noteurls() const
{
    return om_tokenise(impl->m_noteURL, ',');
}

int OmDatabase::set_noteurl(const std::string& urls)
{
    set_value(impl->m_noteURL, urls, OM_CHANGELOC, true);
    return OmErrC_ok;
}

int OmDatabase::set_active_note(int note_id, bool keep, int type)
{
    for (int i = 0; i < impl->m_note.size(); ++i) {
        impl->m_note.get(i)->set_active(OmDBNote::E_Inactive);
    }
    if (note_id < 0) {
        return OmErrC_ok;
    }
    if (OmDBNote* note = get_note_id(note_id)) {
        note->set_active(keep ? OmDBNote::E_ActiveKeep : OmDBNote::E_ActiveDelete);
        note->set_type(type);
    }
    return OmErrC_ok;
}

bool OmDatabase::is_active_note(int type) const
{
    for (int i = 0; i < impl->m_note.size(); ++i) {
        const OmDBNote* note = impl->m_note.get(i);
        if (note->get_active() != OmDBNote::E_Inactive &&
            (note->get_type() < 0 || note->get_type() == type)) {
            return true;
        }
    }
    return false;
}

int OmDatabase::apply_active_note(OmDBObject& object)
{
    OmDBNote* note = nullptr;
    for (int i = 0; i < impl->m_note.size() && note == nullptr; ++i) {
        if (impl->m_note.get(i)->get_active() != OmDBNote::E_Inactive) {
            note = impl->m_note.get(i);
        }
    }
    if (note == nullptr || !object.apply_note(*note)) {
        // Nothing moved, so the containers need no rebuild.
        return OmErrC_ok;
    }
    if (note->get_active() == OmDBNote::E_ActiveDelete) {
        // No operation of its own: the note goes in the same undo step as
        // the object that took it in, which completes the operation.
        OM_PROPAGATE(delete_object(note->get_id(), ""));
    } else {
        note->set_active(OmDBNote::E_Inactive);
    }
    OM_PROPAGATE(resolve_containers());
    return OmErrC_ok;
}
