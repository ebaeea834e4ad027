// The base of every page that edits one ririz entry inside an entry editor:
// it binds the page to the ririz and the entry (the working copy of the open
// edit), knows whether the entry was made for this edit, and finds the
// hosting editor. A page talks to its host only through the four signals.
#pragma once

#include "LibGui/qt/framework/omwidgetqt.h"

#include <iosfwd>

class OmButtonBoxQt;
class OmDEntry;
class OmDEntryEditQt;
class ZaZorad;

class OmDEntryEditPageQt : public OmWidgetQt
{
    Q_OBJECT
public:
    OmDEntryEditPageQt(ZaZorad& ririz, OmDEntry& entry, bool new_entry, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool full);

    // The hosting editor's button row; null for a page outside an editor.
    OmButtonBoxQt* get_toolbar() const;
    OmDEntryEditQt* get_editor() const { return m_editor; }
    bool is_new_entry() const { return m_newEntry; }

Q_SIGNALS:
    void modified();
    void close_dialog(int status);
    void show_hide_toolbar_sig(bool visible);
    void ok_signal();

protected:
    // OK and Cancel go on to the hosting editor; OK only when reading the
    // page's fields gave no error of severity 2 or more.
    void pass_ok(int read_result);
    void pass_cancel();

    ZaZorad& m_ririz;
    OmDEntry& m_entry;
    OmDEntryEditQt* m_editor = nullptr;
    bool m_newEntry = false;
};

std::ostream& operator<<(std::ostream& os, const OmDEntryEditPageQt& page);

// Registers the images of the entry screens once (the library is static).
void om_rovozazo_images();
