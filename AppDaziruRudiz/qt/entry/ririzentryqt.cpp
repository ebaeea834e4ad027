/*
 * Runs the editor dialog for one entry, from opening its edit transaction to committing or
 * reverting it. start_edit opens the transaction, builds the dialog and lets initialise fill the
 * pages, whose handlers write directly into m_entry. OK goes through ok_pressed and complete_ok to
 * the commit in read_display, while Cancel ends in revert_and_close; m_modified only decides
 * whether Cancel asks first. A plan or session can also be edited alone: the dialog then stays
 * hidden, and end_part_edit commits once the slot editor has answered.
 */
#include "ririzentryqt.h"
#include "AppDaziruRudiz/qt/resource/resourceformqt.h"

#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "itemsearchqt.h"

#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/entryspent.h"
#include "AppDaziruRudiz/ririz/entry/entrytime.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/qt/omdbmanagerqt.h"
#include "LibDatabase/qt/schema/omscriptlistqt.h"
#include "LibDate/qt/omdaterepeatformqt.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omapplicationqt.h"
#include "LibGui/qt/framework/omformqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "RovOzazo/qt/omdentryeditdetailsqt.h"
#include "RovOzazo/qt/omdentrysequenceqt.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <ostream>

// Shared by all editors: the constructor sets it to the entry's id, and cancel_pressed puts it
// back to -1.
int RirizEntryQt::m_lastEdited = -1;

namespace
{
// The code for a part is the letter times 100000 plus the index. 'p' is 112, so 11200003 means the
// planned slot at index 3.
const int C_KindPlan = 'p';

// A tab shows its icon alone; where the image is not installed it shows
// its name instead, so no tab is left blank.
void add_tab(QTabWidget* tabs, QWidget* page, const char* icon, const char* name, int at = -1)
{
    // The icon paths start with ":/", so this looks in the resources built into the program and
    // not on the disk.
    const bool has = QFile::exists(icon);
    const QString title = has ? QString() : QString(name);
    if (at < 0) {
        tabs->addTab(page, QIcon(icon), title);
    } else {
        tabs->insertTab(at, page, QIcon(icon), title);
    }
}
// 's' is 115, so 11500002 means the session at index 2.
const int C_KindSpent = 's';
} // namespace

