/*
 * Opens and runs the modal dialog that edits one ririz entry. The static start functions find or
 * create the entry and hand it to open, which begins the edit on the ririz, connects the caller's
 * slot and shows the dialog. The constructor builds an empty stack and tab widget, then
 * set_defaults picks the pages by entry type and wires their signals. Dialog and pages work on the
 * same entry by reference, so it must outlive them. The caller hears of the end through
 * finished_closing.
 */
#include "omdentryeditqt.h"

#include "finance/omdtranseditqt.h"
#include "omdentryeditdetailsqt.h"
#include "omdentryeditrepeatqt.h"
#include "omdgroupeditqt.h"
#include "omdpersoneditqt.h"
#include "prayer/omdprayereditqt.h"
#include "prayer/omdprayertypeeditqt.h"

#include "omdentryeditpageqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/qt/omdaterepeatformqt.h"
#include "LibGui/base/omwindow.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "RovOzazo/ririz/finance/omdaccount.h"
#include "RovOzazo/ririz/finance/omdbudget.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/omdevent.h"
#include "RovOzazo/ririz/omdgroup.h"
#include "RovOzazo/ririz/omdjournal.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/omeventmgr.h"
#include "RovOzazo/ririz/omjournalmgr.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/prayer/omdprayer.h"
#include "RovOzazo/ririz/prayer/omprayermgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QIcon>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <ostream>

int OmDEntryEditQt::m_lastEntry = -1;

namespace
{

const char* const C_HomeIcon = ":/LibGui/images/32/Home.png";
const char* const C_RepeatIcon = ":/RovOzazo/images/32/Repeat.png";

int missing(const char* what)
{
    return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: %s != nullptr", what);
}

} // namespace

