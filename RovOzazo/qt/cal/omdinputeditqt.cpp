/*
 * Runs the editor for one food or exercise: start_edit finds or creates the input, opens it for
 * editing in ZaZorad and runs the dialog on it. update_display copies the input into the widgets
 * and read_display copies them back, while the name and category are also written at each change
 * of their text. The input is therefore altered while the user types; OK makes that last through
 * commit_object and Cancel undoes it through revert_object. Serving size, units and merge run as
 * chains of small dialogs, where the answer of one arrives in a slot that opens the next or
 * applies the result. A chosen merge only waits in m_mergeId until OK.
 */
#include "omdinputeditqt.h"

#include "omdinputselectqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omunits.h"
#include "LibCore/textstr/format.h"
#include "LibCore/textstr/number.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/omguideformqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/dialogs/omnumbereditqt.h"
#include "LibGui/qt/dialogs/omselectboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/framework/omwindowqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omcompleterqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtablewidgetqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <ostream>

namespace
{

// The units chosen in a units change, carried to the number editor that
// follows it. One editor is open at a time.
std::string g_newUnits;

} // namespace

// The order matters: build_form creates the widgets that set_defaults then links to buttons and
// slots. No values are loaded here; that is left to update_display. Passing false skips the base
// class defaults.
OmDInputEditQt::OmDInputEditQt(ZaZorad& ririz, OmDInput& input, bool food, bool create,
                               bool values_only, bool show_web, bool missing, QWidget* parent)
    : OmBarDialogQt(parent), m_ririz(ririz), m_input(input), m_food(food), m_create(create),
      m_values_only(values_only), m_show_web(show_web), m_missing(missing)
{
    build_form();
    set_defaults(false);
    setWindowTitle(m_food ? "Edit Food" : "Edit Exercise");
    if (m_values_only) {
        // These widgets are hidden but still exist, because update_display goes on loading them
        // and read_display goes on reading them. A values-only edit thus writes back the category,
        // serving name and edit type that were loaded. The name stays visible and can be changed.
        for (QWidget* w :
             std::initializer_list<QWidget*>{editCombo, editLabel, servingNameField,
                                             servingNameLabel, categoryField, categoryLabel}) {
            w->hide();
        }
    }
    handle_mets();
}

