/*
 * Changes one property of a whole selection of transactions at once. The constructor turns the ids
 * into transactions, and analyse gathers what they have in common and how many can be changed,
 * which decides the choices on offer. Picking a choice runs update_display, which shows the
 * matching From and To widgets. OK goes through apply, question_text and a message box to
 * confirm_apply, where the transactions are written; until then none is modified. read_typed
 * checks the To value before the question and again before the writing.
 */
#include "omdfinbulkeditqt.h"

#include "omfinmoneyqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibCore/textstr/number.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibObject/object/omidlist.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/ririz/finance/omdaccount.h"
#include "RovOzazo/ririz/finance/omdbudget.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <ostream>

// These texts are both the rows of changeCombo and the keys by which the other methods tell the
// choices apart, so they have to differ from one another. Comparing them with the combo's
// std::string compares the characters, not the pointers.
const char* const OmDFinBulkEditQt::C_ChangeSelect = "<Please Select>";
const char* const OmDFinBulkEditQt::C_ChangeDesc = "Description";
const char* const OmDFinBulkEditQt::C_ChangeOrg = "Organisation";
const char* const OmDFinBulkEditQt::C_ChangeDate = "Date";
const char* const OmDFinBulkEditQt::C_ChangeAmount = "Amount";
const char* const OmDFinBulkEditQt::C_ChangeAccount = "Account";
const char* const OmDFinBulkEditQt::C_ChangeToAccount = "To Account";
const char* const OmDFinBulkEditQt::C_ChangeFromAccount = "From Account";
const char* const OmDFinBulkEditQt::C_ChangeBudget = "Budget";
const char* const OmDFinBulkEditQt::C_ChangeToBudget = "To Budget";
const char* const OmDFinBulkEditQt::C_ChangeFromBudget = "From Budget";

namespace
{
// Keeps the ids in the order they were first met: adding 4, 7 and 4 again leaves 4, 7. The search
// is linear, which suits the few accounts or budgets a selection names.
void add_once(std::vector<int>& ids, int id)
{
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        ids.push_back(id);
    }
}
} // namespace

OmDFinBulkEditQt::OmDFinBulkEditQt(ZaZorad& ririz, const OmIdList& ids, QWidget* parent)
    : OmBarDialogQt(parent), m_ririz(ririz)
{
    QVBoxLayout* layout = begin_bars("OmDFinBulkEditQt", 365, 208, "Bulk Change");
    setWindowIcon(QIcon(":/ZiDevidOzoziv/images/128/BulkEdit.png"));
    mainFrame = make_panel(this, "mainFrame");
    gridLayout = new QGridLayout(mainFrame);
    gridLayout->setObjectName("gridLayout");
    changeLabel = new QLabel("Change", mainFrame);
    changeLabel->setObjectName("changeLabel");
    gridLayout->addWidget(changeLabel, 0, 0);
    changeCombo = new OmComboBoxQt(mainFrame);
    changeCombo->setObjectName("changeCombo");
    gridLayout->addWidget(changeCombo, 0, 1);
    fromLabel = new QLabel("From", mainFrame);
    fromLabel->setObjectName("fromLabel");
    gridLayout->addWidget(fromLabel, 1, 0);
    auto* fromRow = new QHBoxLayout();
    fromField = new OmLineEditQt(mainFrame);
    fromField->setObjectName("fromField");
    // The From field only shows the value the transactions share, so it cannot be typed in. It
    // sits in one row with fromCombo, and update_display shows at most one of the two.
    fromField->set_readonly(true);
    fromRow->addWidget(fromField);
    fromCombo = new OmComboBoxQt(mainFrame);
    fromCombo->setObjectName("fromCombo");
    fromRow->addWidget(fromCombo);
    gridLayout->addLayout(fromRow, 1, 1);
    toLabel = new QLabel("To", mainFrame);
    toLabel->setObjectName("toLabel");
    gridLayout->addWidget(toLabel, 2, 0);
    auto* toRow = new QHBoxLayout();
    toField = new OmLineEditQt(mainFrame);
    toField->setObjectName("toField");
    toRow->addWidget(toField);
    toCombo = new OmComboBoxQt(mainFrame);
    toCombo->setObjectName("toCombo");
    toRow->addWidget(toCombo);
    gridLayout->addLayout(toRow, 2, 1);
    gridLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 3,
                        0);
    warningIcon = new QLabel(mainFrame);
    warningIcon->setObjectName("warningIcon");
    warningIcon->setPixmap(QPixmap(":/LibGui/images/32/Warning.png"));
    gridLayout->addWidget(warningIcon, 4, 0);
    warningText = new OmLabelQt("The warning", mainFrame);
    warningText->setObjectName("warningText");
    warningText->setWordWrap(true);
    gridLayout->addWidget(warningText, 4, 1);
    layout->addWidget(mainFrame, 1);
    end_bars(layout);

    // Ids that name no transaction are dropped, so the counts shown later come from m_transactions
    // and not from the list passed in. The pointers are not owned, and the transactions have to
    // stay alive while the dialog is open.
    for (int i = 0; i < ids.size(); ++i) {
        if (OmDTransaction* t = ririz.finC().get_transaction_by_id(ids[i].m_id)) {
            m_transactions.push_back(t);
        }
    }
    // This has to follow the loop above, because it calls analyse, which reads m_transactions.
    set_defaults(false);
}

