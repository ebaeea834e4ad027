/*
 * Edits the name, lower limit and warning level of one account and can also close, reopen or
 * delete it. start_edit opens an edit on the account by id and then runs the dialog on a reference
 * to it. The edit ends by a commit through read_display, by a revert on cancel, or by a delete. A
 * handler ends the dialog after its step has succeeded; otherwise the dialog stays open with the
 * typed text. dialog_done is given a different code for saving, cancelling and deleting.
 */
#include "omdaccounteditqt.h"

#include "omfineditqt.h"
#include "omfinmoneyqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/ririz/finance/omdaccount.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <ostream>

using OmFinEditQt::show_close_state;

// Keeps references to both arguments, so they must outlive the dialog. The fields stay empty here;
// update_display fills them from the account. set_defaults comes last because it works on the
// button bars and connects the handlers.
OmDAccountEditQt::OmDAccountEditQt(ZaZorad& ririz, OmDAccount& account, QWidget* parent)
    : OmBarDialogQt(parent), m_ririz(ririz), m_account(account)
{
    QVBoxLayout* layout = begin_bars("OmDAccountEditQt", 400, 167, "Edit Account");
    setWindowIcon(QIcon(":/DaziruRudiz/images/128/Account.png"));
    mainFrame = make_panel(this, "mainFrame");
    // A type selector also matches subclasses, and QLabel derives from QFrame, so the labels
    // inside the panel turn white along with it.
    mainFrame->setStyleSheet("QFrame\n{\nBackground: white;\n}");
    gridLayout = new QGridLayout(mainFrame);
    gridLayout->setObjectName("gridLayout");
    nameLabel = new OmLabelQt("Account Name", mainFrame);
    nameLabel->setObjectName("nameLabel");
    gridLayout->addWidget(nameLabel, 0, 0);
    nameField = new OmLineEditQt(mainFrame);
    nameField->setObjectName("nameField");
    gridLayout->addWidget(nameField, 0, 1);
    limitLabel = new QLabel("Lower Limit", mainFrame);
    limitLabel->setObjectName("limitLabel");
    gridLayout->addWidget(limitLabel, 1, 0);
    limitField = new OmLineEditQt(mainFrame);
    limitField->setObjectName("limitField");
    limitField->setToolTip("The lowest value this account is allowed to be.");
    gridLayout->addWidget(limitField, 1, 1);
    warningLabel = new QLabel("Warning Level", mainFrame);
    warningLabel->setObjectName("warningLabel");
    gridLayout->addWidget(warningLabel, 2, 0);
    warningField = new OmLineEditQt(mainFrame);
    warningField->setObjectName("warningField");
    warningField->setToolTip("Warn as soon as the account goes below this value.");
    gridLayout->addWidget(warningField, 2, 1);
    // The expanding spacer in the row below the fields soaks up extra height, so the three rows
    // stay together at the top when the dialog grows.
    gridLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 3,
                        0);
    layout->addWidget(mainFrame, 1);
    end_bars(layout);
    set_defaults(false);
}

// An unknown id returns an error before any edit is opened. The edit has to be open before the
// dialog runs, because the handlers later commit or revert under the same id.
int OmDAccountEditQt::start_edit(ZaZorad& ririz, int id, bool created, const OmSlotQt& slot,
                                 QWidget* parent)
{
    OmDAccount* account = ririz.finC().get_account_by_id(id);
    if (account == nullptr) {
        return omerror(OmErrC_NullPointer, OMLOC, "Could not find entry %d", id);
    }
    OM_PROPAGATE(ririz.edit_object(id, created, -1));
    auto* dialog = new OmDAccountEditQt(ririz, *account, parent);
    // The leading 2 is the code Qt's SIGNAL macro puts before a signature to mark it as a signal;
    // without it a connection by string fails.
    OM_PROPAGATE(exec_connected(dialog, slot, "2finished_closing(int)"));
    return OmErrC_ok;
}

// The account is created before the dialog opens, so start_edit can find it by its id like an
// existing one. The true passed on tells edit_object that the object is new.
int OmDAccountEditQt::create_account(ZaZorad& ririz, const OmSlotQt& slot, QWidget* parent)
{
    OmDAccount* account = nullptr;
    OM_PROPAGATE(ririz.fin().create_account(account));
    OM_PROPAGATE(start_edit(ririz, account->get_id(), true, slot, parent));
    return OmErrC_ok;
}

