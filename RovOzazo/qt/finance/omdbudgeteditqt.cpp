/*
 * Builds the budget form and carries one budget from the ririz through it and back. start_edit
 * finds the budget and opens the edit before the dialog exists, update_display copies the budget
 * into the fields, and read_display checks the fields and stores them, committing when asked. OK,
 * Cancel, Delete and Close each end that edit and close the dialog only when their step went
 * through. The date picker reports back through date_set, which stores without committing, so
 * Cancel can still undo it.
 */
#include "omdbudgeteditqt.h"

#include "omfineditqt.h"
#include "omfinmoneyqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/ririz/finance/omdbudget.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

#include <ostream>

using OmFinEditQt::show_close_state;

// Keeps plain references to the ririz and the budget, so both have to outlive the dialog. The
// fields stay empty here; update_display fills them. set_defaults comes last because it hangs the
// browse button on startField, which must exist by then.
OmDBudgetEditQt::OmDBudgetEditQt(ZaZorad& ririz, OmDBudget& budget, QWidget* parent)
    : OmBarDialogQt(parent), m_ririz(ririz), m_budget(budget)
{
    QVBoxLayout* layout = begin_bars("OmDBudgetEditQt", 240, 323, "Edit Budget");
    setWindowIcon(QIcon(":/DaziruRudiz/images/128/Budget.png"));
    mainFrame = make_panel(this, "mainFrame");
    mainFrame->setStyleSheet("QFrame\n{\nBackground: white;\n}");
    gridLayout_2 = new QGridLayout(mainFrame);
    gridLayout_2->setObjectName("gridLayout_2");
    gridLayout_2->setHorizontalSpacing(5);
    gridLayout_2->setVerticalSpacing(0);
    gridLayout_2->setContentsMargins(10, 10, 10, 10);
    nameLabel = new OmLabelQt("Budget Name", mainFrame);
    nameLabel->setObjectName("nameLabel");
    gridLayout_2->addWidget(nameLabel, 0, 0);
    nameField = new OmLineEditQt(mainFrame);
    nameField->setObjectName("nameField");
    gridLayout_2->addWidget(nameField, 0, 1);
    gridLayout_2->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);

    budgetGroup = new QGroupBox("Budget Monitoring", mainFrame);
    budgetGroup->setObjectName("budgetGroup");
    budgetGroup->setStyleSheet("QGroupBox\n{\nBackground: white;\n}");
    gridLayout = new QGridLayout(budgetGroup);
    gridLayout->setObjectName("gridLayout");
    startLabel = new QLabel("Start", budgetGroup);
    startLabel->setObjectName("startLabel");
    gridLayout->addWidget(startLabel, 0, 0);
    startField = new OmLineEditQt(budgetGroup);
    startField->setObjectName("startField");
    gridLayout->addWidget(startField, 0, 1, 1, 2);
    intervalLabel = new QLabel("Interval", budgetGroup);
    intervalLabel->setObjectName("intervalLabel");
    gridLayout->addWidget(intervalLabel, 1, 0);
    // No range is set, so Qt's default of 0 to 99 holds for the count.
    countBox = new QSpinBox(budgetGroup);
    countBox->setObjectName("countBox");
    // StrongFocus takes focus by Tab or click but not from the mouse wheel, which a spin box
    // accepts by default.
    countBox->setFocusPolicy(Qt::StrongFocus);
    gridLayout->addWidget(countBox, 1, 1);
    intervalCombo = new OmComboBoxQt(budgetGroup);
    intervalCombo->setObjectName("intervalCombo");
    intervalCombo->setFocusPolicy(Qt::StrongFocus);
    gridLayout->addWidget(intervalCombo, 1, 2);
    limitLabel = new QLabel("Limit", budgetGroup);
    limitLabel->setObjectName("limitLabel");
    gridLayout->addWidget(limitLabel, 2, 0);
    limitField = new OmLineEditQt(budgetGroup);
    limitField->setObjectName("limitField");
    gridLayout->addWidget(limitField, 2, 1, 1, 2);
    gridLayout_2->addWidget(budgetGroup, 2, 0, 1, 2);
    gridLayout_2->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 3,
                          0);
    layout->addWidget(mainFrame, 1);
    end_bars(layout);
    // Qt builds the tab chain pair by pair, so each call has to start from the widget the one
    // before ended on.
    setTabOrder(nameField, startField);
    setTabOrder(startField, countBox);
    setTabOrder(countBox, intervalCombo);
    setTabOrder(intervalCombo, limitField);
    set_defaults(false);
}

