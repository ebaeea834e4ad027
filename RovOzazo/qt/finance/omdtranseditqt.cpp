#include "omdtranseditqt.h"

#include "omfinmoneyqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omwindowqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omscrollareaqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/ririz/finance/omdaccount.h"
#include "RovOzazo/ririz/finance/omdbudget.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <mutex>
#include <ostream>
#include <vector>

QIcon OmDTransEditQt::m_estimateIcon;
QIcon OmDTransEditQt::m_clearedIcon;
QIcon OmDTransEditQt::m_lockedIcon;
QIcon OmDTransEditQt::m_todoIcon;
QIcon OmDTransEditQt::m_paidIcon;
QIcon OmDTransEditQt::m_blankIcon;

namespace
{

const char* const C_Title = "Transaction Details";

std::string cleaned(const OmLineEditQt& field)
{
    return om_clean_string(field.get_text(), true, true, true, true);
}

QPushButton* flat_button(QWidget* parent, const char* name, const char* icon, int width, int height,
                         bool checkable)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFlat(true);
    b->setCheckable(checkable);
    b->setIcon(QIcon(icon));
    b->setMaximumSize(width, height);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Row labels and the side of each chooser, by type.
struct SideRows {
    const char* label1;
    const char* label2;
    bool accounts1;
    bool accounts2;
};

bool side_rows(int type, SideRows& rows)
{
    switch (type) {
    case OmDTransaction::C_AccountTransfer:
        rows = {"From Account", "To Account", true, true};
        return true;
    case OmDTransaction::C_BudgetTransfer:
        rows = {"From Budget", "To Budget", false, false};
        return true;
    case OmDTransaction::C_Expense:
        rows = {"From Account", "From Budget", true, false};
        return true;
    case OmDTransaction::C_Income:
        rows = {"To Account", "To Budget", true, false};
        return true;
    default:
        return false;
    }
}

template <class Item, class Count, class ByIndex, class ByName>
void load_named(OmComboBoxQt& combo, bool hide_closed, int current_id, Count count,
                ByIndex by_index, ByName by_name)
{
    const QSignalBlocker block(&combo);
    combo.clear();
    std::vector<std::string> names;
    for (int i = 0; i < count(); ++i) {
        const Item* item = by_index(i);
        if (item == nullptr ||
            (hide_closed && item->get_isclosed() && item->get_id() != current_id)) {
            continue;
        }
        names.push_back(item->get_name());
    }
    std::sort(names.begin(), names.end());
    if (current_id == -1) {
        combo.add(OmId(-1, -1, -1), "");
    }
    for (const std::string& name : names) {
        if (const Item* item = by_name(name)) {
            combo.add(OmId(item->get_id(), -1, -1), item->get_name());
        }
    }
    combo.set_current_id(OmId(current_id, -1, -1));
}

} // namespace

void om_finance_images()
{
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(finance_images); });
}

