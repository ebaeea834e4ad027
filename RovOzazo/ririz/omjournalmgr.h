// The journal module's manager: finds and adds journal entries and turns an
// event into a journal entry.
#pragma once

#include "zazoradmgr.h"

class OmDBObject;
class OmDJournal;
class OmJournalData;

class OmJournalMgr : public ZaZoradMgr
{
public:
    OmJournalMgr(ZaZorad& ririz, OmJournalData& data) : ZaZoradMgr(ririz), m_data(data) {}
    OmJournalMgr(const OmJournalMgr& other) = default;
    OmJournalMgr& operator=(const OmJournalMgr& other)
    {
        ZaZoradMgr::operator=(other);
        return *this;
    }

    std::ostream& dump(std::ostream& os, int indent) const override;

    OmDJournal* get_journal_id(int id) const;
    // On a refusal the database did not take, journal is null again.
    int add_journal(OmDBObject* parent, OmDJournal*& journal);
    int event_to_journal(int id);
    int get_njournal() const;

private:
    OmJournalData& m_data;
};
