/*
 * Edits one person through a scrolling form that works directly on the caller's OmDPerson.
 * update_display copies the person into the widgets and read_display copies them back, stopping at
 * the first value the person refuses. OK reads the form without committing and passes the result
 * to the base, while Cancel reads nothing. The reminder frequency takes another path: its field is
 * read-only, and its button opens a dialog on the person's own repeat.
 */
#include "omdpersoneditqt.h"

#include "omdentryeditqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibDate/qt/omdaterepeatqt.h"
#include "LibGui/base/omwindow.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omscrollareaqt.h"
#include "LibGui/qt/widgets/omselectlistqt.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <ostream>

OmDPersonEditQt::OmDPersonEditQt(ZaZorad& ririz, OmDPerson& person, const std::string& intro,
                                 bool new_entry, QWidget* parent)
    : OmDEntryEditPageQt(ririz, person, new_entry, parent), m_person(person)
{
    // The widgets must exist before slots are matched to them by object name and before
    // set_defaults reaches into them.
    setup_form();
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
    // An intro replaces the question set in setup_form; with none, the label is hidden and that
    // question is not seen.
    if (!intro.empty()) {
        addLabel->setText(QString::fromStdString(intro));
    } else {
        addLabel->hide();
    }
}

void OmDPersonEditQt::setup_form()
{
    setObjectName("OmDPersonEditQt");
    setWindowTitle("Person Edit");
    resize(925, 928);
    setStyleSheet("");
    verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName("verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    scrollArea = new OmScrollAreaQt(this);
    scrollArea->setObjectName("scrollArea");
    scrollArea->setWidgetResizable(true);
    // Created without a parent because setWidget on the scroll area takes ownership of it at the
    // end of this method.
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName("scrollAreaWidgetContents");
    verticalLayout = new QVBoxLayout(scrollAreaWidgetContents);
    verticalLayout->setObjectName("verticalLayout");
    gridLayout = new QGridLayout();
    gridLayout->setObjectName("gridLayout");
    gridLayout->setVerticalSpacing(10);
    QWidget* c = scrollAreaWidgetContents;

    addLabel = new OmLabelQt("Who are you praying for?", c);
    addLabel->setObjectName("addLabel");
    QFont bold = addLabel->font();
    bold.setWeight(75);
    addLabel->setFont(bold);
    addLabel->setWordWrap(true);
    gridLayout->addWidget(addLabel, 0, 0, 1, 2);

    firstNameLabel = new OmLabelQt("First Name", c);
    firstNameLabel->setObjectName("firstNameLabel");
    gridLayout->addWidget(firstNameLabel, 1, 0);
    firstNameField = new OmLineEditQt(c);
    firstNameField->setObjectName("firstNameField");
    firstNameField->setPlaceholderText("or place, or group of people");
    firstNameField->setToolTip("<html><head/><body><p>The person's first name.</p></body></html>");
    firstNameField->setInputMethodHints(Qt::ImhNoPredictiveText);
    gridLayout->addWidget(firstNameField, 1, 1);

    surnameLabel = new OmLabelQt("Surname", c);
    surnameLabel->setObjectName("surnameLabel");
    gridLayout->addWidget(surnameLabel, 2, 0);
    surnameField = new OmLineEditQt(c);
    surnameField->setObjectName("surnameField");
    surnameField->setToolTip(
        "<html><head/><body><p>The person's last name or surname.</p></body></html>");
    surnameField->setInputMethodHints(Qt::ImhNoPredictiveText);
    gridLayout->addWidget(surnameField, 2, 1);

    emailLabel = new QLabel("Email", c);
    emailLabel->setObjectName("emailLabel");
    gridLayout->addWidget(emailLabel, 3, 0);
    emailField = new OmLineEditQt(c);
    emailField->setObjectName("emailField");
    emailField->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    gridLayout->addWidget(emailField, 3, 1);

    urlLabel = new QLabel("Contact URL", c);
    urlLabel->setObjectName("urlLabel");
    gridLayout->addWidget(urlLabel, 4, 0);
    urlField = new OmLineEditQt(c);
    urlField->setObjectName("urlField");
    urlField->setPlaceholderText("Mailto, web URL or other app.");
    gridLayout->addWidget(urlField, 4, 1);

    contactCheckbox = new QCheckBox("Contact Reminders", c);
    contactCheckbox->setObjectName("contactCheckbox");
    gridLayout->addWidget(contactCheckbox, 5, 1);

    encouragementLabel = new OmLabelQt("Reminder\nFrequency", c);
    encouragementLabel->setObjectName("encouragementLabel");
    gridLayout->addWidget(encouragementLabel, 6, 0);
    encouragementField = new OmLineEditQt(c);
    encouragementField->setObjectName("encouragementField");
    gridLayout->addWidget(encouragementField, 6, 1);
    verticalLayout->addLayout(gridLayout);

    groupList = new OmSelectListQt(c);
    groupList->setObjectName("groupList");
    groupList->setStyleSheet("");
    groupList->setColumnCount(2);
    groupList->setHeaderLabels({"Member?", "Group Name"});
    groupList->setToolTip("<html><head/><body><p>Lets you select which groups this person "
                          "belongs to.</p><p>Ticking the tick-box to the left means they should "
                          "be in that group.</p></body></html>");
    verticalLayout->addWidget(groupList, 1);
    verticalLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout_2->addWidget(scrollArea);

    // setTabOrder moves its second widget to just behind the first, so Tab goes from the email
    // field straight to the group list, ahead of the URL, reminder and frequency fields that were
    // created before it.
    QWidget::setTabOrder(firstNameField, surnameField);
    QWidget::setTabOrder(surnameField, emailField);
    QWidget::setTabOrder(emailField, groupList);
}

std::ostream& OmDPersonEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("PersonEditQt", os, indent);
    d.write_heading("Base Class");
    OmDEntryEditPageQt::dump(os, indent + 1);
    return os;
}

