/*
 * Works on two blocks: persons, groups and the contact-URL template come from the person data,
 * while the prayers are only read, to see who is in use. Deleting first asks the matching use
 * count and refuses while anything still refers to the object. When a whole file is replaced by a
 * shared copy, pull_replacing must run before the data changes and pull_complete after it, because
 * the file's own template is carried across in m_keptURL and m_restoreURL.
 */
#include "ompersonmgr.h"

#include "LibCore/application/omscreenhooks.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/format.h"
#include "LibCore/textstr/number.h"
#include "LibCore/textstr/whitespace.h"
#include "omdperson.h"
#include "ompersondata.h"
#include "prayer/omprayerdata.h"
#include "zazorad.h"

#include <ostream>
#include <vector>

std::ostream& OmPersonMgr::dump(std::ostream& os, int indent) const
{
    OmDump d("OmPersonMgr", os, indent);
    d.write_heading("Base Class");
    return ZaZoradMgr::dump(os, indent + 1);
}

// Text that is not a contact address is turned down without asking the user. Callers compare the
// two templates first, so the question appears only when they differ; an empty one is shown as
// "(none)".
bool OmPersonMgr::take_template(const std::string& theirs) const
{
    if (!OmDPerson::is_contact_url(theirs)) {
        return false;
    }
    const std::string& ours = m_data.m_contactURL;
    return om_screen_hooks().question(
        "Contact Address", "The shared copy brings another address for contacting people:\n" +
                               (theirs.empty() ? std::string("(none)") : theirs) +
                               "\nUse it instead of this one?\n" +
                               (ours.empty() ? std::string("(none)") : ours));
}

int OmPersonMgr::pull_db_data(const ZaZorad& other)
{
    const std::string& theirs = other.personC().get_contacturl();
    if (theirs != m_data.m_contactURL && take_template(theirs)) {
        m_data.m_contactURL = theirs;
    }
    return OmErrC_ok;
}

int OmPersonMgr::pull_replacing(const ZaZorad& copy)
{
    const std::string& theirs = copy.personC().get_contacturl();
    // The user is asked now, but the answer can take effect only after the replace. The flag is
    // also set when the copy's text is no contact address, so that such a template does not
    // survive the replace either.
    m_restoreURL = theirs != m_data.m_contactURL && !take_template(theirs);
    // Kept by value, since the replace may overwrite the member it comes from.
    m_keptURL = m_data.m_contactURL;
    return OmErrC_ok;
}

int OmPersonMgr::pull_complete()
{
    if (m_restoreURL) {
        // Cleared first, so that a second call does nothing. The ririz is marked as changed only
        // if the template really differs from the kept one.
        m_restoreURL = false;
        if (m_data.m_contactURL != m_keptURL) {
            m_data.m_contactURL = m_keptURL;
            m_ririz.mark_changed(OM_CHANGELOC, true);
        }
    }
    return OmErrC_ok;
}

int OmPersonMgr::get_npeople() const
{
    return m_data.m_people.size();
}

OmDPerson* OmPersonMgr::get_person_no(int index) const
{
    return m_data.m_people.get(index);
}

OmDPerson* OmPersonMgr::edit_person_id(int id)
{
    return m_ririz.get_live_object<OmDPerson>(id);
}

const OmDPerson* OmPersonMgr::get_person_id(int id) const
{
    return m_ririz.get_live_object<OmDPerson>(id);
}

const OmDPerson* OmPersonMgr::get_person_name(const std::string& name) const
{
    for (const OmDPerson* person : m_data.m_people.get_objects()) {
        // Only the stored name is cleaned, so the name passed in must already have the cleaned
        // form to match. With namesakes, the first in the container's order wins.
        if (om_clean_string(person->get_name(), true, true, true, true) == name) {
            return person;
        }
    }
    return nullptr;
}

std::string OmPersonMgr::person_name_for_id(int id) const
{
    const OmDPerson* person = get_person_id(id);
    return person != nullptr ? person->get_name() : std::string();
}

int OmPersonMgr::add_person(OmDPerson*& person, const std::string& name)
{
    // The last word becomes the surname and the words before it the first name: "Anna Maria Smith"
    // gives "Anna Maria" and "Smith". A single word is taken as the first name, and an empty name
    // leaves both blank.
    const std::vector<std::string> pieces = om_tokenise(name, ' ');
    std::string first;
    std::string last;
    if (pieces.size() == 1) {
        first = pieces[0];
    } else if (pieces.size() > 1) {
        last = pieces.back();
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
            first += (i > 0 ? " " : "") + pieces[i];
        }
    }
    person = new OmDPerson;
    person->set_firstname(first);
    person->set_surname(last);
    OM_PROPAGATE(
        m_ririz.add_module_object(person, &m_ririz, ZaZorad::C_PersonTag, ZaZorad::C_PersonSpec));
    return OmErrC_ok;
}

