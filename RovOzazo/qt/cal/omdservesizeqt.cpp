/*
 * Asks for a serving's name, size and unit and works out its weight. The answer is left in static
 * members, so it outlasts the dialog and is overwritten by the next one. The constructor stores
 * the starting values there, update_display shows them, and read_display replaces them with what
 * was entered. Clicking a row of the table of common servings fills the fields and accepts the
 * dialog in one step. Volumes are offered when a specific gravity is given, since it is needed to
 * turn them into weight.
 */
#include "omdservesizeqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibCore/omunits.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/dialogs/omguideformqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include <ostream>

// These four are shared by all dialogs of this class, so a caller should take the results before
// another one is opened.
double OmDServeSizeQt::m_weight = 1.0;
double OmDServeSizeQt::m_serving = 1.0;
std::string OmDServeSizeQt::m_servingName = "Serve";
int OmDServeSizeQt::m_units = -1;

namespace
{

// One row of the list, in column order. The name is what ends up in the name field, while the
// comment is there to tell apart rows with the same name, such as the three bowls. The size is a
// plain number with a point as decimal mark, whatever the locale.
struct Serve {
    const char* name;
    const char* comment;
    const char* size;
    // Has to be spelt exactly like the unit's name in the combo, which is searched for this text
    // when the row is clicked.
    const char* units;
};

const Serve C_Serves[] = {
    {"Biscuit", "Biscuit (medium)", "15", "g"},
    {"Bowl", "Bowl (1 cup of cereal)", "30", "g"},
    {"Bowl", "Bowl (1/2 cup of rice)", "80", "g"},
    {"Bowl", "Bowl (pasta)", "120", "g"},
    {"Slice", "Bread (slice)", "35", "g"},
    {"Roll", "Bread (roll)", "65", "g"},
    {"Bucket", "Bucket (chips)", "150", "g"},
    {"Piece", "Fruit (small)", "100", "g"},
    {"Piece", "Fruit (medium)", "150", "g"},
    {"Piece", "Fruit (large)", "220", "g"},
    {"Steak", "Meat (steak medium)", "150", "g"},
    {"Patty", "Meat (burger patty)", "85", "g"},
    {"Slice", "Meat (thin slice)", "50", "g"},
    {"Teaspoon", "Teaspoon (level)", "5", "g"},
    {"Tablespoon", "Table Spoon (level)", "20", "g"},
    {"Can", "Can (beer/soft drink)", "375", "ml"},
    {"Cup", "Cup", "250", "ml"},
    {"Glass", "Glass (average)", "200", "ml"},
    {"Glass", "Glass (small wine)", "120", "ml"},
    {"Glass", "Glass (large wine)", "160", "ml"},
};

const char* const C_Guide = "guide_serve_size.html";

} // namespace

