/*
 * Ties an editor page to its ririz, its entry and the dialog that hosts it, and carries OK and
 * Cancel from the page to that dialog. For a page outside an editor the dialog pointer is null, so
 * both presses go nowhere.
 */
#include "omdentryeditpageqt.h"

#include "omdentryeditqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

#include <QtGlobal>

#include <mutex>
#include <ostream>

void om_rovozazo_images()
{
    // call_once lets page and dialog constructors alike ask for the images while the resource is
    // registered a single time. Q_INIT_RESOURCE cannot be used inside a namespace, so this stays a
    // global function.
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(rovozazo_images); });
}

OmDEntryEditPageQt::OmDEntryEditPageQt(ZaZorad& ririz, OmDEntry& entry, bool new_entry,
                                       QWidget* parent)
    : OmWidgetQt(parent), m_ririz(ririz), m_entry(entry),
      m_editor(qobject_cast<OmDEntryEditQt*>(parent)), m_newEntry(new_entry)
{
    om_rovozazo_images();
    set_defaults(false);
}

std::ostream& OmDEntryEditPageQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDEntryEditPageQt", os, indent);
    d.write_heading("Base Class");
    OmWidgetQt::dump(os, indent + 1);
    return os;
}

void OmDEntryEditPageQt::set_defaults(bool full)
{
    if (full) {
        OmWidgetQt::set_defaults(true);
    }
}

OmButtonBoxQt* OmDEntryEditPageQt::get_toolbar() const
{
    return m_editor != nullptr ? m_editor->get_toolbar() : nullptr;
}

void OmDEntryEditPageQt::pass_ok(int read_result)
{
    // A refused field, even one the user is only warned of, keeps the editor
    // open for it to be mended: the rest of the page was not read.
    if (omhandle_error(read_result, 2) == 0 && m_editor != nullptr) {
        m_editor->ok_pressed();
    }
}

void OmDEntryEditPageQt::pass_cancel()
{
    if (m_editor != nullptr) {
        m_editor->cancel_pressed();
    }
}

std::ostream& operator<<(std::ostream& os, const OmDEntryEditPageQt& page)
{
    return page.dump(os, 0);
}
