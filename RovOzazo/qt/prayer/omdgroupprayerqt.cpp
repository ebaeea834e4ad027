#include "omdgroupprayerqt.h"

#include "omdprayerprayqt.h"
#include "omprayerformqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omselectlistqt.h"
#include "LibObject/object/omidlist.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/prayer/omdprayer.h"
#include "RovOzazo/ririz/prayer/omdprayertype.h"
#include "RovOzazo/ririz/prayer/omprayermgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QFrame>
#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>
#include <ostream>

OmDGroupPrayerQt::OmDGroupPrayerQt(ZaZorad& ririz, int group, QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_group(group)
{
    if (objectName().isEmpty()) {
        setObjectName("OmDGroupPrayerQt");
    }
    resize(275, 415);
    verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName("verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    mButtonBox = prayerform::button_box(this, "mButtonBox");
    verticalLayout_2->addWidget(mButtonBox);
    mainFrame = new QFrame(this);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    verticalLayout = new QVBoxLayout(mainFrame);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    prayerList = new OmSelectListQt(mainFrame);
    prayerList->setObjectName("prayerList");
    prayerList->setRootIsDecorated(false);
    prayerList->setItemsExpandable(false);
    prayerList->setColumnCount(2);
    prayerList->headerItem()->setText(0, "1");
    prayerList->headerItem()->setText(1, "Summary");
    prayerList->header()->setVisible(false);
    prayerList->setToolTip(
        "<html><head/><body><p>The list of prayers for this group.</p><p>Click on the prayer "
        "summary to see the details (so you can pray).</p><p>Tick the tick box if someone else "
        "has prayed the prayer.</p><p>Prayed prayers move to the bottom of the "
        "list.</p></body></html>");
    verticalLayout->addWidget(prayerList);
    verticalLayout_2->addWidget(mainFrame);
    buttonBox = prayerform::button_box(this, "buttonBox");
    verticalLayout_2->addWidget(buttonBox);
    setWindowTitle("Group Prayer");
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
    OmDPrayer::set_currentgroup(m_group);
}

OmDGroupPrayerQt::~OmDGroupPrayerQt()
{
    OmDPrayer::set_currentgroup(-1);
}

int OmDGroupPrayerQt::start(ZaZorad& ririz, int group, QWidget* parent)
{
    auto* dialog = new OmDGroupPrayerQt(ririz, group, parent);
    OM_PROPAGATE(OmWidgetMgrQt::embed(*dialog, true, false));
    return OmErrC_ok;
}

std::ostream& OmDGroupPrayerQt::dump(std::ostream& os, int indent) const
{
    OmDump d("GroupPrayerQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmDGroupPrayerQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_close(this, &OmDGroupPrayerQt::close_pressed, "Finished praying.", false);
    buttonBox->add_help(this, "prayer_group_prayer.html",
                        "This page lets you pray in a prayer group.");
    connect(prayerList, &OmTreeWidgetQt::id_ticked, this, &OmDGroupPrayerQt::id_ticked,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::reject_dialog, this, &OmDGroupPrayerQt::close_pressed,
            Qt::UniqueConnection);
    prayerList->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
}

int OmDGroupPrayerQt::update_display()
{
    OmDPrayer::set_currentgroup(m_group);
    m_allPrayed = true;
    struct Row {
        std::string text;
        int id;
        bool needs;
    };
    std::vector<Row> rows;
    const OmPrayerMgr& mgr = m_ririz.prayerC();
    const OmPersonMgr& people = m_ririz.personC();
    const int n = mgr.get_nprayers();
    for (int i = 0; i < n; ++i) {
        const OmDPrayer* p = mgr.get_prayer_no(i);
        if (p == nullptr || p->get_prayergroup() != m_group) {
            continue;
        }
        const bool needs = p->needs_prayer(true, true);
        if (needs) {
            m_allPrayed = false;
        }
        rows.push_back({people.person_name_for_id(p->get_person()) + ": " + p->get_summary(),
                        p->get_id(), needs});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.text < b.text; });
    prayerList->m_ticked.clear();
    prayerList->start_refill();
    for (bool round : {true, false}) {
        for (const Row& r : rows) {
            if (r.needs == round) {
                prayerList->add(OmId(r.id, -1, -1), r.text, !round);
            }
        }
    }
    prayerList->complete_refill();
    return OmErrC_ok;
}

void OmDGroupPrayerQt::id_ticked(const OmId& id, bool checked)
{
    checkbox_checked(id.m_id, checked);
}

void OmDGroupPrayerQt::checkbox_checked(int id, bool checked)
{
    OmPrayerMgr& mgr = m_ririz.prayer();
    OmDPrayer* prayer = mgr.edit_prayer_id(id);
    if (prayer == nullptr) {
        return;
    }
    const OmDPrayerType* type = mgr.get_type_id(prayer->get_type());
    if (type == nullptr) {
        return;
    }
    if (checked) {
        mgr.mark_prayed(type->get_maxscore(), *prayer);
    } else {
        mgr.set_manualselected(1, *prayer);
    }
    omhandle_error(update_display(), 2);
}

void OmDGroupPrayerQt::on_prayerList_idColSelected(int column)
{
    if (column < 1 || prayerList->m_selected.size() == 0) {
        return;
    }
    OmIdList ids = prayerList->get_ids();
    const int position = ids.index_of(OmId(prayerList->m_selected.first_id(), -1, -1));
    omhandle_error(OmDPrayerPrayQt::start(m_ririz, ids, position, true, -1, this), 2);
}

void OmDGroupPrayerQt::close_pressed()
{
    if (is_closing()) {
        return;
    }
    const bool finished = prayerList->topLevelItemCount() > 0 && m_allPrayed;
    dialog_done(finished ? OmErrC_okFinished : OmErrC_ok, false);
}

std::ostream& operator<<(std::ostream& os, const OmDGroupPrayerQt& dialog)
{
    return dialog.dump(os, 0);
}
