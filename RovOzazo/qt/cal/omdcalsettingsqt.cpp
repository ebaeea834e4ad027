/*
 * Shows and stores the calorie preferences: two tick lists of targets and a few numbers.
 * update_display() copies the calorie manager's state into the widgets and read_form() writes it
 * back, so the two have to cover the same settings. A tick in the graph list takes a shorter path
 * through graph_ticked(), which stores the whole form at once, picks the main target and shows the
 * result. The order of the ticks in the graph list matters, as the last one names the main target.
 */
#include "omdcalsettingsqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <ostream>

namespace
{

// A whole number in base 10; anything else is 0.
int whole_number(const OmLineEditQt& field)
{
    bool ok = false;
    // toInt() also reports failure for empty text and for numbers that do not fit an int. So " 12
    // " gives 12, while "", "3.5" and "12a" give 0.
    const int n = field.text().trimmed().toInt(&ok, 10);
    return ok ? n : 0;
}

} // namespace

void Ui_OmDCalSettingsQt::setupUi(QWidget* page)
{
    page->setObjectName("OmDCalSettingsQt");
    page->resize(321, 399);
    page->setWindowTitle("Form");
    verticalLayout = new QVBoxLayout(page);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(3);
    verticalLayout->setContentsMargins(3, 3, 3, 3);
    targetList = new OmTreeWidgetQt(page);
    targetList->setObjectName("targetList");
    targetList->setRootIsDecorated(false);
    targetList->setHeaderLabels({"Show target on home page."});
    verticalLayout->addWidget(targetList);
    graphList = new OmTreeWidgetQt(page);
    graphList->setObjectName("graphList");
    graphList->setRootIsDecorated(false);
    graphList->setHeaderLabels({"Show target on home graph."});
    verticalLayout->addWidget(graphList);
    fieldFrame = new QFrame(page);
    fieldFrame->setObjectName("fieldFrame");
    fieldFrame->setFrameShape(QFrame::StyledPanel);
    fieldFrame->setFrameShadow(QFrame::Raised);
    gridLayout = new QGridLayout(fieldFrame);
    gridLayout->setObjectName("gridLayout");
    gridLayout->setSpacing(3);
    gridLayout->setContentsMargins(3, 3, 3, 3);
    daysField = new OmLineEditQt(fieldFrame);
    daysField->setObjectName("daysField");
    daysField->setMaximumWidth(50);
    // The hint merely steers on-screen keyboards and does not stop other characters from being
    // typed; whole_number() turns those into 0 when the form is read.
    daysField->setInputMethodHints(Qt::ImhDigitsOnly);
    daysField->setMaxLength(5);
    daysField->setPlaceholderText("");
    gridLayout->addWidget(daysField, 0, 0);
    daysLabel = new QLabel("Number of days for home graph", fieldFrame);
    daysLabel->setObjectName("daysLabel");
    gridLayout->addWidget(daysLabel, 0, 1);
    suggestField = new OmLineEditQt(fieldFrame);
    suggestField->setObjectName("suggestField");
    suggestField->setMaximumWidth(50);
    gridLayout->addWidget(suggestField, 1, 0);
    suggestLabel = new QLabel("Number of suggestions to show", fieldFrame);
    suggestLabel->setObjectName("suggestLabel");
    gridLayout->addWidget(suggestLabel, 1, 1);
    goalCheck = new QCheckBox("Show food/exercise goals in list", fieldFrame);
    goalCheck->setObjectName("goalCheck");
    gridLayout->addWidget(goalCheck, 2, 0, 1, 2);
    verticalLayout->addWidget(fieldFrame);
}

OmDCalSettingsQt::OmDCalSettingsQt(ZaZorad& ririz, QWidget* parent)
    : OmSettingsFormQt(parent), m_ririz(ririz)
{
    // The widget pointers are null until setupUi() has run, and set_defaults() uses them straight
    // away.
    ui.setupUi(this);
    set_defaults(false);
}

std::ostream& OmDCalSettingsQt::dump(std::ostream& os, int indent) const
{
    OmDump d("HomeSettingsQt", os, indent);
    d.write_heading("Base Class");
    OmSettingsFormQt::dump(os, indent + 1);
    return os;
}

