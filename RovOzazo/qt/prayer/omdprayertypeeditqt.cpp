/*
 * Shows a prayer type read-only or lets the user change it, in one dialog switched by m_editMode.
 * start opens an edit transaction when asked to edit, and edit_pressed opens one later from the
 * read-only view; OK commits it through read_display and Cancel reverts it. Values travel from
 * m_type to the fields in update_display and back in read_display. Because update_display
 * overwrites the fields, the handlers that open another dialog first call read_display(false),
 * which stores what was typed without committing. Schedules and shortcuts are handled by dialogs
 * of their own, which report back to slots here.
 */
#include "omdprayertypeeditqt.h"

#include "omdprayerscheduleeditqt.h"
#include "omdprayershortcutlistqt.h"
#include "omdprayershortcutviewqt.h"
#include "omprayerformqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibCore/textstr/number.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omscrollareaqt.h"
#include "LibGui/qt/widgets/omtimeselectqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/ririz/prayer/omdprayerschedule.h"
#include "RovOzazo/ririz/prayer/omdprayertype.h"
#include "RovOzazo/ririz/prayer/omprayermgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <limits>
#include <ostream>

// The order matters: setup_form creates and names the widgets, connectSlotsByName finds them by
// those names, and set_defaults then fills the button box. The type is held by reference and must
// outlive its use here.
OmDPrayerTypeEditQt::OmDPrayerTypeEditQt(ZaZorad& ririz, OmDPrayerType& type, bool edit,
                                         QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_type(type), m_editMode(edit)
{
    setup_form();
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

void OmDPrayerTypeEditQt::setup_form()
{
    setObjectName("OmDPrayerTypeEditQt");
    resize(334, 490);
    setStyleSheet("QDialog\n{\nbackground: white\n}");
    setWindowTitle("Prayer Type Edit");
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = prayerform::button_box(this, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    titleLabel = prayerform::make_label(this, "titleLabel", "Editing Prayer Type: ");
    QFont big = titleLabel->font();
    big.setPointSize(15);
    titleLabel->setFont(big);
    titleLabel->setMargin(5);
    titleLabel->setIndent(13);
    verticalLayout->addWidget(titleLabel);

    scrollArea = new OmScrollAreaQt(this);
    // Several object names in this form are part of the wiring: scheduleButton, shortcutList and
    // addButton each have a matching on_ slot. Changing such a name without its slot leaves the
    // control dead, with no compile error.
    scrollArea->setObjectName("scrollArea");
    scrollArea->setWidgetResizable(true);
    // Created without a parent; scrollArea takes ownership when setWidget is called below.
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName("scrollAreaWidgetContents");
    QWidget* c = scrollAreaWidgetContents;
    auto* inner = new QVBoxLayout(c);
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout();
    grid->setSpacing(15);
    // Narrower gaps between label and field keep the focus box's label whole.
    grid->setHorizontalSpacing(8);
    grid->setContentsMargins(12, 12, 12, 12);
    inner->addLayout(grid);

    grid->addWidget(prayerform::make_label(c, "nameLabel", "Name"), 0, 0);
    nameField = prayerform::line_edit(c, "nameField");
    nameField->setToolTip(prayerform::paragraphs(
        {"The name of the prayer type.", "This is shown on the main screen of the app."}));
    grid->addWidget(nameField, 0, 1);

    grid->addWidget(prayerform::make_label(c, "scheduleLabel", "Schedule"), 1, 0);
    auto* row = new QHBoxLayout();
    scheduleField = prayerform::make_label(c, "scheduleField", "Score");
    scheduleField->setWordWrap(true);
    scheduleField->setToolTip(prayerform::paragraphs(
        {"This shows the default urgency or schedule for this type of prayer.",
         "Each time you create a new prayer, it will start off with this value."}));
    // The stretch of 1 gives the label all the spare width, so a long schedule text wraps beside
    // the fixed 30 by 30 button.
    row->addWidget(scheduleField, 1);
    scheduleButton = new QPushButton(c);
    scheduleButton->setObjectName("scheduleButton");
    scheduleButton->setFixedSize(30, 30);
    scheduleButton->setIcon(QIcon(":/LibGui/images/64/Expand.png"));
    scheduleButton->setShortcut(QKeySequence("Ctrl+."));
    scheduleButton->setToolTip(prayerform::paragraphs(
        {"Lets you edit the default urgency or schedule for this prayer type."}));
    row->addWidget(scheduleButton);
    grid->addLayout(row, 1, 1);

    grid->addWidget(prayerform::make_label(c, "reviewLabel", "No to Review"), 2, 0);
    reviewField = prayerform::line_edit(c, "reviewField");
    reviewField->setInputMethodHints(Qt::ImhPreferNumbers);
    reviewField->setToolTip(prayerform::paragraphs(
        {"The number of this type of prayer you want to review (before you pray).",
         "0 means don't review any."}));
    grid->addWidget(reviewField, 2, 1);

    grid->addWidget(prayerform::make_label(c, "prayLabel", "No to Pray"), 3, 0);
    prayField = prayerform::line_edit(c, "prayField");
    prayField->setInputMethodHints(Qt::ImhPreferNumbers);
    prayField->setToolTip(prayerform::paragraphs(
        {"The number of this type of prayer you want to pray each day.",
         "Set this to 0 if you don't want to pray any.",
         "NOTE: The app may pray more that this number if there are lots of this type of "
         "prayer (to even things out)."}));
    grid->addWidget(prayField, 3, 1);

    focusCheckbox = new QCheckBox("Set as focus if selected.", c);
    focusCheckbox->setObjectName("focusCheckbox");
    focusCheckbox->setToolTip(prayerform::paragraphs(
        {"If the prayer is automatically selected, also set this as a focus prayer."}));
    grid->addWidget(focusCheckbox, 4, 1);

    QLabel* countLabel = prayerform::make_label(c, "countLabel", "No of times to pray");
    countLabel->setWordWrap(true);
    grid->addWidget(countLabel, 5, 0);
    countField = prayerform::line_edit(c, "countField");
    countField->setToolTip(prayerform::paragraphs(
        {"If a prayer is auto-selected, then set the number of times to pray to this value."}));
    grid->addWidget(countField, 5, 1);

    grid->addWidget(prayerform::make_label(c, "reminderLabel", "Reminder\nTime"), 6, 0);
    reminderField = new OmTimeSelectQt(c);
    reminderField->setObjectName("reminderField");
    reminderField->setToolTip(
        prayerform::paragraphs({"The time to pop up a reminder", "to pray this prayer type.",
                                "If set to blank, then there is no reminder."}));
    grid->addWidget(reminderField, 6, 1);

    grid->addWidget(prayerform::make_label(c, "maxScoreLabel", "Always pray\nabove this\nscore"), 7,
                    0);
    maxScoreField = prayerform::line_edit(c, "maxScoreField");
    // The score is a number with decimals, so the field takes them.
    maxScoreField->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    maxScoreField->setToolTip(prayerform::paragraphs(
        {"When the score of this prayer gets above this number, then pray this prayer (even if "
         "it doesn't have the highest score).",
         "Score is urgency + number of days since you last prayed this."}));
    grid->addWidget(maxScoreField, 7, 1);

    auto* sgrid = new QGridLayout();
    shortcutList = new OmTreeWidgetQt(c);
    shortcutList->setObjectName("shortcutList");
    shortcutList->setColumnCount(1);
    shortcutList->headerItem()->setText(0, "Shortcut");
    shortcutList->setRootIsDecorated(false);
    shortcutList->setToolTip(prayerform::paragraphs(
        {"The list of shortcuts that will appear when you review these prayers."}));
    // The list covers both rows of this small grid while the button has only the first; the
    // expanding spacer in the second row keeps the button at the top.
    sgrid->addWidget(shortcutList, 0, 0, 2, 1);
    addButton = new QPushButton(c);
    addButton->setObjectName("addButton");
    addButton->setIcon(QIcon(":/LibGui/images/64/Add.png"));
    addButton->setToolTip(prayerform::paragraphs({"Add a new shortcut for this prayer type."}));
    sgrid->addWidget(addButton, 0, 1);
    sgrid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 1);
    grid->addLayout(sgrid, 8, 0, 1, 2);

    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout->addWidget(scrollArea);
    prayerform::keep_form_width(scrollArea);
    buttonBox = prayerform::button_box(this, "buttonBox");
    verticalLayout->addWidget(buttonBox);
}

// Three cases come through here. With edit set and id -1, a new type is added and opened for edit
// under the id it was just given. With edit set and id 5, type 5 is fetched and opened for edit.
// With edit false, the type is only fetched and no transaction starts, so closing has nothing to
// revert. An id that finds no type is an error.
int OmDPrayerTypeEditQt::start(ZaZorad& ririz, int id, bool edit, QWidget* parent)
{
    OmPrayerMgr& mgr = ririz.prayer();
    OmDPrayerType* type = nullptr;
    if (edit && id < 0) {
        OM_PROPAGATE(mgr.add_type(type));
        // The true marks an object that has just been added; the other edit_object calls in this
        // dialog pass false for a type that already exists.
        OM_PROPAGATE(ririz.edit_object(type->get_id(), true, -1));
    } else {
        type = mgr.edit_type_id(id);
        if (type == nullptr) {
            return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: pType != nullptr");
        }
        if (edit) {
            OM_PROPAGATE(ririz.edit_object(id, false, -1));
        }
    }
    auto* dialog = new OmDPrayerTypeEditQt(ririz, *type, edit, parent);
    OM_PROPAGATE(OmWidgetMgrQt::embed(*dialog, false, false));
    return OmErrC_ok;
}

std::ostream& OmDPrayerTypeEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDPrayerTypeEditQt", os, indent);
    d.add("m_editMode", m_editMode);
    d.write();
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

// Shared by set_defaults and edit_pressed, so a dialog opened for edit and one switched to edit
// later get the same OK and Cancel handlers.
void OmDPrayerTypeEditQt::add_edit_buttons()
{
    buttonBox->add_okcancel(this, &OmDPrayerTypeEditQt::ok_pressed, this,
                            &OmDPrayerTypeEditQt::cancel_pressed);
}

void OmDPrayerTypeEditQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    // Emptied first so that a second call rebuilds the buttons instead of adding another set.
    buttonBox->clear();
    if (m_editMode) {
        add_edit_buttons();
    } else {
        // Close shares cancel_pressed with the edit mode's Cancel; with m_editMode false that slot
        // skips the revert and only closes.
        buttonBox->add_close(this, &OmDPrayerTypeEditQt::cancel_pressed, "Close this dialog.",
                             false);
        buttonBox->add_button(":/LibGui/images/32/Edit.png", "Edit this prayer type.", false, false,
                              this, &OmDPrayerTypeEditQt::edit_pressed, "Ctrl+E");
        buttonBox->add_button(":/LibGui/images/32/Delete.png", "Delete this prayer type.", false,
                              false, this, &OmDPrayerTypeEditQt::delete_pressed, "Del");
    }
    buttonBox->add_help(this, "prayer_type_edit.html",
                        "This page lets you edit the details of a prayer type.");
    // Rejecting the dialog by any route that raises this signal runs cancel_pressed, so an open
    // edit is reverted and not left behind. UniqueConnection keeps repeated calls from doubling
    // these three links.
    connect(this, &OmDialogQt::reject_dialog, this, &OmDPrayerTypeEditQt::cancel_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::accept_dialog, this, &OmDPrayerTypeEditQt::ok_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::finish_opening100, this, &OmDPrayerTypeEditQt::dialog_opened,
            Qt::UniqueConnection);
}

// Refills every field from m_type and then sets what can be changed from m_editMode. Text typed
// but not yet stored by read_display is lost, so call read_display(false) first when there may be
// some.
int OmDPrayerTypeEditQt::update_display()
{
    if (!m_editMode) {
        titleLabel->hide();
    } else {
        titleLabel->show();
        // The title follows the stored name, not the transaction. A new type with an empty name
        // shows "Adding New Prayer Type"; if the user types Family and then adds a shortcut,
        // read_display(false) stores the name and the next refresh shows "Editing Prayer Type:
        // Family".
        titleLabel->setText(QString::fromStdString(
            m_type.get_name().empty() ? "Adding New Prayer Type"
                                      : "Editing Prayer Type: " + m_type.get_name()));
    }
    // Tab order differs from the order on screen: the maximum score, in row 7, comes before the
    // count in row 5 and the focus box in row 4.
    setTabOrder(nameField, scheduleButton);
    setTabOrder(scheduleButton, reviewField);
    setTabOrder(reviewField, prayField);
    setTabOrder(prayField, maxScoreField);
    setTabOrder(maxScoreField, countField);
    setTabOrder(countField, focusCheckbox);
    setTabOrder(focusCheckbox, addButton);

    nameField->set_text(m_type.get_name(), true);
    scheduleField->setText(QString::fromStdString(m_type.get_schedule().get_text()));
    reviewField->set_text(om_int_to_string(m_type.get_reviewcount(), "%d"), true);
    prayField->set_text(om_int_to_string(m_type.get_prayercount(), "%d"), true);
    focusCheckbox->setChecked(m_type.get_focus());
    countField->set_text(om_int_to_string(m_type.get_prayperday(), "%d"), true);
    reminderField->set_duration(m_type.get_reminder());
    // %g drops trailing zeros, so 40.0 is shown as 40 while 2.5 stays 2.5.
    maxScoreField->set_text(
        om_double_to_string(m_type.get_maxscore(), "%g", std::numeric_limits<double>::max()), true);
    shortcutList->load(m_ririz.prayerC().get_shortcuts_for_type(m_type.get_id()));
    // Called again after the texts are set, since new contents can change the width the form
    // needs.
    prayerform::keep_form_width(scrollArea);

    for (OmLineEditQt* f : {nameField, reviewField, prayField, maxScoreField, countField}) {
        // The same widgets serve both modes. The fields stay readable when locked, while the two
        // buttons that change the type are hidden.
        f->set_readonly(!m_editMode);
    }
    reminderField->set_readonly(!m_editMode);
    focusCheckbox->setEnabled(m_editMode);
    scheduleButton->setVisible(m_editMode);
    addButton->setVisible(m_editMode);
    return OmErrC_ok;
}

// Copies the fields into m_type, and with commit set also ends the transaction. Without commit the
// new values sit in the open edit, where Cancel can still revert them.
int OmDPrayerTypeEditQt::read_display(bool commit)
{
    // Outside an edit this must not touch m_type, as no transaction would be open to commit or
    // revert the change. Returning OK lets callers use it in both modes.
    if (!m_editMode) {
        return OmErrC_ok;
    }
    m_type.set_name(nameField->get_text());
    m_type.set_reviewcount(prayerform::int_of(reviewField));
    m_type.set_prayercount(prayerform::int_of(prayField));
    // Read with its decimals: a stored 2.5 stays 2.5 through an OK.
    m_type.set_maxscore(prayerform::double_of(maxScoreField));
    m_type.set_prayperday(prayerform::int_of(countField));
    m_type.set_focus(focusCheckbox->isChecked());
    // The time widget takes in its own entry first; get_duration is asked only after that.
    reminderField->read_display();
    m_type.set_reminder(reminderField->get_duration());
    if (commit) {
        OM_PROPAGATE(m_ririz.commit_object(m_type.get_id(), "Edit Type"));
    }
    return OmErrC_ok;
}

// In edit mode this stores and commits. In the read-only view read_display does nothing, so
// accepting the dialog simply closes it. On an error result of 2 or more the dialog stays open
// with the user's entries still in the fields.
void OmDPrayerTypeEditQt::ok_pressed()
{
    if (is_closing()) {
        return;
    }
    if (omhandle_error(prayerform::appended(read_display(true), OMLOC), 2) <= 1) {
        dialog_done(OmErrC_ok, false);
    }
}

void OmDPrayerTypeEditQt::cancel_pressed()
{
    if (is_closing()) {
        return;
    }
    // The revert must succeed before the dialog goes away; if it fails, the dialog stays and the
    // user can try again. The test on m_editMode comes first, so the read-only view never asks for
    // a revert.
    if (m_editMode && omhandle_error(m_ririz.revert_object(m_type.get_id()), 2) > 1) {
        return;
    }
    dialog_done(OmErrC_okCancel, false);
}

void OmDPrayerTypeEditQt::edit_pressed()
{
    if (m_editMode) {
        return;
    }
    // The transaction is opened before anything on screen changes. If that fails, the dialog
    // remains a working read-only view.
    if (omhandle_error(m_ririz.edit_object(m_type.get_id(), false, -1), 2) > 1) {
        return;
    }
    // Must be set before update_display, which reads it to unlock the fields and show the buttons.
    m_editMode = true;
    buttonBox->clear();
    add_edit_buttons();
    if (omhandle_error(update_display(), 2) <= 1) {
        nameField->setFocus();
    }
}

// Works only from the read-only view, so a delete never runs in the middle of this dialog's own
// edit. A type with a use count of 1 or more is refused with a message; at 0 the user is asked,
// and confirm_delete acts on the answer.
void OmDPrayerTypeEditQt::delete_pressed()
{
    if (m_editMode) {
        return;
    }
    if (m_ririz.prayerC().type_use_count(m_type.get_id()) > 0) {
        OmMessageBoxQt::information("Delete Prayer Type",
                                    m_type.get_name() + " is in use and cannot be deleted.", this);
        return;
    }
    OmMessageBoxQt::question(this, &OmDPrayerTypeEditQt::confirm_delete, "Delete Prayer Type",
                             "Are you sure you want to delete \"" + m_type.get_name() + "\"?",
                             OmMessageBox::C_Delete, OmMessageBox::C_Cancel, this);
}

void OmDPrayerTypeEditQt::confirm_delete(std::string option)
{
    if (option != OmMessageBox::C_Delete || is_closing()) {
        return;
    }
    // A failed delete is shown and the dialog stays open.
    if (omhandle_error(m_ririz.delete_object(m_type.get_id(), "Delete Type"), 2) <= 1) {
        // m_type may no longer exist at this point, so only the dialog itself is used after the
        // delete.
        dialog_done(OmErrC_okDelete, false);
    }
}

// The schedule dialog works directly on the schedule inside m_type. The button is hidden in the
// read-only view, so this happens within an open edit.
void OmDPrayerTypeEditQt::on_scheduleButton_pressed()
{
    if (omhandle_error(read_display(false), 2) > 1) {
        return;
    }
    const int value =
        OmDPrayerScheduleEditQt::start(m_type.edit_schedule(), OmDateUtils::now(), this);
    if (omhandle_error(value, 2) <= 1) {
        // The follow-up is arranged only once the schedule dialog has started without a serious
        // error, so a failed start leaves the label alone.
        prayerform::when_closed(this, this, &OmDPrayerTypeEditQt::schedule_closed);
    }
}

// Refreshes just the one label. A full update_display would do more than is needed and overwrite
// the other fields.
void OmDPrayerTypeEditQt::schedule_closed()
{
    scheduleField->setText(QString::fromStdString(m_type.get_schedule().get_text()));
}

// Shortcuts can be looked at in both modes. The fields are stored first because the update_display
// below would otherwise put the old values back over the user's typing; in the read-only view that
// store does nothing.
void OmDPrayerTypeEditQt::on_shortcutList_idSelected()
{
    const int id = shortcutList->m_selected.first_id();
    if (omhandle_error(read_display(false), 2) > 1) {
        return;
    }
    const int value = OmDPrayerShortcutViewQt::start(m_ririz, id, m_type.get_id(), this);
    if (omhandle_error(value, 2) <= 1) {
        update_display();
    }
}

void OmDPrayerTypeEditQt::on_addButton_pressed()
{
    if (omhandle_error(read_display(false), 2) > 1) {
        return;
    }
    // The text must match the signature of shortcut_selected below, as Qt checks it only at run
    // time. The leading 1 marks a slot.
    omhandle_error(OmDPrayerShortcutListQt::select(m_ririz, "1shortcut_selected(int)", this), 2);
}

// Receives the id both for a shortcut picked in the list and for a new one made through its add
// button. The shortcut joins the type within the open edit; a negative id adds nothing and only
// refreshes the form.
void OmDPrayerTypeEditQt::shortcut_selected(int id)
{
    if (id >= 0) {
        m_type.add_shortcut(id);
    }
    update_display();
}

// Runs on finish_opening100, so the name field gets the focus once the dialog has opened and not
// during construction.
void OmDPrayerTypeEditQt::dialog_opened()
{
    nameField->setFocus();
}

std::ostream& operator<<(std::ostream& os, const OmDPrayerTypeEditQt& dialog)
{
    return dialog.dump(os, 0);
}
