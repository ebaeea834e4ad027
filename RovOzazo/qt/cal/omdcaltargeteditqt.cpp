/*
 * Edits one calorie target in place. start_edit() finds or creates the target and registers the
 * edit before the dialog opens; from then on nearly all the fields write their change straight
 * into the target, and most then call redisplay() to bring the dependent fields up to date. Since
 * the target is already changed while the dialog is open, OK commits the edit and Cancel has to
 * revert it. Refilling the form must not disturb a field in use, so fields with the focus, and the
 * amount named by m_typing, are left alone.
 */
#include "omdcaltargeteditqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibCore/omunits.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/dialogs/omselectboxqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omscrollareaqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdcalvalue.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

#include <ostream>

// Builds the form as a grid inside a scroll area, with captions in column 0 and fields in columns
// 1 and 2. The scroll area goes into the layout prepared by the dialog's constructor.
void Ui_OmDCalTargetEditQt::setupUi(QWidget* dialog, QVBoxLayout* layout)
{
    scrollArea = new OmScrollAreaQt(dialog);
    scrollArea->setObjectName("scrollArea");
    scrollArea->setWidgetResizable(true);
    scrollWidget = new QWidget();
    scrollWidget->setObjectName("scrollWidget");
    gridLayout = new QGridLayout(scrollWidget);
    gridLayout->setObjectName("gridLayout");
    // The vertical scroll bar is drawn over the content's right edge: keep
    // the fields clear of it.
    const int bar = scrollArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // With a scroll bar 16 pixels wide, for example, the right margin becomes 25 instead of 9.
    gridLayout->setContentsMargins(9, 9, 9 + bar, 9);
    int row = 0;
    // Places a caption in the current row without moving on. The field() call that follows fills
    // the same row and then advances it, so each caption must come directly before its field.
    const auto label = [this, &row](QLabel*& out, const char* name, const char* text) {
        out = new QLabel(text, scrollWidget);
        out->setObjectName(name);
        gridLayout->addWidget(out, row, 0);
    };
    const auto field = [this, &row](auto*& out, const char* name, const char* tip) {
        // The widget's class is taken from the type of the member pointer passed in, so one helper
        // creates both combo boxes and line edits.
        out = new std::remove_reference_t<decltype(*out)>(scrollWidget);
        out->setObjectName(name);
        out->setToolTip(tip);
        gridLayout->addWidget(out, row, 1, 1, 2);
        ++row;
    };
    label(valueLabel, "valueLabel", "Value");
    field(valueCombo, "valueCombo", "The value that you are recording.");
    label(unitsLabel, "unitsLabel", "Units");
    field(unitsCombo, "unitsCombo", "What units do you want to record in.");
    label(labelLabel, "labelLabel", "Label");
    field(labelField, "labelField", "The label that will appear on the list.");
    rdiCheckbox = new QCheckBox("Calculate daily amount", scrollWidget);
    rdiCheckbox->setObjectName("rdiCheckbox");
    rdiCheckbox->setToolTip("Do you want the system to calculate the minimum and maximum RDI "
                            "automaticaly.");
    gridLayout->addWidget(rdiCheckbox, row++, 0, 1, 2);
    label(minimumDailyLabel, "minimumDailyLabel", "Minimum Daily");
    field(minimumDailyField, "minimumDailyField", "The minimum daily amount for this target.");
    label(minimumTotalLabel, "minimumTotalLabel", "Weekly");
    field(minimumTotalField, "minimumTotalField",
          "The minimum amount if your target is weekly/monthly/annual.");
    label(maximumDailyLabel, "maximumDailyLabel", "Maximum Daily");
    field(maximumDailyField, "maximumDailyField", "The maximum daily amount for this target.");
    label(maximumTotalLabel, "maximumTotalLabel", "Weekly");
    field(maximumTotalField, "maximumTotalField",
          "The maximum amount if your target is weekly/monthly/annual.");
    minimumDailyField->setInputMethodHints(Qt::ImhPreferNumbers);
    maximumDailyField->setInputMethodHints(Qt::ImhPreferNumbers);
    label(periodLabel, "periodLabel", "Target Period");
    field(periodCombo, "periodCombo",
          "Lets you select between daily targets and targets that you want to adjust over a "
          "week/month.");
    label(typeLabel, "typeLabel", "Applies To");
    field(typeCombo, "typeCombo", "Does this target apply to food and or exercise?");
    label(categoryLabel, "categoryLabel", "Categories");
    field(categoryField, "categoryField",
          "Use this if the target is only relevant to certain Food/Exercise categories.\n"
          "For example, Time might only be relevant to Jogging or Bike Rides.\n"
          "Leave blank if it applies to everything.   Values separated by commas.");
    excludeCheckbox = new QCheckBox("Exclude from above categories", scrollWidget);
    excludeCheckbox->setObjectName("excludeCheckbox");
    gridLayout->addWidget(excludeCheckbox, row++, 0, 1, 3);
    label(relatedLabel, "relatedLabel", "Related Target");
    field(relatedCombo, "relatedCombo", "");
    // The expanding spacer takes up spare height below the last row, which keeps the fields
    // together at the top.
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), row,
                        2);
    // The scroll area takes ownership of scrollWidget, which was created without a parent.
    scrollArea->setWidget(scrollWidget);
    layout->addWidget(scrollArea, 1);
}