// Creates the widgets between begin_bars and end_bars and connects the three signals that report
// changed content. Buttons and the dialog's own signals are connected later, in set_defaults.
void OmDInputEditQt::build_form()
{
    QVBoxLayout* layout = begin_bars("OmDInputEditQt", 856, 653, "Food");
    setWindowIcon(QIcon(":/images/original/OrvanePlatewell.png"));
    guideForm = new OmGuideFormQt(this);
    guideForm->setObjectName("guideForm");
    guideForm->setMaximumHeight(120);
    layout->addWidget(guideForm);
    frame = make_panel(this, "frame");
    auto* body = new QVBoxLayout(frame);
    body->setObjectName("verticalLayout_2");

    auto* top = new QGridLayout();
    top->setObjectName("gridLayout");
    top->setSpacing(5);
    const auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(text, frame);
        l->setObjectName(name);
        return l;
    };
    nameLabel = label("nameLabel", "Name");
    top->addWidget(nameLabel, 0, 0);
    nameField = new OmLineEditQt(frame);
    nameField->setObjectName("nameField");
    nameField->setToolTip("The name that will appear in the food/exercise list");
    nameField->setPlaceholderText("The name of the food/exercise.");
    top->addWidget(nameField, 0, 2);
    favouriteButton = new QPushButton(frame);
    favouriteButton->setObjectName("favouriteButton");
    const QIcon heart(":/LibGui/images/32/Heart.png");
    favouriteButton->setIcon(heart);
    // An icon with no available sizes means the image could not be loaded. The button then shows a
    // heart character, so that it is not blank.
    if (heart.availableSizes().isEmpty()) {
        favouriteButton->setText(QString::fromUtf8("\u2665"));
    }
    favouriteButton->setToolTip("Mark this as a favourite.");
    favouriteButton->setCheckable(true);
    favouriteButton->setFlat(true);
    // Push buttons in a QDialog are auto-default unless told otherwise, so Return in a text field
    // could press this one and flip the favourite mark.
    favouriteButton->setAutoDefault(false);
    favouriteButton->setMaximumSize(30, 25);
    favouriteButton->setStyleSheet("QPushButton:checked { background: lightgreen; border: none; }");
    top->addWidget(favouriteButton, 0, 3);
    categoryLabel = label("categoryLabel", "Category");
    top->addWidget(categoryLabel, 1, 0);
    categoryField = new OmLineEditQt(frame);
    categoryField->setObjectName("categoryField");
    top->addWidget(categoryField, 1, 2);
    servingNameLabel = label("servingNameLabel", "Serving Name");
    top->addWidget(servingNameLabel, 2, 0);
    servingNameField = new OmLineEditQt(frame);
    servingNameField->setObjectName("servingNameField");
    servingNameField->setToolTip(
        "The name to give to a standard serving of this food (or session for exercise)");
    servingNameField->setPlaceholderText("i.e. Grams, Litres, Bowl, Cup, Handful");
    top->addWidget(servingNameField, 2, 2);
    body->addLayout(top);

    auto* middle = new QHBoxLayout();
    middle->setObjectName("horizontalLayout");
    table = new OmTableWidgetQt(frame);
    table->setObjectName("table");
    table->setToolTip("The list of target values for this food/exercise.");
    table->setFocusPolicy(Qt::TabFocus);
    table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    webTextField = new OmTextEditQt(frame);
    webTextField->setObjectName("webTextField");
    webTextField->setFocusPolicy(Qt::StrongFocus);
    webTextField->setTextInteractionFlags(Qt::TextEditorInteraction | Qt::LinksAccessibleByMouse);
    const char* webTip = "Copy any text from the web page into here so you can copy the target "
                         "values without flipping between screens...";
    webTextField->setToolTip(webTip);
    webTextField->setPlaceholderText(webTip);
    // The stretch of 1 gives the table the spare width. When update_display hides the web text,
    // the table takes over its space.
    middle->addWidget(table, 1);
    middle->addWidget(webTextField);
    body->addLayout(middle, 1);

    auto* bottom = new QGridLayout();
    bottom->setObjectName("gridLayout_2");
    editLabel = label("editLabel", "Edit Values");
    bottom->addWidget(editLabel, 0, 0);
    editCombo = new OmComboBoxQt(frame);
    editCombo->setObjectName("editCombo");
    const char* editTip = "Lets you say whether the user can edit the values for this "
                          "food/exercise each time they use it - useful for recording exercise.";
    editCombo->setToolTip(editTip);
    editCombo->setStatusTip(editTip);
    bottom->addWidget(editCombo, 0, 1);
    bottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    metsLabel = label("metsLabel", "METs");
    bottom->addWidget(metsLabel, 1, 0);
    metsField = new OmLineEditQt(frame);
    metsField->setObjectName("metsField");
    metsField->setPlaceholderText("Metabolic Units");
    bottom->addWidget(metsField, 1, 1);
    bmrCheckbox = new QCheckBox("Exercise calories include BMR", frame);
    bmrCheckbox->setObjectName("bmrCheckbox");
    bmrCheckbox->setToolTip(
        "Do the exercise calories include Basal Metabolic Rate (BMR)?\n"
        "If it includes BMR, then the calories records the total energy that you used during the "
        "exercise session.\n"
        "If it does not include BMR, then the calories records the EXTRA energy that you used "
        "above what you would use while resting.");
    bottom->addWidget(bmrCheckbox, 2, 1);
    body->addLayout(bottom);
    layout->addWidget(frame, 1);
    end_bars(layout);

    // Each call places its second widget straight after its first, so the calls must follow the
    // chain from start to end. A new field has to be linked in on both sides.
    setTabOrder(nameField, categoryField);
    setTabOrder(categoryField, servingNameField);
    setTabOrder(servingNameField, table);
    setTabOrder(table, webTextField);
    setTabOrder(webTextField, editCombo);
    setTabOrder(editCombo, metsField);
    setTabOrder(metsField, bmrCheckbox);
    // textChanged and itemChanged also fire when code sets a text or a cell, not just when the
    // user types. Code that loads these widgets must allow for its slots being called.
    connect(nameField, &QLineEdit::textChanged, this, &OmDInputEditQt::on_nameField_textChanged);
    connect(categoryField, &QLineEdit::textChanged, this,
            &OmDInputEditQt::on_categoryField_textChanged);
    connect(table, &QTableWidget::itemChanged, this, &OmDInputEditQt::on_table_itemChanged);
}

