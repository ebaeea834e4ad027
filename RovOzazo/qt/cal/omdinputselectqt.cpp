/*
 * Lets the user search for a food or exercise and ends with the chosen id, negated for a planned
 * one, or 0 on cancel. The list is filled from the ririz's own inputs, or from the
 * food-composition table when no own food matches or an existing input is to be updated. A row of
 * the table is first copied in, through add_from_other, external_serve_selected and
 * new_input_edit, which comes back to ok_pressed with an own id. m_useFoodDB and m_input together
 * tell which source the ids in the list belong to, so they must change along with it.
 */
#include "omdinputselectqt.h"

#include "omdinputeditqt.h"
#include "omdservesizeqt.h"

#include "LibCore/application/omscreenhooks.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omunits.h"
#include "LibCore/param/omparam.h"
#include "LibGui/qt/dialogs/omdetailseditqt.h"
#include "LibGui/qt/dialogs/omguideformqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/cal/omnuttab.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

#include <ostream>

namespace
{

// The food-composition table, when one has been made.
OmNuttab* food_table()
{
    return OmCalMgr::get_altdb();
}

} // namespace

// A non-null input means that this input is to be updated from the food-composition table; null
// means that an input is to be chosen or added.
OmDInputSelectQt::OmDInputSelectQt(ZaZorad& ririz, bool food, bool planned, bool planFixed,
                                   const string& category, const string& search, OmDInput* input,
                                   QWidget* parent)
    : OmBarDialogQt(parent), m_ririz(ririz), m_food(food), m_planned(planned),
      m_planFixed(planFixed), m_category(category), m_search(search), m_input(input)
{
    QVBoxLayout* layout = begin_bars("OmDInputSelectQt", 613, 573, "Food Select");
    setWindowIcon(QIcon(":/images/original/OrvanePlatewell.png"));
    setStyleSheet("QFrame\n{\nbackground: white;\n}\n");
    guideForm = new OmGuideFormQt(this);
    guideForm->setObjectName("guideForm");
    guideForm->setMaximumHeight(100);
    layout->addWidget(guideForm);
    mainFrame = make_panel(this, "mainFrame");
    auto* body = new QVBoxLayout(mainFrame);
    body->setObjectName("verticalLayout_2");
    body->setSpacing(0);
    body->setContentsMargins(0, 10, 0, 0);
    planFrame = make_panel(mainFrame, "planFrame");
    planFrame->setMinimumSize(0, 0);
    auto* plan = new QHBoxLayout(planFrame);
    plan->setObjectName("horizontalLayout_2");
    planRadio = new QRadioButton("Planned", planFrame);
    planRadio->setObjectName("planRadio");
    planRadio->setIcon(QIcon(":/images/32/Todo.png"));
    actualRadio = new QRadioButton("Actual", planFrame);
    actualRadio->setObjectName("actualRadio");
    actualRadio->setIcon(QIcon(":/images/32/TodoComplete.png"));
    plan->addWidget(planRadio);
    plan->addWidget(actualRadio);
    body->addWidget(planFrame);
    auto* searchRow = new QHBoxLayout();
    searchRow->setObjectName("horizontalLayout");
    auto* grid = new QGridLayout();
    grid->setObjectName("gridLayout");
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(0);
    searchLabel = new QLabel("Search", mainFrame);
    searchLabel->setObjectName("searchLabel");
    searchField = new QLineEdit(mainFrame);
    searchField->setObjectName("searchField");
    searchField->setToolTip(
        "Type the name of the food or exercise into this field to find it in the list.");
    searchField->setPlaceholderText("Start typing here to search for a food...");
    grid->addWidget(searchLabel, 0, 0);
    grid->addWidget(searchField, 0, 1);
    searchRow->addLayout(grid);
    searchRow->setContentsMargins(5, 5, 5, 5);
    body->addLayout(searchRow);
    inputList = new OmTreeWidgetQt(mainFrame);
    inputList->setObjectName("inputList");
    inputList->setFocusPolicy(Qt::WheelFocus);
    inputList->setHeaderLabels({"Food"});
    inputList->setToolTip("The list of foods/exercises that you can select from.");
    body->addWidget(inputList, 1);
    layout->addWidget(mainFrame, 1);
    end_bars(layout);
    setTabOrder(searchField, planRadio);
    setTabOrder(planRadio, actualRadio);
    setTabOrder(actualRadio, inputList);
    connect(searchField, &QLineEdit::textChanged, this,
            &OmDInputSelectQt::on_searchField_textChanged);
    set_defaults(false);
    {
        // Without the blocker, setText would run on_searchField_textChanged, which clears the
        // selection and displays the list while the dialog is still being built. m_search already
        // holds the text.
        const QSignalBlocker block(searchField);
        searchField->setText(QString::fromStdString(m_search));
    }
    OmNuttab* table = food_table();
    if (m_input != nullptr && table != nullptr) {
        // Finds the table's entry through the external id the input carries. The id selected is
        // the table's own, because the list shows table rows when m_input is set.
        if (const OmDInput* entry = table->calC().get_input_ext_id(m_input->get_extid())) {
            inputList->m_selected.add(OmId(entry->get_id(), -1, -1));
        }
    }
}