RirizEntryQt::RirizEntryQt(Zizev& ririz, RirizEntry& entry, int partIndex, RirizQtData& qtData,
                           RirizDisplay& display, QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_entry(entry), m_qtData(qtData), m_display(display),
      m_duration(OmDuration::C_Zero), m_partIndex(partIndex)
{
    if (has_omapplicationqt()) {
        // The cast gives null when the primary window is of another type. The editor then works
        // without a window to pause.
        m_mainWindow = dynamic_cast<OmDBManagerQt*>(omapplicationqt()->primary_window());
    }
    if (m_mainWindow != nullptr) {
        // The window's periodic updates stand still while the editor is open. m_windowPaused
        // records that this pause is still owed an end, so that it is lifted exactly once.
        m_mainWindow->pause_periodic_update(true);
        m_windowPaused = true;
    }
    // The order matters: set_defaults connects and fills widgets that build_form creates, and
    // scriptForm also exists only after it.
    build_form();
    set_defaults(false);
    scriptForm->initialise(m_ririz, m_entry);
    m_lastEdited = entry.get_id();
}

RirizEntryQt::~RirizEntryQt()
{
    // Does nothing when event() has already ended the pause; it covers an editor deleted directly,
    // as start_edit does after a failure.
    if (m_windowPaused) {
        m_mainWindow->pause_periodic_update(false);
    }
}

bool RirizEntryQt::event(QEvent* event)
{
    // The window's update after the edit is queued behind the closed
    // editor's deletion; taking its hundreds of widgets down first kept the
    // edit off the screen that much longer. The window's updates run again
    // now, as when the editor went, and the editor goes a turn later.
    if (event->type() == QEvent::DeferredDelete && !m_deleteDeferred) {
        // Lets only the first deletion request be held back. The one posted by the timer finds the
        // flag set and goes on to the base class, which deletes the dialog.
        m_deleteDeferred = true;
        if (m_windowPaused) {
            // Cleared so that the destructor does not lift the pause a second time.
            m_windowPaused = false;
            m_mainWindow->pause_periodic_update(false);
        }
        QTimer::singleShot(0, this, [this] { deleteLater(); });
        return true;
    }
    return OmDialogQt::event(event);
}

int RirizEntryQt::start_edit(Zizev& ririz, RirizQtData& qtData, RirizDisplay& display, int id,
                             int seq, bool created, const OmSlotQt& callback, QWidget* parent)
{
    RirizEntry* entry = ririz.get_entry_id(id);
    if (entry == nullptr) {
        return omerror(OmErrC_NullPointer, OMLOC, "Could not find entry %d", id);
    }
    // An entry takes one edit at a time. A second request is answered like a cancelled one and
    // leaves the running edit alone.
    if (entry->is_edited()) {
        return OmErrC_okCancel;
    }
    // From here on the transaction is open, so each later failure has to revert it before
    // returning.
    OM_PROPAGATE(ririz.edit_object(id, created, -1));
    // For 11200003 the division gives 112, the letter 'p', and the remainder 3 is the index. The
    // value -1 used for a whole entry gives kind 0, and the test for seq >= 0 rules it out as
    // well.
    const int kind = seq / 100000;
    // Only a plan or session edit ends the editor after its part editor:
    // any other part code (a repeat occurrence) edits the whole entry.
    const bool part = seq >= 0 && (kind == C_KindPlan || kind == C_KindSpent);
    auto* editor =
        new RirizEntryQt(ririz, *entry, part ? seq % 100000 : -1, qtData, display, parent);
    int r = editor->initialise();
    if (!isomwarn(r)) {
        // The leading 2 is the code of Qt's SIGNAL macro. Being queued, the callback runs from the
        // event loop and not inside the closing of the dialog.
        r = callback.connect(editor, "2finished_closing(int)", Qt::QueuedConnection);
    }
    if (isomwarn(r)) {
        // Nothing was shown: the edit ends here, and a created entry goes.
        delete editor;
        ririz.revert_object(id);
        omsysinfo_append(OMLOC);
        return r;
    }
    if (part) {
        // Only the part's own editor opens; the hidden entry editor ends
        // with it. A part that does not exist, or a session of another
        // user, ends the edit at once.
        const int index = seq % 100000;
        const OmDateSet& set =
            kind == C_KindPlan ? entry->get_plan().get_planned() : entry->get_spent().get_session();
        // Worked out in advance, since edit_planned and edit_spent also return OK when they open
        // nothing.
        const bool opens = index >= 0 && index < set.size() &&
                           (kind == C_KindPlan || set[index].m_id == qtData.get_user());
        // Called even when nothing will open: for a session of another user, edit_spent is what
        // tells the user so.
        r = kind == C_KindPlan ? editor->edit_planned(index) : editor->edit_spent(index);
        if (isomwarn(r) || !opens) {
            // This dialog was never run modally, so nothing else would delete it; it has to be
            // released here after the revert.
            editor->revert_and_close();
            editor->deleteLater();
            if (isomwarn(r)) {
                omsysinfo_append(OMLOC);
                return r;
            }
        }
        // The slot editor's answer reaches slot_edited, which sees the part index and ends the
        // hidden editor through end_part_edit.
        return OmErrC_ok;
    }
    return OmWidgetMgrQt::exec_dialog(*editor);
}

std::ostream& RirizEntryQt::dump(std::ostream& os, int indent) const
{
    OmDump d("RirizEntryQt", os, indent);
    d.add("m_entry", m_entry.get_id());
    d.add("m_duration", m_duration.to_string(true));
    d.write();
    d.write_heading("Base Class");
    return OmDialogQt::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const RirizEntryQt& dialog)
{
    return dialog.dump(os, 0);
}

void RirizEntryQt::build_form()
{
    // Only creates and arranges widgets. Signals are connected in set_defaults and contents come
    // from initialise, so no handler of this class is set off while the form is half built.
    setObjectName("RirizEntryQt");
    setWindowTitle("Zizev Entry");
    setWindowIcon(QIcon(":/images/32/Edit.png"));
    resize(620, 706);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = new OmButtonBoxQt(this);
    mButtonBox->setObjectName("mButtonBox");
    mButtonBox->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(mButtonBox);
    mainFrame = new QFrame(this);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    auto* frameLayout = new QVBoxLayout(mainFrame);
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 5, 0, 0);
    warningLabel = new QLabel("TextLabel", mainFrame);
    warningLabel->setObjectName("warningLabel");
    warningLabel->setIndent(6);
    warningLabel->setStyleSheet("background: rgb(255,255,150);\ncolor: rgb(255,0,0);");
    // Stays hidden until fill_properties_page finds extra fields on the entry.
    warningLabel->hide();
    frameLayout->addWidget(warningLabel);
    tabWidget = new QTabWidget(mainFrame);
    tabWidget->setObjectName("tabWidget");
    tabWidget->setFocusPolicy(Qt::NoFocus);
    frameLayout->addWidget(tabWidget, 1);
    layout->addWidget(mainFrame, 1);
    buttonBox = resourceform::button_row(this, "buttonBox");
    layout->addWidget(buttonBox);

    tagsTab = build_tags_tab();
    add_tab(tabWidget, tagsTab, ":/LibGui/images/32/Tag.png", "Tags");
    // Created without a parent: the tab widget takes the page over when the tab is added.
    repeatTab = new QWidget;
    repeatTab->setObjectName("repeatTab");
    auto* repeatLayout = new QVBoxLayout(repeatTab);
    repeatLayout->setContentsMargins(0, 0, 0, 0);
    repeatForm = new OmDateRepeatFormQt(repeatTab);
    repeatForm->setObjectName("repeatForm");
    repeatLayout->addWidget(repeatForm);
    add_tab(tabWidget, repeatTab, ":/LibGui/images/32/Repeat.png", "Repeat");
    dependTab = build_depend_tab();
    add_tab(tabWidget, dependTab, ":/images/32/Tree.png", "Depend");
    spentTab = build_spent_tab();
    add_tab(tabWidget, spentTab, ":/images/32/TimeSpent.png", "Spent");
    planTab = build_plan_tab();
    add_tab(tabWidget, planTab, ":/images/32/Plan.png", "Plan");
    scriptTab = build_script_tab();
    add_tab(tabWidget, scriptTab, ":/LibGui/images/32/Next.png", "Scripts");
    propertiesTab = build_properties_tab();
    add_tab(tabWidget, propertiesTab, ":/LibGui/images/32/Settings.png", "Properties");
}

