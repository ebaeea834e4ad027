/*
 * Builds the fasting form and moves its values between the widgets and m_fast, the working copy.
 * Call initialise first: until it has set m_ririz, update_display, read_display and fast_toggled
 * return without doing anything. After that update_display writes the copy into the widgets and
 * read_display takes the widgets back into the copy. A click on the checkbox goes through
 * fast_toggled, which changes the copy and then redraws the form from it.
 */
#include "omdcalfastqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibCore/omunits.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omselectlistqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdcalvalue.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <ostream>

void Ui_OmDCalFastQt::setupUi(QWidget* form)
{
    form->setObjectName("OmDCalFastQt");
    form->resize(400, 406);
    form->setWindowTitle("Form");
    auto* outer = new QVBoxLayout(form);
    outer->setObjectName("verticalLayout");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    mainFrame = new QFrame(form);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setStyleSheet("background: white;");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    auto* body = new QVBoxLayout(mainFrame);
    body->setObjectName("verticalLayout_2");
    fastCheckbox = new QCheckBox("Do you use fasting on set days", mainFrame);
    fastCheckbox->setObjectName("fastCheckbox");
    body->addWidget(fastCheckbox);
    daysList = new OmSelectListQt(mainFrame);
    daysList->setObjectName("daysList");
    daysList->setRootIsDecorated(false);
    daysList->setColumnCount(2);
    daysList->setHeaderLabels({"", "Fast on these days"});
    body->addWidget(daysList);
    energyLabel = new QLabel("Maximum energy intake", mainFrame);
    energyLabel->setObjectName("energyLabel");
    body->addWidget(energyLabel);
    auto* row = new QHBoxLayout();
    row->setObjectName("horizontalLayout");
    energyField = new OmLineEditQt(mainFrame);
    energyField->setObjectName("energyField");
    row->addWidget(energyField);
    unitsCombo = new OmComboBoxQt(mainFrame);
    unitsCombo->setObjectName("unitsCombo");
    unitsCombo->setMinimumWidth(120);
    row->addWidget(unitsCombo);
    body->addLayout(row);
    remindCheckbox = new QCheckBox("Remind me each week to set fasting days.", mainFrame);
    remindCheckbox->setObjectName("remindCheckbox");
    body->addWidget(remindCheckbox);
    outer->addWidget(mainFrame);
}

OmDCalFastQt::OmDCalFastQt(QWidget* parent) : OmWidgetQt(parent)
{
    ui.setupUi(this);
    set_defaults(false);
}

OmDCalFastQt::~OmDCalFastQt() = default;

std::ostream& OmDCalFastQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDCalFastQt", os, indent);
    d.write_heading("Base Class");
    OmWidgetQt::dump(os, indent + 1);
    return os;
}

// UniqueConnection lets this run again after the constructor without fast_toggled being called
// twice for one click. The connection needs the checkbox, so setupUi has to come first.
void OmDCalFastQt::set_defaults(bool all)
{
    if (all) {
        OmWidgetQt::set_defaults(true);
    }
    connect(ui.fastCheckbox, &QCheckBox::toggled, this, &OmDCalFastQt::fast_toggled,
            Qt::UniqueConnection);
}

int OmDCalFastQt::initialise(ZaZorad& ririz)
{
    m_ririz = &ririz;
    m_fast = ririz.calC().get_fast();
    return OmErrC_ok;
}

int OmDCalFastQt::update_display()
{
    if (m_ririz == nullptr) {
        return OmErrC_ok;
    }
    const std::vector<int>& days = m_fast.get_days();
    {
        // When the state changes, setChecked emits toggled, which would enter fast_toggled, run
        // set_fast on the copy and start a second update_display inside this one.
        const QSignalBlocker block(ui.fastCheckbox);
        ui.fastCheckbox->setChecked(!days.empty());
    }
    // An empty day list in the copy means no fasting: the checkbox is off, and the energy text and
    // the list are emptied. The units and the reminder keep what they last showed.
    if (days.empty()) {
        ui.energyField->set_text("", true);
        ui.daysList->m_ticked.clear();
        ui.daysList->clear();
        return OmErrC_ok;
    }
    const OmCalMgr& cal = m_ririz->calC();
    const OmDCalTarget* energy = cal.get_target_value(0);
    if (energy != nullptr) {
        ui.energyField->set_text(
            OmUnits::to_text(m_fast.get_energy(), energy->get_units(), -1, true, false), true);
    }
    OM_PROPAGATE(ui.daysList->start_refill());
    ui.daysList->m_ticked.clear();
    const int first = omlocale()->get_firstday();
    for (int i = 0; i < 7; ++i) {
        // The week starts on the locale's first day and wraps round: with first = 5 the rows are
        // 5, 6, 0, 1, 2, 3, 4. The row id is the day number itself, so read_display can store the
        // ticked ids as days without translating them.
        const int day = (first + i) % 7;
        ui.daysList->add(OmId(day, -1, -1), omlocale()->weekday_name(day, false),
                         std::find(days.begin(), days.end(), day) != days.end());
    }
    OM_PROPAGATE(ui.daysList->complete_refill());
    if (energy != nullptr) {
        OmIdString units;
        if (const OmDCalValue* value = cal.get_value_by_id(0)) {
            units = OmUnits::get_units(value->get_unit_type());
        }
        // The ids in this box are unit ids: read_display hands the current one to from_text to
        // interpret the typed energy.
        OM_PROPAGATE(ui.unitsCombo->load(units, OmId(energy->get_units(), -1, -1)));
    }
    ui.remindCheckbox->setChecked(m_fast.get_doreview());
    return OmErrC_ok;
}

int OmDCalFastQt::read_display(bool final)
{
    if (m_ririz == nullptr) {
        return OmErrC_ok;
    }
    m_fast.edit_days() = ui.daysList->m_ticked.get_ids();
    m_fast.set_energy(
        OmUnits::from_text(ui.energyField->get_text(), ui.unitsCombo->get_current_id().m_id, true));
    m_fast.set_doreview(ui.remindCheckbox->isChecked());
    // mark_review runs on the copy before the assignment, so the manager's plan receives the mark
    // too. A read that is not final stops at the copy and leaves the manager as it was.
    if (final) {
        m_fast.mark_review();
        m_ririz->cal().edit_fast() = m_fast;
    }
    return OmErrC_ok;
}

void OmDCalFastQt::fast_toggled(bool checked)
{
    if (m_ririz == nullptr) {
        return;
    }
    m_fast.set_fast(checked, m_ririz->calC().get_male());
    // A slot has no caller that could take an error code, so the error is handled here.
    omhandle_error(update_display(), 2);
}

std::ostream& operator<<(std::ostream& os, const OmDCalFastQt& form)
{
    return form.dump(os, 0);
}