int OmDBudgetEditQt::start_edit(ZaZorad& ririz, int id, bool created, const OmSlotQt& slot,
                                QWidget* parent)
{
    OmDBudget* budget = ririz.finC().get_budget_by_id(id);
    if (budget == nullptr) {
        return omerror(OmErrC_NullPointer, OMLOC, "Could not find entry %d", id);
    }
    // The edit must be open before the dialog is, since the commit and revert in its slots act on
    // this edit. An unknown id has already returned by now, with no edit opened.
    OM_PROPAGATE(ririz.edit_object(id, created, -1));
    auto* dialog = new OmDBudgetEditQt(ririz, *budget, parent);
    OM_PROPAGATE(exec_connected(dialog, slot, "2finished_closing(int)"));
    return OmErrC_ok;
}

int OmDBudgetEditQt::create_budget(ZaZorad& ririz, const OmSlotQt& slot, QWidget* parent)
{
    // The budget is made first, because start_edit looks it up by id; passing true marks it as
    // created by this edit.
    OmDBudget* budget = nullptr;
    OM_PROPAGATE(ririz.fin().create_budget(budget));
    OM_PROPAGATE(start_edit(ririz, budget->get_id(), true, slot, parent));
    return OmErrC_ok;
}

std::ostream& OmDBudgetEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("BudgetEditQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

// The constructor passes false, which leaves out the defaults of the base dialog and sets up only
// the buttons and connections of this one.
void OmDBudgetEditQt::set_defaults(bool base)
{
    if (base) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_okcancel(this, &OmDBudgetEditQt::ok_pressed, this,
                            &OmDBudgetEditQt::cancel_pressed);
    deleteButton = buttonBox->add_button(":/LibGui/images/32/Delete.png", "Delete this budget",
                                         true, true, this, &OmDBudgetEditQt::delete_pressed, "Del");
    closeButton = buttonBox->add_button(OmFinEditQt::C_LockedIcon, "Close this budget.", true,
                                        false, this, &OmDBudgetEditQt::close_pressed, "");
    buttonBox->add_help(this, "fin_budgets.html", "Edit the settings for a budget.");
    // A rejected dialog takes the same path as the Cancel button, so the edit is reverted there
    // too. UniqueConnection keeps a repeated set_defaults from connecting the slot twice.
    connect(this, &OmDialogQt::reject_dialog, this, &OmDBudgetEditQt::cancel_pressed,
            Qt::UniqueConnection);
    startField->add_expand_button(this, &OmDBudgetEditQt::date_browse);
}

int OmDBudgetEditQt::update_display()
{
    const OmFinanceMgr& fin = m_ririz.finC();
    const int id = m_budget.get_id();
    nameField->set_text(m_budget.get_name(), true);
    deleteButton->setEnabled(fin.can_delete_budget(id));
    // Reopening has no condition, so the button of a closed budget is enabled at once. An open
    // budget has to pass can_close_budget first.
    if (m_budget.get_isclosed()) {
        show_close_state(closeButton, true);
        closeButton->setEnabled(true);
    } else {
        show_close_state(closeButton, false);
        closeButton->setEnabled(fin.can_close_budget(id));
    }
    // The interval is stored as one number that holds both a kind and a count. It is split here
    // for the two widgets and joined again by encode_interval in read_display.
    OmDBudget::E_Interval kind = OmDBudget::E_None;
    int count = 0;
    OmDBudget::decode_interval(m_budget.get_interval(), kind, count);
    OM_PROPAGATE(intervalCombo->load(OmDBudget::interval_options(), OmId(kind, -1, -1)));
    countBox->setValue(count);
    startField->set_text(m_budget.get_start().to_string("%D"), true);
    limitField->set_text(OmFinMoneyQt::to_text(m_budget.get_limit()), true);
    return OmErrC_ok;
}

// Checks the start, the interval and the limit before the first setter runs, so a refused field
// leaves the budget as it was. With commit false the values reach the budget but the edit stays
// open.
int OmDBudgetEditQt::read_display(bool commit)
{
    const int code =
        OmDBudget::encode_interval(intervalCombo->get_current_id().m_id, countBox->value());
    // A start that cannot be read would be stored as an unreadable date, and
    // a repeating budget walks its intervals from the start: both refused,
    // with nothing stored.
    const std::string startText = startField->get_text();
    const OmDate start = OmDateUtils::read_date(startText, nullptr, nullptr);
    // Blank and unreadable are kept apart, as both give a date that is not ok. With no interval, a
    // start of two spaces is stored as the blank date, while "abc" is refused; with an interval
    // both are refused.
    const bool blank = startText.find_first_not_of(" \t") == std::string::npos;
    if (!blank && !start.is_ok()) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC, "\"%s\" is not a date.", startText.c_str());
    }
    if (code != 0 && !start.is_ok()) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC,
                          "A budget with an interval needs a start date.");
    }
    OmMoney limit;
    if (!OmFinMoneyQt::read(limitField->get_text(), limit)) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC, "The limit \"%s\" is not an amount.",
                          limitField->get_text().c_str());
    }
    m_budget.set_name(nameField->get_text());
    m_budget.set_interval(code);
    m_budget.set_start(blank ? OmDateUtils::blank_date() : start);
    m_budget.set_limit(limit);
    if (commit) {
        OM_PROPAGATE(m_ririz.commit_object(m_budget.get_id(), "Edit Budget"));
    }
    return OmErrC_ok;
}