OmDCalTargetEditQt::OmDCalTargetEditQt(ZaZorad& ririz, OmDCalTarget& target, QWidget* parent)
    : OmBarDialogQt(parent), m_ririz(ririz), m_target(target)
{
    QVBoxLayout* layout = begin_bars("OmDCalTargetEditQt", 380, 580, "Target");
    setWindowIcon(QIcon(":/images/original/OrvanePlatewell.png"));
    ui.setupUi(this, layout);
    end_bars(layout);
    // Connecting has to wait for setupUi(), as the widget pointers do not point to anything before
    // it.
    connect_fields();
    set_defaults(false);
}

// Ties each field to its slot. The exclude box is missing here because it is read when the user
// presses OK, in read_display().
void OmDCalTargetEditQt::connect_fields()
{
    // QOverload picks the int form of the signal, which in Qt 5 also exists with a QString.
    connect(ui.valueCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OmDCalTargetEditQt::on_valueCombo_currentIndexChanged);
    connect(ui.unitsCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OmDCalTargetEditQt::on_unitsCombo_currentIndexChanged);
    connect(ui.periodCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OmDCalTargetEditQt::on_periodCombo_currentIndexChanged);
    connect(ui.typeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OmDCalTargetEditQt::on_typeCombo_currentIndexChanged);
    connect(ui.relatedCombo, &OmComboBoxQt::idSelected, this,
            &OmDCalTargetEditQt::on_relatedCombo_idSelected);
    connect(ui.labelField, &QLineEdit::textChanged, this,
            &OmDCalTargetEditQt::on_labelField_textChanged);
    connect(ui.rdiCheckbox, &QCheckBox::toggled, this, &OmDCalTargetEditQt::on_rdiCheckbox_toggled);
    connect(ui.minimumDailyField, &QLineEdit::textChanged, this,
            &OmDCalTargetEditQt::on_minimumDailyField_textChanged);
    connect(ui.maximumDailyField, &QLineEdit::textChanged, this,
            &OmDCalTargetEditQt::on_maximumDailyField_textChanged);
    connect(ui.minimumTotalField, &QLineEdit::textChanged, this,
            &OmDCalTargetEditQt::on_minimumTotalField_textChanged);
    connect(ui.maximumTotalField, &QLineEdit::textChanged, this,
            &OmDCalTargetEditQt::on_maximumTotalField_textChanged);
    connect(ui.categoryField, &QLineEdit::textChanged, this,
            &OmDCalTargetEditQt::on_categoryField_textChanged);
}

