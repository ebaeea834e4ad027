/*
 * Lists the people that match a search and lets the user open, add, edit or delete one. start
 * opens it for browsing, where picking a person shows them in the view dialog; select opens it to
 * choose, where picking, adding or closing emits person_selected and ends the dialog. m_personId
 * holds the id to report and m_search the filter that each refill applies. Changes to the people
 * are followed by update_display, which reloads the list from the person manager.
 */
#include "omdpersonlistqt.h"

#include "omdentryeditqt.h"
#include "omdentryviewdlgqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/omguideformqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "LibObject/object/omid.h"
#include "RovOzazo/qt/omdentryformqt.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/prayer/omdprayer.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include <ostream>

OmDPersonListQt::OmDPersonListQt(ZaZorad& ririz, bool select_mode, int person_id,
                                 const std::string& search, const std::string& prompt,
                                 const std::string& add_text, QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_selectMode(select_mode), m_personId(person_id)
{
    setup_form();
    // Must be set before set_defaults, which hands it to the search field as its starting text.
    m_search = search;
    set_defaults(false);
    personList->header()->show();
    m_addText = add_text;
    // Without a prompt the whole frame is hidden, and with it the wording that setup_form put in
    // the label.
    if (prompt.empty()) {
        selectLabelFrame->hide();
    } else {
        selectLabel->setText(QString::fromStdString(prompt));
    }
}

void OmDPersonListQt::setup_form()
{
    setObjectName("OmDPersonListQt");
    setWindowTitle("Person List");
    resize(254, 400);
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = entryform::button_row(this, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    guideForm = new OmGuideFormQt(this);
    guideForm->setObjectName("guideForm");
    verticalLayout->addWidget(guideForm);
    selectLabelFrame = new QFrame(this);
    selectLabelFrame->setObjectName("selectLabelFrame");
    selectLabelFrame->setFrameShape(QFrame::StyledPanel);
    selectLabelFrame->setFrameShadow(QFrame::Raised);
    horizontalLayout = new QHBoxLayout(selectLabelFrame);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setContentsMargins(-1, 5, -1, 5);
    selectLabel = new OmLabelQt(selectLabelFrame);
    selectLabel->setObjectName("selectLabel");
    QFont bold;
    bold.setBold(true);
    bold.setWeight(75);
    selectLabel->setFont(bold);
    selectLabel->setWordWrap(true);
    selectLabel->setText("Select the person to pray for.");
    horizontalLayout->addWidget(selectLabel);
    verticalLayout->addWidget(selectLabelFrame);
    personList = new OmTreeWidgetQt(this);
    personList->setObjectName("personList");
    personList->setColumnCount(1);
    personList->headerItem()->setText(0, "People");
    personList->setRootIsDecorated(false);
    personList->setToolTip(
        "<html><head/><body><p>A list of all people to choose prayers for.</p><p>Use the "
        "&quot;+&quot; button to add more people to this list.</p><p>(This doesn't have to be "
        "just people - It could be groups, countries, the world...)</p></body></html>");
    verticalLayout->addWidget(personList);
    buttonBox = entryform::button_row(this, "buttonBox");
    verticalLayout->addWidget(buttonBox);
    // Connects on_personList_idSelected through its name, so the slot name and the object name
    // "personList" must stay in step. It has to follow the creation of the list.
    QMetaObject::connectSlotsByName(this);
}

int OmDPersonListQt::start(ZaZorad& ririz, const std::string& search, const std::string& prompt,
                           const std::string& add_text, QWidget* parent)
{
    auto* dialog = new OmDPersonListQt(ririz, false, -1, search, prompt, add_text, parent);
    OM_PROPAGATE(OmWidgetMgrQt::embed(*dialog, false, false));
    return OmErrC_ok;
}

// Compares the size of the current group with the number of people. With 5 people and 3 in the
// group the list opens; with all 5 in the group, or nobody at all, the form for a new person opens
// instead.
int OmDPersonListQt::select(ZaZorad& ririz, int person_id, const std::string& search, OmSlotQt slot,
                            const std::string& prompt, const std::string& add_text, QWidget* parent)
{
    const int group = OmDPrayer::get_currentgroup();
    // A negative group means none is current; nobody then counts as taken, and one person is
    // enough to open the list.
    const int in_group =
        group >= 0 ? static_cast<int>(ririz.person().get_group_people(group).size()) : 0;
    if (in_group < ririz.person().get_npeople()) {
        auto* dialog =
            new OmDPersonListQt(ririz, true, person_id, search, prompt, add_text, parent);
        // Connected before the dialog is shown, so that no choice can come before the caller
        // listens. The leading 2 is Qt's code for a signal, as 1 is for a slot, and the rest must
        // match the declared signature.
        const int c = slot.connect(dialog, "2person_selected(OmId)");
        if (isomwarn(c)) {
            // The dialog has not been embedded yet, so it is deleted here when the connection
            // fails.
            delete dialog;
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        OM_PROPAGATE(OmWidgetMgrQt::embed(*dialog, true, false));
        return OmErrC_ok;
    }
    OM_PROPAGATE(
        OmDEntryEditQt::start_person(ririz, -1, search, add_text, true, OmSlotQt(), parent));
    return OmErrC_ok;
}

std::ostream& OmDPersonListQt::dump(std::ostream& os, int indent) const
{
    OmDump d("PersonListQt", os, indent);
    d.add("m_selectMode", m_selectMode);
    d.write();
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmDPersonListQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_close(this, &OmDPersonListQt::close_pressed, "", false);
    // The field starts with the current search, and each change of its text runs search_changed.
    buttonBox->add_line_edit("The text to search for.", false, false, m_search,
                             "1search_changed(const QString&)", "", this);
    buttonBox->add_add("1add_pressed()", "Add a new person.", false, this);
    personList->add_menu(true, true, false);
    connect(personList, &OmTreeWidgetQt::delete_item, this, &OmDPersonListQt::delete_pressed,
            Qt::UniqueConnection);
    connect(personList, &OmTreeWidgetQt::edit_item, this, &OmDPersonListQt::edit_pressed,
            Qt::UniqueConnection);
    // Takes up a mark left by push_autoclose, which on_personList_idSelected uses before it opens
    // a person.
    if (OmWidgetMgrQt::pop_autoclose()) {
        set_autoclose(true);
    }
}

int OmDPersonListQt::update_display()
{
    const OmPersonMgr& people = m_ririz.person();
    // The guide depends on the number of people, not on the matches: a search that finds nobody
    // gives an empty list without the guide.
    if (people.get_npeople() == 0) {
        guideForm->show();
        guideForm->initialise("prayer_guide_people.html", false);
    } else {
        guideForm->hide();
    }
    personList->load(people.find_people(m_search));
    return OmErrC_ok;
}

// Stores the text first, since update_display filters by m_search and not by the field.
void OmDPersonListQt::search_changed(const QString& text)
{
    m_search = text.toStdString();
    omhandle_error(update_display(), 2);
}

void OmDPersonListQt::on_personList_idSelected()
{
    // A selection that arrives after dialog_done is ignored; otherwise person_selected could be
    // emitted twice.
    if (is_closing()) {
        return;
    }
    m_personId = personList->m_selected.first_id();
    if (m_selectMode) {
        // Emitted before the dialog ends, so the listener has the id while this object is still
        // there.
        Q_EMIT person_selected(OmId(m_personId));
        dialog_done(OmErrC_ok, false);
        return;
    }
    if (get_autoclose()) {
        // Pushed before the view dialog is started, so the mark is in place while that dialog is
        // being set up.
        OmWidgetMgrQt::push_autoclose();
    }
    const int value = OmDEntryViewDlgQt::start(m_ririz, OmId(m_personId), true, OmSlotQt(), this);
    // A result below 2 refreshes the list, as the person may have been changed in the view; from 2
    // upwards the list stays as it was.
    if (omhandle_error(value, 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void OmDPersonListQt::add_pressed()
{
    if (is_closing()) {
        return;
    }
    // The new form is given the current search text, and person_added is run through the slot.
    omhandle_error(OmDEntryEditQt::start_person(m_ririz, -1, m_search, m_addText, true,
                                                OmSlotQt(this, "1person_added()"), this),
                   2);
}

void OmDPersonListQt::person_added()
{
    if (is_closing()) {
        return;
    }
    // The slot brings no id, so the new person is fetched as the editor's last entry. When
    // choosing, an id of 0 or more is reported at once and ends the dialog; a negative one leaves
    // it open.
    m_personId = OmDEntryEditQt::get_last_entry();
    omhandle_error(update_display(), 2);
    if (m_selectMode && m_personId >= 0) {
        Q_EMIT person_selected(OmId(m_personId));
        dialog_done(OmErrC_ok, false);
    }
}

void OmDPersonListQt::edit_pressed()
{
    omhandle_error(OmDEntryEditQt::start(m_ririz, personList->m_selected.first_id(), true,
                                         OmSlotQt(), OmWindowQt::parent_window(this)),
                   2);
}

void OmDPersonListQt::delete_pressed()
{
    // Looked up by id at each press; an id with no person behind it ends the action quietly.
    const OmDPerson* person = m_ririz.person().get_person_id(personList->m_selected.first_id());
    if (person == nullptr) {
        return;
    }
    // Checked before asking, so the user is not made to confirm a deletion that the remaining
    // prayers rule out.
    if (m_ririz.person().person_use_count(person->get_id()) > 0) {
        OmMessageBoxQt::information(this, "Delete Person",
                                    person->get_name() +
                                        " still has some prayers listed.   You will need to "
                                        "delete those first.");
        return;
    }
    // The id travels with the question rather than the pointer, so the answer applies to the
    // person asked about even if the selection has moved on.
    OmMessageBoxQt::question(OmId(person->get_id()), this, &OmDPersonListQt::confirm_delete,
                             "Delete Person",
                             "Are you sure you want to delete \"" + person->get_name() + "\"?",
                             OmMessageBox::C_Yes, OmMessageBox::C_No, this);
}

void OmDPersonListQt::confirm_delete(std::string option, OmId id)
{
    if (option != OmMessageBox::C_Yes) {
        return;
    }
    // Looked up again because the person may have gone while the question was open.
    const OmDPerson* person = m_ririz.person().get_person_id(id.m_id);
    if (person == nullptr) {
        return;
    }
    // A person still in use stays, and the user is told why.
    if (omhandle_error(m_ririz.person().delete_person(*person), 2) == 0) {
        omhandle_error(update_display(), 2);
    }
}

void OmDPersonListQt::close_pressed()
{
    if (is_closing()) {
        return;
    }
    // Closing also reports when choosing: if select was called with person 7 and nothing else was
    // picked, the caller gets 7 back.
    if (m_selectMode) {
        Q_EMIT person_selected(OmId(m_personId));
    }
    dialog_done(OmErrC_ok, false);
}

std::ostream& operator<<(std::ostream& os, const OmDPersonListQt& dialog)
{
    return dialog.dump(os, 0);
}