// Returns an error only if the dialog could not be set up; a cancelled edit still returns
// OmErrC_ok. The caller learns the outcome through the slot, which gets the input's id after OK
// and -1 after Cancel.
int OmDInputEditQt::start_edit(ZaZorad& ririz, int input_id, bool create, bool food,
                               bool values_only, bool show_web, bool check_missing,
                               QObject* receiver, const string& slot, QWidget* parent)
{
    OmCalMgr& cal = ririz.cal();
    OmDInput* input = nullptr;
    bool missing = false;
    // A negative id asks for a new input, whatever create says: with input_id -1 and create false,
    // an input is made and create becomes true. The food argument counts only here, since the
    // dialog later asks the input itself whether it is a food. Missing values are looked for only
    // in an existing input, and only on request.
    if (input_id < 0) {
        OM_PROPAGATE(cal.create_input(input, food));
        create = true;
    } else {
        input = cal.get_input_id(input_id);
        missing = input != nullptr && check_missing && input->missing_values(cal);
    }
    if (input == nullptr) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: input != nullptr");
    }
    // This must come before the dialog exists, because its slots change the input directly. The
    // matching end is commit_object in read_display or revert_object in cancel_pressed.
    OM_PROPAGATE(ririz.edit_object(input->get_id(), create, -1));
    auto* dialog = new OmDInputEditQt(ririz, *input, input->is_food(), create, values_only,
                                      show_web, missing, parent);
    if (receiver != nullptr && !slot.empty()) {
        // The leading 2 is the mark that Qt's SIGNAL macro puts before a signature, so the text
        // must match the signal's declaration exactly. If the connection fails, nobody would
        // receive the answer, so the dialog is deleted unopened and the edit begun above is
        // reverted.
        const int c = OmSlotQt(receiver, slot).connect(dialog, "2finished_closing(int)");
        if (isomwarn(c)) {
            delete dialog;
            ririz.revert_object(input->get_id());
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
    }
    dialog->set_animate(OmAnimatedQt::E_None);
    // The run's value is the answer, which has reached the slot already.
    OmWidgetMgrQt::exec_dialog(*dialog);
    return OmErrC_ok;
}

