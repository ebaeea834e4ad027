// The quick-notes strip of a database window.
#include "omdbmanagerqt.h"
#include "omnotestoolbarqt.h"

#include "LibCore/error/omerror.h"

// Hooks the notes strip to the window: notifications reach it through the kept pointer, its update
// signal runs do_update.
int OmDBManagerQt::initialise_notes(OmNotesToolbarQt& toolbar)
{
    m_notesToolbar = &toolbar;
    OM_PROPAGATE(toolbar.initialise(m_db));
    // Unique, so initialising the same toolbar again does not double each update.
    connect(&toolbar, &OmNotesToolbarQt::do_update_display, this, &OmDBManagerQt::do_update,
            Qt::UniqueConnection);
    return OmErrC_ok;
}