OmDEntryEditQt::OmDEntryEditQt(ZaZorad& ririz, OmDEntry& entry, bool new_entry,
                               const std::string& person_text, QWidget* parent)
    : OmBarDialogQt(parent), m_ririz(ririz), m_entry(entry), m_new(new_entry),
      m_personText(person_text)
{
    om_rovozazo_images();
    QVBoxLayout* layout = begin_bars("OmDEntryEditQt", 516, 557, "Dialog");
    setModal(true);
    stack = new QStackedWidget(this);
    stack->setObjectName("stack");
    stack->setStyleSheet("QStackedWidget\n{\nbackground: white;\n}");
    tabPage = new QWidget();
    tabPage->setObjectName("tabPage");
    verticalLayout_2 = new QVBoxLayout(tabPage);
    verticalLayout_2->setObjectName("verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    tabWidget = new QTabWidget(tabPage);
    tabWidget->setObjectName("tabWidget");
    // With auto hide the bar shows only from two tabs up: an event with its repeat page gets one,
    // a transaction without a rule does not.
    tabWidget->setTabBarAutoHide(true);
    verticalLayout_2->addWidget(tabWidget);
    stack->addWidget(tabPage);
    layout->addWidget(stack, 1);
    end_bars(layout);
    // Has to come last: the page handlers that set_defaults runs insert their pages into the stack
    // and the tab widget built above.
    set_defaults(false);
}

// --- Opening ----------------------------------------------------------------------

int OmDEntryEditQt::open(ZaZorad& ririz, OmDEntry& entry, bool created,
                         const std::string& person_text, bool embed, const OmSlotQt& slot,
                         QWidget* parent)
{
    const int id = entry.get_id();
    OM_PROPAGATE(ririz.edit_object(id, created, -1));
    m_lastEntry = id;
    auto* dialog = new OmDEntryEditQt(ririz, entry, created, person_text, parent);
    // The leading 2 is what Qt's SIGNAL() macro puts before a signature to mark it as a signal.
    // Connecting before the dialog is shown means that even one closed at once reports to the
    // caller.
    const int c = slot.connect(dialog, "2finished_closing(int)");
    if (isomwarn(c)) {
        // Nothing was shown: the edit ends here, and a new entry goes again.
        delete dialog;
        // The dialog is deleted before this because it and its pages hold a reference to the
        // entry, which the revert removes when it is new.
        ririz.revert_object(id);
        m_lastEntry = -1;
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    OM_PROPAGATE(embed ? OmWidgetMgrQt::embed(*dialog, false, false)
                       : OmWidgetMgrQt::exec_dialog(*dialog));
    return OmErrC_ok;
}

// Edits an entry of whatever type that exists already. It creates none, so a negative id is an
// error here, where start_journal and start_event take it as a request for a new entry.
int OmDEntryEditQt::start(ZaZorad& ririz, int id, bool embed, const OmSlotQt& slot, QWidget* parent)
{
    if (id < 0) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: id >= 0");
    }
    OmDEntry* entry = ririz.get_dentry_id(id);
    if (entry == nullptr) {
        return missing("entry");
    }
    OM_PROPAGATE(open(ririz, *entry, false, "", embed, slot, parent));
    return OmErrC_ok;
}

// A negative id creates the journal entry, under the object that parent_id names; 0 or less gives
// no owner. So id -1 with parent 12 adds one to object 12, while id 40 edits entry 40 and ignores
// parent_id.
int OmDEntryEditQt::start_journal(ZaZorad& ririz, int id, int parent_id, bool embed,
                                  const OmSlotQt& slot, QWidget* parent)
{
    OmDJournal* journal = nullptr;
    const bool created = id < 0;
    if (created) {
        OmDBObject* owner = parent_id > 0 ? ririz.get_object_by_id(parent_id) : nullptr;
        OM_PROPAGATE(ririz.journal().add_journal(owner, journal));
    } else {
        journal = ririz.journal().get_journal_id(id);
    }
    // Covers both ways in: a lookup that found nothing, and an add that reported no error yet left
    // the pointer null. open takes a reference, so null must stop here.
    if (journal == nullptr) {
        return missing("journal");
    }
    OM_PROPAGATE(open(ririz, *journal, created, "", embed, slot, parent));
    return OmErrC_ok;
}

int OmDEntryEditQt::start_event(ZaZorad& ririz, int id, int parent_id, bool embed,
                                const OmSlotQt& slot, QWidget* parent)
{
    OmDEvent* event = nullptr;
    const bool created = id < 0;
    if (created) {
        OmDBObject* owner = parent_id > 0 ? ririz.get_object_by_id(parent_id) : nullptr;
        OM_PROPAGATE(ririz.eventE().add_event(owner, event));
    } else {
        event = ririz.eventE().get_event_id(id);
    }
    if (event == nullptr) {
        return missing("event");
    }
    OM_PROPAGATE(open(ririz, *event, created, "", embed, slot, parent));
    return OmErrC_ok;
}

int OmDEntryEditQt::start_person(ZaZorad& ririz, int id, const std::string& name,
                                 const std::string& intro, bool embed, const OmSlotQt& slot,
                                 QWidget* parent)
{
    OmDPerson* person = nullptr;
    const bool created = id < 0;
    if (created) {
        OM_PROPAGATE(ririz.person().add_person(person, name));
        // A new person joins the current prayer group when one is set, which means an id from 0
        // up. The pointer is tested here too because the shared null check comes only further
        // down.
        if (person != nullptr && OmDPrayer::get_currentgroup() >= 0) {
            person->add_group(OmDPrayer::get_currentgroup());
        }
    } else {
        person = ririz.person().edit_person_id(id);
    }
    if (person == nullptr) {
        return missing("person");
    }
    OM_PROPAGATE(open(ririz, *person, created, intro, embed, slot, parent));
    return OmErrC_ok;
}

// id is taken by reference: for a new group it is overwritten with the id the group was given,
// before the dialog opens, so the caller can use it while an embedded editor is still up.
int OmDEntryEditQt::start_group(ZaZorad& ririz, int& id, bool embed, const OmSlotQt& slot,
                                QWidget* parent)
{
    OmDGroup* group = nullptr;
    const bool created = id < 0;
    if (created) {
        OM_PROPAGATE(ririz.person().add_group(group));
        if (group != nullptr) {
            id = group->get_id();
        }
    } else {
        group = ririz.person().edit_group_id(id);
    }
    if (group == nullptr) {
        return missing("group");
    }
    OM_PROPAGATE(open(ririz, *group, created, "", embed, slot, parent));
    return OmErrC_ok;
}

int OmDEntryEditQt::start_prayer(ZaZorad& ririz, int id, int type, int person, bool embed,
                                 const OmSlotQt& slot, QWidget* parent)
{
    OmPrayerMgr& mgr = ririz.prayer();
    // With no prayer type defined, the user is told so and sent to the type editor first. The
    // count is read again afterwards: if it is still zero, the result is OmErrC_ok with no prayer
    // made and no prayer editor opened.
    if (mgr.get_ntypes() == 0) {
        OmMessageBoxQt::information("No Prayer Types",
                                    "You will need to create a prayer type first.", parent);
        OM_PROPAGATE(OmDPrayerTypeEditQt::start(ririz, -1, true, parent));
        // An embedded type editor is still open: the prayer waits for the
        // next request.
        if (mgr.get_ntypes() == 0) {
            return OmErrC_ok;
        }
    }
    OmDPrayer* prayer = nullptr;
    // Only -1 asks for a new prayer; any other negative id is a lookup
    // that finds nothing.
    const bool created = id == -1;
    if (created) {
        OM_PROPAGATE(mgr.add_prayer(prayer, type));
        if (prayer != nullptr && person >= 0) {
            prayer->set_person(person);
        }
    } else {
        prayer = mgr.edit_prayer_id(id);
    }
    if (prayer == nullptr) {
        return missing("prayer");
    }
    OM_PROPAGATE(open(ririz, *prayer, created, "", embed, slot, parent));
    return OmErrC_ok;
}

int OmDEntryEditQt::start_transaction(ZaZorad& ririz, int id, const std::string& type, int selected,
                                      bool embed, const OmDTransaction* templ, const OmSlotQt& slot,
                                      QWidget* parent)
{
    OmFinanceMgr& fin = ririz.fin();
    OmDTransaction* transaction = nullptr;
    const bool created = id < 0;
    if (created) {
        // Only the first character of type counts, and an empty type means income.
        const int code = type.empty() ? OmDTransaction::C_Income : type[0];
        OM_PROPAGATE(fin.create_transaction(transaction, code));
        if (transaction == nullptr) {
            return missing("transaction");
        }
        // The template gives these four values only; the account or budget comes from selected.
        if (templ != nullptr) {
            transaction->set_summary(templ->get_summary());
            transaction->set_organisation(templ->get_organisation());
            transaction->set_time(templ->get_time());
            transaction->set_amount(templ->get_amount());
        }
        // The id may name an account or a budget, so both are looked up, and a closed one counts
        // as absent. An open account wins over a budget. If 7 is an open account, an expense is
        // paid from it and an income goes to it; if it is closed and no open budget has id 7,
        // neither side is set.
        const OmDAccount* account = fin.get_account_by_id(selected);
        const OmDBudget* budget = fin.get_budget_by_id(selected);
        const bool open_account = account != nullptr && !account->get_isclosed();
        const bool open_budget = budget != nullptr && !budget->get_isclosed();
        if (code == OmDTransaction::C_Expense) {
            if (open_account) {
                transaction->set_fromaccount(selected);
            } else if (open_budget) {
                transaction->set_frombudget(selected);
            }
        } else if (code == OmDTransaction::C_Income) {
            if (open_account) {
                transaction->set_toaccount(selected);
            } else if (open_budget) {
                transaction->set_tobudget(selected);
            }
        }
    } else {
        transaction = fin.get_transaction_by_id(id);
    }
    if (transaction == nullptr) {
        return missing("transaction");
    }
    OM_PROPAGATE(open(ririz, *transaction, created, "", embed, slot, parent));
    return OmErrC_ok;
}

// --- Pages ------------------------------------------------------------------------------

std::ostream& OmDEntryEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDEntryEditQt", os, indent);
    d.write_heading("Base Class", -1);
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmDEntryEditQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    connect(this, &OmDialogQt::reject_dialog, this, &OmDEntryEditQt::cancel_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::finish_opening, this, &OmDEntryEditQt::dialog_open,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::accept_dialog, this, &OmDEntryEditQt::accept_pressed,
            Qt::UniqueConnection);
    // A page that exists means the handlers have run. Stopping here keeps a repeated call from
    // building the pages again and from doubling the ok_signal connections below, which are not
    // unique.
    if (m_details != nullptr || m_repeat != nullptr || m_person != nullptr || m_group != nullptr ||
        m_prayer != nullptr || m_trans != nullptr || m_record != nullptr ||
        m_measurement != nullptr) {
        return;
    }
    // The type code decides the pages, and the handlers for people, groups and prayers cast the
    // entry on the strength of it. A code with no case leaves the dialog without a page.
    switch (m_entry.get_entrytype()) {
    case 'J':
        handle_journal();
        break;
    case 'A':
        handle_event();
        break;
    case 'P':
        handle_person();
        break;
    case 'D':
        handle_group();
        break;
    case 'Y':
        handle_prayer();
        break;
    case 'N':
        handle_transaction();
        break;
    case 'R':
        handle_record();
        break;
    case 'M':
        handle_measurement();
        break;
    default:
        break;
    }
    // An event has both pages: update_repeat from the details page makes the repeat page reload
    // its rule from the entry.
    if (m_details != nullptr && m_repeat != nullptr) {
        connect(m_details, &OmDEntryEditDetailsQt::update_repeat, m_repeat,
                &OmDEntryEditRepeatQt::reload_repeat);
    }
    const std::vector<OmDEntryEditPageQt*> pages = all_pages();
    // Null entries are skipped, since an editor builds only the pages its type needs. Through
    // ok_signal a page that held up an OK, as the details page does while it asks about a typed
    // date, lets it go on once the question is answered.
    for (OmDEntryEditPageQt* page : pages) {
        if (page != nullptr) {
            connect(page, &OmDEntryEditPageQt::ok_signal, this, &OmDEntryEditQt::ok_pressed);
        }
    }
}

