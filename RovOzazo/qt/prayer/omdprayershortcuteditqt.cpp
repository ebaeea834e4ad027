/*
 * Edits one shortcut inside an object edit that start opens before the dialog exists.
 * update_display fills the widgets from the shortcut and read_display copies them back, committing
 * when OK asks for it, while Cancel reverts the object instead. The shortcut's schedule has two
 * uses: its urgency is the amount to add or subtract, or the whole schedule is the value to set,
 * edited in a child dialog. update_function shows the widgets for the use chosen in modifyCombo
 * and runs again once that child has closed.
 */
#include "omdprayershortcuteditqt.h"

#include "omdprayerscheduleeditqt.h"
#include "omprayerformqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibCore/textstr/number.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omscrollareaqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"
#include "RovOzazo/ririz/prayer/omdprayerschedule.h"
#include "RovOzazo/ririz/prayer/omdprayershortcut.h"
#include "RovOzazo/ririz/prayer/omprayermgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <ostream>

namespace
{

// A null tip leaves the box without a tooltip.
QCheckBox* shortcut_check(QWidget* parent, const char* name, const char* text, const char* tip)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    if (tip != nullptr) {
        c->setToolTip(prayerform::paragraphs({tip}));
    }
    return c;
}

// Returns the id stored with the selected entry, not its row. The ids are what the shortcut keeps,
// such as the 10, 20 and 30 that update_function tests for. With nothing selected the data is
// invalid and converts to 0.
int combo_id(const QComboBox* combo)
{
    return combo->currentData().toInt();
}

} // namespace