void RirizEntryQt::set_defaults(bool reset)
{
    if (reset) {
        OmDialogQt::set_defaults(true);
    }
    m_modified = false;
    m_detailsPage = new OmDEntryEditDetailsQt(m_ririz, m_entry, false, tabWidget);
    // The details page is built here and not in build_form, so it is inserted at position 0, in
    // front of the tabs already there.
    add_tab(tabWidget, m_detailsPage, ":/LibGui/images/32/Home.png", "Details", 0);
    tabWidget->setCurrentIndex(0);
    // Without the blocker, adding the first item would select it and could run type_selected,
    // changing the type of the entry.
    const QSignalBlocker block(typeCombo);
    typeCombo->clear();
    typeCombo->addItem(QString::fromStdString(OmDEntry::entrytype_to_string('O')));
    // fill_properties_page maps type letters to positions by this same order, with 'O' first.
    // Adding or moving a letter here means changing its string as well.
    for (const char letter : {'J', 'P', 'D', 'L', 'T', 'A'}) {
        typeCombo->addItem(m_qtData.get_icon(RirizDisplay::get_image(letter)),
                           QString::fromStdString(OmDEntry::entrytype_to_string(letter)));
    }
    connect(this, &OmDialogQt::finish_opening, this, &RirizEntryQt::dialog_open);
    connect(this, &OmDialogQt::reject_dialog, this, &RirizEntryQt::cancel_pressed);
    connect(this, &OmDialogQt::accept_dialog, this, &RirizEntryQt::ok_pressed);
    // Each change of tab refreshes all pages, which also lets the properties page lay out its dump
    // once it is in front.
    connect(tabWidget, &QTabWidget::currentChanged, this, &RirizEntryQt::do_refresh);
    connect(m_detailsPage, &OmDEntryEditPageQt::modified, this, &RirizEntryQt::entry_modified);
    // A question the page asks at OK (a typed date on another day) goes on
    // with the OK once answered.
    connect(m_detailsPage, &OmDEntryEditPageQt::ok_signal, this, &RirizEntryQt::ok_pressed);
    connect(baselineForm, &OmFormQt::value_changed, m_detailsPage,
            &OmDEntryEditDetailsQt::titleform_modified);
    baselineForm->set_parent(this);
    baselineForm->set_columns(2);
    connect(repeatForm, &OmDateRepeatFormQt::show_hide_toolbar_sig, this,
            &RirizEntryQt::show_hide_toolbar);
    connect(repeatForm, &OmDateRepeatFormQt::create_sequence_sig, this,
            &RirizEntryQt::create_sequence);
    buttonBox->set_link(mButtonBox);
    buttonBox->add_okcancel(this, &RirizEntryQt::ok_pressed, this, &RirizEntryQt::cancel_pressed);
    buttonBox->add_button(":/images/32/Copy.png", "Clone this entry.", true, true, this,
                          &RirizEntryQt::clone_pressed, "Ctrl+Shift+C");
    buttonBox->add_button(":/LibGui/images/32/Jot.png", "Add a quick note.", true, false, this,
                          &RirizEntryQt::quick_note, "J");
    buttonBox->add_help(this, &RirizEntryQt::show_help);
}

