/*
 * Turns a free-text note into a prepared finance transaction. The parser splits the note into
 * words and fills four fields; the user moves words between the list and the fields, then picks a
 * transaction type. That fills the static g_transaction, records in g_pendingNote which note to
 * delete, and emits create_transaction. start_transaction belongs after that: it opens the entry
 * editor on the prepared values, and a closer object deletes the note once the editor reports
 * success. Each keyword carries the part it went to, or -1 while it waits in the list.
 */
#include "omdfinnoteqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/engine/omdbnote.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "LibObject/object/omidlist.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/finance/omfinnoteparser.h"
#include "RovOzazo/ririz/finance/ommoneytext.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <ostream>

// Id of the note to delete once the next editor succeeds, or -1 for none. fill_transaction sets it
// and start_transaction takes it.
int OmDFinNoteQt::g_pendingNote = -1;

// One shared transaction, built on first use. It outlives the dialog, so start_transaction can
// read what fill_transaction wrote.
OmDTransaction& OmDFinNoteQt::g_transaction()
{
    static OmDTransaction prepared(OmDTransaction::C_Income);
    return prepared;
}

namespace
{
QPushButton* small_button(QWidget* parent, const char* name, const char* icon)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFlat(true);
    b->setMaximumSize(25, 20);
    b->setIcon(QIcon(icon));
    return b;
}

const char* const C_UpIcon = ":/LibGui/images/32/Up.png";
const char* const C_AddIcon = ":/LibGui/images/32/Add.png";
} // namespace

OmDFinNoteQt::OmDFinNoteQt(ZaZorad& ririz, OmDBNote& note, const OmSlotQt& slot, QWidget* parent)
    : OmBarDialogQt(parent), m_ririz(ririz), m_note(note), m_slot(slot)
{
    QVBoxLayout* layout = begin_bars("OmDFinNoteQt", 400, 540, "Finance Note");
    mainFrame = make_panel(this, "mainFrame");
    mainFrame->setStyleSheet("QFrame { background-color: white; }");
    gridLayout = new QGridLayout(mainFrame);
    gridLayout->setObjectName("gridLayout");
    gridLayout->setSpacing(8);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    wordList = new OmTreeWidgetQt(mainFrame);
    wordList->setObjectName("wordList");
    wordList->setColumnCount(1);
    wordList->setHeaderLabels({"Add to the transaction details..."});
    gridLayout->addWidget(wordList, 0, 0, 1, 5);

    // Each entry holds the addresses of the members it fills, so one loop creates all four groups.
    // The word list has grid row 0, these take rows 1 to 4 and the check box is fixed at row 5, so
    // a further entry would need that moved.
    const struct {
        const char* label;
        const char* labelName;
        const char* fieldName;
        const char* upName;
        const char* addName;
        QLabel** labelOut;
        OmLineEditQt** fieldOut;
        QPushButton** upOut;
        QPushButton** addOut;
    } rows[] = {
        {"Details", "detailsLabel", "detailsField", "detailsUpButton", "detailsAddButton",
         &detailsLabel, &detailsField, &detailsUpButton, &detailsAddButton},
        {"Organisation", "orgLabel", "orgField", "orgUpButton", "orgAddButton", &orgLabel,
         &orgField, &orgUpButton, &orgAddButton},
        {"Date", "dateLabel", "dateField", "dateUpButton", "dateAddButton", &dateLabel, &dateField,
         &dateUpButton, &dateAddButton},
        {"Amount", "amountLabel", "amountField", "amountUpButton", "amountAddButton", &amountLabel,
         &amountField, &amountUpButton, &amountAddButton},
    };
    int row = 1;
    for (const auto& r : rows) {
        *r.labelOut = new QLabel(r.label, mainFrame);
        (*r.labelOut)->setObjectName(r.labelName);
        gridLayout->addWidget(*r.labelOut, row, 1);
        *r.upOut = small_button(mainFrame, r.upName, C_UpIcon);
        gridLayout->addWidget(*r.upOut, row, 2);
        *r.fieldOut = new OmLineEditQt(mainFrame);
        (*r.fieldOut)->setObjectName(r.fieldName);
        gridLayout->addWidget(*r.fieldOut, row, 3);
        *r.addOut = small_button(mainFrame, r.addName, C_AddIcon);
        gridLayout->addWidget(*r.addOut, row, 4);
        ++row;
    }
    retainCheck = new QCheckBox("Retain note", mainFrame);
    retainCheck->setObjectName("retainCheck");
    gridLayout->addWidget(retainCheck, 5, 3);
    layout->addWidget(mainFrame, 1);
    end_bars(layout);

    QWidget* order[] = {wordList,        detailsField,     orgField,     dateField,
                        amountField,     detailsAddButton, orgAddButton, dateAddButton,
                        amountAddButton, detailsUpButton,  orgUpButton,  dateUpButton,
                        amountUpButton,  retainCheck};
    for (std::size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    // Runs last, since it connects the widgets and lets process_note write into the fields.
    set_defaults(false);
}

OmDFinNoteQt::~OmDFinNoteQt() = default;

int OmDFinNoteQt::start(ZaZorad& ririz, int note_id, const OmSlotQt& slot, QWidget* parent)
{
    OmDBNote* note = ririz.get_note_id(note_id);
    if (!note_exists(ririz, note_id)) {
        return omwarning(OmErrC_Assert, OMLOC, "Assertion Failed: note != nullptr");
    }
    auto* dialog = new OmDFinNoteQt(ririz, *note, slot, parent);
    // A refused connection leaves the dialog running; its transaction then
    // reaches nobody, as the warning says.
    slot.connect(dialog, "2create_transaction()");
    OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*dialog));
    return OmErrC_ok;
}

