// The object clipboard of a database window with its user commands: cut
// (mark for a later move, or delete at once), copy and cancel, with the
// checks and the messages to the user. Pasting is done by the base.
#pragma once

#include "LibDatabase/db/engine/omdbclipboard.h"

#include <iosfwd>

class OmId;

class OmDBClipboardQt : public OmDBClipboard
{
public:
    explicit OmDBClipboardQt(OmDatabase& db);

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;

    // Refusals are shown and return ok; with removeNow the objects are
    // deleted as one undo step and a failed deletion is returned.
    int cut_objects(const OmIdList& ids, bool removeNow);
    int cut_object(const OmId& id, bool removeNow);
    bool objects_cut() const;
    int cancel_cut();
    int copy_objects(const OmIdList& ids);
    const OmIdList& get_ids() const { return m_id; }
    static const OmIdList& get_cut_ids() { return m_cutID; }
};

std::ostream& operator<<(std::ostream& os, const OmDBClipboardQt& clipboard);