// True for transactions ('N') and events ('A'), whose handlers connect create_sequence_sig; the
// answer is passed to the repeat page's initialise.
bool OmDEntryEditQt::allow_sequence() const
{
    const char type = m_entry.get_entrytype();
    return type == 'N' || type == 'A';
}

void OmDEntryEditQt::add_okcancel_buttons()
{
    buttonBox->add_okcancel(this, &OmDEntryEditQt::ok_pressed, this,
                            &OmDEntryEditQt::cancel_pressed);
}

// Drops the tabs for a page that fills the dialog by itself. The page must be in the stack before
// it can be made the current one.
void OmDEntryEditQt::show_alone(QWidget* page)
{
    tabPage->hide();
    stack->addWidget(page);
    stack->setCurrentWidget(page);
}

int OmDEntryEditQt::add_details(bool in_tabs)
{
    m_details = new OmDEntryEditDetailsQt(m_ririz, m_entry, m_new, parentWidget());
    if (in_tabs) {
        tabWidget->insertTab(0, m_details, QIcon(C_HomeIcon), QString());
    } else {
        show_alone(m_details);
    }
    OM_PROPAGATE(m_details->initialise());
    connect(m_details, &OmDEntryEditPageQt::show_hide_toolbar_sig, this,
            &OmDEntryEditQt::show_hide_toolbar);
    return OmErrC_ok;
}