int RirizEntryQt::initialise()
{
    // Comes first, so that the pages below are filled from the times this call leaves in the
    // entry.
    m_entry.times_from_repeat();
    const char type = m_entry.get_entrytype();
    const bool timed = type == 'T' || type == 'A';
    struct Page {
        QWidget* tab;
        const char* title;
    };
    const Page pages[] = {{repeatTab, "&Repeating"},
                          {dependTab, "&Depend"},
                          {spentTab, "&Spent"},
                          {planTab, "&Plan"}};
    // The pages are not built yet: moving tabs must not refill them.
    const QSignalBlocker block(tabWidget);
    for (const Page& p : pages) {
        // indexOf gives -1 for a page that has no tab at present, which tells the two cases apart
        // when the type changes.
        const int at = tabWidget->indexOf(p.tab);
        if (!timed && at >= 0) {
            // Only tasks and appointments have these four pages. removeTab does not delete the
            // page, so it can be inserted again when the type changes back.
            tabWidget->removeTab(at);
        } else if (timed && at < 0) {
            tabWidget->insertTab(1, p.tab, p.title);
        }
    }
    // The first page that fails ends the whole set-up. start_edit then discards the editor, and
    // type_selected reports the error.
    OM_PROPAGATE(m_detailsPage->initialise());
    OM_PROPAGATE(create_tags_page());
    OM_PROPAGATE(create_repeat_page());
    OM_PROPAGATE(create_dependent_page());
    OM_PROPAGATE(create_spent_page());
    OM_PROPAGATE(create_plan_page());
    OM_PROPAGATE(create_command_page());
    OM_PROPAGATE(create_scripts_page());
    OM_PROPAGATE(create_properties_page());
    baselineForm->select_first_field();
    addEntryButton->setVisible(planner_window() != nullptr);
    const OmDateSlot& slot = m_entry.get_etime().get_orig_date();
    // A slot from 09:00 to 10:30 gives one and a half hours. The length is taken from the original
    // date as it is at this point and is not updated by later edits.
    m_duration = slot.m_end - slot.m_start;
    return OmErrC_ok;
}

