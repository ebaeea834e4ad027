// The journal block of a ririz: the journal entries filed under the ririz
// itself and, in a second container, every journal entry of the file.
#pragma once

#include "LibDatabase/db/objects/omdbcontainer.h"
#include "omdjournal.h"

#include <iosfwd>
#include <string>

class ZaZorad;

class OmJournalData
{
public:
    OmJournalData();
    OmJournalData(const OmJournalData& other);
    OmJournalData& operator=(const OmJournalData&) { return *this; }
    virtual ~OmJournalData() = default;

    bool operator==(const OmJournalData&) const { return true; }
    void set_defaults(bool) {}
    virtual std::ostream& dump(std::ostream& os, int indent) const;
    virtual int serialise(ZaZorad&, std::istream*, std::ostream*, const std::string&, int)
    {
        return OmErrC_ok;
    }

    OmDBContainer<OmDJournal> m_journal;
    OmDBContainer<OmDJournal> m_alljournal;
};

std::ostream& operator<<(std::ostream& os, const OmJournalData& data);
