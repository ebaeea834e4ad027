#include "omdentryviewqt.h"

#include "finance/omdtransviewqt.h"
#include "omdentryeditqt.h"
#include "omdentryviewdlgqt.h"
#include "omdeventviewqt.h"
#include "omdgroupviewqt.h"
#include "omdjournalviewqt.h"
#include "omdpersonviewqt.h"
#include "prayer/omdprayerviewqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/omdevent.h"
#include "RovOzazo/ririz/omdgroup.h"
#include "RovOzazo/ririz/omdjournal.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/prayer/omdprayer.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <ostream>

const OmId OmDEntryViewQt::C_AlwaysArrows(-10, -1, -1);

namespace
{

} // namespace

OmDEntryViewQt::OmDEntryViewQt(QWidget* parent) : OmWidgetQt(parent)
{
    if (objectName().isEmpty()) {
        setObjectName("OmDEntryViewQt");
    }
    setWindowTitle("Entry");
    resize(420, 328);
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    stack = new QStackedWidget(this);
    stack->setObjectName("stack");
    eventPage1 = new OmDEventViewQt(stack);
    eventPage1->setObjectName("eventPage1");
    eventPage2 = new OmDEventViewQt(stack);
    eventPage2->setObjectName("eventPage2");
    journalPage1 = new OmDJournalViewQt(stack);
    journalPage1->setObjectName("journalPage1");
    journalPage2 = new OmDJournalViewQt(stack);
    journalPage2->setObjectName("journalPage2");
    groupPage1 = new OmDGroupViewQt(stack);
    groupPage1->setObjectName("groupPage1");
    groupPage2 = new OmDGroupViewQt(stack);
    groupPage2->setObjectName("groupPage2");
    personPage1 = new OmDPersonViewQt(stack);
    personPage1->setObjectName("personPage1");
    personPage2 = new OmDPersonViewQt(stack);
    personPage2->setObjectName("personPage2");
    transPage1 = new OmDTransViewQt(stack);
    transPage1->setObjectName("transPage1");
    transPage2 = new OmDTransViewQt(stack);
    transPage2->setObjectName("transPage2");
    prayerPage1 = new OmDPrayerViewQt(stack);
    prayerPage1->setObjectName("prayerPage1");
    prayerPage2 = new OmDPrayerViewQt(stack);
    prayerPage2->setObjectName("prayerPage2");
    for (OmDEntryViewBaseQt* page : pages()) {
        stack->addWidget(page);
    }
    verticalLayout->addWidget(stack);
    set_defaults(false);
}

std::vector<OmDEntryViewBaseQt*> OmDEntryViewQt::pages() const
{
    return {eventPage1,  eventPage2,  journalPage1, journalPage2, groupPage1,  groupPage2,
            personPage1, personPage2, transPage1,   transPage2,   prayerPage1, prayerPage2};
}

std::ostream& OmDEntryViewQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDEntryViewQt", os, indent);
    d.write_heading("Base Class");
    OmWidgetQt::dump(os, indent + 1);
    return os;
}