OmDServeSizeQt::OmDServeSizeQt(double serving, const std::string& name, int units, double gravity,
                               QWidget* parent)
    : OmBarDialogQt(parent)
{
    QVBoxLayout* layout = begin_bars("OmDServeSizeQt", 580, 437, "Serving Size");
    setWindowIcon(QIcon(":/images/original/OrvanePlatewell.png"));
    guideForm = new OmGuideFormQt(this);
    guideForm->setObjectName("guideForm");
    guideForm->setMaximumHeight(100);
    layout->addWidget(guideForm);
    QFrame* mainFrame = make_panel(this, "mainFrame");
    auto* grid = new QGridLayout(mainFrame);
    grid->setObjectName("gridLayout");
    serveList = new OmTreeWidgetQt(mainFrame);
    serveList->setObjectName("serveList");
    serveList->setColumnCount(4);
    serveList->setHeaderLabels({"Serve", "Comment", "Size", "Units"});
    serveList->setRootIsDecorated(false);
    grid->addWidget(serveList, 0, 0, 1, 2);
    serveNameField = new OmLineEditQt(mainFrame);
    serveNameField->setObjectName("serveNameField");
    serveNameField->setToolTip("The name of the server (i.e. Bowl, Cup, Slice)");
    serveNameField->setStatusTip("The name of the server (i.e. Bowl, Cup, Slice)");
    grid->addWidget(serveNameField, 1, 0);
    auto* nameLabel = new QLabel("Serve Name", mainFrame);
    nameLabel->setObjectName("serveNameLabel");
    grid->addWidget(nameLabel, 1, 1);
    sizeField = new OmLineEditQt(mainFrame);
    sizeField->setObjectName("sizeField");
    sizeField->setToolTip("The size of the serve.");
    sizeField->setStatusTip("The size of the serve.");
    grid->addWidget(sizeField, 2, 0);
    unitsCombo = new OmComboBoxQt(mainFrame);
    unitsCombo->setObjectName("unitsCombo");
    unitsCombo->setToolTip("The units the serve size is recorded in.");
    unitsCombo->setStatusTip("The units the serve size is recorded in.");
    grid->addWidget(unitsCombo, 2, 1);
    layout->addWidget(mainFrame, 1);
    end_bars(layout);
    setTabOrder(serveList, serveNameField);
    setTabOrder(serveNameField, sizeField);
    setTabOrder(sizeField, unitsCombo);
    connect(serveList, &QTreeWidget::itemClicked, this, &OmDServeSizeQt::on_serveList_itemClicked);
    // Must run before the assignments below: it resets the same members to 1.0, -1 and 0.0, and in
    // the other order the caller's values would be lost.
    set_defaults(false);
    m_serving = serving;
    m_servingName = name.empty() ? "Serve" : name;
    m_specificGravity = gravity;
    m_units = units;
}

int OmDServeSizeQt::get_serving_size(double serving, const std::string& name, int units,
                                     double gravity, QObject* receiver, const std::string& slot,
                                     QWidget* parent)
{
    auto* dialog = new OmDServeSizeQt(serving, name, units, gravity, parent);
    // The receiver is optional; without one the dialog still runs, and the answer can be found in
    // the static members.
    if (receiver != nullptr && !slot.empty()) {
        // Connected before the dialog runs, so that its closing cannot be missed. The 2 is the
        // mark that Qt's SIGNAL macro puts before a signal's name.
        const int c = OmSlotQt(receiver, slot).connect(dialog, "2finished_closing(int)");
        // The dialog has not yet been passed to OmWidgetMgrQt, so it has to be deleted here.
        if (isomwarn(c)) {
            delete dialog;
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
    }
    OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*dialog));
    return OmErrC_ok;
}

