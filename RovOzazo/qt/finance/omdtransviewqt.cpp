/*
 * Builds a page with a bar of action buttons above a rich-text field, fills both from one
 * transaction and carries out the actions on it. initialise hands over the transaction, after
 * which update_display sets the buttons through action_available and fetches the text from
 * OmFinanceDisplay. The button slots go through perform_action, which acts, refreshes the page and
 * signals its owner. Deletion takes a detour through a question, whose answer arrives in
 * confirm_delete. The pages share one static account or budget id, which has to be set before the
 * buttons are refreshed.
 */
#include "omdtransviewqt.h"

#include "omdtranseditqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwindowqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/finance/omfinancedisplay.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QFrame>
#include <QVBoxLayout>

#include <ostream>

// Stays -1 until set_account is called. Setting it does not redraw a page already on screen: the
// id is read when the buttons are next refreshed or an action runs.
int OmDTransViewQt::m_accountID = -1;

namespace
{

// The bar is a child of the given parent, which deletes it, so the page can hold a plain pointer.
OmButtonBoxQt* make_bar(QWidget* parent, const char* name)
{
    auto* bar = new OmButtonBoxQt(parent);
    bar->setObjectName(name);
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setFrameShadow(QFrame::Raised);
    return bar;
}

} // namespace

OmDTransViewQt::OmDTransViewQt(QWidget* parent) : OmDEntryViewBaseQt(parent)
{
    if (objectName().isEmpty()) {
        setObjectName("OmDTransViewQt");
    }
    om_finance_images();
    setWindowTitle("Form");
    resize(585, 628);
    verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName("verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    buttonBox = make_bar(this, "buttonBox");
    verticalLayout_2->addWidget(buttonBox);
    mainFrame = new QFrame(this);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    verticalLayout = new QVBoxLayout(mainFrame);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    detailsField = new OmTextBrowserQt(mainFrame);
    detailsField->setObjectName("detailsField");
    detailsField->setStyleSheet("");
    // Links are entry ids for this page to follow; nothing goes to the desktop.
    detailsField->setOpenLinks(false);
    detailsField->setOpenExternalLinks(false);
    // Without this the browser's own handler could answer the same click as anchor_clicked, which
    // set_defaults connects.
    QObject::disconnect(detailsField, &QTextBrowser::anchorClicked, detailsField,
                        &OmTextBrowserQt::link_clicked);
    verticalLayout->addWidget(detailsField);
    // The stretch of 1 gives spare height to the text; the two bars have none and keep their own
    // height.
    verticalLayout_2->addWidget(mainFrame, 1);
    mButtonBox = make_bar(this, "mButtonBox");
    verticalLayout_2->addWidget(mButtonBox);
    // Comes last because it fills buttonBox and connects detailsField, which must exist by then.
    // Passing false leaves out the base class's defaults.
    set_defaults(false);
}

std::ostream& OmDTransViewQt::dump(std::ostream& os, int indent) const
{
    OmDump d("TransDetailsQt", os, indent);
    d.add("m_accountID", m_accountID);
    d.write_heading("Base Class");
    OmDEntryViewBaseQt::dump(os, indent + 1);
    return os;
}

void OmDTransViewQt::set_defaults(bool full)
{
    if (full) {
        OmDEntryViewBaseQt::set_defaults(true);
    }
    // The buttons are made only while the bar is empty, so a further call of set_defaults does not
    // add a second set.
    if (buttonBox->is_empty()) {
        // Each goes in at the leading end: read from there they stand as
        // Edit, Delete, Estimate, Paid, Clear, Un-Clear.
        unclearButton = buttonBox->add_button("", ":/ZiDevidOzoziv/images/32/Unclear.png",
                                              "Un-Clear the transaction.", true, true,
                                              "1unclear_pressed()", "", this);
        // These slots are named by text, which the compiler does not check: renaming one of them
        // means changing its string here as well.
        clearButton = buttonBox->add_button("", ":/ZiDevidOzoziv/images/32/Clear.png",
                                            "Clear the transaction.", true, false,
                                            "1clear_pressed()", "", this);
        paidButton =
            buttonBox->add_button("", ":/ZiDevidOzoziv/images/32/TodoComplete.png", "Mark as paid.",
                                  true, false, "1paid_pressed()", "P", this);
        estimateButton = buttonBox->add_button("", ":/ZiDevidOzoziv/images/32/CloseEstimate.png",
                                               "Mark as not an estimate.", true, false,
                                               "1estimate_pressed()", "E", this);
        deleteButton =
            buttonBox->add_button("", ":/LibGui/images/32/Delete.png", "Delete this transaction.",
                                  true, false, "1delete_pressed()", "Del", this);
        editButton =
            buttonBox->add_button("", ":/LibGui/images/32/Edit.png", "Edit this transaction.", true,
                                  false, "1edit_pressed()", "Ctrl+E", this);
        buttonBox->add_help(this, "fin_transactions.html",
                            "Lets you view the details of a transaction.");
    }
    // A repeated call of set_defaults would otherwise connect the slot again, and one click on a
    // link would then send go_id twice.
    connect(detailsField, &QTextBrowser::anchorClicked, this, &OmDTransViewQt::anchor_clicked,
            Qt::UniqueConnection);
}

// Keeps a pointer to the transaction and does not own it, so the transaction has to outlive its
// use here. confirm_delete drops the pointer when it deletes that transaction.
int OmDTransViewQt::initialise(ZaZorad& ririz, OmDTransaction& transaction, int index, int count,
                               OmDEntryViewQt* viewer)
{
    m_transaction = &transaction;
    OM_PROPAGATE(
        OmDEntryViewBaseQt::initialise(ririz, transaction, index, count, viewer, buttonBox));
    return OmErrC_ok;
}

// Gives the page's transaction in the list form the finance actions take. The list is empty when
// there is no transaction.
OmIdList OmDTransViewQt::own_id() const
{
    OmIdList ids;
    if (m_transaction != nullptr) {
        ids.add(OmId(m_transaction->get_id(), -1, -1));
    }
    return ids;
}

// Edit and Delete keep their place and are greyed when not available, while the other four buttons
// disappear. Without a transaction action_available answers false throughout, so the page shows
// two grey buttons and an empty text.
int OmDTransViewQt::update_display()
{
    OM_PROPAGATE(OmDEntryViewBaseQt::update_display());
    editButton->setEnabled(action_available(OmFinanceDisplay::E_Edit));
    deleteButton->setEnabled(action_available(OmFinanceDisplay::E_Delete));
    clearButton->setVisible(action_available(OmFinanceDisplay::E_Clear));
    estimateButton->setVisible(action_available(OmFinanceDisplay::E_Estimate));
    unclearButton->setVisible(action_available(OmFinanceDisplay::E_Unclear));
    paidButton->setVisible(action_available(OmFinanceDisplay::E_Paid));
    if (m_ririz == nullptr || m_transaction == nullptr) {
        detailsField->clear();
    } else {
        detailsField->set_html_text(
            OmFinanceDisplay::transaction_details(*m_ririz, m_transaction->get_id()));
    }
    return OmErrC_ok;
}

bool OmDTransViewQt::action_available(int action) const
{
    if (m_ririz == nullptr || m_transaction == nullptr) {
        return false;
    }
    // The call needs somewhere to put its tip, but only the yes or no is used here.
    std::string tip;
    return OmFinanceDisplay::action_available(action, tip, *m_ririz, own_id(), m_accountID);
}

// Without a transaction the action is skipped, yet the page is still refreshed and the signal
// sent. A step that fails returns its error before either of these.
int OmDTransViewQt::perform_action(int action)
{
    if (m_ririz != nullptr && m_transaction != nullptr) {
        // The editor gets close_pressed as its slot, which is why edit_pressed does not close the
        // page itself.
        if (action == OmFinanceDisplay::E_Edit) {
            OM_PROPAGATE(OmDEntryEditQt::start(*m_ririz, m_transaction->get_id(), false,
                                               OmSlotQt(this, "1close_pressed()"),
                                               OmWindowQt::parent_window(this)));
        } else if (action == OmFinanceDisplay::E_Delete) {
            // The range test depends on the order of the enum: a new value placed between E_Clear
            // and E_Paid would be passed on from here too.
            OM_PROPAGATE(delete_transaction(own_id()));
        } else if (action >= OmFinanceDisplay::E_Clear && action <= OmFinanceDisplay::E_Paid) {
            OM_PROPAGATE(OmFinanceDisplay::perform_action(*m_ririz, action, own_id(), m_accountID));
            // Marking as paid is the one action here that is followed by a full recalculation; it
            // runs before the refresh below, so the page is redrawn from the new figures.
            if (action == OmFinanceDisplay::E_Paid) {
                OM_PROPAGATE(m_ririz->fin().recalculate(OmDatabase::E_RecalcAll));
            }
        }
    }
    OM_PROPAGATE(update_display());
    Q_EMIT do_update_display();
    return OmErrC_ok;
}

// The question carries the ids along, and confirm_delete does the work once the answer is yes.
int OmDTransViewQt::delete_transaction(const OmIdList& ids)
{
    OmMessageBoxQt::question(ids, this, &OmDTransViewQt::confirm_delete, "Delete Transaction",
                             "Are you sure you want to delete?", OmMessageBox::C_Yes,
                             OmMessageBox::C_No, OmWindowQt::parent_window(this));
    return OmErrC_ok;
}

void OmDTransViewQt::confirm_delete(std::string option, OmIdList ids)
{
    if (option != OmMessageBox::C_Yes || m_ririz == nullptr) {
        return;
    }
    for (int i = 0; i < ids.size(); ++i) {
        const int id = ids[i].m_id;
        const OmDTransaction* t = m_ririz->finC().get_transaction_by_id(id);
        if (t == nullptr) {
            continue;
        }
        std::string reason;
        if (t->can_delete(reason)) {
            // The page lets go of its transaction before the object is destroyed, so a refresh
            // during or after the deletion finds a null pointer and not a dead object.
            if (m_transaction != nullptr && m_transaction->get_id() == id) {
                m_transaction = nullptr;
            }
            if (omhandle_error(OM_APPENDED(m_ririz->delete_object(id, "Delete transaction")), 2) >=
                2) {
                return;
            }
        } else {
            OmMessageBoxQt::information("Delete transaction", reason,
                                        OmWindowQt::parent_window(this));
        }
    }
    Q_EMIT do_update_display();
}

void OmDTransViewQt::edit_pressed()
{
    perform_action(OmFinanceDisplay::E_Edit);
}

void OmDTransViewQt::delete_pressed()
{
    perform_action(OmFinanceDisplay::E_Delete);
    close_pressed();
}

void OmDTransViewQt::clear_pressed()
{
    perform_action(OmFinanceDisplay::E_Clear);
    close_pressed();
}

void OmDTransViewQt::unclear_pressed()
{
    perform_action(OmFinanceDisplay::E_Unclear);
    close_pressed();
}

// Unlike clear and un-clear this leaves the page open, with the buttons and text that
// perform_action has refreshed.
void OmDTransViewQt::estimate_pressed()
{
    perform_action(OmFinanceDisplay::E_Estimate);
}

void OmDTransViewQt::paid_pressed()
{
    perform_action(OmFinanceDisplay::E_Paid);
}

// The whole link must be a decimal number of zero or more: "42" sends id 42, while "-3" and
// "page.html" are ignored.
void OmDTransViewQt::anchor_clicked(QUrl url)
{
    bool ok = false;
    const int number = url.toString().toInt(&ok, 10);
    if (ok && number >= 0) {
        Q_EMIT go_id(OmId(number, -1, -1), false);
    }
}

std::ostream& operator<<(std::ostream& os, const OmDTransViewQt& page)
{
    return page.dump(os, 0);
}