// Opens the dialog for an existing target, or for a new one when target_id is negative. It returns
// ok whether the user accepts or cancels; errors come from creating, finding or registering the
// target.
int OmDCalTargetEditQt::start_edit(ZaZorad& ririz, int target_id, QWidget* parent)
{
    OmDCalTarget* target = nullptr;
    const bool created = target_id < 0;
    if (created) {
        OM_PROPAGATE(ririz.cal().create_target(target));
    } else {
        target = ririz.cal().get_target_id(target_id);
    }
    // An id that matches no target ends here with an error, before the pointer is used.
    if (target == nullptr) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: target != nullptr");
    }
    // The edit is registered before the dialog can change anything, as ok_pressed() later commits
    // and cancel_pressed() reverts this same object. The created flag tells it whether the target
    // is new.
    OM_PROPAGATE(ririz.edit_object(target->get_id(), created, -1));
    auto* dialog = new OmDCalTargetEditQt(ririz, *target, parent);
    // The run's value is the dialog's answer, not an error of the start.
    OmWidgetMgrQt::exec_dialog(*dialog);
    return OmErrC_ok;
}

std::ostream& OmDCalTargetEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("TargetEditQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmDCalTargetEditQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_okcancel(this, &OmDCalTargetEditQt::ok_pressed, this,
                            &OmDCalTargetEditQt::cancel_pressed);
    buttonBox->add_help(this, "cal_targetedit.html", "This lets you set the values for a target.");
    ui.scrollArea->set_scrollmode(1, 0, 0);
    // The slot is given as text in the form made by Qt's SLOT() macro, where the leading 1 marks a
    // slot. It is looked up by name at run time, so renaming add_category() would not be caught by
    // the compiler.
    ui.categoryField->add_icon_button(":/LibGui/images/32/Add.png", "1add_category()", this);
    // Closing can be asked for through the button box or through these dialog signals, and both
    // ways end in the same two slots. Their is_closing() test stops a second request from
    // committing or reverting again.
    connect(this, &OmDialogQt::reject_dialog, this, &OmDCalTargetEditQt::cancel_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::accept_dialog, this, &OmDCalTargetEditQt::ok_pressed,
            Qt::UniqueConnection);
}

// Writes an amount in the target's units, unless the user is at work in that field. Reformatting
// there would replace half-typed text: a "1." on its way to "1.5" could lose its point. m_typing
// covers a field whose text changed without it having the focus.
void OmDCalTargetEditQt::show_amount(OmLineEditQt* field, double amount)
{
    if (field->hasFocus() || field == m_typing) {
        return;
    }
    field->set_text(OmUnits::to_text(amount, m_target.get_units(), -1, true, false), true);
}

// Refills the form from the target. Slots call it through redisplay() after a change, so what it
// sets must not be mistaken for the user's input.
int OmDCalTargetEditQt::update_display()
{
    OmCalMgr& cal = m_ririz.cal();
    // Updates the targets before anything is read, so that the amounts shown below are current.
    OM_PROPAGATE(cal.update_targets(OmDateUtils::now()));
    OM_PROPAGATE(ui.valueCombo->load(cal.get_values(), OmId(m_target.get_value(), -1, -1)));
    // The units on offer depend on the chosen value, so this list is loaded again whenever the
    // value may have changed.
    OM_PROPAGATE(ui.unitsCombo->load(cal.get_units(m_target.get_value()),
                                     OmId(m_target.get_units(), -1, -1)));
    if (!ui.labelField->hasFocus()) {
        ui.labelField->set_text(m_target.get_name(), true);
    }
    {
        // Without the block, a changed tick would call on_rdiCheckbox_toggled(), which would
        // update the targets and enter this function again in the middle of the refill.
        const QSignalBlocker block(ui.rdiCheckbox);
        ui.rdiCheckbox->setChecked(m_target.get_calculated());
    }
    // Amounts can be typed only while the target is not calculated automatically.
    const bool typed = !m_target.get_calculated();
    for (OmLineEditQt* field :
         {ui.minimumDailyField, ui.maximumDailyField, ui.minimumTotalField, ui.maximumTotalField}) {
        field->setEnabled(typed);
    }
    show_amount(ui.minimumDailyField, m_target.get_minimum());
    show_amount(ui.maximumDailyField, m_target.get_maximum());
    show_amount(ui.minimumTotalField, m_target.get_total_minimum());
    show_amount(ui.maximumTotalField, m_target.get_total_maximum());
    OM_PROPAGATE(ui.typeCombo->load(OmDCalTarget::get_food_combo(),
                                    OmId(m_target.get_combined_food(), -1, -1)));
    if (!ui.categoryField->hasFocus()) {
        std::string joined;
        // Joins the categories with a comma and a space, so Jogging and Running appear as
        // "Jogging, Running". on_categoryField_textChanged() splits at the comma and trims the
        // space again.
        for (const std::string& c : m_target.get_category()) {
            joined += (joined.empty() ? "" : ", ") + c;
        }
        ui.categoryField->set_text(joined, true);
    }
    ui.excludeCheckbox->setChecked(m_target.get_exclude());
    const int period = m_target.get_period();
    OM_PROPAGATE(ui.periodCombo->load(OmDCalTarget::get_periods(), OmId(period, -1, -1)));
    // Period 0 has no separate total, so both total rows are hidden. Periods 20 and 200 are
    // captioned Monthly and any other Weekly.
    const bool totals = period != 0;
    const char* totalText = period == 200 || period == 20 ? "Monthly" : "Weekly";
    ui.minimumTotalLabel->setText(totalText);
    ui.maximumTotalLabel->setText(totalText);
    // The list type is spelled out because labels and line edits are different pointer types, from
    // which no common type would be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{ui.minimumTotalLabel, ui.maximumTotalLabel,
                                                      ui.minimumTotalField, ui.maximumTotalField}) {
        w->setVisible(totals);
    }
    OmIdString related;
    related.add(OmId(-1, -1, -1), "<None>");
    for (const OmDCalTarget* other : cal.get_sorted_targets()) {
        // Offers the other targets whose combined food setting is 0. The target itself is left out
        // so that it cannot be related to itself.
        if (other->get_id() != m_target.get_id() && other->get_combined_food() == 0) {
            related.add(OmId(other->get_id(), -1, -1), other->get_name());
        }
    }
    OM_PROPAGATE(ui.relatedCombo->load(related, OmId(m_target.get_related(), -1, -1)));
    // A related target applies just to targets with that same setting of 0; for others the row is
    // hidden.
    const bool measurement = m_target.get_combined_food() == 0;
    ui.relatedLabel->setVisible(measurement);
    ui.relatedCombo->setVisible(measurement);
    return OmErrC_ok;
}

