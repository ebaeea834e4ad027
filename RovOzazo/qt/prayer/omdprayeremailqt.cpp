/*
 * Lets the user pick people with an e-mail address and hands the prayer text to the mail sender
 * for them. start builds the dialog, connects the caller's slot and embeds it; update_display then
 * fills the list and ticks the people in the caller's vector. OK writes the ticks back to that
 * vector first, because address_text builds the recipient line from the vector and not from the
 * widget. Cancel closes without touching the vector.
 */
#include "omdprayeremailqt.h"

#include "omprayerformqt.h"

#include "LibComms/email/omemail.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omselectlistqt.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>
#include <ostream>

// Subject and body are copied into the dialog, while email is held by reference and written to by
// ok_pressed.
OmDPrayerEmailQt::OmDPrayerEmailQt(ZaZorad& ririz, const std::string& subject,
                                   const std::string& body, std::vector<int>& email,
                                   QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_subject(subject), m_body(body), m_email(email)
{
    if (objectName().isEmpty()) {
        setObjectName("OmDPrayerEmailQt");
    }
    resize(400, 300);
    setWindowTitle("Dialog");
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = prayerform::button_box(this, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    emailList = new OmSelectListQt(this);
    emailList->setObjectName("emailList");
    emailList->headerItem()->setText(0, "1");
    emailList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    emailList->setRootIsDecorated(false);
    emailList->setItemsExpandable(false);
    emailList->setSortingEnabled(true);
    emailList->setAllColumnsShowFocus(true);
    emailList->header()->setVisible(false);
    verticalLayout->addWidget(emailList);
    buttonBox = prayerform::button_box(this, "buttonBox");
    verticalLayout->addWidget(buttonBox);
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

OmDPrayerEmailQt::~OmDPrayerEmailQt() = default;

// The 2 in the signal string is the code Qt's SIGNAL macro puts before a signature. The slot is
// connected before the dialog is embedded, so no closing can be missed; if connecting fails the
// dialog is deleted here and never shown.
int OmDPrayerEmailQt::start(ZaZorad& ririz, const std::string& subject, const std::string& body,
                            std::vector<int>& email, const OmSlotQt& slot, QWidget* parent)
{
    auto* dialog = new OmDPrayerEmailQt(ririz, subject, body, email, parent);
    const int c = slot.connect(dialog, "2finished_closing(int)");
    if (isomwarn(c)) {
        delete dialog;
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    OM_PROPAGATE(OmWidgetMgrQt::embed(*dialog, false, false));
    return OmErrC_ok;
}

std::ostream& OmDPrayerEmailQt::dump(std::ostream& os, int indent) const
{
    OmDump d("PrayerEmailQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

// The constructor passes false, which skips the base class defaults. Qt::UniqueConnection keeps a
// repeated call from connecting accept_dialog or reject_dialog twice, which would run the handlers
// twice for one signal.
void OmDPrayerEmailQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_okcancel(this, &OmDPrayerEmailQt::ok_pressed, this,
                            &OmDPrayerEmailQt::cancel_pressed);
    buttonBox->add_help(this, "prayer_email.html", "This page lets send an email for this prayer.");
    connect(this, &OmDialogQt::accept_dialog, this, &OmDPrayerEmailQt::ok_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::reject_dialog, this, &OmDPrayerEmailQt::cancel_pressed,
            Qt::UniqueConnection);
}

int OmDPrayerEmailQt::update_display()
{
    emailList->start_refill();
    const OmPersonMgr& people = m_ririz.personC();
    const int n = people.get_npeople();
    for (int i = 0; i < n; ++i) {
        const OmDPerson* person = people.get_person_no(i);
        // People without an address get no row. The row key must have the same form, OmId(id, -1,
        // -1), that ok_pressed uses to look rows up.
        if (person != nullptr && !person->get_email().empty()) {
            emailList->add(OmId(person->get_id(), -1, -1), person->get_name(), false);
        }
    }
    emailList->set_selected(m_email);
    emailList->complete_refill();
    return OmErrC_ok;
}

// Reads m_email, so ticks not yet stored by ok_pressed do not count. The result is empty when
// nobody in the list can be reached.
std::string OmDPrayerEmailQt::address_text() const
{
    std::string to;
    for (int id : m_email) {
        const OmDPerson* person = m_ririz.personC().get_person_id(id);
        if (person == nullptr || person->get_email().empty()) {
            continue;
        }
        if (!to.empty()) {
            to += ", ";
        }
        to += person->get_email();
    }
    return to;
}

void OmDPrayerEmailQt::ok_pressed()
{
    if (is_closing()) {
        return;
    }
    // Recipients without a row (no address now) stay on the caller's list.
    std::vector<int> chosen = emailList->m_ticked.get_ids();
    // With 3 and 7 on the caller's list, 7 having no address, and only 5 ticked now, chosen starts
    // as 5. Person 3 has a row and was unticked, so it is dropped; 7 has no row and is added,
    // giving 5 and 7.
    for (int id : m_email) {
        if (emailList->get_item(OmId(id, -1, -1)) == nullptr &&
            std::find(chosen.begin(), chosen.end(), id) == chosen.end()) {
            chosen.push_back(id);
        }
    }
    m_email = chosen;
    const std::string to = address_text();
    // With nobody to write to, the dialog closes as a success and nothing is sent, but the new
    // list has been stored.
    if (to.empty()) {
        dialog_done(OmErrC_ok, false);
        return;
    }
    int value = OmEmail::send(m_subject, to, m_body, std::string(), true);
    if (isomwarn(value)) {
        omsysinfo_append(OMLOC);
        value = omerrorvalue();
    }
    // A result above 1 keeps the dialog open, so the user can try again or cancel.
    if (omhandle_error(value, 2) <= 1) {
        dialog_done(OmErrC_ok, false);
    }
}

void OmDPrayerEmailQt::cancel_pressed()
{
    if (!is_closing()) {
        dialog_done(OmErrC_okCancel, false);
    }
}

std::ostream& operator<<(std::ostream& os, const OmDPrayerEmailQt& dialog)
{
    return dialog.dump(os, 0);
}