// Holds references to both objects, so they must outlive the dialog. The form is built first
// because connecting by name needs the finished widgets; that is how
// on_modifyCombo_currentIndexChanged gets its signal.
OmDPrayerShortcutEditQt::OmDPrayerShortcutEditQt(ZaZorad& ririz, OmDPrayerShortcut& shortcut,
                                                 QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_shortcut(shortcut)
{
    setup_form();
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

void OmDPrayerShortcutEditQt::setup_form()
{
    setObjectName("OmDPrayerShortcutEditQt");
    resize(374, 555);
    setMinimumSize(0, 0);
    setStyleSheet("QDialog\n{\nbackground: white\n}");
    setWindowTitle("Shortcut Edit");
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = prayerform::button_box(this, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    scrollArea = new OmScrollAreaQt(this);
    scrollArea->setObjectName("scrollArea");
    scrollArea->setWidgetResizable(true);
    // Made without a parent; setWidget below gives it to the scroll area, which then owns it and
    // everything inside it.
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName("scrollAreaWidgetContents");
    QWidget* c = scrollAreaWidgetContents;
    auto* inner = new QVBoxLayout(c);
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(15);
    // Only the bottom margin keeps its default, so it has to be read before the call that sets all
    // four.
    const QMargins m = grid->contentsMargins();
    grid->setContentsMargins(10, 10, 10, m.bottom());
    inner->addLayout(grid);
    inner->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    grid->addWidget(prayerform::make_label(c, "nameLabel", "Shortcut Name"), 0, 0);
    nameField = prayerform::line_edit(c, "nameField");
    nameField->setToolTip(prayerform::paragraphs(
        {"The name of the shortcut - This will appear on the toolbar at the bottom of the prayer "
         "details.   Don't make this name too long!"}));
    grid->addWidget(nameField, 0, 1);

    grid->addWidget(prayerform::make_label(c, "typeLabel", "New Prayer\nType"), 1, 0);
    typeCombo = new OmComboBoxQt(c);
    typeCombo->setObjectName("typeCombo");
    typeCombo->setFocusPolicy(Qt::StrongFocus);
    typeCombo->setToolTip(prayerform::paragraphs(
        {"Should the shortcut change this prayer to a different type.   This should either show "
         "no change (which means it will not change type), or the type that it should change "
         "to."}));
    grid->addWidget(typeCombo, 1, 1);

    grid->addWidget(prayerform::make_label(c, "modifyLabel", "Modify Urgency"), 2, 0);
    modifyCombo = new OmComboBoxQt(c);
    modifyCombo->setObjectName("modifyCombo");
    modifyCombo->setFocusPolicy(Qt::StrongFocus);
    modifyCombo->setToolTip(prayerform::paragraphs(
        {"The shortcut can change the schedule of a prayer.",
         "It can set the schedule to a particular value, or you can adjust the urgency "
         "of the prayer (by adding or subtracting some)."}));
    grid->addWidget(modifyCombo, 2, 1);

    // The schedule text with its button in row 3 and the amount in row 4 are alternatives:
    // update_function shows one of them or neither.
    auto* scoreGroup = new QHBoxLayout();
    scoreGroup->setSpacing(0);
    urgencyField = prayerform::make_label(c, "urgencyField", "Score");
    urgencyField->setWordWrap(true);
    urgencyField->setToolTip(
        prayerform::paragraphs({"When you change the schedule, set it to this value."}));
    scoreGroup->addWidget(urgencyField, 1);
    urgencyButton = new QPushButton(">", c);
    urgencyButton->setObjectName("urgencyButton");
    urgencyButton->setMaximumSize(30, 30);
    urgencyButton->setFocusPolicy(Qt::StrongFocus);
    urgencyButton->setToolTip(
        prayerform::paragraphs({"Change the value of the schedule this shortcut will set."}));
    scoreGroup->addWidget(urgencyButton);
    grid->addLayout(scoreGroup, 3, 1);

    auto* addGroup = new QHBoxLayout();
    addLabel = prayerform::make_label(c, "addLabel", "Amount to add");
    addGroup->addWidget(addLabel);
    addField = prayerform::line_edit(c, "addField");
    addField->setInputMethodHints(Qt::ImhPreferNumbers);
    addField->setToolTip(prayerform::paragraphs(
        {"If you are changing the urgency, the amount to add or subtract."}));
    addGroup->addWidget(addField);
    grid->addLayout(addGroup, 4, 1);

    grid->addWidget(prayerform::make_label(c, "todayLabel", "Pray Today"), 5, 0);
    todayCombo = new OmComboBoxQt(c);
    todayCombo->setObjectName("todayCombo");
    todayCombo->setFocusPolicy(Qt::StrongFocus);
    todayCombo->setToolTip(prayerform::paragraphs(
        {"Lets you set whether this prayer will be prayed.   The options are:",
         "- Pray this prayer today.", "- Don't pray this prayer today.",
         "- Leave the app to decide whether to pray this today."}));
    grid->addWidget(todayCombo, 5, 1);

    editDetailsCheck =
        shortcut_check(c, "editDetailsCheck", "Edit Prayer Details",
                       "If this is set, then open up the prayer details so you can edit "
                       "them.");
    addUpdateCheck = shortcut_check(c, "addUpdateCheck", "Add Update to Prayer",
                                    "If this is set, then add an update to the prayer.");
    goNextCheck =
        shortcut_check(c, "goNextCheck", "Go to Next Prayer",
                       "If this is set, then go straight to the next prayer (in review mode) "
                       "when you pick this shortcut.");
    // The loop puts its boxes in rows 6, 7 and 8, and the count frame below has the fixed row 9. A
    // further box in the list would land on top of that frame unless the later rows are moved
    // down.
    int row = 6;
    for (QCheckBox* b : {editDetailsCheck, addUpdateCheck, goNextCheck}) {
        b->setFocusPolicy(Qt::StrongFocus);
        grid->addWidget(b, row++, 1);
    }

    // The check box and its number share a frame so that they fill a single grid cell; the spacer
    // at the end keeps them together on the left.
    auto* countFrame = new QFrame(c);
    countFrame->setObjectName("countFrame");
    countFrame->setFrameShape(QFrame::NoFrame);
    countFrame->setMinimumHeight(40);
    auto* countRow = new QHBoxLayout(countFrame);
    countRow->setSpacing(3);
    countRow->setContentsMargins(0, 0, 0, 0);
    countCheck = shortcut_check(countFrame, "countCheck", "Set prayer count to ", nullptr);
    countRow->addWidget(countCheck);
    countField = prayerform::line_edit(countFrame, "countField");
    countField->setMaximumWidth(30);
    countRow->addWidget(countField);
    countRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addWidget(countFrame, 9, 1);

    focusCheck = shortcut_check(c, "focusCheck", "Make Focus Prayer", nullptr);
    grid->addWidget(focusCheck, 10, 1);
    auto* frame = new QFrame(c);
    frame->setObjectName("frame");
    frame->setFrameShape(QFrame::NoFrame);
    auto* daysRow = new QHBoxLayout(frame);
    daysRow->setSpacing(0);
    daysRow->setContentsMargins(0, 0, 0, 0);
    daysRow->addWidget(prayerform::make_label(frame, "focusDaysLabel1", "Focus for "));
    daysField = prayerform::line_edit(frame, "daysField");
    daysRow->addWidget(daysField);
    daysRow->addWidget(prayerform::make_label(frame, "focusDaysLabel2", " days"));
    grid->addWidget(frame, 11, 1);
    contactCheck = shortcut_check(c, "contactCheck", "Mark for Contact Ongoing", nullptr);
    grid->addWidget(contactCheck, 12, 1);
    contactOnceCheck = shortcut_check(c, "contactOnceCheck", "Mark for Contact Once", nullptr);
    grid->addWidget(contactOnceCheck, 13, 1);

    grid->addWidget(prayerform::make_label(c, "label", "Description"), 14, 0, Qt::AlignTop);
    descriptionField = new OmTextEditQt(c);
    descriptionField->setObjectName("descriptionField");
    descriptionField->setPlaceholderText(
        "A description of the shortcut that will appear as a tooltip.");
    descriptionField->setToolTip(prayerform::paragraphs(
        {"A description of the shortcut", "that will appear as a tooltip."}));
    grid->addWidget(descriptionField, 14, 1);

    // Combo boxes as wide as their longest entry would push the check box
    // labels out of the window.
    for (QComboBox* combo : {typeCombo, modifyCombo, todayCombo}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(8);
    }
    // Called only after the contents have their layout and widgets, since a scroll area may not
    // show a layout that is added to its widget later.
    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout->addWidget(scrollArea);
    prayerform::keep_form_width(scrollArea);
    buttonBox = prayerform::button_box(this, "buttonBox");
    verticalLayout->addWidget(buttonBox);

    setTabOrder(nameField, typeCombo);
    setTabOrder(typeCombo, modifyCombo);
    setTabOrder(modifyCombo, urgencyButton);
    setTabOrder(urgencyButton, addField);
    setTabOrder(addField, todayCombo);
    setTabOrder(todayCombo, editDetailsCheck);
    setTabOrder(editDetailsCheck, addUpdateCheck);
    setTabOrder(addUpdateCheck, goNextCheck);
    setTabOrder(goNextCheck, scrollArea);
}

// A negative id, such as -1, creates a shortcut; 0 and above look up an existing one. In both
// cases the object edit is opened before the dialog is made, because the dialog writes straight
// into the shortcut and Cancel depends on revert_object to undo that.
int OmDPrayerShortcutEditQt::start(ZaZorad& ririz, int id, const std::string& slot, QWidget* parent)
{
    OmPrayerMgr& mgr = ririz.prayer();
    OmDPrayerShortcut* shortcut = nullptr;
    if (id < 0) {
        OM_PROPAGATE(mgr.add_shortcut(shortcut));
        // Uses the id of the new shortcut, as the negative one passed in names no object.
        OM_PROPAGATE(ririz.edit_object(shortcut->get_id(), true, -1));
    } else {
        shortcut = mgr.edit_shortcut_id(id);
        // An unknown id ends here, before an edit is opened for it and before the pointer is
        // dereferenced.
        if (shortcut == nullptr) {
            return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: shortcut != nullptr");
        }
        OM_PROPAGATE(ririz.edit_object(id, false, -1));
    }
    auto* dialog = new OmDPrayerShortcutEditQt(ririz, *shortcut, parent);
    // The slot is passed as text to the string form of connect, so it must be what the SLOT macro
    // yields, and it must accept the int id or no argument. With an empty slot or no parent,
    // nobody is connected here. Connecting before the dialog is embedded ensures that no commit
    // goes unannounced.
    if (!slot.empty() && parent != nullptr) {
        QObject::connect(dialog, SIGNAL(edit_complete(int)), parent, slot.c_str());
    }
    OM_PROPAGATE(OmWidgetMgrQt::embed(*dialog, false, false));
    return OmErrC_ok;
}

std::ostream& OmDPrayerShortcutEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDPrayerShortcutEditQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

// Unique connections allow repeated calls without doubling a slot. Focus is left to dialog_opened,
// which waits for the dialog's signal that opening has finished.
void OmDPrayerShortcutEditQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    connect(urgencyButton, &QPushButton::clicked, this, &OmDPrayerShortcutEditQt::schedule_pressed,
            Qt::UniqueConnection);
    buttonBox->set_link(mButtonBox);
    buttonBox->add_okcancel(this, &OmDPrayerShortcutEditQt::ok_pressed, this,
                            &OmDPrayerShortcutEditQt::cancel_pressed);
    buttonBox->add_help(this, "prayer_shortcut_edit.html", "This lets you edit a prayer shortcut.");
    connect(this, &OmDialogQt::accept_dialog, this, &OmDPrayerShortcutEditQt::ok_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::reject_dialog, this, &OmDPrayerShortcutEditQt::cancel_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::finish_opening100, this, &OmDPrayerShortcutEditQt::dialog_opened,
            Qt::UniqueConnection);
}

int OmDPrayerShortcutEditQt::update_display()
{
    nameField->set_text(m_shortcut.get_name(), true);
    OmWindowQt::load_combo(typeCombo, m_ririz.prayerC().get_types("<None>"),
                           m_shortcut.get_newtype());
    OmWindowQt::load_combo(modifyCombo, OmDPrayerShortcut::get_modfunctions(),
                           m_shortcut.get_modfunction());
    // Called directly because the combo box signals only a change of index; if loading leaves the
    // index as it was, the slot does not run and the rows would keep their old visibility.
    update_function();
    OmWindowQt::load_combo(todayCombo, OmDPrayerShortcut::get_manual_options(),
                           m_shortcut.get_manualprayer());
    editDetailsCheck->setChecked(m_shortcut.get_editdetails());
    addUpdateCheck->setChecked(m_shortcut.get_addupdate());
    goNextCheck->setChecked(m_shortcut.get_gonext());
    // A count of 0 stands for the option being off. A stored 5 shows a ticked box and "5"; a
    // stored 0 shows an empty box and a blank field. read_display stores 0 when the box is
    // unticked, whatever number is still in the field.
    const int count = m_shortcut.get_prayercount();
    countCheck->setChecked(count > 0);
    countField->set_text(count > 0 ? om_int_to_string(count, "%d") : std::string(), true);
    focusCheck->setChecked(m_shortcut.get_focus());
    // The number of days is shown and stored whether or not the focus box is ticked, so it
    // survives the option being switched off.
    daysField->set_text(om_int_to_string(m_shortcut.get_focusdays(), "%d"), true);
    contactCheck->setChecked(m_shortcut.get_contact());
    contactOnceCheck->setChecked(m_shortcut.get_contactonce());
    descriptionField->set_text(m_shortcut.get_description());
    return OmErrC_ok;
}

// Works from the function stored in the shortcut, not from the combo box, so the shortcut must be
// updated first. An id without a case here leaves the widgets as they were.
void OmDPrayerShortcutEditQt::update_function()
{
    // The schedule's urgency doubles as the amount. With an urgency of 2, function 10 shows "Add"
    // beside 2, function 20 shows "Subtract" beside the same 2, and function 30 shows the text of
    // the whole schedule instead.
    addField->set_text(prayerform::number_text(m_shortcut.get_schedule().get_urgency()), true);
    switch (m_shortcut.get_modfunction()) {
    case 0:
        addLabel->hide();
        addField->hide();
        urgencyField->hide();
        urgencyButton->hide();
        break;
    case 10:
    case 20:
        addLabel->setText(m_shortcut.get_modfunction() == 10 ? "Add   " : "Subtract   ");
        addLabel->show();
        addField->show();
        urgencyField->hide();
        urgencyButton->hide();
        break;
    case 30:
        addLabel->hide();
        addField->hide();
        urgencyField->setText(QString::fromStdString(m_shortcut.get_schedule().get_text()));
        urgencyField->show();
        urgencyButton->show();
        break;
    default:
        break;
    }
}

// Stores the new function at once because update_function reads it from the shortcut. If the user
// cancels, the revert undoes this along with the other edits.
void OmDPrayerShortcutEditQt::on_modifyCombo_currentIndexChanged(int)
{
    m_shortcut.set_modfunction(combo_id(modifyCombo));
    update_function();
}

// Copies every field into the shortcut. With commit false the object edit stays open, so the
// values can still be reverted; with commit true the edit is also completed and the listener is
// told.
int OmDPrayerShortcutEditQt::read_display(bool commit)
{
    m_shortcut.set_name(nameField->text().toUtf8().toStdString());
    m_shortcut.set_newtype(combo_id(typeCombo));
    m_shortcut.set_modfunction(combo_id(modifyCombo));
    const int function = m_shortcut.get_modfunction();
    // Only adding and subtracting take their amount from addField. For function 30 the child
    // dialog has already put the schedule in place, and running this would erase its decrement.
    if (function == 10 || function == 20) {
        OmDPrayerSchedule& schedule = m_shortcut.edit_schedule();
        // The schedule is just a carrier for one amount here, so a decrement left from an earlier
        // use as a full schedule is cleared.
        schedule.set_decrement(0);
        schedule.set_urgency(prayerform::double_of(addField));
    }
    m_shortcut.set_manualprayer(combo_id(todayCombo));
    m_shortcut.set_editdetails(editDetailsCheck->isChecked());
    m_shortcut.set_addupdate(addUpdateCheck->isChecked());
    m_shortcut.set_gonext(goNextCheck->isChecked());
    m_shortcut.set_prayercount(countCheck->isChecked() ? prayerform::int_of(countField) : 0);
    m_shortcut.set_focus(focusCheck->isChecked());
    m_shortcut.set_focusdays(prayerform::int_of(daysField));
    m_shortcut.set_contact(contactCheck->isChecked());
    m_shortcut.set_contactonce(contactOnceCheck->isChecked());
    m_shortcut.set_description(descriptionField->get_text());
    if (commit) {
        // A failed commit returns before the signal, so the listener hears only of shortcuts that
        // were committed, and ok_pressed leaves the dialog open.
        OM_PROPAGATE(m_ririz.commit_object(m_shortcut.get_id(), "Edit Shortcut"));
        Q_EMIT edit_complete(m_shortcut.get_id());
    }
    return OmErrC_ok;
}

void OmDPrayerShortcutEditQt::schedule_pressed()
{
    // Stores the form without committing before the child dialog opens. If that fails, the child
    // is not opened.
    if (omhandle_error(read_display(false), 2) > 1) {
        return;
    }
    // The child changes the shortcut's own schedule, inside the edit opened by start, so
    // cancelling this dialog later covers those changes too.
    const int value =
        OmDPrayerScheduleEditQt::start(m_shortcut.edit_schedule(), OmDateUtils::now(), this);
    if (omhandle_error(value, 2) <= 1) {
        // start returns once the child is open, not when the user has finished with it, so the
        // refresh is tied to its closing.
        prayerform::when_closed(this, this, &OmDPrayerShortcutEditQt::schedule_closed);
    }
}

// Takes no result and needs none: the child can alter the rule even if it is then cancelled, so
// the display is rebuilt from the schedule as it now stands.
void OmDPrayerShortcutEditQt::schedule_closed()
{
    update_function();
}

void OmDPrayerShortcutEditQt::ok_pressed()
{
    // OK can come from the button or from accept_dialog. Dropping a request that arrives while
    // closing prevents a second commit and a second edit_complete.
    if (is_closing()) {
        return;
    }
    if (omhandle_error(prayerform::appended(read_display(true), OMLOC), 2) <= 1) {
        dialog_done(OmErrC_ok, false);
    }
}

void OmDPrayerShortcutEditQt::cancel_pressed()
{
    if (is_closing()) {
        return;
    }
    // The object is reverted before the dialog closes. If that fails, the dialog stays open
    // instead of closing over an edit that is still pending.
    if (omhandle_error(m_ririz.revert_object(m_shortcut.get_id()), 2) <= 1) {
        dialog_done(OmErrC_okCancel, false);
    }
}

void OmDPrayerShortcutEditQt::dialog_opened()
{
    nameField->setFocus();
}

std::ostream& operator<<(std::ostream& os, const OmDPrayerShortcutEditQt& dialog)
{
    return dialog.dump(os, 0);
}
