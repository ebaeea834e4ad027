/*
 * Binds the two journal containers to their tags, the second with the database-wide prefix for the
 * whole file; a copied block takes over no entries.
 */
#include "omjournaldata.h"

#include "LibCore/omdump.h"
#include "zazorad.h"

#include <ostream>

OmJournalData::OmJournalData()
    : m_journal(ZaZorad::C_JournalTag),
      m_alljournal(OmDatabase::C_DatabaseAllTag + ZaZorad::C_JournalTag)
{
}

OmJournalData::OmJournalData(const OmJournalData&) : OmJournalData() {}

std::ostream& OmJournalData::dump(std::ostream& os, int indent) const
{
    OmDump d("OmJournalData", os, indent);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmJournalData& data)
{
    return data.dump(os, 0);
}