OmDTransEditQt::OmDTransEditQt(ZaZorad& ririz, OmDTransaction& transaction, bool flag,
                               QWidget* parent)
    : OmDEntryEditPageQt(ririz, transaction, flag, parent), m_finRiriz(ririz),
      m_transaction(transaction)
{
    setup_form();
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

void OmDTransEditQt::setup_form()
{
    om_finance_images();
    setObjectName("OmDTransEditQt");
    setWindowTitle("Transaction Details");
    setWindowIcon(QIcon(":/ZiDevidOzoziv/images/original/OrvaneFinance.png"));
    resize(361, 437);
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    scrollArea = new OmScrollAreaQt(this);
    scrollArea->setObjectName("scrollArea");
    scrollArea->setWidgetResizable(true);
    scrollWidget = new QWidget();
    scrollWidget->setObjectName("scrollWidget");
    verticalLayout_2 = new QVBoxLayout(scrollWidget);
    verticalLayout_2->setObjectName("verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    frame = new QFrame(scrollWidget);
    frame->setObjectName("frame");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    gridLayout = new QGridLayout(frame);
    gridLayout->setObjectName("gridLayout");
    gridLayout->setSpacing(5);
    gridLayout->setContentsMargins(12, 12, 12, 12);

    auto label = [this](const char* name, const char* text, int row) {
        auto* l = new QLabel(text, frame);
        l->setObjectName(name);
        gridLayout->addWidget(l, row, 0);
        return l;
    };
    auto line = [this](const char* name, const char* tip) {
        auto* f = new OmLineEditQt(frame);
        f->setObjectName(name);
        f->setToolTip(tip);
        return f;
    };
    detailsLabel = label("detailsLabel", "Details", 0);
    detailsField =
        line("detailsField", "The details of the transaction (for example, what you bought).");
    gridLayout->addWidget(detailsField, 0, 1, 1, 2);
    organisationLabel = label("organisationLabel", "Organisation", 1);
    organisationField =
        line("organisationField",
             "The organisation for the transaction (for example, who you bought it from).");
    gridLayout->addWidget(organisationField, 1, 1, 1, 2);
    dateLabel = label("dateLabel", "Date", 2);
    const char* examples = "Examples: \"12-Jun\", \"Yesterday 4PM\", \"1-Jan-2012 3:00\"";
    dateField = line("dateField", examples);
    dateField->setStatusTip(examples);
    gridLayout->addWidget(dateField, 2, 1);
    todoButton =
        flat_button(frame, "todoButton", ":/ZiDevidOzoziv/images/32/TodoMark.png", 25, 20, false);
    todoButton->setFixedSize(25, 20);
    gridLayout->addWidget(todoButton, 2, 2);
    amountLabel = label("amountLabel", "Amount", 3);
    amountField = line("amountField", "");
    gridLayout->addWidget(amountField, 3, 1);
    estimateButton = flat_button(frame, "estimateButton", ":/ZiDevidOzoziv/images/32/Estimate.png",
                                 25, 20, true);
    estimateButton->setToolTip("Mark this transaction as being an estimate.");
    estimateButton->setShortcut(QKeySequence("Alt+E"));
    gridLayout->addWidget(estimateButton, 3, 2);
    auto chooser = [this](const char* name, int row) {
        auto* c = new OmComboBoxQt(frame);
        c->setObjectName(name);
        c->setFocusPolicy(Qt::StrongFocus);
        gridLayout->addWidget(c, row, 1);
        return c;
    };
    auto clear_button = [this](const char* name, const char* shortcut, int row) {
        QPushButton* b =
            flat_button(frame, name, ":/ZiDevidOzoziv/images/32/Clear.png", 25, 30, true);
        b->setToolTip("Mark the transaction as cleared.");
        b->setShortcut(QKeySequence(shortcut));
        gridLayout->addWidget(b, row, 2);
        return b;
    };
    accountLabel = label("accountLabel", "Account", 4);
    accountCombo = chooser("accountCombo", 4);
    accountClear = clear_button("accountClear", "Alt+A", 4);
    budgetLabel = label("budgetLabel", "Budget", 5);
    budgetCombo = chooser("budgetCombo", 5);
    budgetClear = clear_button("budgetClear", "Alt+B", 5);
    notesLabel = label("notesLabel", "Notes", 6);
    notesLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    notesField = new OmTextEditQt(frame);
    notesField->setObjectName("notesField");
    notesField->setAcceptRichText(false);
    notesField->setToolTip("General notes about the transaction.");
    gridLayout->addWidget(notesField, 6, 1, 1, 2);
    gridLayout->setColumnStretch(1, 1);
    gridLayout->setRowStretch(6, 1);
    verticalLayout_2->addWidget(frame);
    scrollArea->setWidget(scrollWidget);
    verticalLayout->addWidget(scrollArea);
    setTabOrder(detailsField, organisationField);
    setTabOrder(organisationField, dateField);
    setTabOrder(dateField, amountField);
    setTabOrder(amountField, accountCombo);
    setTabOrder(accountCombo, budgetCombo);
    setTabOrder(budgetCombo, notesField);
    setTabOrder(notesField, scrollArea);
}

std::ostream& OmDTransEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("TransactionQt", os, indent);
    d.write_heading("Base Class");
    OmDEntryEditPageQt::dump(os, indent + 1);
    return os;
}

void OmDTransEditQt::set_defaults(bool full)
{
    if (full) {
        OmDEntryEditPageQt::set_defaults(true);
    }
    setup_completion();
    if (OmButtonBoxQt* bar = get_toolbar()) {
        if (bar->get_ok() == nullptr) {
            bar->add_okcancel(this, &OmDTransEditQt::ok_pressed, this,
                              &OmDTransEditQt::cancel_pressed);
            bar->add_help(get_editor(), "fin_transactions.html",
                          "Lets you edit the details of a transaction.");
        }
    }
    const auto unique = Qt::UniqueConnection;
    connect(detailsField, &QLineEdit::textChanged, this, &OmDTransEditQt::formChanged, unique);
    connect(organisationField, &QLineEdit::textChanged, this, &OmDTransEditQt::formChanged, unique);
    connect(organisationField, &OmLineEditQt::completer_was_chosen, this,
            &OmDTransEditQt::completer_selected, unique);
    connect(dateField, &QLineEdit::textChanged, this, &OmDTransEditQt::formChanged, unique);
    connect(amountField, &QLineEdit::textChanged, this, &OmDTransEditQt::formChanged, unique);
    for (OmComboBoxQt* combo : {accountCombo, budgetCombo}) {
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &OmDTransEditQt::formChanged, unique);
    }
    for (OmComboBoxQt* combo : {accountCombo, budgetCombo}) {
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &OmDTransEditQt::update_form, unique);
    }
    connect(estimateButton, &QPushButton::toggled, this, &OmDTransEditQt::estimate_pressed, unique);
    connect(accountClear, &QPushButton::toggled, this, &OmDTransEditQt::account_cleared, unique);
    connect(budgetClear, &QPushButton::toggled, this, &OmDTransEditQt::budget_cleared, unique);
    connect(todoButton, &QPushButton::clicked, this, &OmDTransEditQt::paid_pressed, unique);
    for (OmLineEditQt* f : {detailsField, organisationField, dateField, amountField}) {
        f->set_focusselect(true);
    }
    if (m_dateButton == nullptr) {
        m_dateButton = dateField->add_expand_button(this, &OmDTransEditQt::date_browse);
    }
}