bool OmDFinNoteQt::note_exists(const ZaZorad& ririz, int note_id)
{
    // A deleted note stays in the store until the file is saved.
    const OmDBNote* note = note_id >= 0 ? ririz.get_note_id(note_id) : nullptr;
    return note != nullptr && note->get_obj_state() != OmDBObject::E_StateDeleted;
}

int OmDFinNoteQt::start_transaction(ZaZorad& ririz, int selected, const OmSlotQt& slot,
                                    QWidget* parent)
{
    const int note = g_pendingNote;
    // Cleared as soon as it is taken, so a later call without a newly filled transaction does not
    // delete the same note.
    g_pendingNote = -1;
    const OmDTransaction& t = g_transaction();
    const std::string type(1, static_cast<char>(t.get_transtype()));
    // Stands between editor and caller: the editor reports to it and it passes the result on to
    // slot. It deletes itself after that report, so only the failure path below deletes it by
    // hand.
    auto* closer = new OmFinNoteCloserQt(ririz, note, slot, parent);
    const int r = OmDEntryEditQt::start_transaction(
        ririz, -1, type, selected, false, &t, OmSlotQt(closer, "1editor_closed(int)"), parent);
    if (isomwarn(r)) {
        // No editor ran: the note stays, and nothing waits on it.
        delete closer;
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}

std::ostream& OmDFinNoteQt::dump(std::ostream& os, int indent) const
{
    OmDump d("FinanceNoteQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmDFinNoteQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_close(this, &OmDFinNoteQt::close_pressed, "Close this window", true);
    const struct {
        const char* icon;
        const char* tip;
        const char* key;
        void (OmDFinNoteQt::*slot)();
    } buttons[] = {
        {":/ZiDevidOzoziv/images/32/Budget.png", "Add a budget to budget transfer.", "B",
         &OmDFinNoteQt::budget_transaction},
        {":/ZiDevidOzoziv/images/32/Account.png", "Add an account to account transfer.", "A",
         &OmDFinNoteQt::account_transaction},
        {":/ZiDevidOzoziv/images/32/Expense.png", "Add an expense transaction.", "E",
         &OmDFinNoteQt::expense_transaction},
        {":/ZiDevidOzoziv/images/32/Income.png", "Add an income transaction.", "I",
         &OmDFinNoteQt::income_transaction},
    };
    for (const auto& b : buttons) {
        OmButtonQt* button = buttonBox->add_button(b.icon, b.tip, true, false, this, b.slot, b.key);
        button->setObjectName(QString("button") + b.key);
    }
    connect(this, &OmDialogQt::reject_dialog, this, &OmDFinNoteQt::close_pressed,
            Qt::UniqueConnection);
    // UniqueConnection keeps a second set_defaults from connecting twice, which would make one
    // press add its word twice. The four buttons share one slot, which finds the part from
    // sender().
    for (QPushButton* b : {detailsAddButton, orgAddButton, dateAddButton, amountAddButton}) {
        connect(b, &QPushButton::clicked, this, &OmDFinNoteQt::add_pressed, Qt::UniqueConnection);
    }
    for (QPushButton* b : {detailsUpButton, orgUpButton, dateUpButton, amountUpButton}) {
        connect(b, &QPushButton::clicked, this, &OmDFinNoteQt::remove_pressed,
                Qt::UniqueConnection);
    }
    for (OmLineEditQt* f : {detailsField, orgField, dateField, amountField}) {
        f->add_clear_button();
    }
    omhandle_error(process_note(), 2);
}

OmLineEditQt* OmDFinNoteQt::field(int part) const
{
    switch (part) {
    case E_Details:
        return detailsField;
    case E_Organisation:
        return orgField;
    case E_Date:
        return dateField;
    case E_Amount:
        return amountField;
    default:
        return nullptr;
    }
}

bool OmDFinNoteQt::read_amount(const std::string& text, OmMoney& value)
{
    return OmMoneyText::read_start(text, value);
}

bool OmDFinNoteQt::word_amount(const std::string& word, OmMoney& value)
{
    return OmFinNoteParser::word_amount(word, value);
}

// Keywords start as the parser's words in the same order, so its word indices also fit m_keywords.
// Amount and date words then go to their fields and the rest stay in the list. Date words 2 and 3
// holding "12" and "March" give the date field "12 March".
int OmDFinNoteQt::process_note()
{
    m_keywords.clear();
    const OmFinNoteParser::Result note = OmFinNoteParser::parse(m_note.get_text());
    for (const std::string& word : note.m_words) {
        m_keywords.emplace_back(word, -1);
    }
    if (note.m_amountWord >= 0) {
        OM_PROPAGATE(add_keyword(note.m_amountWord, E_Amount));
    }
    for (const int word : note.m_dateWords) {
        OM_PROPAGATE(add_keyword(word, E_Date));
    }
    // Values go on the end, so earlier indices stay valid: after five words the first value gets
    // index 5. Being keywords, they can later be taken out of a field and then appear in the list
    // as entries of their own.
    for (const auto& value : note.m_values) {
        m_keywords.push_back(value);
        m_keywords.back().second = -1;
        OM_PROPAGATE(add_keyword(static_cast<int>(m_keywords.size()) - 1, value.second));
    }
    // Falls back on the note's creation time. This text is no keyword, so taking it out of the
    // field adds nothing to the list.
    if (!note.date_found()) {
        dateField->set_text(m_note.get_create_time().to_string("%C"), false);
    }
    return OmErrC_ok;
}

// Marks the keyword as used by this part and appends its word after a space. An index out of
// range, such as the -1 sent when nothing is selected, changes no field and only refreshes the
// list.
int OmDFinNoteQt::add_keyword(int index, int part)
{
    OmLineEditQt* target = field(part);
    std::string word;
    if (index >= 0 && index < static_cast<int>(m_keywords.size())) {
        auto& keyword = m_keywords[static_cast<std::size_t>(index)];
        word = keyword.first;
        keyword.second = part;
    }
    if (target != nullptr && !word.empty()) {
        const std::string now = target->get_text();
        target->set_text(now.empty() ? word : now + " " + word, false);
    }
    OM_PROPAGATE(update_display());
    return OmErrC_ok;
}

// Empties the whole field, including anything typed by hand, and frees the keywords that went to
// it. Their order in m_keywords is unchanged, so freed words reappear at their old places in the
// list.
int OmDFinNoteQt::remove_keywords(int part)
{
    if (OmLineEditQt* target = field(part)) {
        target->set_text("", false);
        for (auto& keyword : m_keywords) {
            if (keyword.second == part) {
                keyword.second = -1;
            }
        }
    }
    OM_PROPAGATE(update_display());
    return OmErrC_ok;
}

// Lists the keywords not used by a field. The id is the index in m_keywords, not the row number,
// so add_pressed can hand it straight to add_keyword. Selecting the first free word lets repeated
// Add presses work through the note: with words 0 to 2 and word 1 used, 0 and 2 are listed and 0
// is selected; adding it selects 2.
int OmDFinNoteQt::update_display()
{
    OM_PROPAGATE(wordList->start_refill());
    wordList->clear_selection();
    bool first = true;
    for (std::size_t i = 0; i < m_keywords.size(); ++i) {
        if (m_keywords[i].second >= 0) {
            continue;
        }
        const OmId id(static_cast<int>(i), -1, -1);
        if (first) {
            wordList->m_selected.add(id);
            first = false;
        }
        wordList->add(id, {m_keywords[i].first});
    }
    OM_PROPAGATE(wordList->complete_refill());
    return OmErrC_ok;
}

int OmDFinNoteQt::fill_transaction(int type)
{
    // Both typed fields are read before anything changes, so a refusal
    // leaves the prepared transaction and the note as they were.
    const std::string date_text = dateField->get_text();
    OmDate date = OmDateUtils::blank_date();
    if (!date_text.empty()) {
        date = OmDateUtils::read_date(date_text, nullptr, nullptr);
        if (!date.is_ok()) {
            return omwarnuser(OmErrC_InvalidValue, OMLOC, "\"%s\" is not a date.",
                              date_text.c_str());
        }
    }
    const std::string amount_text = amountField->get_text();
    OmMoney amount;
    if (!amount_text.empty() && !read_amount(amount_text, amount)) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC, "\"%s\" is not an amount.",
                          amount_text.c_str());
    }

    OmDTransaction& t = g_transaction();
    // The shared object may still hold an earlier transaction, so it is reset first. An empty date
    // field leaves the time as the reset left it, and an empty amount field stores a default
    // OmMoney.
    t.set_defaults(true);
    t.set_transtype(type);
    t.set_summary(detailsField->get_text());
    t.set_organisation(orgField->get_text());
    if (!date_text.empty()) {
        t.set_time(OmDateSlot(date));
    }
    t.set_amount(amount);
    // Reached only once both typed fields were accepted, so a refused press does not mark this
    // note for deletion.
    g_pendingNote = retainCheck->isChecked() ? -1 : m_note.get_id();
    return OmErrC_ok;
}

