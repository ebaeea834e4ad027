#include "omdbclipboardqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/textstr/format.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"

#include <ostream>

namespace
{
void refuse(const std::string& text)
{
    OmMessageBoxQt::information("Cut Object", text, nullptr);
}
const char* const C_NoSelection = "You must select and entry to remove.";
} // namespace

OmDBClipboardQt::OmDBClipboardQt(OmDatabase& db) : OmDBClipboard(db) {}

void OmDBClipboardQt::set_defaults(bool full)
{
    if (full) {
        OmDBClipboard::set_defaults(true);
    }
}

std::ostream& OmDBClipboardQt::dump(std::ostream& os, int indent) const
{
    // The heading and the lists are the base's.
    return OmDBClipboard::dump(os, indent);
}

int OmDBClipboardQt::cut_objects(const OmIdList& ids, bool removeNow)
{
    if (ids.size() == 0) {
        refuse(C_NoSelection);
        return OmErrC_ok;
    }
    for (int i = 0; i < ids.size(); ++i) {
        const int id = ids[i].m_id;
        if (m_database.get_object_by_id(id) == nullptr) {
            refuse(C_NoSelection);
            return OmErrC_ok;
        }
        if (m_database.is_mandatory(id, false)) {
            refuse(ids.size() > 1 ? om_sprintf("Object %d is mandatory and cannot be removed.", id)
                                  : std::string("That object is mandatory and cannot be removed."));
            return OmErrC_ok;
        }
    }
    if (!removeNow) {
        m_id = ids;
        m_cutID = ids;
        m_wereCopied = false;
        return OmErrC_ok;
    }
    int failed = OmErrC_ok;
    for (int i = 0; i < ids.size(); ++i) {
        const int id = ids[i].m_id;
        if (m_database.get_object_by_id(id) == nullptr) {
            continue;
        }
        const int r = m_database.delete_object(id, "");
        if (isomwarn(r) && !isomwarn(failed)) {
            omsysinfo_append(OMLOC, "Could not delete object %d.", id);
            failed = omerrorvalue();
        }
    }
    const int done = m_database.complete_operation("Delete Objects");
    // Deleted objects cannot be pasted: they never stay on the cut lists.
    m_id.clear();
    m_cutID.clear();
    m_wereCopied = false;
    return isomwarn(failed) ? failed : done;
}

int OmDBClipboardQt::cut_object(const OmId& id, bool removeNow)
{
    OmIdList ids;
    ids.add(id);
    return cut_objects(ids, removeNow);
}

bool OmDBClipboardQt::objects_cut() const
{
    return m_cutID.size() > 0;
}

int OmDBClipboardQt::cancel_cut()
{
    m_cutID.clear();
    m_id.clear();
    return OmErrC_ok;
}

int OmDBClipboardQt::copy_objects(const OmIdList& ids)
{
    m_wereCopied = true;
    m_id = ids;
    m_cutID.clear();
    return OmErrC_ok;
}

std::ostream& operator<<(std::ostream& os, const OmDBClipboardQt& clipboard)
{
    return clipboard.dump(os, 0);
}
