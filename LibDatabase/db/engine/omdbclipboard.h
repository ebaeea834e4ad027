// The object clipboard of a database window: the ids of the objects copied
// or cut, pasting them under a parent (copies get new ids, cut objects move)
// and the places under a parent that can take them. It shows nothing; the
// window derives from it and fills it when the user copies or cuts.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibObject/object/omidlist.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmDatabase;
class OmDBObject;
class OmSpecAlign;

class OmDBClipboard
{
public:
    // One place under a parent where objects can be pasted.
    struct ListEntry {
        std::string m_entrySpec;
        std::string m_entryTag;
        std::string m_entryLabel;

        // Descending order of member tag, then of spec name.
        static bool greater(const ListEntry& a, const ListEntry& b);
    };

    explicit OmDBClipboard(OmDatabase& database);
    OmDBClipboard(const OmDBClipboard& other) = delete;
    OmDBClipboard& operator=(const OmDBClipboard& other) = delete;
    virtual ~OmDBClipboard();

    void set_defaults(bool all);
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    bool get_was_copied() const { return m_wereCopied; }
    bool clipboard_has_object() const { return m_id.size() > 0; }
    static bool is_cut(int id);

    // Pasted objects belong to the database: pasted is emptied and made
    // non-owning. Cut objects are never pasted under themselves.
    int do_paste(OmDBObject& parent, OmPtrArray<OmDBObject>& pasted, const std::string& member_tag);
    int do_paste_as(OmDBObject& parent, OmPtrArray<OmDBObject>& pasted,
                    const std::string& member_tag, const std::string& spec_name);

    static std::vector<ListEntry> get_possible_children(OmDatabase& database, OmDBObject& parent);
    std::vector<ListEntry> get_matching_children(OmDBObject& parent) const;
    static void finalise_list(std::vector<ListEntry>& list);

    static const std::string C_PasteOperation;

protected:
    OmDatabase& m_database;
    bool m_wereCopied = false;
    OmIdList m_id;
    // The ids marked as cut and not yet pasted, shared by every clipboard.
    static OmIdList m_cutID;

private:
    static void reset_pasted(OmPtrArray<OmDBObject>& pasted);
    int refuse_cycles(const OmDBObject& parent) const;
    int add_copy(const OmDBObject& object, OmDBObject& parent, const std::string& member_tag,
                 int spec_id, OmPtrArray<OmDBObject>& pasted);
    // Called before a cut object moves.
    void note_move(OmSpecAlign& align, const OmDBObject& object) const;
    int finish(OmDBObject& parent, OmSpecAlign& align);
};

std::ostream& operator<<(std::ostream& os, const OmDBClipboard& clipboard);