// Gives the slots, which cannot return an error code, a way to refresh the form and have a failure
// reported.
void OmDCalTargetEditQt::redisplay()
{
    omhandle_error(update_display(), 2);
}

void OmDCalTargetEditQt::on_valueCombo_currentIndexChanged(int index)
{
    // Qt reports index -1 when a combo box has no current entry, for instance after it is cleared.
    // There is no id to store then.
    if (index < 0) {
        return;
    }
    m_ririz.cal().set_value_for_target(m_target, ui.valueCombo->get_current_id().m_id);
    m_target.set_name(ui.valueCombo->itemText(index).toStdString());
    // The label follows the chosen value even while it has the focus.
    ui.labelField->set_text(m_target.get_name(), true);
    redisplay();
}

// No refresh is needed, as no other field is derived from the label.
void OmDCalTargetEditQt::on_labelField_textChanged(QString text)
{
    m_target.set_name(text.toStdString());
}

void OmDCalTargetEditQt::on_unitsCombo_currentIndexChanged(int index)
{
    if (index < 0) {
        return;
    }
    m_target.set_units(ui.unitsCombo->get_current_id().m_id);
    // show_amount() formats with the target's units, so the amounts have to be written again after
    // a change.
    redisplay();
}

void OmDCalTargetEditQt::on_rdiCheckbox_toggled(bool checked)
{
    m_target.set_calculated(checked);
    // Redisplaying would update the targets once more, so it is skipped when this update has
    // failed with level 2 or higher.
    if (omhandle_error(m_ririz.cal().update_targets(OmDateUtils::now()), 2) < 2) {
        redisplay();
    }
}

// Shared path of the four amount fields. The text is read in the target's current units and stored
// through the given setter, then the form is refreshed so the other amounts show the target's new
// state. m_typing shields the typed field during that refresh and must be cleared afterwards, or
// later refreshes would keep skipping it.
void OmDCalTargetEditQt::amount_typed(OmLineEditQt* field, const QString& text,
                                      void (OmDCalTarget::*set)(double))
{
    (m_target.*set)(OmUnits::from_text(text.toStdString(), m_target.get_units(), true));
    m_typing = field;
    redisplay();
    m_typing = nullptr;
}