int RirizEntryQt::update_display()
{
    // Refills each page from the entry, and the title last; an error stops the rest. A handler
    // calls this after writing its change, so values that depend on one another agree across the
    // pages.
    OM_PROPAGATE(m_detailsPage->update_display());
    OM_PROPAGATE(fill_tags_page());
    OM_PROPAGATE(fill_repeat_page());
    OM_PROPAGATE(fill_dependent_page());
    OM_PROPAGATE(fill_spent_page());
    OM_PROPAGATE(fill_plan_page());
    OM_PROPAGATE(fill_command_page());
    OM_PROPAGATE(fill_scripts_page());
    OM_PROPAGATE(fill_properties_page());
    show_title();
    return OmErrC_ok;
}

void RirizEntryQt::show_title()
{
    std::string title =
        OmDEntry::entrytype_to_string(m_entry.get_entrytype()) + ": " + m_entry.get_summary();
    // An entry without a known spec gets a title of type, summary and id, such as the type, a
    // colon, the summary and then "ID 42".
    if (const OmObjectSpec* spec = m_ririz.get_objectspec_by_id(m_entry.get_specid())) {
        title += " - " + spec->get_name();
    }
    title += ", ID " + std::to_string(m_entry.get_id());
    setWindowTitle(QString::fromStdString(title));
    setWindowIcon(
        m_qtData.get_icon(m_entry, false, false, false, m_entry.get_props().get_resource_calc()));
}

int RirizEntryQt::read_display(bool commit)
{
    // Done with or without a commit. With commit false this is all that happens, and the
    // transaction stays open.
    m_entry.edit_etime().confirm_orig_date(m_entry.get_etime().get_orig_date());
    if (commit) {
        // The window draws the edit before the pass, which follows in
        // parts in the turns after.
        m_ririz.pass_commit_in_parts(m_entry.get_id());
        const int r = m_ririz.commit_object(m_entry.get_id(), "Edit Entry");
        // Reset before the result is looked at, so a failed commit does not leave the setting on
        // for this entry.
        m_ririz.pass_commit_in_parts(-1);
        OM_PROPAGATE(r);
    }
    return OmErrC_ok;
}

OmDateSlot RirizEntryQt::seed_slot() const
{
    OmDateSlot slot = m_entry.get_etime().get_orig_date();
    if (m_entry.get_derived_entrytype() == 'T') {
        const OmDate& after = m_entry.get_due().get_startafter_calc();
        const OmDate& due = m_entry.get_due().get_due_calc();
        // A slot has to run forwards. With start-after on 12 June and due on 10 June, it becomes
        // 10 to 12 June. Types other than a task keep their own date.
        slot = after > due ? OmDateSlot(due, after) : OmDateSlot(after, due);
    }
    return slot;
}

void RirizEntryQt::ok_pressed()
{
    // tell_refused comes last, so the page speaks only when the editor is still open and has a
    // transaction. When it returns false the editor stays; the page can restart the OK through
    // ok_signal.
    if (is_closing() || !m_entry.is_edited() || !m_detailsPage->tell_refused()) {
        return;
    }
    const OmDateRepeat& formRule = repeatForm->get_repeat();
    // A rule the user changed in the form is taken over as it is. The question about future
    // repeats concerns only an unchanged rule whose entry has moved.
    if (!(formRule == m_entry.get_repeat())) {
        m_entry.edit_repeat() = formRule;
        complete_ok();
        return;
    }
    if (!m_entry.get_repeat().is_repeating()) {
        complete_ok();
        return;
    }
    // The seed slot is tried on a copy, so the entry's rule stays untouched while the user has not
    // answered. A false result means there is nothing to ask.
    OmDateRepeat trial = m_entry.get_repeat();
    if (!trial.apply_seed_slot(seed_slot(), true)) {
        complete_ok();
        return;
    }
    OmMessageBoxQt::question(this, &RirizEntryQt::confirm_repeat_adjust, "Repeats",
                             "Do you want to update the time of future repeats?",
                             OmMessageBox::C_Yes, OmMessageBox::C_No, this);
}

void RirizEntryQt::confirm_repeat_adjust(std::string option, OmId)
{
    // Answering No still saves the entry; only the adjustment of the repeat rule is left out.
    if (option == OmMessageBox::C_Yes) {
        m_entry.edit_repeat().apply_seed_slot(seed_slot(), false);
    }
    complete_ok();
}