void OmDBudgetEditQt::ok_pressed()
{
    // A press that arrives while the dialog is closing would otherwise commit an edit that has
    // already ended.
    if (is_closing()) {
        return;
    }
    // A refused field is said and the dialog stays for it to be mended.
    const int r = read_display(true);
    if (omhandle_error(r, 2) < 2 && !isomwarn(r)) {
        dialog_done(OmErrC_ok, false);
    }
}

void OmDBudgetEditQt::cancel_pressed()
{
    if (is_closing()) {
        return;
    }
    // The dialog closes only when the revert succeeded; after a failure it stays open with the
    // edit unfinished.
    if (omhandle_error(m_ririz.revert_object(m_budget.get_id()), 2) < 2) {
        dialog_done(OmErrC_okCancel, false);
    }
}

// Only asks. The answer arrives in confirm_delete, which does the deleting.
void OmDBudgetEditQt::delete_pressed()
{
    OmMessageBoxQt::question(this, &OmDBudgetEditQt::confirm_delete, "Delete Budget",
                             "Are you sure you want to delete " + m_budget.get_name() + "?",
                             OmMessageBox::C_Yes, OmMessageBox::C_No, this);
}

void OmDBudgetEditQt::confirm_delete(std::string option)
{
    if (option != OmMessageBox::C_Yes || is_closing()) {
        return;
    }
    // The id is copied because m_budget refers to an object that the delete may destroy. The check
    // passed along looks the budget up by id for the same reason.
    const int id = m_budget.get_id();
    if (OmFinEditQt::delete_edited(
            m_ririz, id, [this, id] { return m_ririz.finC().get_budget_by_id(id) != nullptr; },
            "Delete a budget.")) {
        dialog_done(OmErrC_okDelete, false);
    }
}

// Flips the flag and then goes through the same store and commit as OK. An open budget that
// can_close_budget refuses keeps its flag, yet the fields are still committed and the dialog
// closes.
void OmDBudgetEditQt::close_pressed()
{
    if (is_closing()) {
        return;
    }
    if (m_budget.get_isclosed()) {
        m_budget.set_isclosed(false);
    } else if (m_ririz.finC().can_close_budget(m_budget.get_id())) {
        m_budget.set_isclosed(true);
    }
    // Only the button follows the new state: the fields keep what was
    // typed, which the commit below stores with the flag.
    show_close_state(closeButton, m_budget.get_isclosed());
    // A refused field is said and the dialog stays for it to be mended.
    const int r = read_display(true);
    if (omhandle_error(r, 2) < 2 && !isomwarn(r)) {
        dialog_done(OmErrC_ok, false);
    }
}

void OmDBudgetEditQt::date_browse()
{
    // A blank or unreadable start cannot seed the picker, so it opens at the current time instead.
    const OmDate date = OmDateUtils::read_date(startField->get_text(), nullptr, nullptr);
    omhandle_error(OmDateTimeSelectQt::find_datestr(this, &OmDBudgetEditQt::date_set, false,
                                                    date.is_ok() ? date : OmDateUtils::now(), this),
                   2);
}

// Puts the picked date in the field and stores all the fields without a commit. If another field
// is refused, say a limit that is not an amount, the date stays in the field but is not yet in the
// budget.
void OmDBudgetEditQt::date_set(std::string date)
{
    startField->set_text(date, true);
    omhandle_error(read_display(false), 2);
}

std::ostream& operator<<(std::ostream& os, const OmDBudgetEditQt& dialog)
{
    return dialog.dump(os, 0);
}