std::ostream& OmDAccountEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("AccountEditQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmDAccountEditQt::set_defaults(bool base)
{
    if (base) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_okcancel(this, &OmDAccountEditQt::ok_pressed, this,
                            &OmDAccountEditQt::cancel_pressed);
    deleteButton =
        buttonBox->add_button(":/LibGui/images/32/Delete.png", "Delete this account", true, true,
                              this, &OmDAccountEditQt::delete_pressed, "Del");
    closeButton = buttonBox->add_button(OmFinEditQt::C_LockedIcon, "Close this account.", true,
                                        false, this, &OmDAccountEditQt::close_pressed, "");
    buttonBox->add_help(this, "fin_accounts.html",
                        "This page lets you edit the details of an account.");
    // Accepting or rejecting by way of the base dialog takes the same path as the buttons.
    // UniqueConnection keeps another run of this method from connecting a handler twice.
    connect(this, &OmDialogQt::accept_dialog, this, &OmDAccountEditQt::ok_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::reject_dialog, this, &OmDAccountEditQt::cancel_pressed,
            Qt::UniqueConnection);
}

// Overwrites the fields with the account's stored values, so calling it while the user is typing
// would lose the text.
int OmDAccountEditQt::update_display()
{
    const OmFinanceMgr& fin = m_ririz.finC();
    const int id = m_account.get_id();
    nameField->set_text(m_account.get_name(), true);
    limitField->set_text(OmFinMoneyQt::to_text(m_account.get_limit()), true);
    warningField->set_text(OmFinMoneyQt::to_text(m_account.get_warning()), true);
    deleteButton->setEnabled(fin.can_delete_account(id));
    // A closed account may be reopened at any time, so the button is enabled without asking. For
    // an open one the finance manager decides whether closing is allowed.
    if (m_account.get_isclosed()) {
        show_close_state(closeButton, true);
        closeButton->setEnabled(true);
    } else {
        show_close_state(closeButton, false);
        closeButton->setEnabled(fin.can_close_account(id));
    }
    return OmErrC_ok;
}

int OmDAccountEditQt::read_display(bool commit)
{
    // Both amounts are checked before either is stored, so a refused text
    // leaves the account as it was.
    OmMoney limit;
    // With limit "50" and a warning level that is not an amount, 50 lands in the local variable
    // and is dropped on return.
    OmMoney warning;
    if (!OmFinMoneyQt::read(limitField->get_text(), limit)) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC, "The lower limit \"%s\" is not an amount.",
                          limitField->get_text().c_str());
    }
    if (!OmFinMoneyQt::read(warningField->get_text(), warning)) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC, "The warning level \"%s\" is not an amount.",
                          warningField->get_text().c_str());
    }
    m_account.set_name(nameField->get_text());
    m_account.set_limit(limit);
    m_account.set_warning(warning);
    // Without commit the values are in the account but the edit stays open, so a revert can still
    // follow.
    if (commit) {
        OM_PROPAGATE(m_ririz.commit_object(m_account.get_id(), "Edit Account"));
    }
    return OmErrC_ok;
}

void OmDAccountEditQt::ok_pressed()
{
    // Once closing has begun, a further press or accept signal must not commit a second time.
    if (is_closing()) {
        return;
    }
    // A refused field is said and the dialog stays for it to be mended.
    const int r = read_display(true);
    if (omhandle_error(r, 2) < 2 && !isomwarn(r)) {
        dialog_done(OmErrC_ok, false);
    }
}

void OmDAccountEditQt::cancel_pressed()
{
    if (is_closing()) {
        return;
    }
    // The dialog closes if the revert went through; after a failure it stays open so that the user
    // can try again.
    if (omhandle_error(m_ririz.revert_object(m_account.get_id()), 2) < 2) {
        dialog_done(OmErrC_okCancel, false);
    }
}

// The answer does not come back here but arrives as an option string in confirm_delete, which does
// the deleting.
void OmDAccountEditQt::delete_pressed()
{
    OmMessageBoxQt::question(this, &OmDAccountEditQt::confirm_delete, "Delete Account",
                             "Are you sure you want to delete " + m_account.get_name() + "?",
                             OmMessageBox::C_Yes, OmMessageBox::C_No, this);
}

void OmDAccountEditQt::confirm_delete(std::string option)
{
    // The dialog may have started to close while the question was showing, so this is checked when
    // the answer arrives.
    if (option != OmMessageBox::C_Yes || is_closing()) {
        return;
    }
    // The id is copied first so that the check passed below can ask the manager whether the
    // account still exists without touching m_account, which the delete may have removed.
    const int id = m_account.get_id();
    if (OmFinEditQt::delete_edited(
            m_ririz, id, [this, id] { return m_ririz.finC().get_account_by_id(id) != nullptr; },
            "Delete an account.")) {
        dialog_done(OmErrC_okDelete, false);
    }
}

// Flips the closed flag and saves in one step. A closed account is reopened unconditionally, while
// an open one is asked about again here and keeps its flag if closing is not allowed; the fields
// are saved in either case.
void OmDAccountEditQt::close_pressed()
{
    if (is_closing()) {
        return;
    }
    if (m_account.get_isclosed()) {
        m_account.set_isclosed(false);
    } else if (m_ririz.finC().can_close_account(m_account.get_id())) {
        m_account.set_isclosed(true);
    }
    // Only the button follows the new state: the fields keep what was
    // typed, which the commit below stores with the flag.
    show_close_state(closeButton, m_account.get_isclosed());
    // A refused field is said and the dialog stays for it to be mended.
    const int r = read_display(true);
    if (omhandle_error(r, 2) < 2 && !isomwarn(r)) {
        dialog_done(OmErrC_ok, false);
    }
}

std::ostream& operator<<(std::ostream& os, const OmDAccountEditQt& dialog)
{
    return dialog.dump(os, 0);
}