void OmDFinNoteQt::transaction_pressed(int type)
{
    // A refused field is said and the dialog stays for it to be mended.
    const int r = fill_transaction(type);
    omhandle_error(r, 2);
    if (isomwarn(r)) {
        return;
    }
    // The results are in static storage by now, so the receiver of create_transaction can use them
    // with the dialog already done.
    dialog_done(OmErrC_ok, false);
    Q_EMIT create_transaction();
}

void OmDFinNoteQt::income_transaction()
{
    transaction_pressed(OmDTransaction::C_Income);
}

void OmDFinNoteQt::expense_transaction()
{
    transaction_pressed(OmDTransaction::C_Expense);
}

void OmDFinNoteQt::account_transaction()
{
    transaction_pressed(OmDTransaction::C_AccountTransfer);
}

void OmDFinNoteQt::budget_transaction()
{
    transaction_pressed(OmDTransaction::C_BudgetTransfer);
}

void OmDFinNoteQt::close_pressed()
{
    dialog_done(OmErrC_ok, false);
}

// Maps a button to its part by its place in the array for its kind: orgUpButton with add false
// gives 1, and an unknown sender gives -1. The arrays must keep the order of the part constants
// that field() switches on, or words land in the wrong field.
int OmDFinNoteQt::part_of(QObject* button, bool add) const
{
    const QPushButton* adds[] = {detailsAddButton, orgAddButton, dateAddButton, amountAddButton};
    const QPushButton* ups[] = {detailsUpButton, orgUpButton, dateUpButton, amountUpButton};
    for (int part = 0; part < 4; ++part) {
        if (button == (add ? adds[part] : ups[part])) {
            return part;
        }
    }
    return -1;
}