void RirizEntryQt::complete_ok()
{
    // Tested again because this can run after a question, and the editor may have closed or lost
    // its transaction in the meantime.
    if (is_closing() || !m_entry.is_edited()) {
        return;
    }
    // A range date typed on the repeat page that the reader refuses is
    // said; the editor stays.
    if (!repeatForm->validate_display()) {
        return;
    }
    // The dialog closes only after a successful commit. On an error it stays open, so the input is
    // not lost with it.
    if (omhandle_error(read_display(true), 2) < 2) {
        dialog_done(OmErrC_ok, false);
    }
}

void RirizEntryQt::cancel_pressed()
{
    if (is_closing()) {
        return;
    }
    m_lastEdited = -1;
    // The flag covers changes the pages reported. With none, the transaction is reverted without a
    // question.
    if (m_modified) {
        OmMessageBoxQt::question(this, &RirizEntryQt::confirm_cancel, "Discard Changes",
                                 "Are you sure you want to discard your changes?",
                                 OmMessageBox::C_Yes, OmMessageBox::C_No, this);
        return;
    }
    revert_and_close();
}

void RirizEntryQt::reject()
{
    // The toolkit's own reject ends the dialog before the discard question
    // is answered, and its modal run deletes it: the answer found no editor,
    // and the edit stayed open with the change in it. The editor goes only
    // when Cancel's handler ends it.
    cancel_pressed();
}

void RirizEntryQt::closeEvent(QCloseEvent* event)
{
    // A close already under way goes to the base class, otherwise the dialog could not finish
    // closing. On a mobile platform the base class handles it from the start.
    if (is_closing() || OmWindow::is_mobile()) {
        OmDialogQt::closeEvent(event);
        return;
    }
    // Refusing the event keeps the window open while the discard question waits; answering Yes
    // closes it through revert_and_close.
    event->ignore();
    cancel_pressed();
}

void RirizEntryQt::confirm_cancel(std::string option, OmId)
{
    if (option == OmMessageBox::C_Yes) {
        revert_and_close();
    }
}

void RirizEntryQt::revert_and_close()
{
    if (is_closing()) {
        return;
    }
    // After a committed sequence there is no transaction left to end.
    const int r = m_entry.is_edited() ? m_ririz.revert_object(m_entry.get_id()) : OmErrC_ok;
    // A failed revert leaves the dialog open. On success the caller receives the cancel code,
    // which tells it that nothing was saved.
    if (omhandle_error(r, 2) < 2) {
        dialog_done(OmErrC_okCancel, false);
    }
}

void RirizEntryQt::end_part_edit()
{
    if (omhandle_error(update_display(), 2) >= 2) {
        return;
    }
    // There is no OK button to press in a part edit, so the answer of the slot editor is committed
    // directly.
    const int r = m_ririz.commit_object(m_entry.get_id(), "Edit Journal Entry");
    if (omhandle_error(r, 2) < 2) {
        dialog_done(OmErrC_ok, false);
        // A hidden editor was never handed to exec_dialog, so it has to delete itself. deleteLater
        // waits for the event loop, since this still runs inside one of its own slots.
        if (!isVisible()) {
            deleteLater();
        }
    }
}

void RirizEntryQt::dialog_open()
{
    // The first field is selected a little after opening, when the dialog has been drawn. With
    // this as context, the timer does nothing if the editor is gone by then.
    QTimer::singleShot(100, this, &RirizEntryQt::dialog_rendered);
}

void RirizEntryQt::dialog_rendered()
{
    m_detailsPage->select_first();
}

void RirizEntryQt::do_refresh()
{
    update_display();
}

void RirizEntryQt::entry_modified()
{
    m_modified = true;
}

void RirizEntryQt::show_hide_toolbar(bool visible)
{
    buttonBox->setVisible(visible);
    buttonBox->setEnabled(visible);
}