int OmPersonMgr::person_use_count(int id) const
{
    int n = 0;
    for (const OmDPrayer* prayer : m_prayerdata.m_prayers.get_objects()) {
        if (prayer->get_person() == id) {
            ++n;
        }
    }
    return n;
}

int OmPersonMgr::delete_person(const OmDPerson& person)
{
    // In use means that at least one prayer names this person; belonging to a group does not
    // prevent the deletion.
    if (person_use_count(person.get_id()) >= 1) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC, "Person is in use.");
    }
    OM_PROPAGATE(m_ririz.delete_object(person.get_id(), "Delete Person"));
    return OmErrC_ok;
}

OmIdString OmPersonMgr::find_people(const std::string& text) const
{
    OmIdString rows;
    for (const OmDPerson* person : m_data.m_people.get_objects()) {
        const std::string name = person->get_name();
        // An empty text lists everyone; otherwise the match ignores case and may lie anywhere in
        // the name.
        if (text.empty() || om_find_nocase(text, name) != std::string::npos) {
            rows.add(OmId(person->get_id(), -1, -1), name);
        }
    }
    rows.sort();
    return rows;
}

int OmPersonMgr::get_ngroups() const
{
    return m_data.m_groups.size();
}

OmDGroup* OmPersonMgr::get_group_no(int index) const
{
    return m_data.m_groups.get(index);
}

OmDGroup* OmPersonMgr::edit_group_id(int id)
{
    return m_ririz.get_live_object<OmDGroup>(id);
}

const OmDGroup* OmPersonMgr::get_group_id(int id) const
{
    return m_ririz.get_live_object<OmDGroup>(id);
}

int OmPersonMgr::add_group(OmDGroup*& group)
{
    group = new OmDGroup;
    OM_PROPAGATE(
        m_ririz.add_module_object(group, &m_ririz, ZaZorad::C_GroupTag, ZaZorad::C_GroupSpec));
    return OmErrC_ok;
}

std::string OmPersonMgr::group_name_for_id(int id) const
{
    const OmDGroup* group = get_group_id(id);
    return group != nullptr ? group->get_summary() : std::string();
}

// Counts the members among the persons; prayers that name the group are not counted here, so they
// do not stop delete_group.
int OmPersonMgr::group_use_count(int id) const
{
    int n = 0;
    for (const OmDPerson* person : m_data.m_people.get_objects()) {
        if (person->in_group(id)) {
            ++n;
        }
    }
    return n;
}

int OmPersonMgr::delete_group(int id)
{
    if (group_use_count(id) >= 1) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC, "Group is in use.");
    }
    OM_PROPAGATE(m_ririz.delete_object(id, "Delete Group"));
    return OmErrC_ok;
}

OmIdString OmPersonMgr::get_groups(bool with_none) const
{
    OmIdString rows;
    for (const OmDGroup* group : m_data.m_groups.get_objects()) {
        rows.add(OmId(group->get_id(), -1, -1), group->get_summary());
    }
    // The row for no group comes last and carries the id -1, which callers must tell apart from a
    // real group.
    if (with_none) {
        rows.add(OmId(-1, -1, -1), "---");
    }
    return rows;
}

OmIdString OmPersonMgr::get_group_people(int id) const
{
    OmIdString rows;
    for (const OmDPerson* person : m_data.m_people.get_objects()) {
        if (!person->in_group(id)) {
            continue;
        }
        std::string label = person->get_name();
        int prayers = 0;
        for (const OmDPrayer* prayer : m_prayerdata.m_prayers.get_objects()) {
            // Both conditions matter: a prayer for the same person under another group is not
            // counted. A member with two matching prayers is shown as "Name (2)", one with none by
            // the name alone. Every member scans all prayers, so the cost is members times
            // prayers.
            if (prayer->get_prayergroup() == id && prayer->get_person() == person->get_id()) {
                ++prayers;
            }
        }
        if (prayers > 0) {
            label += om_sprintf(" (%d)", prayers);
        }
        rows.add(OmId(person->get_id(), -1, -1), label);
    }
    return rows;
}

const std::string& OmPersonMgr::get_contacturl() const
{
    return m_data.m_contactURL;
}

int OmPersonMgr::set_contacturl(const std::string& url)
{
    if (!OmDPerson::is_contact_url(url)) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC, OmDPerson::C_NotAContactURL, url.c_str());
    }
    // Setting the same template again succeeds without marking the ririz as changed.
    if (url != m_data.m_contactURL) {
        m_data.m_contactURL = url;
        m_ririz.mark_changed(OM_CHANGELOC, true);
    }
    return OmErrC_ok;
}

std::string OmPersonMgr::fill_contact_url(const OmDPerson& person, const std::string& details) const
{
    return person.populate_url(m_data.m_contactURL, details);
}