int OmDTransEditQt::select_first()
{
    detailsField->setFocus(Qt::OtherFocusReason);
    return OmErrC_ok;
}

// --- Choosers and icons ---------------------------------------------------------------

int OmDTransEditQt::load_accounts(const ZaZorad& ririz, OmComboBoxQt& combo, bool hide_closed,
                                  int current_id)
{
    const OmFinanceMgr& fin = ririz.finC();
    load_named<OmDAccount>(
        combo, hide_closed, current_id, [&fin] { return fin.get_naccounts(); },
        [&fin](int i) { return fin.get_account_by_index(i); },
        [&fin](const std::string& name) { return fin.get_account_by_name(name); });
    return OmErrC_ok;
}

int OmDTransEditQt::load_budgets(const ZaZorad& ririz, OmComboBoxQt& combo, bool hide_closed,
                                 int current_id)
{
    const OmFinanceMgr& fin = ririz.finC();
    load_named<OmDBudget>(
        combo, hide_closed, current_id, [&fin] { return fin.get_nbudgets(); },
        [&fin](int i) { return fin.get_budget_by_index(i); },
        [&fin](const std::string& name) { return fin.get_budget_by_name(name); });
    return OmErrC_ok;
}

void OmDTransEditQt::initialise_icons()
{
    om_finance_images();
    m_estimateIcon = QIcon(":/ZiDevidOzoziv/images/128/Estimate.png");
    m_clearedIcon = QIcon(":/ZiDevidOzoziv/images/128/Clear.png");
    m_lockedIcon = QIcon(":/ZiDevidOzoziv/images/128/Locked.png");
    m_todoIcon = QIcon(":/ZiDevidOzoziv/images/128/TodoMark.png");
    m_paidIcon = QIcon(":/ZiDevidOzoziv/images/128/TodoComplete.png");
    m_blankIcon = QIcon(":/ZiDevidOzoziv/images/128/Blank.png");
}

const QIcon& OmDTransEditQt::get_icon(int state, bool paid)
{
    switch (state) {
    case OmDTransaction::E_Cleared:
        return m_clearedIcon;
    case OmDTransaction::E_Locked:
        return m_lockedIcon;
    case OmDTransaction::E_Planned:
        return m_estimateIcon;
    default:
        return paid ? m_blankIcon : m_todoIcon;
    }
}

int OmDTransEditQt::side_state(int id) const
{
    // Asking for side -1 would answer with the highest state of the other
    // sides, so an empty chooser would look cleared or locked.
    return id < 0 ? OmDTransaction::E_New : m_transaction.get_state(id);
}

// --- Display and read-back ---------------------------------------------------------------