std::ostream& OmDInputEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("InputEditQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

// The constructor passes false, so the base class part is skipped there. The widgets from
// build_form must already exist.
void OmDInputEditQt::set_defaults(bool base)
{
    if (base) {
        OmDialogQt::set_defaults(true);
    }
    categoryField->add_completer_button();
    categoryField->get_completer()->set_showall(true);
    categoryField->add_clear_button();
    nameField->add_clear_button();
    servingNameField->add_clear_button();
    table->set_pass_return(false);
    buttonBox->set_link(mButtonBox);
    buttonBox->add_okcancel(this, &OmDInputEditQt::ok_pressed, this,
                            &OmDInputEditQt::cancel_pressed);
    // Each goes in front of the ones before: Add, DB, Merge from the left.
    mergeButton = buttonBox->add_button(":/LibGui/images/32/Merge.png",
                                        "Merge another food/exercise into this one.", true, true,
                                        this, &OmDInputEditQt::merge_pressed, "");
    mergeButton->setObjectName("mergeButton");
    // Updating from the database is offered for foods only, as update_fooddb always opens the
    // selection for food. An exercise gets no such button.
    if (m_food) {
        dbButton =
            buttonBox->add_button(":/LibGui/images/32/DB.png", "Update this food from the food DB.",
                                  true, false, this, &OmDInputEditQt::update_fooddb, "");
        dbButton->setObjectName("dbButton");
    }
    if (!m_values_only) {
        addButton = buttonBox->add_button(":/LibGui/images/32/Add.png",
                                          m_food ? "Add another food to this recipe."
                                                 : "Add another exercise to this session",
                                          true, false, this, &OmDInputEditQt::add_recipe, "Ctrl+I");
        addButton->setObjectName("addButton");
    }
    // Qt::UniqueConnection keeps a repeated call from connecting the same slot twice, which would
    // run it twice for one signal.
    connect(this, &OmDialogQt::finish_opening, this, &OmDInputEditQt::refresh_pressed,
            Qt::UniqueConnection);
    // Closing the dialog by these signals takes the same path as the buttons, so a rejected dialog
    // also reverts its changes and an accepted one also commits them.
    connect(this, &OmDialogQt::reject_dialog, this, &OmDInputEditQt::cancel_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::accept_dialog, this, &OmDInputEditQt::ok_pressed,
            Qt::UniqueConnection);
    connect(table, &OmTableWidgetQt::enterPressed, this, &OmDInputEditQt::enter_pressed,
            Qt::UniqueConnection);
    connect(table, &OmTableWidgetQt::text_changed, this, &OmDInputEditQt::text_changed,
            Qt::UniqueConnection);
    buttonBox->add_help(this, "cal_inputedit.html",
                        "This main window lets edit the details of a food or exercise.");
}

// Reloads the widgets from m_input and stops at the first error it propagates. It is also the
// refresh after a change of size or units or an update from the food database, so it has to work
// on a dialog already in use.
int OmDInputEditQt::update_display()
{
    const OmCalMgr& cal = m_ririz.calC();
    // The guide is shown as long as the calorie data has no first record. A failure to load it is
    // reported but not returned, so the fields below are still filled.
    if (!cal.first_record(-1).is_ok()) {
        guideForm->show();
        omhandle_error(guideForm->initialise("guide_foodedit.html", false), 2);
    } else {
        guideForm->hide();
    }
    nameField->set_text(m_input.get_name(), false);
    {
        // Without the blocker, setting the text would call on_categoryField_textChanged and fill
        // the table in the middle of this load. The inner braces end the block here, so later
        // typing is noticed again.
        const QSignalBlocker block(categoryField);
        categoryField->get_completer()->set_choices(cal.get_input_categories(m_food));
        categoryField->set_text(m_input.get_category(), true);
    }
    // The web text needs both the request and room: at a width of 800 it is shown, at 799 it is
    // hidden even if asked for. QWIDGETSIZE_MAX lifts the limit of 1 that an earlier narrow
    // display may have set.
    if (m_show_web && width() >= 800) {
        webTextField->setMaximumWidth(QWIDGETSIZE_MAX);
        webTextField->show();
    } else {
        webTextField->setMaximumWidth(1);
        webTextField->hide();
    }
    servingNameField->set_text(m_input.get_servingname(), true);
    if (!m_food) {
        servingNameLabel->setText("Session Name");
    }
    OM_PROPAGATE(
        OmWindowQt::load_combo(editCombo, OmDInput::get_edit_types(), m_input.get_editvalues()));
    handle_mets();
    metsField->set_text(om_double_to_string(m_input.get_mets(), "%.1f", 0.0), true);
    // Foods do not show this box, but it is still loaded, so read_display writes back the value
    // the input already had.
    bmrCheckbox->setVisible(!m_food);
    bmrCheckbox->setChecked(m_input.get_includebmr());
    OM_PROPAGATE(fill_table());
    // If values were found missing, the cursor goes to the targets to be filled in. Otherwise the
    // name is selected, so typing replaces it.
    if (m_missing) {
        focus_targets();
    } else {
        nameField->setFocus(Qt::OtherFocusReason);
        nameField->selectAll();
    }
    favouriteButton->setChecked(m_input.get_favourite());
    return OmErrC_ok;
}

// Whether METs apply is asked of the input, so this has to run again when the category changes.
// Hiding the field does not clear it; read_display still stores its text.
void OmDInputEditQt::handle_mets()
{
    const bool show = !m_values_only && m_input.could_use_mets(m_ririz.calC());
    metsField->setVisible(show);
    metsLabel->setVisible(show);
}

// With commit false this only brings m_input up to date; with true it also saves and carries out a
// waiting merge. The name is not read here because on_nameField_textChanged has already stored it.
// The table comes first, so an error there leaves the other fields unread.
int OmDInputEditQt::read_display(bool commit)
{
    OM_PROPAGATE(read_table());
    m_input.set_category(categoryField->get_text());
    m_input.set_servingname(servingNameField->get_text());
    m_input.set_editvalues(editCombo->get_current_id().m_id);
    m_input.set_mets(om_string_to_double(metsField->get_text(), 0.0));
    m_input.set_includebmr(bmrCheckbox->isChecked());
    m_input.set_favourite(favouriteButton->isChecked());
    // An input without changes skips the commit, but a merge chosen below still runs.
    if (commit && m_input.is_edited()) {
        OM_PROPAGATE(m_ririz.commit_object(m_input.get_id(), "Edit Input"));
    }
    if (commit && m_mergeId >= 0) {
        // Done after the commit, as an operation of its own: until OK both
        // items keep their data.
        OmDInput* other = m_ririz.cal().get_input_id(m_mergeId);
        // Cleared before the merge is tried, so a chosen merge runs at most once: if merge_inputs
        // fails and the dialog stays open, the next OK does not repeat it.
        m_mergeId = -1;
        // The other item is looked up only now, long after it was chosen, so it may be gone.
        // Merging the input with itself is ruled out here too.
        if (other != nullptr && other != &m_input) {
            OM_PROPAGATE(m_ririz.cal().merge_inputs(m_input, *other));
        }
    }
    return OmErrC_ok;
}

// A result of 2 or more from omhandle_error keeps the dialog open, so the user can correct the
// input and try again. The is_closing test ignores a second OK while the dialog is already on its
// way out.
void OmDInputEditQt::ok_pressed()
{
    if (is_closing()) {
        return;
    }
    if (omhandle_error(read_display(true), 2) >= 2) {
        return;
    }
    if (omhandle_error(update_all_display(), 2) >= 2) {
        return;
    }
    // The answer must not look like a cancel, which is -1. An id of 57 is passed on as 57, while a
    // negative id becomes 0.
    const int id = m_input.get_id();
    dialog_done(id < 0 ? 0 : id, false);
}

// Drops the waiting merge first, then reverts the input if it was changed. Should the revert fail,
// the dialog stays open instead of closing over changes that are still in place.
void OmDInputEditQt::cancel_pressed()
{
    if (is_closing()) {
        return;
    }
    m_mergeId = -1;
    if (m_input.is_edited() && omhandle_error(m_ririz.revert_object(m_input.get_id()), 2) >= 2) {
        return;
    }
    dialog_done(-1, false);
}

// Stores the name as UTF-8 at each change, without waiting for OK; only revert_object can bring
// the old one back.
void OmDInputEditQt::on_nameField_textChanged(const QString& text)
{
    m_input.set_name(text.toUtf8().toStdString());
    omhandle_error(fill_totals(), 2);
}

// The table is filled again for the new category and the METs field is shown or hidden to match.
// If filling the table fails with 2 or more, the METs field is left as it was.
void OmDInputEditQt::on_categoryField_textChanged(const QString& text)
{
    m_input.set_category(text.toUtf8().toStdString());
    if (omhandle_error(fill_table(), 2) < 2) {
        handle_mets();
    }
}

// --- Serving size and units ----------------------------------------------------

void OmDInputEditQt::change_size()
{
    // First step of the size change. The answer goes to confirm_update, which asks for the new
    // size and passes it to change_size_all or change_size_portion.
    OmMessageBoxQt::question(this, &OmDInputEditQt::confirm_update, "Change Serving Size",
                             "Do you want to automatically change the calorie (and other) values.",
                             OmMessageBox::C_Yes, OmMessageBox::C_No, this);
}

// Only Yes leads to change_size_all; any other answer still asks for a size but ends in
// change_size_portion. Both editors start from the current size.
void OmDInputEditQt::confirm_update(string option)
{
    const char* title = "Change Serving Size";
    const char* prompt = "Adjust the serving size and all the other values.";
    const double size = m_input.get_servingsize();
    if (option == OmMessageBox::C_Yes) {
        omhandle_error(OmNumberEditQt::start(this, &OmDInputEditQt::change_size_all, title, prompt,
                                             size, this),
                       2);
    } else {
        omhandle_error(OmNumberEditQt::start(this, &OmDInputEditQt::change_size_portion, title,
                                             prompt, size, this),
                       2);
    }
}

// The true flag carries the Yes answer, so the other values are to follow the size. With ok false
// the size is left alone, though the display is still reloaded.
void OmDInputEditQt::change_size_all(double value, bool ok)
{
    if (ok) {
        m_input.set_servingsize(value, true);
    }
    // Moves the focus to the name before the table is refilled, so that no cell being edited holds
    // it. update_display then sets the final focus.
    nameField->setFocus(Qt::OtherFocusReason);
    omhandle_error(update_display(), 2);
}

// Counterpart of change_size_all for the other answers: the false flag sets the size without
// asking for the remaining values to be adapted.
void OmDInputEditQt::change_size_portion(double value, bool ok)
{
    if (ok) {
        m_input.set_servingsize(value, false);
    }
    nameField->setFocus(Qt::OtherFocusReason);
    omhandle_error(update_display(), 2);
}

void OmDInputEditQt::change_units()
{
    omhandle_error(OmSelectBoxQt::start(this, &OmDInputEditQt::change_units_confirm, "Change Units",
                                        "Select the new units", m_ririz.calC().get_serving_units(),
                                        true, this),
                   2);
}

// Works out what the current size would be in the new units and offers it for confirmation.
// Nothing in the input changes yet; confirm_unit_value does that once the user accepts a number.
void OmDInputEditQt::change_units_confirm(string units)
{
    if (units.empty()) {
        return;
    }
    g_newUnits = units;
    const double size = m_input.get_servingsize();
    const string& current = m_input.get_servingunits();
    const int from = OmUnits::unit_code(current);
    const int to = OmUnits::unit_code(units);
    double proposed = size;
    string prompt;
    // Both units must have a positive code to be converted. Otherwise the current size is offered
    // as a starting number and the user is asked for the right one.
    if (from > 0 && to > 0) {
        double base = OmUnits::from_unit(size, from);
        const double weight = m_input.get_specificweight();
        // Units of base type 2 are brought to the scale of the others through the specific weight:
        // a base of 0.25 with weight 0.8 becomes 0.25 * 1000 * 0.8 = 200.
        if (OmUnits::get_base_type(from) == 2) {
            base *= 1000.0 * weight;
        }
        // The reverse step, 200 / (1000 * 0.8) = 0.25, so between two units of type 2 the weight
        // cancels out. The test for 0 avoids a division by zero.
        if (OmUnits::get_base_type(to) == 2 && weight != 0.0) {
            base /= 1000.0 * weight;
        }
        proposed = OmUnits::to_unit(base, to);
        prompt = om_sprintf("Just to confirm: %f %s should convert to this number of %s", size,
                            current.c_str(), units.c_str());
    } else {
        prompt = om_sprintf("I might need some help here: %f %s converts to how many %s?", size,
                            current.c_str(), units.c_str());
    }
    omhandle_error(OmNumberEditQt::start(this, &OmDInputEditQt::confirm_unit_value, "Serving Size",
                                         prompt, proposed, this),
                   2);
}

// Declining leaves size and units untouched. g_newUnits keeps its text, but the next change of
// units overwrites it before use.
void OmDInputEditQt::confirm_unit_value(double value, bool ok)
{
    if (!ok) {
        return;
    }
    // The size read here is still in the old units, since no earlier step changed it. Going from
    // 250 of one unit to 0.25 of another passes 250 and 0.25, which together give the ratio.
    m_ririz.cal().change_input_units(m_input, g_newUnits, m_input.get_servingsize(), value);
    omhandle_error(update_display(), 2);
}

// --- Merge and the food table -------------------------------------------------

void OmDInputEditQt::merge_pressed()
{
    // The leading 1 is the mark of Qt's SLOT macro. The slot is found by this text at run time, so
    // renaming merge_selected or changing its parameter compiles but breaks the connection.
    omhandle_error(OmDInputSelectQt::start_select(m_ririz, m_food, false, true, "", "", nullptr,
                                                  OmSlotQt(this, "1merge_selected(int)"), this),
                   2);
}

void OmDInputEditQt::merge_selected(int id)
{
    // An id of 0 or less means there is nothing to merge, and an unknown id is treated the same
    // way. The lookup result is not used before both tests have passed.
    const OmDInput* other = m_ririz.calC().get_input_id(id);
    if (id <= 0 || other == nullptr) {
        return;
    }
    // Merging an item into itself would delete the item being edited.
    if (other == &m_input) {
        OmMessageBoxQt::information(this, "Merge Food/Exercise",
                                    "You cannot merge " + m_input.get_name() + " into itself.");
        return;
    }
    // The id travels with the question and comes back to merge_complete, so m_mergeId stays unset
    // until the user has agreed.
    OmMessageBoxQt::question(OmId(id, -1, -1), this, &OmDInputEditQt::merge_complete,
                             "Merge Food/Exercise",
                             "Are you sure you want to merge " + other->get_name() + " into " +
                                 m_input.get_name() + " (this entry)?",
                             OmMessageBox::C_Ok, OmMessageBox::C_Cancel, this);
}

// Checks the item again, as it could have changed while the question was open. There is room for
// one merge only: confirming a second choice replaces the first.
void OmDInputEditQt::merge_complete(string option, OmId id)
{
    const OmDInput* other = m_ririz.calC().get_input_id(id.m_id);
    if (other == nullptr || other == &m_input || option != OmMessageBox::C_Ok) {
        return;
    }
    // Kept until OK: a Cancel then leaves both items and their records.
    m_mergeId = id.m_id;
}

void OmDInputEditQt::update_fooddb()
{
    // Unlike merge_pressed, this hands over m_input itself as the item to update. That is why
    // input_updated can ignore the id it gets and just reload the display.
    omhandle_error(OmDInputSelectQt::start_select(m_ririz, true, false, true, "", "", &m_input,
                                                  OmSlotQt(this, "1input_updated(int)"), this),
                   2);
}

// The totals are filled only after a successful reload, so they are not worked out beside a
// half-filled table.
void OmDInputEditQt::input_updated(int /*id*/)
{
    if (omhandle_error(update_display(), 2) < 2) {
        omhandle_error(fill_totals(), 2);
    }
}

// Goes through the virtual dump, so a derived dialog prints its own version, starting at indent 0.
std::ostream& operator<<(std::ostream& os, const OmDInputEditQt& dialog)
{
    return dialog.dump(os, 0);
}