void OmDCalSettingsQt::set_defaults(bool all)
{
    if (all) {
        OmSettingsFormQt::set_defaults(true);
    }
    for (OmTreeWidgetQt* list : {ui.targetList, ui.graphList}) {
        list->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
        list->set_mode(2, 0);
    }
    ui.daysField->set_focusselect(true);
    // set_defaults() can be called again later; the unique connection keeps one tick from running
    // graph_ticked() several times.
    connect(ui.graphList, &OmTreeWidgetQt::tick_changed, this, &OmDCalSettingsQt::graph_ticked,
            Qt::UniqueConnection);
}

int OmDCalSettingsQt::update_display()
{
    const OmCalMgr& cal = m_ririz.calC();
    const OmPtrArray<OmDCalTarget> targets = cal.get_sorted_targets();
    OM_PROPAGATE(ui.targetList->start_refill());
    // These ticks are thrown away and taken from the targets on each call, so ticks not yet stored
    // by read_form() are lost here.
    ui.targetList->m_ticked.clear();
    for (const OmDCalTarget* target : targets) {
        const OmId id(target->get_id(), -1, -1);
        if (target->get_showhome()) {
            ui.targetList->m_ticked.add(id);
        }
        ui.targetList->add(id, {target->get_name()});
    }
    OM_PROPAGATE(ui.targetList->complete_refill());
    OM_PROPAGATE(ui.graphList->start_refill());
    // The ticks keep the order they were made in, so the list is only
    // rebuilt from the targets when it holds different ones.
    OmIdList graphTicks;
    for (const OmDCalTarget* target : targets) {
        if (target->get_showgraph()) {
            graphTicks.add(OmId(target->get_id(), -1, -1));
        }
    }
    // Compares the two as sets: equal size, and each wanted id ticked. If the user ticked 7 and
    // then 3 while the targets are sorted 3, 7, the lists count as the same and the order 7, 3
    // survives. Copying would make 7 the last tick, and the next change could pick the wrong main
    // target.
    bool same = graphTicks.size() == ui.graphList->m_ticked.size();
    for (const OmId& id : graphTicks) {
        same = same && ui.graphList->m_ticked.is_marked(id);
    }
    if (!same) {
        ui.graphList->m_ticked = graphTicks;
    }
    const int main = cal.get_mainhome();
    for (const OmDCalTarget* target : targets) {
        // The star marks the graph's current main target.
        ui.graphList->add(OmId(target->get_id(), -1, -1),
                          {(target->get_id() == main ? "*" : "") + target->get_name()});
    }
    OM_PROPAGATE(ui.graphList->complete_refill());
    ui.daysField->set_text(std::to_string(cal.get_homedays()), true);
    ui.goalCheck->setChecked(cal.get_targetgoals());
    ui.suggestField->set_text(std::to_string(cal.get_suggectcount()), true);
    return OmErrC_ok;
}

// Being const covers just the form: the targets and settings behind m_ririz are changed. Each
// target is written, ticked or not, so clearing a tick clears its flag too.
int OmDCalSettingsQt::read_form() const
{
    OmCalMgr& cal = m_ririz.cal();
    const OmIdList home = ui.targetList->m_ticked;
    const OmIdList graph = ui.graphList->m_ticked;
    for (int i = 0; i < cal.get_ntargets(); ++i) {
        OmDCalTarget* target = cal.get_target_no(i);
        if (target == nullptr) {
            continue;
        }
        target->set_showhome(home.is_marked(target->get_id(), -1, -1));
        target->set_showgraph(graph.is_marked(target->get_id(), -1, -1));
    }
    cal.set_homedays(whole_number(*ui.daysField));
    cal.set_targetgoals(ui.goalCheck->isChecked());
    cal.set_suggectcount(whole_number(*ui.suggestField));
    return OmErrC_ok;
}

void OmDCalSettingsQt::graph_ticked()
{
    // The form is stored before it is redrawn, because update_display() refills everything from
    // the targets and would otherwise drop the new tick.
    omhandle_error(read_form(), 2);
    const OmIdList& ticked = ui.graphList->m_ticked;
    // After ticking 7 and then 3, target 3 is the main one; unticking 3 hands the role back to 7.
    // With no ticks left, -1 stands for no main target.
    m_ririz.cal().set_mainhome(ticked.size() > 0 ? ticked[ticked.size() - 1].m_id : -1);
    omhandle_error(update_display(), 2);
}

std::ostream& operator<<(std::ostream& os, const OmDCalSettingsQt& page)
{
    return page.dump(os, 0);
}
