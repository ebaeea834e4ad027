#include "omdentryviewbaseqt.h"

#include "omdentryeditqt.h"
#include "omdentryviewqt.h"

#include "omdentryeditpageqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omdialogqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "RovOzazo/ririz/omdentry.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QHBoxLayout>

#include <ostream>

OmDEntryViewBaseQt::OmDEntryViewBaseQt(QWidget* parent) : OmWidgetQt(parent)
{
    om_rovozazo_images();
    set_defaults(false);
}

std::ostream& OmDEntryViewBaseQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDEntryViewBaseQt", os, indent);
    d.write_heading("Base Class");
    OmWidgetQt::dump(os, indent + 1);
    return os;
}

void OmDEntryViewBaseQt::set_defaults(bool reset)
{
    if (reset) {
        OmWidgetQt::set_defaults(true);
    }
}

int OmDEntryViewBaseQt::update_display()
{
    return OmErrC_ok;
}

int OmDEntryViewBaseQt::initialise(ZaZorad& ririz, OmDEntry& entry, int position, int count,
                                   OmDEntryViewQt* viewer, OmButtonBoxQt* box)
{
    m_ririz = &ririz;
    m_entry = &entry;
    m_position = position;
    m_count = count;
    if (m_viewer == nullptr && viewer != nullptr) {
        m_viewer = viewer;
        connect(this, &OmDEntryViewBaseQt::go_id, viewer, &OmDEntryViewQt::go_id);
        connect(this, &OmDEntryViewBaseQt::do_add_entry, viewer, &OmDEntryViewQt::add_entry_id);
        if (box != nullptr) {
            if (!box->is_empty()) {
                box->add_spacer(false);
            }
            m_previousButton = box->add_button("", ":/RovOzazo/images/32/Previous.png",
                                               "Go to the previous entry in the list", false, false,
                                               "1previous_pressed()", "Left", this);
            m_nextButton = box->add_button("", ":/RovOzazo/images/32/Next.png",
                                           "Go to the next entry in the list", false, false,
                                           "1next_pressed()", "Right", this);
            m_backButton =
                box->add_button("", ":/LibGui/images/32/Back.png", "Go to the last entry.", false,
                                false, "1back_pressed()", "Left", this);
            m_closeButton = box->add_close("1close_pressed()", "Close this window.", false, this);
        }
    }
    if (m_viewer != nullptr && m_previousButton != nullptr) {
        const bool arrows = m_viewer->is_always_arrows() || m_viewer->view_count() >= 2;
        m_previousButton->setVisible(arrows);
        m_nextButton->setVisible(arrows);
        m_backButton->setVisible(m_viewer->has_history());
    }
    return OmErrC_ok;
}

int OmDEntryViewBaseQt::update_all_display()
{
    if (m_viewer == nullptr) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(m_viewer->OmWidgetQt::update_all_display());
    if (OmDialogQt* dialog = OmWidgetMgrQt::get_last_dialog(m_viewer)) {
        dialog->update_all_display();
    }
    return OmErrC_ok;
}

void OmDEntryViewBaseQt::close_pressed()
{
    Q_EMIT widget_closed(OmErrC_ok);
}

void OmDEntryViewBaseQt::edit_pressed()
{
    if (m_ririz == nullptr || m_entry == nullptr) {
        return;
    }
    int r = OmDEntryEditQt::start(*m_ririz, m_entry->get_id(), OmWindowQt::is_embedded(this),
                                  OmSlotQt(), OmWindowQt::parent_window(this));
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        r = omerrorvalue();
    }
    omhandle_error(r, 2);
}

void OmDEntryViewBaseQt::delete_pressed()
{
    if (m_ririz == nullptr || m_entry == nullptr) {
        return;
    }
    OmMessageBoxQt::question(this, &OmDEntryViewBaseQt::confirm_delete, "Delete Entry",
                             "Are you sure you want to delete " + m_entry->get_summary() + "?",
                             OmMessageBox::C_Yes, OmMessageBox::C_No, this);
}

void OmDEntryViewBaseQt::confirm_delete(std::string option)
{
    if (m_ririz == nullptr || m_entry == nullptr || option != OmMessageBox::C_Yes) {
        return;
    }
    int r = m_ririz->delete_object(m_entry->get_id(), "Delete Entry");
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        r = omerrorvalue();
    }
    if (omhandle_error(r, 2) >= 2) {
        return;
    }
    if (m_viewer != nullptr) {
        m_viewer->delete_pressed();
    } else {
        Q_EMIT do_delete();
    }
}

void OmDEntryViewBaseQt::back_pressed()
{
    if (m_viewer != nullptr) {
        m_viewer->back_pressed();
    } else {
        Q_EMIT do_go_back();
    }
}

void OmDEntryViewBaseQt::next_pressed()
{
    if (m_viewer != nullptr) {
        m_viewer->next_pressed();
    } else {
        Q_EMIT do_go_next();
    }
}

void OmDEntryViewBaseQt::previous_pressed()
{
    if (m_viewer != nullptr) {
        m_viewer->previous_pressed();
    } else {
        Q_EMIT do_go_previous();
    }
}

std::ostream& operator<<(std::ostream& os, const OmDEntryViewBaseQt& page)
{
    return page.dump(os, 0);
}