// Picks the editor by the size of the selection. No ids end at once with ok and no dialog, one id
// opens the ordinary entry editor, and two or more open the bulk dialog.
int OmDFinBulkEditQt::start(ZaZorad& ririz, const OmIdList& ids, const OmSlotQt& slot,
                            QWidget* parent)
{
    if (ids.size() == 0) {
        return OmErrC_ok;
    }
    if (ids.size() == 1) {
        OM_PROPAGATE(OmDEntryEditQt::start(ririz, ids[0].m_id, false, slot, parent));
        return OmErrC_ok;
    }
    auto* dialog = new OmDFinBulkEditQt(ririz, ids, parent);
    // The leading 2 is the mark that Qt's SIGNAL macro puts before a signature, so the string
    // names a signal.
    OM_PROPAGATE(exec_connected(dialog, slot, "2finished_closing(int)"));
    return OmErrC_ok;
}

std::ostream& OmDFinBulkEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("BulkChangeQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmDFinBulkEditQt::set_defaults(bool base)
{
    if (base) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_okcancel(this, &OmDFinBulkEditQt::ok_pressed, this,
                            &OmDFinBulkEditQt::cancel_pressed);
    buttonBox->add_help(this, "fin_data.html", "Make bulk changes to a group of transactions.");
    connect(this, &OmDialogQt::reject_dialog, this, &OmDFinBulkEditQt::cancel_pressed,
            Qt::UniqueConnection);
    // analyse has to run before the choices are built, since their conditions read its counts and
    // lists.
    omhandle_error(analyse(), 2);
    changeCombo->clear();
    // A choice is offered only when it could change something. If no transaction has a budget that
    // can be changed, m_budgets is empty and both budget counts are 0, so the three budget rows
    // are left out. The placeholder comes first and is the row that changes nothing.
    const std::pair<const char*, bool> choices[] = {
        {C_ChangeSelect, true},
        {C_ChangeDesc, true},
        {C_ChangeOrg, true},
        {C_ChangeDate, m_changeable > 0},
        {C_ChangeAmount, m_changeable > 0},
        {C_ChangeAccount, !m_accounts.empty()},
        {C_ChangeToAccount, m_toAccounts > 0},
        {C_ChangeFromAccount, m_fromAccounts > 0},
        {C_ChangeBudget, !m_budgets.empty()},
        {C_ChangeToBudget, m_toBudgets > 0},
        {C_ChangeFromBudget, m_fromBudgets > 0},
    };
    for (const auto& c : choices) {
        if (c.second) {
            // Each row gets the same id 0, so the choice can be read back only by its text.
            changeCombo->add(OmId(0, -1, -1), c.first);
        }
    }
    // Connected after the rows are in, so that the first filling of the combo does not run
    // update_display for each change of index.
    connect(changeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OmDFinBulkEditQt::combo_changed, Qt::UniqueConnection);
}

// Rebuilds the summary of the selection from nothing, so it can be run again. A shared value is
// taken from the first transaction and blanked at the first one that differs. It then stays blank:
// for the summaries "Rent", "Food", "Rent" the second clears the text, and the third differs from
// the empty text and clears it again.
int OmDFinBulkEditQt::analyse()
{
    m_description.clear();
    m_organisation.clear();
    m_date = OmDateUtils::blank_date();
    m_amount = OmMoney();
    m_changeable = m_toAccounts = m_fromAccounts = m_toBudgets = m_fromBudgets = 0;
    m_accounts.clear();
    m_budgets.clear();
    // A flag is needed here, because an empty text or a zero amount can be a real value of the
    // first transaction and so cannot mean that none was read yet.
    bool first = true;
    for (const OmDTransaction* t : m_transactions) {
        if (first) {
            m_description = t->get_summary();
            m_organisation = t->get_organisation();
            m_date = t->get_date();
            m_amount = t->get_amount();
            first = false;
        } else {
            if (t->get_summary() != m_description) {
                m_description.clear();
            }
            if (t->get_organisation() != m_organisation) {
                m_organisation.clear();
            }
            if (!(t->get_time() == OmDateSlot(m_date))) {
                m_date = OmDateUtils::blank_date();
            }
            if (t->get_amount() != m_amount) {
                m_amount = OmMoney();
            }
        }
        bool changeable = true;
        // Pairs each side of the transaction with its counter and its id list, so one loop handles
        // all four. To and From sides share a list but not a counter.
        const struct {
            int id;
            int* count;
            std::vector<int>* ids;
        } sides[] = {
            {t->get_toaccount(), &m_toAccounts, &m_accounts},
            {t->get_fromaccount(), &m_fromAccounts, &m_accounts},
            {t->get_tobudget(), &m_toBudgets, &m_budgets},
            {t->get_frombudget(), &m_fromBudgets, &m_budgets},
        };
        for (const auto& side : sides) {
            // A negative id means the transaction has no such side, and a missing side does not
            // stop it from being changeable.
            if (side.id < 0) {
                continue;
            }
            // Say the To account is 3 with state 2 and the From account is 5 with state 12. Then
            // m_toAccounts goes up and 3 joins m_accounts, while 5 is left out and the transaction
            // is not counted in m_changeable, which needs each side it has to pass.
            if (t->get_state(side.id) <= 9) {
                ++*side.count;
                add_once(*side.ids, side.id);
            } else {
                changeable = false;
            }
        }
        if (changeable) {
            ++m_changeable;
        }
    }
    return OmErrC_ok;
}

void OmDFinBulkEditQt::combo_changed(int)
{
    omhandle_error(update_display(), 2);
}

// Works out from the choice which widgets to show and how many transactions it can reach, then
// applies both at the end. Text, date and amount use the fields; accounts and budgets use the
// combos.
int OmDFinBulkEditQt::update_display()
{
    const std::string choice = changeCombo->get_text();
    const int all = static_cast<int>(m_transactions.size());
    // What the From row shows: "" for the field, or a list of ids for the combo.
    std::string fromText;
    bool fromShown = false;
    const std::vector<int>* fromIds = nullptr;
    bool toShown = true;
    bool toIsCombo = false;
    int count = all;
    if (choice == C_ChangeSelect) {
        toShown = false;
    } else if (choice == C_ChangeDesc) {
        fromText = m_description;
        fromShown = !fromText.empty();
    } else if (choice == C_ChangeOrg) {
        fromText = m_organisation;
        fromShown = !fromText.empty();
    } else if (choice == C_ChangeDate) {
        fromShown = m_date.is_ok();
        fromText = fromShown ? m_date.to_string("%C") : "";
        count = m_changeable;
    } else if (choice == C_ChangeAmount) {
        // A zero amount counts as no shared value, because analyse uses zero to blank amounts that
        // differ. The From row is then hidden.
        fromShown = m_amount > OmMoney();
        fromText = fromShown ? OmFinMoneyQt::to_text(m_amount) : "";
        count = m_changeable;
    } else {
        toIsCombo = true;
        const bool accounts = choice == C_ChangeAccount || choice == C_ChangeToAccount ||
                              choice == C_ChangeFromAccount;
        if (choice == C_ChangeAccount) {
            fromIds = &m_accounts;
        } else if (choice == C_ChangeBudget) {
            fromIds = &m_budgets;
        } else if (choice == C_ChangeToAccount) {
            count = m_toAccounts;
        } else if (choice == C_ChangeFromAccount) {
            count = m_fromAccounts;
        } else if (choice == C_ChangeToBudget) {
            count = m_toBudgets;
        } else {
            count = m_fromBudgets;
        }
        // Only the plain Account and Budget choices need a source to replace. Their list is not
        // empty, since set_defaults offers them only in that case, so index 0 is a valid row.
        if (fromIds != nullptr) {
            fromShown = true;
            fromCombo->clear();
            for (int id : *fromIds) {
                fromCombo->add(OmId(id, -1, -1), accounts ? m_ririz.finC().get_account_name(id)
                                                          : m_ririz.finC().get_budget_name(id));
            }
            fromCombo->setCurrentIndex(0);
        }
        if (accounts) {
            fill_accounts();
        } else {
            fill_budgets();
        }
    }
    fromLabel->setVisible(fromShown);
    fromField->setVisible(fromShown && fromIds == nullptr);
    fromCombo->setVisible(fromShown && fromIds != nullptr);
    if (fromIds == nullptr) {
        fromField->set_text(fromText, true);
    }
    toLabel->setVisible(toShown);
    toField->setVisible(toShown && !toIsCombo);
    toCombo->setVisible(toShown && toIsCombo);
    fill_warning(count);
    return OmErrC_ok;
}

// Warns only when the choice reaches fewer transactions than were selected. With 3 of 5 the text
// begins "Only 3 out of 5"; with 5 of 5 both the icon and the text are hidden.
void OmDFinBulkEditQt::fill_warning(int count)
{
    const int all = static_cast<int>(m_transactions.size());
    const bool shown = count < all;
    warningIcon->setVisible(shown);
    warningText->setVisible(shown);
    if (shown) {
        warningText->setText(QString::fromStdString("Only " + om_int_to_string(count, "%d") +
                                                    " out of " + om_int_to_string(all, "%d") +
                                                    " will be change (the rest are locked)."));
    }
}

void OmDFinBulkEditQt::load_objects(bool accounts, int select)
{
    const OmFinanceMgr& fin = m_ririz.finC();
    std::vector<std::pair<std::string, int>> rows;
    const int n = accounts ? fin.get_naccounts() : fin.get_nbudgets();
    for (int i = 0; i < n; ++i) {
        if (accounts) {
            const OmDAccount* a = fin.get_account_by_index(i);
            // Closed accounts are not offered as a target, except the one to be selected, which
            // must be in the list for set_current_id to find it. Budgets follow the same rule
            // below.
            if (!a->get_isclosed() || a->get_id() == select) {
                rows.emplace_back(a->get_name(), a->get_id());
            }
        } else {
            const OmDBudget* b = fin.get_budget_by_index(i);
            if (!b->get_isclosed() || b->get_id() == select) {
                rows.emplace_back(b->get_name(), b->get_id());
            }
        }
    }
    // Sorts by the characters of the name, so "Zoo" comes before "apple". Rows with equal names
    // keep the order in which the manager gave them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    toCombo->clear();
    // With nothing to select, an empty row with id -1 stands first. read_typed refuses a negative
    // id, so this row makes the user pick a target.
    if (select < 0) {
        toCombo->add(OmId(-1, -1, -1), "");
    }
    for (const auto& r : rows) {
        toCombo->add(OmId(r.second, -1, -1), r.first);
    }
    toCombo->set_current_id(OmId(select, -1, -1));
}

void OmDFinBulkEditQt::fill_accounts()
{
    int id = -1;
    if (!m_transactions.empty()) {
        const OmDTransaction* t = m_transactions.front();
        // The first transaction suggests the starting target: its To account, or its From account
        // if it has none. With To -1 and From 7, account 7 is selected. fill_budgets does the same
        // for budgets.
        id = t->get_toaccount() >= 0 ? t->get_toaccount() : t->get_fromaccount();
    }
    load_objects(true, id);
}

void OmDFinBulkEditQt::fill_budgets()
{
    int id = -1;
    if (!m_transactions.empty()) {
        const OmDTransaction* t = m_transactions.front();
        id = t->get_tobudget() >= 0 ? t->get_tobudget() : t->get_frombudget();
    }
    load_objects(false, id);
}

// Checks the To value for the current choice and fills only the argument that choice uses; the
// other is left as the caller passed it. An empty description or organisation is accepted and
// clears that text in the whole selection.
int OmDFinBulkEditQt::read_typed(OmDate& date, OmMoney& amount) const
{
    const std::string choice = changeCombo->get_text();
    const std::string typed = toField->get_text();
    // Neither an unreadable date nor a text that is not an amount is
    // written into a whole selection.
    if (choice == C_ChangeDate) {
        date = OmDateUtils::read_date(typed, nullptr, nullptr);
        if (!date.is_ok()) {
            return omwarnuser(OmErrC_InvalidValue, OMLOC, "\"%s\" is not a date.", typed.c_str());
        }
    } else if (choice == C_ChangeAmount) {
        if (typed.find_first_not_of(" \t") == std::string::npos ||
            !OmFinMoneyQt::read(typed, amount)) {
            return omwarnuser(OmErrC_InvalidValue, OMLOC, "\"%s\" is not an amount.",
                              typed.c_str());
        }
    } else if (choice != C_ChangeSelect && choice != C_ChangeDesc && choice != C_ChangeOrg &&
               toCombo->get_current_id().m_id < 0) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC, "Choose what to change to.");
    }
    return OmErrC_ok;
}