void RirizEntryQt::show_help()
{
    QWidget* tab = tabWidget->currentWidget();
    std::string summary;
    if (tab == m_detailsPage) {
        summary = "This tab lets you edit the main details of the entry.";
    } else if (tab == dependTab) {
        summary = "This tab lets you specify that this task depends on others.";
    } else if (tab == planTab) {
        summary = "This tab lets you manually plan time to spend for a task.";
    } else if (tab == spentTab) {
        summary = "This tab lets you view the time actually spent on a task.";
    } else if (tab == scriptTab) {
        summary = "This tab lets you add scripts and URLs to be run for a task.";
    } else if (tab == propertiesTab) {
        summary = "This tab lets you edit some advanced properties of the entry.";
    }
    // The tags and repeat tabs have no text of their own; the manual is then left unset here, and
    // only the button box's introduction is shown.
    if (!summary.empty()) {
        set_manual("ririz_entryedit.html", summary);
    }
    buttonBox->show_intro();
}

void RirizEntryQt::type_selected(int index)
{
    // The letter is recovered from the item's text, which therefore has to stay the exact text
    // that entrytype_to_string gave in set_defaults.
    const char letter = OmDEntry::string_to_entrytype(typeCombo->itemText(index).toStdString());
    m_entry.set_entrytype(letter);
    // The type decides which tabs exist and what the time type list offers, so the pages are set
    // up again and not merely refilled.
    if (omhandle_error(initialise(), 2) < 2) {
        m_modified = true;
    }
    // The title names the type: it follows the choice at once.
    show_title();
}

void RirizEntryQt::clone_pressed()
{
    OmDBObject* copy = nullptr;
    if (omhandle_error(m_ririz.clone_object(m_entry.get_id(), copy), 2) >= 2 || copy == nullptr) {
        return;
    }
    // The copy is placed under the same parent, container and member tag as this entry, with the
    // same spec.
    const int r = m_ririz.add_object(copy, m_entry.get_parent(), m_entry.get_container_tag(),
                                     m_entry.get_member_tag(), m_entry.get_specid(), "", -1);
    if (omhandle_error(r, 2) >= 2) {
        return;
    }
    // Opens a second editor on the copy, marked as created, so that reverting its edit removes the
    // copy again. This editor stays open underneath.
    omhandle_error(
        start_edit(m_ririz, m_qtData, m_display, copy->get_id(), -1, true, OmSlotQt(), this), 2);
}

void RirizEntryQt::merge_pressed()
{
    m_constraints = OmItemSearchConstraints();
    // An entry cannot be merged with itself, so its own id is excluded along with those that
    // EntryProperties names.
    m_constraints.m_excludeIds.push_back(m_entry.get_id());
    std::vector<int> ids;
    EntryProperties::get_exclude_merge(m_entry, ids);
    m_constraints.m_excludeIds.insert(m_constraints.m_excludeIds.end(), ids.begin(), ids.end());
    m_constraints.m_entryId = m_entry.get_id();
    m_pickForMerge = true;
    omhandle_error(ItemSearchQt::start(m_ririz, m_qtData, m_display, m_constraints,
                                       OmSlotQt(this, "1merge_selected(int)"), this),
                   2);
}

void RirizEntryQt::merge_selected(int id)
{
    // The merge goes into the entry's edit copy as well, so a later Cancel
    // drops only the user's own changes and keeps what the merge took over
    // from the entry it deleted.
    if (id >= 0 && omhandle_error(m_ririz.merge_objects(m_entry.get_id(), id), 2) >= 2) {
        return;
    }
    omhandle_error(update_display(), 2);
}

void RirizEntryQt::create_sequence(int count)
{
    // The entry is committed first, so the sequence starts from its saved state. This also ends
    // the transaction, which is why the handlers for OK and Cancel test is_edited.
    if (omhandle_error(read_display(true), 2) >= 2) {
        return;
    }
    const int r = OmDEntrySequenceQt::start(m_ririz, m_entry, count,
                                            OmSlotQt(this, "1sequence_created()"), this);
    if (isomwarn(r)) {
        // Committed already: an editor that can neither save nor cancel
        // must not stay behind.
        omhandle_error(r, 2);
        dialog_done(OmErrC_ok, false);
    }
}

void RirizEntryQt::sequence_created()
{
    // The entry was committed before the sequence began, so only the closing is left to do.
    dialog_done(OmErrC_ok, false);
}