int OmDTransEditQt::update_display()
{
    OmDTransaction& t = m_transaction;
    auto show = [](OmLineEditQt* field, const std::string& text) {
        const QSignalBlocker block(field);
        field->set_text(text, true);
    };
    show(detailsField, t.get_summary());
    if (!t.can_modify_desc()) {
        detailsField->setEnabled(false);
    }
    show(organisationField, t.get_organisation());
    if (!t.can_modify_org()) {
        organisationField->setEnabled(false);
    }
    // Text the date reader cannot use stays as typed, for the user to mend:
    // shown from the transaction it would turn into a date the user never
    // typed, which OK would then take.
    if (date_readable()) {
        show(dateField, t.get_time().to_string("%C"));
    }
    dateField->setEnabled(t.can_modify_date());
    show(amountField,
         t.get_amount().is_zero() ? std::string() : OmFinMoneyQt::to_text(t.get_amount()));
    amountField->setEnabled(t.can_modify_amount());
    {
        const QSignalBlocker block(notesField);
        notesField->setPlainText(QString::fromStdString(t.get_text()));
    }
    const bool paid = t.get_paid();
    int s1 = 0;
    int s2 = 0;
    SideRows rows{};
    if (side_rows(t.get_transtype(), rows)) {
        accountLabel->setText(rows.label1);
        budgetLabel->setText(rows.label2);
        const int id1 = t.get_side1();
        const int id2 = t.get_side2();
        const auto fill = [this](OmComboBoxQt& combo, bool accounts, int id) {
            return accounts ? load_accounts(m_finRiriz, combo, true, id)
                            : load_budgets(m_finRiriz, combo, true, id);
        };
        OM_PROPAGATE(fill(*accountCombo, rows.accounts1, id1));
        OM_PROPAGATE(fill(*budgetCombo, rows.accounts2, id2));
        const int type = t.get_transtype();
        const bool first_changes = type == OmDTransaction::C_BudgetTransfer
                                       ? t.can_modify_from_budget()
                                   : type == OmDTransaction::C_Income ? t.can_modify_to_acct()
                                                                      : t.can_modify_from_acct();
        const bool second_changes = type == OmDTransaction::C_AccountTransfer
                                        ? t.can_modify_to_acct()
                                    : type == OmDTransaction::C_Expense ? t.can_modify_from_budget()
                                                                        : t.can_modify_to_budget();
        accountCombo->setEnabled(first_changes);
        budgetCombo->setEnabled(second_changes);
        s1 = side_state(id1);
        s2 = side_state(id2);
    }
    if (s1 != 0) {
        accountCombo->setItemIcon(accountCombo->currentIndex(), get_icon(s1, paid));
    }
    if (s2 != 0) {
        budgetCombo->setItemIcon(budgetCombo->currentIndex(), get_icon(s2, paid));
    }
    const int locked = OmDTransaction::E_Locked;
    const int cleared = OmDTransaction::E_Cleared;
    const int planned = OmDTransaction::E_Planned;
    accountClear->setVisible(s1 != locked);
    accountClear->setChecked(s1 == cleared);
    budgetClear->setVisible(s2 != locked);
    budgetClear->setChecked(s2 == cleared);
    estimateButton->setVisible(s1 != locked && s2 != locked);
    estimateButton->setEnabled(s1 != cleared && s2 != cleared);
    estimateButton->setChecked(s1 == planned && s2 == planned);
    if (t.can_todo()) {
        todoButton->show();
        todoButton->setIcon(t.get_paid() ? m_todoIcon : m_paidIcon);
    } else {
        todoButton->hide();
    }
    return OmErrC_ok;
}

int OmDTransEditQt::read_display(bool commit)
{
    OmDTransaction& t = m_transaction;
    if (t.can_modify_desc()) {
        t.set_summary(cleaned(*detailsField));
    }
    if (t.can_modify_org()) {
        t.set_organisation(cleaned(*organisationField));
    }
    // A date is stored only from text the reader takes: what it makes of
    // other text is no date the user typed (OK refuses such text).
    OmDate date;
    if (t.can_modify_date() && date.from_string(dateField->get_text(), nullptr, nullptr)) {
        t.set_time(OmDateSlot(date));
    }
    if (t.can_modify_amount()) {
        t.set_amount(amountField->get_text());
    }
    t.set_text(notesField->toPlainText().toStdString());
    const int first = accountCombo->get_current_id().m_id;
    const int second = budgetCombo->get_current_id().m_id;
    switch (t.get_transtype()) {
    case OmDTransaction::C_AccountTransfer:
        if (t.can_modify_from_acct()) {
            t.set_fromaccount(first);
        }
        if (t.can_modify_to_acct()) {
            t.set_toaccount(second);
        }
        break;
    case OmDTransaction::C_BudgetTransfer:
        if (t.can_modify_from_budget()) {
            t.set_frombudget(first);
        }
        if (t.can_modify_to_budget()) {
            t.set_tobudget(second);
        }
        break;
    case OmDTransaction::C_Expense:
        if (t.can_modify_from_acct()) {
            t.set_fromaccount(first);
        }
        if (t.can_modify_from_budget()) {
            t.set_frombudget(second);
        }
        break;
    case OmDTransaction::C_Income:
        if (t.can_modify_to_acct()) {
            t.set_toaccount(first);
        }
        if (t.can_modify_to_budget()) {
            t.set_tobudget(second);
        }
        break;
    default:
        break;
    }
    if (commit) {
        OM_PROPAGATE(m_finRiriz.commit_object(t.get_id(), "Edit Transaction"));
        OM_PROPAGATE(m_finRiriz.recalculate(OmDatabase::E_RecalcAll));
    }
    return OmErrC_ok;
}