void OmDFinNoteQt::add_pressed()
{
    const int part = part_of(sender(), true);
    if (part < 0) {
        return;
    }
    const OmIdList& selected = wordList->m_selected;
    const int index = selected.size() > 0 ? selected.first_id() : -1;
    omhandle_error(add_keyword(index, part), 2);
}

void OmDFinNoteQt::remove_pressed()
{
    const int part = part_of(sender(), false);
    if (part < 0) {
        return;
    }
    omhandle_error(remove_keywords(part), 2);
}

OmFinNoteCloserQt::OmFinNoteCloserQt(ZaZorad& ririz, int note, const OmSlotQt& next,
                                     QObject* parent)
    : QObject(parent), m_ririz(ririz), m_note(note)
{
    // The caller's slot is wired to passed_on instead of to the editor, so the caller hears the
    // result only after the note has been dealt with.
    next.connect(this, "2passed_on(int)");
}

void OmFinNoteCloserQt::editor_closed(int result)
{
    // The note is looked up again by id because it may have been deleted while the editor was
    // open. An id of -1 fails this check, so a retained note stays.
    if (result == OmErrC_ok && OmDFinNoteQt::note_exists(m_ririz, m_note)) {
        omhandle_error(m_ririz.delete_object(m_note, "Finished with note."), 2);
    }
    Q_EMIT passed_on(result);
    // Deferred because the editor's signal may still be being delivered to this object.
    deleteLater();
}

std::ostream& operator<<(std::ostream& os, const OmDFinNoteQt& dialog)
{
    return dialog.dump(os, 0);
}
