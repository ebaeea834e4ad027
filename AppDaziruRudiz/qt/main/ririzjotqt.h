// The quick note window: shows one stored note, copies its text to the
// clipboard and uses it for a new entry under a bookmarked entry, or goes
// to an existing entry whose title contains it; the note is then deleted
// unless the user keeps it. Delete always deletes it, Close leaves it.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"
#include "LibObject/object/omid.h"

#include <iosfwd>

class OmButtonBoxQt;
class OmDBClipboardQt;
class OmDBNote;
class OmSlotQt;
class OmTextEditQt;
class OmTreeWidgetQt;
class QCheckBox;
class QLabel;
class RirizDisplay;
class RirizEntry;
class RirizQtData;
class Zizev;

class RirizJotQt : public OmDialogQt
{
    Q_OBJECT
public:
    RirizJotQt(Zizev& ririz, RirizQtData& qtData, RirizDisplay& display, OmDBClipboardQt& clipboard,
               OmDBNote& note, QWidget* parent);

    // create_slot and go_slot take one OmId.
    static int start(Zizev& ririz, RirizQtData& qtData, RirizDisplay& display,
                     OmDBClipboardQt& clipboard, int noteId, const OmSlotQt& create_slot,
                     const OmSlotQt& go_slot, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool full);
    int update_display() override;
    int read_display(bool) override { return 0; }

    OmButtonBoxQt* mButtonBox = nullptr;
    QLabel* pasteLabel = nullptr;
    OmTextEditQt* noteField = nullptr;
    OmTreeWidgetQt* newList = nullptr;
    OmTreeWidgetQt* findList = nullptr;
    QCheckBox* keepCheck = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

Q_SIGNALS:
    void go_entry(OmId id);
    void create_entry(OmId id);

public Q_SLOTS:
    void close_pressed();
    void delete_pressed();
    void create_selected();
    void find_selected();

private:
    void finish(bool remove);
    void copy_text();
    void add_row(OmTreeWidgetQt& list, const RirizEntry& entry);

    Zizev& m_ririz;
    OmDBNote& m_note;
    RirizQtData& m_qtData;
    RirizDisplay& m_display;
    OmDBClipboardQt& m_clipboard;
    bool m_findHidden = false;
};

std::ostream& operator<<(std::ostream& os, const RirizJotQt& dialog);