int OmDEntryEditQt::handle_journal()
{
    setWindowTitle("Journal Entry");
    add_okcancel_buttons();
    OM_PROPAGATE(add_details(false));
    return OmErrC_ok;
}

int OmDEntryEditQt::handle_event()
{
    setWindowTitle("Event");
    add_okcancel_buttons();
    OM_PROPAGATE(add_details(true));
    m_repeat = new OmDEntryEditRepeatQt(m_ririz, m_entry, m_new, this);
    tabWidget->insertTab(1, m_repeat, QIcon(C_RepeatIcon), QString());
    tabWidget->setCurrentIndex(0);
    OM_PROPAGATE(m_repeat->initialise(&m_entry, m_entry.get_time(), allow_sequence()));
    connect(m_repeat, &OmDEntryEditPageQt::show_hide_toolbar_sig, this,
            &OmDEntryEditQt::show_hide_toolbar);
    connect(m_details, &OmDEntryEditPageQt::modified, m_repeat, &OmDEntryEditRepeatQt::reset_seed);
    connect(m_repeat, &OmDEntryEditRepeatQt::create_sequence_sig, this,
            &OmDEntryEditQt::create_sequence);
    // The details page asks about moving future repeats only while the rule
    // in the repeat tab is the one the entry had: its Yes reloads that tab.
    OmDEntryEditRepeatQt* repeat = m_repeat;
    // The details page calls this function later, so it captures a copy of the pointer and not a
    // reference to the local. It reads the form's fields first, otherwise get_repeat could return
    // the rule from before the last typing.
    m_details->set_pending_repeat([repeat] {
        OmDateRepeatFormQt* form = repeat->get_form();
        form->read_display(false);
        return form->get_repeat();
    });
    return OmErrC_ok;
}