void OmDCalTargetEditQt::on_minimumDailyField_textChanged(QString text)
{
    amount_typed(ui.minimumDailyField, text, &OmDCalTarget::set_minimum);
}

void OmDCalTargetEditQt::on_maximumDailyField_textChanged(QString text)
{
    amount_typed(ui.maximumDailyField, text, &OmDCalTarget::set_maximum);
}

void OmDCalTargetEditQt::on_minimumTotalField_textChanged(QString text)
{
    amount_typed(ui.minimumTotalField, text, &OmDCalTarget::set_total_minimum);
}

void OmDCalTargetEditQt::on_maximumTotalField_textChanged(QString text)
{
    amount_typed(ui.maximumTotalField, text, &OmDCalTarget::set_total_maximum);
}

void OmDCalTargetEditQt::on_periodCombo_currentIndexChanged(int index)
{
    if (index < 0) {
        return;
    }
    m_target.set_period(ui.periodCombo->get_current_id().m_id);
    // The refresh shows or hides the total rows and sets their caption for the new period.
    redisplay();
}

void OmDCalTargetEditQt::on_typeCombo_currentIndexChanged(int index)
{
    if (index < 0) {
        return;
    }
    m_target.set_combined_food(ui.typeCombo->get_current_id().m_id);
}

void OmDCalTargetEditQt::on_relatedCombo_idSelected(OmId id)
{
    // Choosing "<None>" stores -1, the id given to that entry in update_display().
    m_target.set_related(id.m_id);
    redisplay();
}

// Splits the text at commas, trims each piece and drops empty ones, so "Jogging,,Running," gives
// two categories. Blank text gives an empty list, which the field's tip describes as applying to
// everything.
void OmDCalTargetEditQt::on_categoryField_textChanged(QString text)
{
    std::vector<std::string> categories;
    for (std::string piece : om_tokenise(text.toStdString(), ',')) {
        om_elim_whitespace(piece, true, true, true, true);
        if (!piece.empty()) {
            categories.push_back(piece);
        }
    }
    m_target.set_category(categories);
}

// Offers the known categories, chosen by whether the target applies to food. The pick comes back
// through category_added().
void OmDCalTargetEditQt::add_category()
{
    omhandle_error(OmSelectBoxQt::start(
                       this, &OmDCalTargetEditQt::category_added, "Category", "Select a category",
                       m_ririz.calC().get_input_categories(m_target.get_food()), false, this),
                   2);
}

// Appends the pick with the same separator update_display() uses: "Jogging" plus Running gives
// "Jogging, Running". It touches just the field; the target's own list is changed by
// on_categoryField_textChanged(). An empty pick leaves the text as it is.
void OmDCalTargetEditQt::category_added(std::string category)
{
    if (category.empty()) {
        return;
    }
    const std::string text = ui.categoryField->get_text();
    ui.categoryField->set_text(text.empty() ? category : text + ", " + category, false);
}

// The other fields are already in the target by now, so only the exclude box is left to copy. With
// commit false the edit stays open.
int OmDCalTargetEditQt::read_display(bool commit)
{
    m_target.set_exclude(ui.excludeCheckbox->isChecked());
    if (commit) {
        OM_PROPAGATE(m_ririz.commit_object(m_target.get_id(), "Edit Target"));
    }
    return OmErrC_ok;
}

void OmDCalTargetEditQt::ok_pressed()
{
    if (is_closing()) {
        return;
    }
    // The dialog closes only if the commit went through with a level below 2. Otherwise it stays
    // open with the user's entries still in place.
    if (omhandle_error(read_display(true), 2) < 2) {
        dialog_done(OmErrC_ok, false);
    }
}

void OmDCalTargetEditQt::cancel_pressed()
{
    if (is_closing()) {
        return;
    }
    // The slots have changed the live target already, so closing alone would keep those changes.
    // The revert must succeed before the dialog goes away.
    if (omhandle_error(m_ririz.revert_object(m_target.get_id()), 2) < 2) {
        dialog_done(OmErrC_okCancel, false);
    }
}

std::ostream& operator<<(std::ostream& os, const OmDCalTargetEditQt& dialog)
{
    return dialog.dump(os, 0);
}
