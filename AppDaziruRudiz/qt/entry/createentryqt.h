// Adds an entry or pastes the clipboard: settles the parent (a bookmarked
// entry or the top level) and the kind (spec and member list), then
// creates or pastes and leads through the follow-up: the entry editor on
// the new entries and, for pasted copies, removing copied plans and time
// spent. When parent and kind follow from the data no list is shown.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibDatabase/db/engine/omdbclipboard.h"
#include "LibGui/qt/framework/omdialogqt.h"
#include "LibObject/object/omid.h"
#include "LibObject/object/omidlist.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmButtonBoxQt;
class OmDBClipboardQt;
class OmDBObject;
class OmSlotQt;
class OmTreeWidgetQt;
class QVBoxLayout;
class RirizDisplay;
class RirizQtData;
class Zizev;

class CreateEntryQt : public OmDialogQt
{
    Q_OBJECT
public:
    enum E_Operation { E_Create = 0, E_Paste = 1, E_PasteAs = 2 };

    CreateEntryQt(Zizev& ririz, RirizQtData& qtData, RirizDisplay& display,
                  OmDBClipboardQt& clipboard, E_Operation operation, int entryType,
                  QWidget* parent);

    static int create(Zizev& ririz, RirizQtData& qtData, RirizDisplay& display,
                      OmDBClipboardQt& clipboard, int entryType, int parent,
                      const OmSlotQt& callback, QWidget* widget);
    static int paste(Zizev& ririz, RirizQtData& qtData, RirizDisplay& display,
                     OmDBClipboardQt& clipboard, int parent, QWidget* widget);
    static int paste_as(Zizev& ririz, RirizQtData& qtData, RirizDisplay& display,
                        OmDBClipboardQt& clipboard, int parent, const OmSlotQt& callback,
                        QWidget* widget);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool reset);
    int update_display() override;
    int advance(int id, const std::string& spec, const std::string& child, QWidget* widget);
    int get_state() const { return m_state; }

    QVBoxLayout* verticalLayout = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;
    OmTreeWidgetQt* createList = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

public Q_SLOTS:
    void list_selected();
    void close_pressed();
    void quick_note();
    void edit_completed(int result);
    void confirm_edit(std::string option, OmId id);
    void confirm_planned(std::string option, OmId id);
    void confirm_spent(std::string option, OmId id);

private:
    static int open(CreateEntryQt* dialog, int parent, bool returnRun, QWidget* widget);
    void check_paste(const OmPtrArray<OmDBObject>& pasted, bool copied);

    Zizev& m_ririz;
    RirizQtData& m_qtData;
    RirizDisplay& m_display;
    OmDBClipboardQt& m_clipboard;
    int m_state = 0;
    E_Operation m_operation = E_Create;
    int m_entryType = -1;
    int m_parent = -1;
    std::vector<OmDBClipboard::ListEntry> m_children;
    std::string m_spec;
    std::string m_child;
    bool m_selectFirst = true;
    OmIdList m_editIds;
    OmIdList m_spentIds;
    OmIdList m_plannedIds;
    QWidget* m_widget = nullptr;
    // Pasted copies are new; cut entries moved here are the user's originals,
    // which a cancelled editor must never delete.
    bool m_pastedCopies = true;
};

std::ostream& operator<<(std::ostream& os, const CreateEntryQt& dialog);