// Builds the question for the message box. An empty text with an ok result means there is nothing
// to ask, which is how the placeholder choice ends in apply.
int OmDFinBulkEditQt::question_text(std::string& text) const
{
    text.clear();
    const std::string choice = changeCombo->get_text();
    if (choice == C_ChangeSelect) {
        return OmErrC_ok;
    }
    OmDate date;
    OmMoney amount;
    OM_PROPAGATE(read_typed(date, amount));
    const OmFinanceMgr& fin = m_ririz.finC();
    const int all = static_cast<int>(m_transactions.size());
    const int target = toCombo->get_current_id().m_id;
    const int source = fromCombo->get_current_id().m_id;
    std::string opening;
    std::string value;
    int count = all;
    if (choice == C_ChangeDesc || choice == C_ChangeOrg) {
        opening = choice == C_ChangeDesc ? "Are you sure you want to change description to "
                                         : "Are you sure you want to change organisation to ";
        value = toField->get_text();
    } else if (choice == C_ChangeDate) {
        opening = "Are you sure you want to change date to ";
        value = date.to_string("%D %T");
        count = m_changeable;
    } else if (choice == C_ChangeAmount) {
        opening = "Are you sure you want to change amount to ";
        value = OmFinMoneyQt::to_text(amount);
        count = m_changeable;
    } else if (choice == C_ChangeAccount || choice == C_ChangeBudget) {
        const bool accounts = choice == C_ChangeAccount;
        opening = accounts ? "Are you sure you want to change account from "
                           : "Are you sure you want to change budget from ";
        const std::string& from =
            accounts ? fin.get_account_name(source) : fin.get_budget_name(source);
        const std::string& to =
            accounts ? fin.get_account_name(target) : fin.get_budget_name(target);
        // Counts a transaction once even if both of its sides name the source. With source 4, the
        // To and From pairs 4 and 2, 4 and 4, 1 and 2 give a count of 2.
        count = static_cast<int>(
            std::count_if(m_transactions.begin(), m_transactions.end(), [&](const auto* t) {
                return accounts ? (t->get_toaccount() == source || t->get_fromaccount() == source)
                                : (t->get_tobudget() == source || t->get_frombudget() == source);
            }));
        text = opening + "\"" + from + "\" to \"" + to + "\" for " + om_int_to_string(count, "%d") +
               " transactions?";
        return OmErrC_ok;
    } else {
        const bool accounts = choice == C_ChangeToAccount || choice == C_ChangeFromAccount;
        value = accounts ? fin.get_account_name(target) : fin.get_budget_name(target);
        if (choice == C_ChangeToAccount) {
            opening = "Are you sure you want to change To Account to ";
            count = m_toAccounts;
        } else if (choice == C_ChangeFromAccount) {
            opening = "Are you sure you want to change From Account to ";
            count = m_fromAccounts;
        } else if (choice == C_ChangeToBudget) {
            opening = "Are you sure you want to change To Budget to ";
            count = m_toBudgets;
        } else {
            opening = "Are you sure you want to change From Budget to ";
            count = m_fromBudgets;
        }
    }
    // Typing Rent for the description of 4 transactions gives: Are you sure you want to change
    // description to "Rent" for 4 transactions?
    text = opening + "\"" + value + "\" for " + om_int_to_string(count, "%d") + " transactions?";
    return OmErrC_ok;
}