std::ostream& OmDServeSizeQt::dump(std::ostream& os, int indent) const
{
    OmDump d("ServeSizeQt", os, indent);
    d.add("m_weight", m_weight);
    d.add("m_serving", m_serving);
    d.add("m_servingName", m_servingName);
    d.add("m_units", m_units);
    d.add("m_specificGravity", m_specificGravity);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

// Besides setting up the buttons this resets the shared static results, so calling it discards the
// answer of an earlier dialog too.
void OmDServeSizeQt::set_defaults(bool base)
{
    if (base) {
        OmDialogQt::set_defaults(true);
    }
    m_specificGravity = 0.0;
    m_weight = 1.0;
    m_serving = 1.0;
    m_units = -1;
    buttonBox->set_link(mButtonBox);
    buttonBox->add_okcancel(this, &OmDServeSizeQt::ok_pressed, this,
                            &OmDServeSizeQt::cancel_pressed);
    buttonBox->add_help(this, "cal_serve.html", "This lets you edit a food serving size.");
    serveList->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
    // A unique connection is not made twice, so repeated calls do not make one reject or accept
    // run its handler several times.
    connect(this, &OmDialogQt::reject_dialog, this, &OmDServeSizeQt::cancel_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::accept_dialog, this, &OmDServeSizeQt::ok_pressed,
            Qt::UniqueConnection);
}

int OmDServeSizeQt::update_display()
{
    if (guideForm->is_shown(C_Guide)) {
        guideForm->hide();
    } else {
        guideForm->show();
        omhandle_error(guideForm->initialise(C_Guide, true), 2);
    }
    sizeField->set_text(omlocale()->to_string(m_serving, "%g"), true);
    serveNameField->set_text(m_servingName, true);
    OmIdString units = OmUnits::get_units(1);
    // Turning a volume into a weight needs the specific gravity, so volume units join the list
    // when one is known.
    if (m_specificGravity > 0.0) {
        const OmIdString volume = OmUnits::get_units(2);
        for (int r = 0; r < volume.size(); ++r) {
            units.add(volume.get_row_id(r), volume.get_row_name(r));
        }
    }
    OM_PROPAGATE(unitsCombo->load(units, OmId(m_units, -1, -1)));
    OM_PROPAGATE(serveList->start_refill());
    for (const Serve& s : C_Serves) {
        // The same rule for the table: with no gravity the cans, cups and glasses are left out, as
        // their unit is not in the combo.
        if (std::string(s.units) == "ml" && m_specificGravity == 0.0) {
            continue;
        }
        // Creating the item with the tree as its parent also appends it, and the tree then owns
        // it.
        auto* row = new QTreeWidgetItem(serveList);
        row->setText(0, s.name);
        row->setText(1, s.comment);
        row->setText(2, s.size);
        row->setText(3, s.units);
    }
    OM_PROPAGATE(serveList->complete_refill());
    return OmErrC_ok;
}

// The order matters: the weight is worked out from the size and unit read just before it. The
// argument is ignored.
int OmDServeSizeQt::read_display(bool)
{
    // Read through the locale it was shown with.
    m_serving = omlocale()->to_double(sizeField->get_text());
    m_units = unitsCombo->get_current_id().m_id;
    m_weight = OmUnits::from_unit(m_serving, m_units);
    m_servingName = serveNameField->get_text();
    // For a volume, from_unit gives an amount that still has to become a weight. A result of 0.25
    // with a gravity of 1.03 gives 1000 * 0.25 * 1.03 = 257.5. Units of other base types keep the
    // from_unit result.
    if (OmUnits::get_base_type(m_units) == 2) {
        m_weight = 1000.0 * m_weight * m_specificGravity;
    }
    return OmErrC_ok;
}

// A click counts as a full answer. Choosing the can puts 375, Can and ml in the fields and then
// accepts, so the user does not press OK.
void OmDServeSizeQt::on_serveList_itemClicked(QTreeWidgetItem* item, int)
{
    if (item == nullptr || is_closing()) {
        return;
    }
    // The listed sizes are plain numbers; the field shows them as the locale does.
    sizeField->set_text(omlocale()->to_string(item->text(2).toDouble(), "%g"), true);
    serveNameField->set_text(item->text(0).toStdString(), true);
    const int index =
        unitsCombo->findText(item->text(3), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A unit that is not in the combo leaves the current selection in place.
    if (index >= 0) {
        unitsCombo->setCurrentIndex(index);
    }
    // ok_pressed reads the answer from the widgets, so the fields have to be filled before this
    // call.
    ok_pressed();
}

void OmDServeSizeQt::ok_pressed()
{
    // The OK button, the accept signal and a click in the list all lead here, so a call that
    // arrives while the dialog is closing is dropped.
    if (is_closing()) {
        return;
    }
    // An error handled at level 2 or above keeps the dialog open, so the entry can be changed and
    // tried again.
    if (omhandle_error(read_display(true), 2) < 2) {
        dialog_done(OmErrC_ok, false);
    }
}

void OmDServeSizeQt::cancel_pressed()
{
    if (is_closing()) {
        return;
    }
    // The fields are not read, so the static members still hold what they held before the cancel.
    // The result code is what tells this apart from OK.
    dialog_done(OmErrC_okCancel, false);
}

std::ostream& operator<<(std::ostream& os, const OmDServeSizeQt& dialog)
{
    return dialog.dump(os, 0);
}
