/*
 * Adds journal entries and converts events into them. A conversion finds the event through the
 * event manager, fills a new entry from it and asks the ririz to replace the object with that id.
 */
#include "omjournalmgr.h"

#include "LibCore/omdump.h"
#include "omdevent.h"
#include "omeventmgr.h"
#include "omjournaldata.h"
#include "zazorad.h"

#include <ostream>

std::ostream& OmJournalMgr::dump(std::ostream& os, int indent) const
{
    OmDump d("OmJournalMgr", os, indent);
    d.write_heading("Base Class");
    return ZaZoradMgr::dump(os, indent + 1);
}

OmDJournal* OmJournalMgr::get_journal_id(int id) const
{
    return m_ririz.get_live_object<OmDJournal>(id);
}

int OmJournalMgr::add_journal(OmDBObject* parent, OmDJournal*& journal)
{
    journal = new OmDJournal;
    OM_PROPAGATE(
        m_ririz.add_module_object(journal, parent, ZaZorad::C_JournalTag, ZaZorad::C_JournalSpec));
    return OmErrC_ok;
}

int OmJournalMgr::get_njournal() const
{
    // Counts the entries of the whole file, not just those filed under the ririz itself.
    return m_data.m_alljournal.size();
}

int OmJournalMgr::event_to_journal(int id)
{
    const OmDEvent* event = m_ririz.eventC().get_event_id(id);
    if (event == nullptr) {
        return omwarning(OmErrC_Assert, OMLOC, "Assertion Failed: event != nullptr");
    }
    auto* journal = new OmDJournal;
    *journal = *event;
    const int r = m_ririz.replace_object(id, journal, ZaZorad::C_JournalTag, ZaZorad::C_JournalTag,
                                         m_ririz.default_spec_id(), std::string());
    // On a refusal the new entry is handed over for discarding, and the error already recorded is
    // returned with this place added to it.
    if (isomwarn(r)) {
        OmDBObject* refused = journal;
        m_ririz.discard_refused(refused);
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}