int OmDFinBulkEditQt::apply()
{
    std::string text;
    OM_PROPAGATE(question_text(text));
    if (text.empty()) {
        return OmErrC_ok;
    }
    // The answer comes back through confirm_apply, so no transaction has been changed when this
    // method returns.
    OmMessageBoxQt::question(this, &OmDFinBulkEditQt::confirm_apply, "Bulk Change", text,
                             OmMessageBox::C_Ok, OmMessageBox::C_Cancel, this);
    return OmErrC_ok;
}

void OmDFinBulkEditQt::ok_pressed()
{
    omhandle_error(apply(), 2);
}

void OmDFinBulkEditQt::cancel_pressed()
{
    if (!is_closing()) {
        dialog_done(OmErrC_okCancel, false);
    }
}

void OmDFinBulkEditQt::confirm_apply(std::string option)
{
    const std::string choice = changeCombo->get_text();
    // Stops on any answer but Ok, and also when the dialog is already closing, so the changes are
    // applied once.
    if (option != OmMessageBox::C_Ok || choice == C_ChangeSelect || is_closing()) {
        return;
    }
    OmDate date;
    OmMoney amount;
    // The date and amount read for the question were local to question_text, so they are read and
    // checked again here, before the first transaction is touched.
    const int r = read_typed(date, amount);
    omhandle_error(r, 2);
    if (isomwarn(r)) {
        return;
    }
    const std::string typed = toField->get_text();
    const int target = toCombo->get_current_id().m_id;
    const int source = fromCombo->get_current_id().m_id;
    // Each setter runs only if the transaction allows that change, so a locked one is passed over
    // and the rest still get the new value.
    for (OmDTransaction* t : m_transactions) {
        if (choice == C_ChangeDesc) {
            t->set_summary(typed);
        } else if (choice == C_ChangeOrg) {
            t->set_organisation(typed);
        } else if (choice == C_ChangeDate) {
            if (t->can_modify_date()) {
                t->set_time(OmDateSlot(date));
            }
        } else if (choice == C_ChangeAmount) {
            if (t->can_modify_amount()) {
                t->set_amount(amount);
            }
        } else if (choice == C_ChangeAccount) {
            // Both sides are tested, each on its own. With source 4 and target 9, a transaction to
            // 4 and from 2 changes only its To side, and one with 4 on both sides gets 9 on both,
            // if each may be modified.
            if (t->get_toaccount() == source && t->can_modify_to_acct()) {
                t->set_toaccount(target);
            }
            if (t->get_fromaccount() == source && t->can_modify_from_acct()) {
                t->set_fromaccount(target);
            }
        } else if (choice == C_ChangeToAccount) {
            // Only an existing To account is replaced; a transaction without one does not gain
            // one. The other choices that name a single side work the same way.
            if (t->get_toaccount() >= 0 && t->can_modify_to_acct()) {
                t->set_toaccount(target);
            }
        } else if (choice == C_ChangeFromAccount) {
            if (t->get_fromaccount() >= 0 && t->can_modify_from_acct()) {
                t->set_fromaccount(target);
            }
        } else if (choice == C_ChangeBudget) {
            if (t->get_tobudget() == source && t->can_modify_to_budget()) {
                t->set_tobudget(target);
            }
            if (t->get_frombudget() == source && t->can_modify_from_budget()) {
                t->set_frombudget(target);
            }
        } else if (choice == C_ChangeToBudget) {
            if (t->get_tobudget() >= 0 && t->can_modify_to_budget()) {
                t->set_tobudget(target);
            }
        } else if (choice == C_ChangeFromBudget) {
            if (t->get_frombudget() >= 0 && t->can_modify_from_budget()) {
                t->set_frombudget(target);
            }
        }
    }
    dialog_done(OmErrC_ok, false);
}

std::ostream& operator<<(std::ostream& os, const OmDFinBulkEditQt& dialog)
{
    return dialog.dump(os, 0);
}