int OmDEntryEditQt::handle_person()
{
    setWindowTitle("Person");
    // The cast is unchecked: it relies on set_defaults coming here only for type 'P'.
    auto& person = static_cast<OmDPerson&>(m_entry);
    m_person = new OmDPersonEditQt(m_ririz, person, m_personText, m_new, this);
    show_alone(m_person);
    connect(m_person, &OmDEntryEditPageQt::close_dialog, this, &OmDialogQt::dialog_finished);
    connect(m_person, &OmDEntryEditPageQt::show_hide_toolbar_sig, this,
            &OmDEntryEditQt::show_hide_toolbar);
    return OmErrC_ok;
}

int OmDEntryEditQt::handle_group()
{
    setWindowTitle("Group");
    auto& group = static_cast<OmDGroup&>(m_entry);
    m_group = new OmDGroupEditQt(m_ririz, group, m_new, this);
    show_alone(m_group);
    connect(m_group, &OmDEntryEditPageQt::close_dialog, this, &OmDialogQt::dialog_finished);
    connect(m_group, &OmDEntryEditPageQt::show_hide_toolbar_sig, this,
            &OmDEntryEditQt::show_hide_toolbar);
    return OmErrC_ok;
}

int OmDEntryEditQt::handle_prayer()
{
    setWindowTitle("Prayer");
    auto& prayer = static_cast<OmDPrayer&>(m_entry);
    m_prayer = new OmDPrayerEditQt(m_ririz, prayer, m_new, this);
    show_alone(m_prayer);
    connect(m_prayer, &OmDEntryEditPageQt::close_dialog, this, &OmDialogQt::dialog_finished);
    connect(m_prayer, &OmDEntryEditPageQt::show_hide_toolbar_sig, this,
            &OmDEntryEditQt::show_hide_toolbar);
    return OmErrC_ok;
}