void OmDEntryViewQt::set_defaults(bool reset)
{
    if (reset) {
        OmWidgetQt::set_defaults(true);
    }
    for (OmDEntryViewBaseQt* page : pages()) {
        connect(page, &OmDEntryViewBaseQt::do_update_display, this,
                &OmDEntryViewQt::update_display_now, Qt::UniqueConnection);
        connect(page, &OmWidgetQt::widget_closed, this, &OmDEntryViewQt::close_pressed,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    }
}

int OmDEntryViewQt::initialise(ZaZorad& ririz, const OmIdList& ids, int position, bool is_dialog)
{
    m_ririz = &ririz;
    m_ids = ids;
    m_isDialog = is_dialog;
    m_history.clear();
    if (m_ids.is_marked(C_AlwaysArrows)) {
        m_alwaysArrows = true;
        m_ids.remove(C_AlwaysArrows);
    }
    OM_PROPAGATE(set_entry_index(position, C_NoSlide, false));
    return OmErrC_ok;
}

int OmDEntryViewQt::initialise(ZaZorad& ririz, const OmId& id, bool is_dialog)
{
    OmIdList ids;
    ids.add(id);
    OM_PROPAGATE(initialise(ririz, ids, 0, is_dialog));
    return OmErrC_ok;
}

int OmDEntryViewQt::set_entry_index(int index, int direction, bool edit)
{
    if (m_ririz == nullptr || index < 0 || index >= m_ids.size()) {
        return OmErrC_ok;
    }
    m_index = index;
    OM_PROPAGATE(set_entry_id(m_ids[index], direction, edit));
    return OmErrC_ok;
}

template <class Page, class Entry>
int OmDEntryViewQt::show_on(Page* first, Page* second, Entry& entry, int direction, bool edit)
{
    Page* page = first == m_widget ? second : first;
    OM_PROPAGATE(page->initialise(*m_ririz, entry, m_index, m_ids.size(), this));
    OM_PROPAGATE(set_widget(page, direction, edit));
    return OmErrC_ok;
}

int OmDEntryViewQt::set_entry_id(const OmId& id, int direction, bool edit)
{
    if (m_ririz == nullptr) {
        return OmErrC_ok;
    }
    m_entry = m_ririz->get_dentry_id(id.m_id);
    m_entryId = m_entry != nullptr ? id.m_id : -1;
    if (m_entry != nullptr) {
        switch (m_entry->get_entrytype()) {
        case 'A':
            if (auto* event = dynamic_cast<OmDEvent*>(m_entry)) {
                OM_PROPAGATE(show_on(eventPage1, eventPage2, *event, direction, edit));
            }
            break;
        case 'J':
            if (auto* journal = dynamic_cast<OmDJournal*>(m_entry)) {
                OM_PROPAGATE(show_on(journalPage1, journalPage2, *journal, direction, edit));
            }
            break;
        case 'P':
            if (auto* person = dynamic_cast<OmDPerson*>(m_entry)) {
                OM_PROPAGATE(show_on(personPage1, personPage2, *person, direction, edit));
            }
            break;
        case 'D':
            if (auto* group = dynamic_cast<OmDGroup*>(m_entry)) {
                OM_PROPAGATE(show_on(groupPage1, groupPage2, *group, direction, edit));
            }
            break;
        case 'Y':
            if (auto* prayer = dynamic_cast<OmDPrayer*>(m_entry)) {
                OM_PROPAGATE(show_on(prayerPage1, prayerPage2, *prayer, direction, edit));
            }
            break;
        case 'N':
            if (auto* transaction = dynamic_cast<OmDTransaction*>(m_entry)) {
                OM_PROPAGATE(show_on(transPage1, transPage2, *transaction, direction, edit));
            }
            break;
        default:
            break;
        }
    }
    OM_PROPAGATE(update_display());
    return OmErrC_ok;
}

int OmDEntryViewQt::set_widget(OmDEntryViewBaseQt* page, int direction, bool edit)
{
    m_oldWidget = m_widget;
    if (OmWidgetMgrQt* mgr = OmWindowQt::get_widgetmgr_of(this)) {
        OmWindowQt::set_widget_theme(*page, mgr->get_theme(), "rgba(255,255,255,150)");
    }
    stack->setCurrentWidget(page);
    m_widget = page;
    page->setEnabled(true);
    if (direction != C_NoSlide) {
        const auto dir = static_cast<OmAnimatedQt::E_Direction>(direction);
        page->slide_open(stack->rect(), dir);
        if (QPropertyAnimation* a = page->get_animation()) {
            connect(a, &QPropertyAnimation::finished, this,
                    &OmDEntryViewQt::open_animation_complete, Qt::UniqueConnection);
        }
        // The stack hides the page it leaves; it is disabled at once.
        close_animation_complete();
    } else if (m_oldWidget != nullptr && m_oldWidget != page) {
        m_oldWidget->setEnabled(false);
    }
    if (edit && m_entry != nullptr) {
        OM_PROPAGATE(OmDEntryEditQt::start(
            *m_ririz, m_entry->get_id(), OmWindowQt::is_embedded(this),
            OmSlotQt(this, "1update_display_now()"), OmWidgetMgrQt::get_last_dialog(this)));
    }
    return OmErrC_ok;
}

int OmDEntryViewQt::perform_action(int action)
{
    if (m_widget == nullptr) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(m_widget->perform_action(action));
    return OmErrC_ok;
}

int OmDEntryViewQt::update_display()
{
    if (m_widget != nullptr) {
        OM_PROPAGATE(m_widget->update_display());
    }
    return OmErrC_ok;
}

void OmDEntryViewQt::open_animation_complete()
{
    if (m_widget != nullptr) {
        m_widget->dialog_opened();
    }
}

void OmDEntryViewQt::close_animation_complete()
{
    if (m_oldWidget != nullptr && m_oldWidget != m_widget) {
        m_oldWidget->setEnabled(false);
    }
}

void OmDEntryViewQt::next_pressed()
{
    if (m_index < m_ids.size() - 1) {
        ++m_index;
        omhandle_error(OM_APPENDED(set_entry_id(m_ids[m_index], OmAnimatedQt::E_Left, false)), 2);
    } else {
        Q_EMIT widget_closed(OmErrC_ok);
    }
}

void OmDEntryViewQt::previous_pressed()
{
    if (m_index >= 1) {
        --m_index;
        omhandle_error(OM_APPENDED(set_entry_id(m_ids[m_index], OmAnimatedQt::E_Right, false)), 2);
    } else {
        Q_EMIT widget_closed(OmErrC_ok);
    }
}

void OmDEntryViewQt::back_pressed()
{
    if (m_history.size() == 0) {
        return;
    }
    // The oldest link left is the one Back returns to.
    const OmId id = m_history.pop();
    omhandle_error(OM_APPENDED(set_entry_id(id, OmAnimatedQt::E_Right, false)), 2);
}

void OmDEntryViewQt::go_id(OmId id, bool edit)
{
    if (m_entryId < 0 || m_ririz == nullptr) {
        return;
    }
    if (!m_isDialog) {
        m_history.add(OmId(m_entryId, -1, -1));
        omhandle_error(OM_APPENDED(set_entry_id(id, OmAnimatedQt::E_Left, edit)), 2);
    } else if (edit) {
        omhandle_error(OM_APPENDED(set_entry_id(id, C_NoSlide, true)), 2);
    } else {
        omhandle_error(
            OM_APPENDED(OmDEntryViewDlgQt::start(*m_ririz, id, OmWindowQt::is_embedded(this),
                                                 OmSlotQt(), OmWindowQt::parent_dialog(this))),
            2);
    }
}

void OmDEntryViewQt::add_entry_id(OmId id)
{
    if (!m_ids.is_marked(id)) {
        m_ids.add(id);
    }
}

void OmDEntryViewQt::delete_pressed()
{
    if (m_history.size() == 0) {
        next_pressed();
    } else {
        back_pressed();
    }
}

void OmDEntryViewQt::update_display_now()
{
    if (omhandle_error(OM_APPENDED(update_display()), 2) < 2) {
        Q_EMIT do_update_display();
    }
}

void OmDEntryViewQt::close_pressed(int result)
{
    Q_EMIT widget_closed(result);
}

void OmDEntryViewQt::dialog_open() {}

std::ostream& operator<<(std::ostream& os, const OmDEntryViewQt& viewer)
{
    return viewer.dump(os, 0);
}