// The constructor calls this with false, which skips the base's defaults and sets up just this
// page's own widgets.
void OmDPersonEditQt::set_defaults(bool full)
{
    if (full) {
        OmDEntryEditPageQt::set_defaults(true);
    }
    // A page without a toolbar is allowed; it then simply gets no OK, Cancel or Help.
    if (OmButtonBoxQt* box = get_toolbar()) {
        box->add_okcancel(this, &OmDPersonEditQt::ok_pressed, this,
                          &OmDPersonEditQt::cancel_pressed);
        box->add_help(this, "person_edit.html", "This page lets you edit the details of a person.");
    }
    // On mobile the return key steps through the names, see enter_pressed. The unique connections
    // keep a repeated call from wiring the slot twice.
    if (OmWindow::is_mobile()) {
        connect(firstNameField, &QLineEdit::returnPressed, this, &OmDPersonEditQt::enter_pressed,
                Qt::UniqueConnection);
        connect(surnameField, &QLineEdit::returnPressed, this, &OmDPersonEditQt::enter_pressed,
                Qt::UniqueConnection);
    }
    // The button becomes a child of the field, so finding one there means an earlier call has
    // added it; without the test each call would add another.
    if (encouragementField->findChildren<QPushButton*>().isEmpty()) {
        encouragementField->add_expand_button(this, &OmDPersonEditQt::encouragement_pressed);
    }
    // Typed text would be lost here, since read_display never reads this field; the frequency
    // changes through encouragement_pressed.
    encouragementField->set_readonly(true);
    urlField->setToolTip(QString::fromStdString(OmDPerson::url_guide()));
    groupList->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
}