// --- Slots -------------------------------------------------------------------------------

void OmDTransEditQt::formChanged()
{
    read_display(false);
}

void OmDTransEditQt::update_form()
{
    omhandle_error(OM_APPENDED(update_display()), 2);
}

bool OmDTransEditQt::date_readable() const
{
    const std::string text = dateField->get_text();
    OmDate date;
    return text.empty() || date.from_string(text, nullptr, nullptr);
}

std::string OmDTransEditQt::check_fields() const
{
    if (detailsField->get_text().empty()) {
        return "You will need to fill in the transaction details.";
    }
    if (dateField->get_text().empty()) {
        return "You will need to fill in the transaction date.";
    }
    if (amountField->get_text().empty()) {
        return "You will need to fill in the transaction amount.";
    }
    if (accountCombo->get_current_id().m_id < 0 || budgetCombo->get_current_id().m_id < 0) {
        return "You will need to select account/budget.";
    }
    // Text the readers cannot use would be stored as an invalid date or a
    // zero amount, and the next load would silently re-date the transaction.
    if (m_transaction.can_modify_date()) {
        OmDate date;
        if (!date.from_string(dateField->get_text(), nullptr, nullptr)) {
            return "The transaction date could not be read. Please enter a date such as "
                   "\"12-Jun\" or \"1-Jan-2012 3:00\".";
        }
    }
    OmMoney amount;
    if (m_transaction.can_modify_amount() && !OmFinMoneyQt::read(amountField->get_text(), amount)) {
        return "The transaction amount is not a number. Please enter an amount such as 12.50.";
    }
    return std::string();
}

void OmDTransEditQt::ok_pressed()
{
    const std::string refusal = check_fields();
    if (!refusal.empty()) {
        OmMessageBoxQt::information(C_Title, refusal, this);
        return;
    }
    // Their editing-finished handlers must not run while the dialog closes.
    organisationField->blockSignals(true);
    dateField->blockSignals(true);
    if (omhandle_error(OM_APPENDED(read_display(false)), 2) >= 2) {
        organisationField->blockSignals(false);
        dateField->blockSignals(false);
        return;
    }
    const QPointer<OmDTransEditQt> self(this);
    if (OmDEntryEditQt* editor = get_editor()) {
        editor->ok_pressed();
    }
    // An editor that refused stays open: its fields work again.
    if (self != nullptr && (get_editor() == nullptr || !get_editor()->is_closing())) {
        organisationField->blockSignals(false);
        dateField->blockSignals(false);
    }
}

void OmDTransEditQt::cancel_pressed()
{
    pass_cancel();
}

void OmDTransEditQt::change_and_redraw(void (OmDTransaction::*change)(bool), bool value)
{
    if (omhandle_error(OM_APPENDED(read_display(false)), 2) >= 2) {
        return;
    }
    (m_transaction.*change)(value);
    omhandle_error(OM_APPENDED(update_display()), 2);
}

void OmDTransEditQt::paid_pressed()
{
    change_and_redraw(&OmDTransaction::set_paid, !m_transaction.get_paid());
}

void OmDTransEditQt::estimate_pressed(bool estimated)
{
    change_and_redraw(&OmDTransaction::set_planned, estimated);
}

void OmDTransEditQt::account_cleared(bool cleared)
{
    change_and_redraw(&OmDTransaction::set_clear1, cleared);
}

void OmDTransEditQt::budget_cleared(bool cleared)
{
    change_and_redraw(&OmDTransaction::set_clear2, cleared);
}

void OmDTransEditQt::date_browse()
{
    const OmDate date = OmDateUtils::read_date(dateField->get_text(), nullptr, nullptr);
    const int r = OmDateTimeSelectQt::find_date(this, &OmDTransEditQt::date_set, true, date,
                                                OmWindowQt::parent_window(this));
    omhandle_error(OM_APPENDED(r), 2);
}

void OmDTransEditQt::date_set(OmDate date)
{
    dateField->set_text(date.to_string("%C"), false);
}

std::ostream& operator<<(std::ostream& os, const OmDTransEditQt& page)
{
    return page.dump(os, 0);
}