// Connects the caller's slot before the dialog runs, so that the answer can't be missed. If that
// fails the dialog has not been shown yet and is deleted here. A return of OmErrC_ok tells that
// the dialog ran, not that something was chosen.
int OmDInputSelectQt::start_select(ZaZorad& ririz, bool food, bool planned, bool planFixed,
                                   const string& category, const string& search, OmDInput* input,
                                   const OmSlotQt& slot, QWidget* parent)
{
    auto* dialog =
        new OmDInputSelectQt(ririz, food, planned, planFixed, category, search, input, parent);
    const int c = slot.connect(dialog, "2finished_closing(int)");
    if (isomwarn(c)) {
        delete dialog;
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    // The run's value is the answer, which has reached the slot already.
    OmWidgetMgrQt::exec_dialog(*dialog);
    return OmErrC_ok;
}

std::ostream& OmDInputSelectQt::dump(std::ostream& os, int indent) const
{
    OmDump d("InputSelectQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmDInputSelectQt::set_defaults(bool base)
{
    if (base) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_okcancel(this, &OmDInputSelectQt::ok_pressed, this,
                            &OmDInputSelectQt::cancel_pressed);
    // Add and Web make no sense while an existing input is being updated. The test of addButton
    // keeps a second call from adding the pair again.
    if (m_input == nullptr && addButton == nullptr) {
        // Inserted at the start: Add, Web, then the stretch.
        const bool large = !QIcon(":/LibGui/images/32/Web.png").availableSizes().isEmpty();
        // Web is added first because a later button goes in front of it, which leaves Add at the
        // very start.
        webButton = buttonBox->add_button(
            large ? ":/LibGui/images/32/Web.png" : ":/LibGui/images/16/Web.png",
            "Add a new food from the web.", true, true, this, &OmDInputSelectQt::web_pressed, "");
        webButton->setObjectName("webButton");
        addButton = buttonBox->add_button(":/LibGui/images/32/Add.png",
                                          m_food ? "Add a new food." : "Add a new exercise.", true,
                                          false, this, &OmDInputSelectQt::add_pressed, "Ctrl+I");
        addButton->setObjectName("addButton");
    }
    buttonBox->add_help(this, "cal_inputselect.html",
                        "This main window lets select the food or exercise to add to the ririz.");
    connect(this, &OmDialogQt::reject_dialog, this, &OmDInputSelectQt::cancel_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::accept_dialog, this, &OmDInputSelectQt::ok_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::finish_opening100, this, &OmDInputSelectQt::dialog_shown,
            Qt::UniqueConnection);
    connect(inputList, &OmTreeWidgetQt::idSelected, this, &OmDInputSelectQt::list_selected,
            Qt::UniqueConnection);
}

// Sets the guide and the radio buttons, then fills the list. Exercises come from the ririz alone.
// Foods are looked for in the ririz first, and an empty result switches to the food-composition
// table; without such a table the list stays empty and no error is reported.
int OmDInputSelectQt::update_display()
{
    if (!m_ririz.calC().first_record(-1).is_ok()) {
        guideForm->show();
        omhandle_error(guideForm->initialise("guide_select.html", false), 2);
    } else {
        guideForm->hide();
    }
    planFrame->setVisible(!m_planFixed);
    if (m_planned) {
        planRadio->setChecked(true);
    } else {
        actualRadio->setChecked(true);
    }
    if (!m_food) {
        return display_exercise(*inputList, m_ririz, m_search, m_category, inputList->m_selected,
                                31, m_selected);
    }
    if (!m_useFoodDB && m_input == nullptr) {
        OM_PROPAGATE(display_foods(*inputList, m_ririz, m_search, m_category, inputList->m_selected,
                                   31, m_selected));
        if (inputList->topLevelItemCount() > 0) {
            return OmErrC_ok;
        }
        m_useFoodDB = true;
        // Notes how long the search was when the own foods ran out, counted in QString characters
        // as in on_searchField_textChanged, not in UTF-8 bytes.
        m_foodDBLength = static_cast<int>(QString::fromStdString(m_search).size());
    }
    OmNuttab* table = food_table();
    if (table == nullptr) {
        return OmErrC_ok;
    }
    return display_foods(*inputList, *table, m_search, m_category, inputList->m_selected, 31,
                         m_selected);
}

void OmDInputSelectQt::on_searchField_textChanged(const QString& text)
{
    // Returns to the own foods once the text is shorter than at the switch. If "quin" found
    // nothing, the length is 4: "quino" stays with the table, while "qui" has 3 characters and
    // searches the own foods again.
    if (text.size() < m_foodDBLength || m_foodDBLength < 0) {
        m_useFoodDB = false;
        m_foodDBLength = -1;
    }
    m_search = text.toUtf8().toStdString();
    // The old selection may hold an id from the other source, where the same number means a
    // different food.
    inputList->clear_selection();
    // update_display sets the radio buttons from m_planned, so the user's choice has to be read
    // back first or it would be lost.
    m_planned = planRadio->isChecked();
    omhandle_error(update_display(), 2);
}

void OmDInputSelectQt::dialog_shown()
{
    searchField->setFocus(Qt::OtherFocusReason);
    QGuiApplication::inputMethod()->show();
}

void OmDInputSelectQt::list_selected()
{
    if (is_closing()) {
        return;
    }
    const int id = inputList->m_selected.first_id();
    if (id < 0) {
        return;
    }
    m_selected = true;
    // A click on an own input confirms it at once. Other rows are ids of the food-composition
    // table and have to be copied in first.
    if (!m_useFoodDB && m_input == nullptr) {
        ok_pressed();
        return;
    }
    const int result = add_from_other(id);
    // Ends the dialog as cancelled when the row can't be found, which add_from_other reports as
    // OmErrC_okCancel. When omhandle_error gives 2 or more, the dialog stays open for another
    // choice.
    if (omhandle_error(result, 2) < 2 && result != OmErrC_ok) {
        cancel_pressed();
    }
}

void OmDInputSelectQt::ok_pressed()
{
    if (is_closing()) {
        return;
    }
    const int id = inputList->m_selected.first_id();
    const string kind = m_food ? "Food" : "Exercise";
    if (id < 0) {
        OmMessageBoxQt::information(this, "Select " + kind, "You need to select a " + kind + ".");
        return;
    }
    // Done on a row of the food-composition table copies it in, as a click
    // on the row does: its id is no input of this ririz.
    if (m_useFoodDB || m_input != nullptr) {
        const int result = add_from_other(id);
        if (omhandle_error(result, 2) < 2 && result != OmErrC_ok) {
            cancel_pressed();
        }
        return;
    }
    update_all_display();
    const OmDInput* input = m_ririz.calC().get_input_id(id);
    const bool immediate = input != nullptr && input->get_editvalues() != 0;
    // The sign carries the planned state: id 57 is answered as -57 when planned and as 57 when
    // actual. The second value tells whether the input has edit values set.
    dialog_done(planRadio->isChecked() ? -id : id, immediate);
}

void OmDInputSelectQt::cancel_pressed()
{
    if (is_closing()) {
        return;
    }
    inputList->m_selected.clear();
    dialog_done(0, false);
}

// Prepares the copy of a table row. The serving suggested to the user is that of the input being
// updated, if there is one, and otherwise that of the table entry.
int OmDInputSelectQt::add_from_other(int id)
{
    OmNuttab* table = food_table();
    const OmDInput* entry = table != nullptr ? table->calC().get_input_id(id) : nullptr;
    if (entry == nullptr) {
        return OmErrC_okCancel;
    }
    double size = entry->get_servingsize();
    string units = entry->get_servingunits();
    string name;
    if (m_input != nullptr) {
        size = m_input->get_servingsize();
        units = m_input->get_servingunits();
        name = m_input->get_servingname();
    }
    // When get_external() is empty the user is asked for a serving, and external_serve_selected
    // runs as the slot of that dialog. Otherwise it is called directly with OmErrC_ok.
    if (table->calC().get_external().empty()) {
        OM_PROPAGATE(OmDServeSizeQt::get_serving_size(size, name, OmUnits::unit_code(units),
                                                      entry->get_specificweight(), this,
                                                      "1external_serve_selected(int)", this));
        return OmErrC_ok;
    }
    external_serve_selected(OmErrC_ok);
    return OmErrC_ok;
}

// The slot receives a result and no id, so it reads the entry from the list's selection again; the
// selection must not change while the serving dialog is open.
void OmDInputSelectQt::external_serve_selected(int result)
{
    OmNuttab* table = food_table();
    const int entryId = inputList->m_selected.first_id();
    const OmDInput* entry = table != nullptr ? table->calC().get_input_id(entryId) : nullptr;
    if (result == OmErrC_okCancel || entry == nullptr) {
        cancel_pressed();
        return;
    }
    // The serving is changed on a copy, so the table's own entry keeps its values.
    OmDInput copy(*entry);
    double size = copy.get_servingsize();
    const string entryUnits = copy.get_servingunits();
    int unit = OmUnits::unit_code(entryUnits);
    // Must be the same test as in add_from_other, because the getters of OmDServeSizeQt hold this
    // row's answer only if the user was asked. The copy gets the weight, while size and unit keep
    // the serving as entered.
    if (table->calC().get_external().empty()) {
        if (!OmDServeSizeQt::get_serving_name().empty()) {
            copy.set_servingname(OmDServeSizeQt::get_serving_name());
        }
        copy.set_servingsize(OmDServeSizeQt::get_weight(), true);
        unit = OmDServeSizeQt::get_units();
        size = OmDServeSizeQt::get_serving_size();
    }
    OmCalMgr& cal = m_ririz.cal();
    OmDInput* target = m_input;
    // A unit without a known code keeps the entry's own text.
    const string unitName = unit >= 0 ? OmUnits::get_unit_name(unit) : entryUnits;
    if (target == nullptr) {
        int newId = -1;
        if (omhandle_error(cal.add_external_input(copy, table->calC(), newId), 2) > 1) {
            return;
        }
        target = cal.get_input_id(newId);
    } else {
        if (omhandle_error(cal.update_external(*target, copy, table->calC()), 2) > 1) {
            return;
        }
        // Read before set_servingunits below replaces it.
        const int own = OmUnits::unit_code(target->get_servingunits());
        // Expresses one new unit in the input's present unit by way of the base unit: from
        // kilograms to grams, 1.0 becomes 1000. If either unit has no code there is nothing to
        // convert by, and the serving size is passed on instead.
        const double converted =
            own < 0 || unit < 0 ? size : OmUnits::to_unit(OmUnits::from_unit(1.0, unit), own);
        cal.change_input_units(*target, unitName, 1.0, converted);
    }
    if (target == nullptr) {
        cancel_pressed();
        return;
    }
    target->set_servingsize(size, false);
    target->set_servingunits(unitName);
    // Applies to a newly added food and not to an updated input. The editor then calls
    // new_input_edit itself, so this method must return without calling it too.
    if (m_input == nullptr &&
        omparam()->get_system_value(OmCalMgr::C_ParamEditTransferredFood) == "1") {
        omhandle_error(OmDInputEditQt::start_edit(m_ririz, target->get_id(), true, true, false,
                                                  false, false, this, "1new_input_edit(int)", this),
                       2);
        return;
    }
    new_input_edit(target->get_id());
}

void OmDInputSelectQt::new_input_edit(int inputId)
{
    // A negative id means that the editor ended without an input.
    if (inputId < 0) {
        cancel_pressed();
        return;
    }
    // The chosen input is now one of this ririz: confirm it as such.
    m_useFoodDB = false;
    // ok_pressed tests both this and m_useFoodDB. If either stayed set, it would look the new id
    // up in the food-composition table and start copying again.
    m_input = nullptr;
    inputList->m_selected.clear();
    inputList->m_selected.add(OmId(inputId, -1, -1));
    ok_pressed();
}

void OmDInputSelectQt::add_pressed()
{
    omhandle_error(OmDInputEditQt::start_edit(m_ririz, -1, false, m_food, false, false, false, this,
                                              "1new_input_edit(int)", this),
                   2);
}

// Accepts http and https addresses that name a host. A bare host name fails because QUrl finds no
// scheme in it, and a file address fails on its scheme.
bool OmDInputSelectQt::is_web_address(const string& url)
{
    const QUrl address(QString::fromUtf8(url.c_str()), QUrl::TolerantMode);
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty() &&
           (scheme == "http" || scheme == "https");
}

void OmDInputSelectQt::web_pressed()
{
    const string url = omparam()->get_system_value(OmCalMgr::C_ParamWebSearch);
    if (url.empty()) {
        // Returns after asking; confirm_web stores the answer and calls this method again, which
        // then finds an address and goes on.
        omhandle_error(OmDetailsEditQt::start(this, &OmDInputSelectQt::confirm_web,
                                              "You don't have a web search URL set up yet.\n"
                                              "1. Open your web browser.\n"
                                              "2. Go to whichever online food database you use.\n"
                                              "3. Go to the search function in that database.\n"
                                              "4. Copy the URL from the address field of your "
                                              "browser.\n"
                                              "5. Paste it into the field below...",
                                              "", this),
                       2);
        return;
    }
    // Only a web page goes to the desktop: a file or program address could
    // start something on this computer.
    if (!is_web_address(url)) {
        OmMessageBoxQt::information(this, "Web Search",
                                    "The web search address must start with http:// or https://.");
        return;
    }
    const OmScreenHooks& hooks = om_screen_hooks();
    // The hook may be unset. No page is opened then, but the editor for the new input still
    // starts.
    if (hooks.open_url) {
        hooks.open_url(QUrl(QString::fromUtf8(url.c_str()), QUrl::TolerantMode)
                           .toString(QUrl::FullyEncoded)
                           .toStdString());
    }
    omhandle_error(OmDInputEditQt::start_edit(m_ririz, -1, false, m_food, false, true, false, this,
                                              "1new_input_edit(int)", this),
                   2);
}

// Takes the text by value so that it can be trimmed in place. Empty text ends quietly with nothing
// stored.
void OmDInputSelectQt::confirm_web(string url)
{
    url = QString::fromUtf8(url.c_str()).trimmed().toUtf8().toStdString();
    if (url.empty()) {
        return;
    }
    if (!is_web_address(url)) {
        OmMessageBoxQt::information(this, "Web Search",
                                    "The web search address must start with http:// or https://.");
        return;
    }
    // Stored after the check, so a refused address does not replace the setting, and before
    // web_pressed, which reads the setting and would ask again if it were still empty.
    omparam()->set_system_value(OmCalMgr::C_ParamWebSearch, url);
    web_pressed();
}

std::ostream& operator<<(std::ostream& os, const OmDInputSelectQt& dialog)
{
    return dialog.dump(os, 0);
}