// Fills the widgets from the person and the group list from the person manager. Text typed since
// the last read_display is replaced by the stored values.
int OmDPersonEditQt::update_display()
{
    const OmPersonMgr& people = m_ririz.personC();
    groupList->setVisible(people.get_ngroups() > 0);
    firstNameField->set_text(m_person.get_firstname(), true);
    surnameField->set_text(m_person.get_surname(), true);
    emailField->set_text(m_person.get_email(), true);
    urlField->set_text(m_person.get_contacturl(), true);
    contactCheckbox->setChecked(m_person.get_contact());
    encouragementField->set_text(m_person.get_encouragement().to_natural(&m_person), true);

    groupList->start_refill();
    // The ticks are cleared before the rows are added because read_display saves them as the
    // person's whole membership. A tick left from an earlier fill would put the person in a group
    // they do not belong to.
    groupList->m_ticked.clear();
    const OmIdString groups = people.get_groups(false);
    for (int i = 0; i < groups.size(); ++i) {
        const OmId id = groups.get_row_id(i);
        // The last argument is the person's present membership, so the ticks start out matching
        // the stored groups.
        groupList->add(id, groups.get_row_name(i), m_person.in_group(id.m_id));
    }
    groupList->complete_refill();
    return OmErrC_ok;
}

// Writes the form into the person from top to bottom and returns at the first refusal. A refused
// email address leaves the names already written, but the URL, groups, contact flag and reminder
// are not reached.
int OmDPersonEditQt::read_display(bool commit)
{
    m_person.set_firstname(firstNameField->get_text());
    m_person.set_surname(surnameField->get_text());
    // The address and the template are refused when they could add mail
    // headers or pick a scheme from the data; the user is told why.
    OM_PROPAGATE(m_person.set_email(emailField->get_text()));
    OM_PROPAGATE(m_person.set_contacturl(urlField->get_text()));
    // The ticked ids are handed over as one set: with groups 2 and 5 ticked, the person is given 2
    // and 5, and an unticked group is left out of the call.
    m_person.set_groups(groupList->m_ticked.get_ids());
    m_person.set_contact(contactCheckbox->isChecked());
    m_person.initialise_reminder();
    // Reached only once the address and the template have been accepted, so a refused value is
    // never committed from here.
    if (commit) {
        OM_PROPAGATE(m_ririz.commit_object(m_person.get_id(), "Edit Person"));
    }
    return OmErrC_ok;
}

int OmDPersonEditQt::select_first()
{
    firstNameField->setFocus(Qt::OtherFocusReason);
    return OmErrC_ok;
}

// Passes false, so nothing is committed at this point. The result goes to pass_ok whether it is
// good or bad, which lets the base learn of a refused address; the value is fetched again after
// the location has been added to the error.
void OmDPersonEditQt::ok_pressed()
{
    int r = read_display(false);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        r = omerrorvalue();
    }
    pass_ok(r);
}

void OmDPersonEditQt::cancel_pressed()
{
    pass_cancel();
}

// Relies on sender(), so it has an effect only when run by a signal from one of the two name
// fields. Return moves from first name to surname and from surname to email; it is not connected
// to the email field.
void OmDPersonEditQt::enter_pressed()
{
    if (sender() == firstNameField) {
        surnameField->setFocus(Qt::OtherFocusReason);
    } else if (sender() == surnameField) {
        emailField->setFocus(Qt::OtherFocusReason);
    }
}

void OmDPersonEditQt::encouragement_pressed()
{
    // Copied before the repeat is opened for editing, so the dialog is given the reminder date as
    // it stood beforehand.
    const OmDate reminder = m_person.get_reminder();
    // This is a reference to the person's own repeat, not a copy, so the dialog works on the
    // person without waiting for read_display.
    OmDateRepeat& frequency = m_person.edit_encouragement();
    int r = OmDateRepeatQt::start(frequency, nullptr, reminder, false, this);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        r = omerrorvalue();
    }
    omhandle_error(r, 2);
}

std::ostream& operator<<(std::ostream& os, const OmDPersonEditQt& page)
{
    return page.dump(os, 0);
}