int OmDEntryEditQt::handle_transaction()
{
    setWindowTitle("Transaction");
    // Checked, unlike the casts for people, groups and prayers: an entry of another class gives an
    // error instead of a bad reference.
    auto* transaction = dynamic_cast<OmDTransaction*>(&m_entry);
    if (transaction == nullptr) {
        return missing("transaction");
    }
    m_trans = new OmDTransEditQt(m_ririz, *transaction, m_new, this);
    tabWidget->insertTab(0, m_trans, QIcon(C_HomeIcon), QString());
    tabWidget->setCurrentIndex(0);
    OM_PROPAGATE(m_trans->update_display());
    // A transaction rolled over from a repeating one follows that one's
    // rule, so it gets no rule of its own.
    if (transaction->get_linked_repeat() < 0) {
        m_repeat = new OmDEntryEditRepeatQt(m_ririz, m_entry, m_new, this);
        tabWidget->insertTab(1, m_repeat, QIcon(C_RepeatIcon), QString());
        tabWidget->setCurrentIndex(0);
        // Only the start of the transaction's time goes in, as a slot built from one date, where
        // an event passes its whole slot.
        const OmDate start = m_entry.get_time().m_start;
        OM_PROPAGATE(m_repeat->initialise(&m_entry, OmDateSlot(start), allow_sequence()));
        connect(m_repeat, &OmDEntryEditPageQt::show_hide_toolbar_sig, this,
                &OmDEntryEditQt::show_hide_toolbar);
        connect(m_repeat, &OmDEntryEditRepeatQt::create_sequence_sig, this,
                &OmDEntryEditQt::create_sequence);
    } else {
        // One page alone needs no tab bar.
        tabWidget->setTabBarAutoHide(true);
    }
    connect(m_trans, &OmDEntryEditPageQt::close_dialog, this, &OmDialogQt::dialog_finished);
    connect(m_trans, &OmDTransEditQt::do_initialise_repeat, this,
            &OmDEntryEditQt::initialise_repeat);
    connect(m_trans, &OmDEntryEditPageQt::show_hide_toolbar_sig, this,
            &OmDEntryEditQt::show_hide_toolbar);
    return OmErrC_ok;
}

// Runs when the transaction page emits do_initialise_repeat. A transaction linked to a repeating
// one has no repeat page, so nothing is done for it. A signal gives no caller to return an error
// to, so it is handled here.
void OmDEntryEditQt::initialise_repeat()
{
    if (m_repeat == nullptr) {
        return;
    }
    int r = m_repeat->initialise(&m_entry, m_entry.get_time(), allow_sequence());
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
    }
    omhandle_error(r, 2);
}

// Sends the dialog's accept to the page that holds the fields; the first page found takes it.
// Person, group, prayer and transaction pages have an ok_pressed of their own, and their base
// class can pass the press back to this dialog once the fields are read. Journal entries and
// events go straight to the dialog's ok_pressed.
void OmDEntryEditQt::accept_pressed()
{
    if (m_person != nullptr) {
        m_person->ok_pressed();
    } else if (m_group != nullptr) {
        m_group->ok_pressed();
    } else if (m_prayer != nullptr) {
        m_prayer->ok_pressed();
    } else if (m_trans != nullptr) {
        m_trans->ok_pressed();
    } else if (m_record != nullptr || m_measurement != nullptr) {
        calorie_ok();
    } else if (m_details != nullptr) {
        ok_pressed();
    }
}

void OmDEntryEditQt::show_hide_toolbar(bool visible)
{
    (OmWindow::is_mobile() ? mButtonBox : buttonBox)->setVisible(visible);
}

// Waits 150 ms before the first field is selected and the size is nudged. The timer is bound to
// this dialog, so nothing fires if it is destroyed meanwhile.
void OmDEntryEditQt::dialog_open()
{
    QTimer::singleShot(150, Qt::PreciseTimer, this, &OmDEntryEditQt::dialog_rendered);
}

void OmDEntryEditQt::dialog_rendered()
{
    if (m_details != nullptr) {
        m_details->select_first();
    } else if (m_person != nullptr) {
        m_person->select_first();
    } else if (m_trans != nullptr) {
        m_trans->select_first();
    }
    // The size is kept as a copy, so the second resize restores it exactly: a width of 516 goes to
    // 515 and back. Resizing to the same size would change nothing; the step of one pixel makes it
    // a real resize, so the contents are laid out again.
    const QSize size = this->size();
    resize(size.width() - 1, size.height());
    resize(size);
}

std::ostream& operator<<(std::ostream& os, const OmDEntryEditQt& dialog)
{
    return dialog.dump(os, 0);
}
