/*
 * Builds and runs the page that shows one prayer, where the user can change its selection,
 * urgency, focus and contact state or open editors for linked entries. Construction creates the
 * widgets and wires them. initialise then binds the page to a prayer, marks it reviewed and draws
 * it. Most handlers follow one pattern: leave if nothing is bound, change the prayer directly or
 * through the prayer manager, then redraw through update_display. Shortcuts run as a chain that
 * can pause for a details editor and a journal editor, with the current shortcut kept in a member
 * between the steps.
 */
#include "omdprayerviewqt.h"

#include "omdprayeremailqt.h"
#include "omprayerformqt.h"

#include "LibComms/email/omemailhooks.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibCore/textstr/number.h"
#include "LibDatabase/qt/omdbmanagerqt.h"
#include "LibDatabase/qt/omnotestoolbarqt.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/base/omcolumnspec.h"
#include "LibGui/base/omwindow.h"
#include "LibGui/qt/framework/omapplicationqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/framework/omwindowqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/qt/omdentryformqt.h"
#include "RovOzazo/qt/omdentryviewqt.h"
#include "RovOzazo/ririz/omdevent.h"
#include "RovOzazo/ririz/omdjournal.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/prayer/omdprayer.h"
#include "RovOzazo/ririz/prayer/omdprayerschedule.h"
#include "RovOzazo/ririz/prayer/omdprayershortcut.h"
#include "RovOzazo/ririz/prayer/omprayermgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QAction>
#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>

#include <ostream>

namespace
{

// How long, in milliseconds, a second press of the focus button still means "choose an end date"
// instead of "clear the focus". The clock icon stays up for the same time, so the user can see
// that the window is open.
constexpr int C_FocusMs = 1500;
const char* const C_Bookmark = ":/LibGui/images/32/Bookmark.png";
const char* const C_Clock = ":/LibGui/images/32/Clock.png";
const char* const C_CheckedStyle =
    "QPushButton:Checked\n{\nbackground: lightgreen;\nborder: none;\n}";

// The parent owns the button. A null key leaves it without a shortcut, as for the link button. A
// key with a comma, such as "Shift+V, P", is a sequence: Shift+V first, then P.
QPushButton* icon_button(QWidget* parent, const char* name, const char* icon, const char* key)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFlat(true);
    b->setIcon(QIcon(icon));
    if (key != nullptr) {
        b->setShortcut(QKeySequence(key, QKeySequence::PortableText));
    }
    return b;
}

// The object name matters beyond styling, because the press handlers of these buttons are found by
// name in connectSlotsByName.
QPushButton* urgency_button(QWidget* parent, const char* name, const char* text, const char* key,
                            const char* tip)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFixedWidth(40);
    b->setMaximumHeight(25);
    QFont f = b->font();
    f.setPointSize(11);
    b->setFont(f);
    b->setStyleSheet("color: darkgreen");
    b->setText(text);
    b->setShortcut(QKeySequence(key, QKeySequence::PortableText));
    b->setToolTip(tip);
    return b;
}

QString email_style(bool pending)
{
    return QString("QPushButton\n{\n") +
           (pending ? "background-color: red;\n" : "background-color: transparent;\n") + "}\n";
}

} // namespace

// The order matters. connectSlotsByName looks for child widgets by object name, so the form must
// exist first, and set_defaults works on the button boxes and fields that setup_form creates.
OmDPrayerViewQt::OmDPrayerViewQt(QWidget* parent) : OmDEntryViewBaseQt(parent)
{
    om_prayer_images();
    setup_form();
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

// Creates the widgets with sample text, which update_display replaces once a prayer is bound. The
// names given to subtractButton, addButton and prayCheckbox must match the on_..._pressed and
// on_..._toggled slots, or those controls silently stop working. Parents given here own the
// widgets, so nothing is deleted by hand.
void OmDPrayerViewQt::setup_form()
{
    if (objectName().isEmpty()) {
        setObjectName("OmDPrayerViewQt");
    }
    setWindowTitle("Prayer Details");
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    // This row sits above the main frame and buttonBox sits below it. Which of the two holds the
    // commands and which the shortcuts is settled in set_defaults.
    mButtonBox = entryform::button_row(this, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);

    mainFrame = new QFrame(this);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    mainFrame->setMinimumHeight(200);
    gridLayout = new QGridLayout(mainFrame);
    gridLayout->setObjectName("gridLayout");
    gridLayout->setHorizontalSpacing(15);
    gridLayout->setVerticalSpacing(5);
    gridLayout->setContentsMargins(5, 5, 5, 5);
    // Only the value column stretches, so the labels in column 0 keep their natural width when the
    // page grows.
    gridLayout->setColumnStretch(1, 1);

    summaryField = entryform::make_label<OmLabelQt>(mainFrame, "summaryField", "Summary of prayer");
    QFont big = summaryField->font();
    big.setPointSize(18);
    big.setBold(true);
    summaryField->setFont(big);
    summaryField->setWordWrap(true);
    gridLayout->addWidget(summaryField, 0, 1);

    typeLabel = entryform::make_label<OmLabelQt>(mainFrame, "typeLabel", "Type");
    gridLayout->addWidget(typeLabel, 1, 0);
    typeField = entryform::make_label<OmLabelQt>(mainFrame, "typeField", "Type of Prayer");
    typeField->setMinimumHeight(25);
    gridLayout->addWidget(typeField, 1, 1);

    personLabel = entryform::make_label<OmLabelQt>(mainFrame, "personLabel", "Person");
    gridLayout->addWidget(personLabel, 2, 0);
    personFrame = entryform::plain_frame(mainFrame, "personFrame");
    auto* personLayout = new QHBoxLayout(personFrame);
    personLayout->setSpacing(0);
    personLayout->setContentsMargins(0, 0, 0, 0);
    personField = entryform::make_label<OmLabelQt>(personFrame, "personField", "Name of person");
    personField->setMinimumHeight(25);
    personLayout->addWidget(personField, 1);
    goPersonButton =
        icon_button(personFrame, "goPersonButton", ":/LibGui/images/32/Expand.png", "Shift+V, P");
    goPersonButton->setFixedSize(40, 25);
    personLayout->addWidget(goPersonButton);
    contactButton = icon_button(personFrame, "contactButton",
                                ":/ZiDevidOzoziv/images/32/Contact.png", "Shift+O");
    contactButton->setFixedSize(40, 25);
    // A checkable button flips its state before it emits clicked, which is why contact_pressed can
    // read isChecked as the new value.
    contactButton->setCheckable(true);
    contactButton->setStyleSheet(C_CheckedStyle);
    personLayout->addWidget(contactButton);
    gridLayout->addWidget(personFrame, 2, 1);

    scheduleLabel = entryform::make_label<OmLabelQt>(mainFrame, "scheduleLabel", "Schedule");
    // At least 60 wide; "Schedule" and "Urgency" must show whole.
    scheduleLabel->setMinimumWidth(60);
    gridLayout->addWidget(scheduleLabel, 3, 0);
    urgencyFrame = entryform::plain_frame(mainFrame, "urgencyFrame");
    auto* urgencyLayout = new QHBoxLayout(urgencyFrame);
    urgencyLayout->setSpacing(15);
    urgencyLayout->setContentsMargins(0, 0, 0, 0);
    scheduleField = entryform::make_label<OmLabelQt>(urgencyFrame, "scheduleField", "Urgency");
    urgencyLayout->addWidget(scheduleField);
    urgencyLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    subtractButton = urgency_button(urgencyFrame, "subtractButton", "-1", "-",
                                    "Drops the urgency of the prayer by 1.\n(-)");
    urgencyLayout->addWidget(subtractButton);
    addButton = urgency_button(urgencyFrame, "addButton", "+1", "+",
                               "Increases the urgency of the prayer by 1.\n(+)");
    urgencyLayout->addWidget(addButton);
    gridLayout->addWidget(urgencyFrame, 3, 1);

    prayLabel = entryform::make_label<OmLabelQt>(mainFrame, "prayLabel", "Pray?");
    gridLayout->addWidget(prayLabel, 4, 0);
    prayFrame = entryform::plain_frame(mainFrame, "prayFrame");
    auto* prayLayout = new QHBoxLayout(prayFrame);
    prayLayout->setSpacing(3);
    prayLayout->setContentsMargins(0, 0, 0, 0);
    prayCheckbox = new QCheckBox(prayFrame);
    prayCheckbox->setObjectName("prayCheckbox");
    prayCheckbox->setMinimumHeight(25);
    prayCheckbox->setFocusPolicy(Qt::WheelFocus);
    prayCheckbox->setText("Not selected.  ");
    prayCheckbox->setToolTip(prayerform::paragraphs(
        {"Lets you select whether to pray this prayer today.",
         "If it is ticked, then this will be prayed.",
         "If it is not ticked, then this will NOT be prayed (or has already been prayed)."}));
    prayLayout->addWidget(prayCheckbox);
    countField = new OmLineEditQt(prayFrame);
    countField->setObjectName("countField");
    countField->setMaximumWidth(30);
    countField->setFocusPolicy(Qt::WheelFocus);
    // Lets through digits or an empty field, so the user can clear the old number before typing a
    // new one. The field owns the validator.
    countField->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]*"), countField));
    prayLayout->addWidget(countField);
    countLabel = entryform::make_label<QLabel>(prayFrame, "countLabel", "times.");
    prayLayout->addWidget(countLabel);
    prayLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    focusButton = icon_button(prayFrame, "focusButton", C_Bookmark, "Shift+F");
    focusButton->setFixedSize(40, 25);
    // Checkable for its look only: focus_pressed decides by the prayer's own focus state and then
    // sets the check mark to suit.
    focusButton->setCheckable(true);
    focusButton->setStyleSheet(C_CheckedStyle);
    prayLayout->addWidget(focusButton);
    gridLayout->addWidget(prayFrame, 4, 1);

    auto* detailsRow = new QHBoxLayout();
    auto* detailsColumn = new QVBoxLayout();
    detailsField = new OmTextBrowserQt(mainFrame);
    detailsField->setObjectName("detailsField");
    detailsField->setFocusPolicy(Qt::NoFocus);
    detailsField->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                          Qt::LinksAccessibleByKeyboard);
    // With both settings off, the browser does not follow a clicked link by itself, so the
    // prayer's text stays in view.
    detailsField->setOpenLinks(false);
    detailsField->setOpenExternalLinks(false);
    detailsField->setToolTip(prayerform::paragraphs({"Shows the full details of the prayer."}));
    detailsColumn->addWidget(detailsField);
    historyList = new OmTreeWidgetQt(mainFrame);
    historyList->setObjectName("historyList");
    historyList->setColumnCount(2);
    historyList->headerItem()->setText(0, "Date");
    historyList->headerItem()->setText(1, "Summary");
    historyList->setRootIsDecorated(false);
    historyList->setItemsExpandable(false);
    historyList->header()->setVisible(false);
    detailsColumn->addWidget(historyList);
    detailsRow->addLayout(detailsColumn);
    historyArea = entryform::plain_frame(mainFrame, "historyArea");
    historyArea->setLineWidth(0);
    auto* historyButtons = new QVBoxLayout(historyArea);
    historyButtons->setContentsMargins(0, 0, 0, 0);
    urlButton = icon_button(historyArea, "urlButton", ":/LibGui/images/32/SendURL.png", nullptr);
    urlButton->setMaximumWidth(40);
    historyButtons->addWidget(urlButton);
    emailButton =
        icon_button(historyArea, "emailButton", ":/LibGui/images/32/Email.png", "Shift+E");
    emailButton->setFixedWidth(40);
    emailButton->setMinimumHeight(25);
    // Inside a dialog a push button is auto-default unless told otherwise, and Enter could then
    // open the email dialog by accident.
    emailButton->setAutoDefault(false);
    emailButton->setToolTip("Send this prayer as an email.\n(Ctrl+Shift+E)");
    historyButtons->addWidget(emailButton);
    addJournalButton = icon_button(historyArea, "addJournalButton",
                                   ":/ZiDevidOzoziv/images/32/AddJournal.png", "Shift+I, J");
    addJournalButton->setMaximumWidth(40);
    addJournalButton->setStyleSheet("color: darkgreen");
    addJournalButton->setToolTip(
        prayerform::paragraphs({"Lets you see all updates ever logged for this prayer."}));
    historyButtons->addWidget(addJournalButton);
    addEventButton = icon_button(historyArea, "addEventButton",
                                 ":/ZiDevidOzoziv/images/32/AddAppointment.png", "Shift+I, E");
    addEventButton->setMaximumWidth(40);
    historyButtons->addWidget(addEventButton);
    historyButtons->addStretch(1);
    detailsRow->addWidget(historyArea);
    // Takes both grid columns, so the details and history use the full width and not just the
    // value column.
    gridLayout->addLayout(detailsRow, 5, 0, 1, 2);

    creationLabel = entryform::make_label<OmLabelQt>(mainFrame, "creationLabel", "Created:");
    QFont small = creationLabel->font();
    small.setPointSize(10);
    creationLabel->setFont(small);
    gridLayout->addWidget(creationLabel, 6, 0, 1, 2);
    verticalLayout->addWidget(mainFrame);

    buttonBox = entryform::button_row(this, "buttonBox");
    verticalLayout->addWidget(buttonBox);
}

std::ostream& OmDPrayerViewQt::dump(std::ostream& os, int indent) const
{
    OmDump d("PrayerDetailsQt", os, indent);
    d.write_heading("Base Class");
    OmDEntryViewBaseQt::dump(os, indent + 1);
    return os;
}

// Can run again without doubling the signal connections, as they are made with
// Qt::UniqueConnection. The constructor passes false, which leaves out the base class defaults.
void OmDPrayerViewQt::set_defaults(bool all)
{
    if (all) {
        OmDEntryViewBaseQt::set_defaults(true);
    }
    m_emailPending = false;
    // On mobile the commands go in the top row and the shortcuts in the bottom one; elsewhere it
    // is the other way round. Later code uses only m_commandBox and m_shortcutBox, so it need not
    // know the platform.
    if (OmWindow::is_mobile()) {
        m_commandBox = mButtonBox;
        m_shortcutBox = buttonBox;
    } else {
        m_commandBox = buttonBox;
        m_shortcutBox = mButtonBox;
    }
    m_shortcutBox->set_button_width(60);
    // The leading 1 is what Qt's SLOT macro puts before a signature. Slots named this way are
    // looked up at run time, so renaming one compiles but breaks the button.
    m_commandBox->add_edit("1edit_pressed()", "Edit this prayer.", false, this);
    m_commandBox->add_delete("1delete_pressed()", "Delete this prayer.", false, this);
    m_commandBox->add_button(":/LibGui/images/32/Jot.png", "Add a quick note.", true, false, this,
                             &OmDPrayerViewQt::quick_note, "J");
    m_commandBox->add_help(this, "prayer_details.html",
                           "This page lets you view the details of a prayer.");
    // Must stay paired with the signal blocker in update_display: count_set listens to
    // textChanged, which also fires when code sets the text.
    countField->set_focusselect(true);

    connect(addJournalButton, &QPushButton::clicked, this, &OmDPrayerViewQt::journal_pressed,
            Qt::UniqueConnection);
    connect(addEventButton, &QPushButton::clicked, this, &OmDPrayerViewQt::event_pressed,
            Qt::UniqueConnection);
    connect(emailButton, &QPushButton::clicked, this, &OmDPrayerViewQt::email_pressed,
            Qt::UniqueConnection);
    connect(urlButton, &QPushButton::clicked, this, &OmDPrayerViewQt::url_pressed,
            Qt::UniqueConnection);
    connect(focusButton, &QPushButton::clicked, this, &OmDPrayerViewQt::focus_pressed,
            Qt::UniqueConnection);
    connect(contactButton, &QPushButton::clicked, this, &OmDPrayerViewQt::contact_pressed,
            Qt::UniqueConnection);
    connect(goPersonButton, &QPushButton::clicked, this, &OmDPrayerViewQt::go_person_pressed,
            Qt::UniqueConnection);
    connect(historyList, &OmTreeWidgetQt::idSelected, this, &OmDPrayerViewQt::history_selected,
            Qt::UniqueConnection);
    connect(countField, &QLineEdit::textChanged, this, &OmDPrayerViewQt::count_set,
            Qt::UniqueConnection);
    // Single-shot, so that isActive turns false after one timeout. focus_pressed relies on that to
    // tell a quick second press from a later one.
    m_focusTimer.setSingleShot(true);
    connect(&m_focusTimer, &QTimer::timeout, this, &OmDPrayerViewQt::focus_timer,
            Qt::UniqueConnection);
    // Queued, so the page changes only after the swipe event has been handled and not in the
    // middle of it. The cast is needed because combining the two flags gives a plain integer.
    connect(this, &OmWidgetQt::swipe_left, this, &OmDEntryViewBaseQt::next_pressed,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    connect(this, &OmWidgetQt::swipe_right, this, &OmDEntryViewBaseQt::previous_pressed,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));

    OmColumnSpec& spec = historyList->m_colSpec;
    // Cleared first, so a second call does not add the two columns again.
    spec.clear();
    spec.set_widget(true, false, false, 100, 10000, true, false, 50, 10000);
    spec.add(true, false, 0, 1000);
    // The summary takes the rest of the row; sized to its text as well, so
    // a refill before the page is laid out never leaves it at no width.
    spec.add(true, true, 0, 10000);
}

// Binds the page to a prayer that the caller keeps alive, as only its address is stored. m_prayer
// is set before the base class call and before adjust, which both work on the bound entry. It must
// run after set_defaults, which picks the m_commandBox passed on here.
int OmDPrayerViewQt::initialise(ZaZorad& ririz, OmDPrayer& prayer, int position, int count,
                                OmDEntryViewQt* viewer)
{
    m_prayer = &prayer;
    OM_PROPAGATE(entryform::appended(
        OmDEntryViewBaseQt::initialise(ririz, prayer, position, count, viewer, m_commandBox),
        OMLOC));
    // Taken once, at binding. add_extras asks for the review list of this type, so the run of
    // prayers being viewed stays the same even if a shortcut moves this prayer to another type.
    m_type = prayer.get_type();
    OM_PROPAGATE(entryform::appended(adjust(), OMLOC));
    return OmErrC_ok;
}

// Records that the prayer has been seen. One that was due for review and picked automatically is
// first turned into a manual selection. That test comes before mark_review, so it sees the prayer
// as it was when the page opened. The operation is completed before the redraw, so the display
// shows the finished state.
int OmDPrayerViewQt::adjust()
{
    // An unbound page counts as success here and in the other methods that return a code, so a
    // call that comes before initialise does no harm.
    if (!bound()) {
        return OmErrC_ok;
    }
    if (m_prayer->needs_review() && m_prayer->get_autoselected()) {
        m_ririz->prayer().set_manualselected(1, *m_prayer);
    }
    m_prayer->mark_review();
    OM_PROPAGATE(entryform::appended(m_ririz->complete_operation("Prayer Review"), OMLOC));
    OM_PROPAGATE(entryform::appended(update_all_display(), OMLOC));
    return OmErrC_ok;
}

// Offers the prayers now on the review list to whoever listens to do_add_entry, one signal per id.
// No check is made here for ids offered before.
int OmDPrayerViewQt::add_extras()
{
    if (!bound()) {
        return OmErrC_ok;
    }
    // Pending changes are worked out first; otherwise the review list could be built from the
    // state before the last edit.
    OM_PROPAGATE(entryform::appended(m_ririz->recalculate(OmDatabase::E_RecalcChanges), OMLOC));
    const OmIdList ids = m_ririz->prayerC().review_list(m_type);
    for (int i = 0; i < ids.size(); ++i) {
        Q_EMIT do_add_entry(ids[i]);
    }
    return OmErrC_ok;
}

// Copies the prayer's state into the widgets. It is called from handlers of those same widgets, so
// fields whose change signals lead back to a handler are set with their signals blocked.
int OmDPrayerViewQt::update_display()
{
    if (!bound()) {
        return OmErrC_ok;
    }
    const OmPrayerMgr& prayers = m_ririz->prayerC();
    const OmPersonMgr& people = m_ririz->personC();
    summaryField->setText(QString::fromStdString(m_prayer->get_summary()));
    typeField->setText(QString::fromStdString(prayers.type_name_for_id(m_prayer->get_type())));
    personField->setText(QString::fromStdString(people.person_name_for_id(m_prayer->get_person())));
    const OmDPrayerSchedule& schedule = m_prayer->get_schedule();
    scheduleLabel->setText(QString::fromStdString(schedule.get_label()));
    scheduleField->setText(QString::fromStdString(schedule.get_text()));
    const bool pray = m_prayer->needs_prayer(true, true);
    prayCheckbox->setText(QString::fromStdString(m_prayer->get_status()));
    {
        // Without the blocker, setChecked would fire on_prayCheckbox_toggled, which would store a
        // manual selection the user did not make and call update_display again.
        const QSignalBlocker quiet(prayCheckbox);
        prayCheckbox->setChecked(pray);
    }
    countField->setVisible(pray);
    countLabel->setVisible(pray);
    // A count of 0 or 1 takes the singular, 2 or more the plural. count_set repeats the same rule
    // and must be kept in step.
    countLabel->setText(m_prayer->get_prayercount() < 2 ? "time today." : " times today.");
    {
        // Blocked so that count_set does not write the count back to the prayer during a mere
        // redraw.
        const QSignalBlocker quiet(countField);
        countField->setText(QString::number(m_prayer->get_prayercount()));
    }
    detailsField->set_text(m_prayer->get_text());
    // m_position counts from zero, so the first of twelve prayers shows as "1/12". The creation
    // time follows only when the date is valid.
    std::string created =
        om_int_to_string(m_position + 1, "") + "/" + om_int_to_string(m_count, "");
    const OmDate& creation = m_prayer->get_create_time();
    if (creation.is_ok()) {
        created += "  Created: " + creation.to_string("%c");
    }
    creationLabel->setText(QString::fromStdString(created));
    OM_PROPAGATE(fill_history());
    // An earlier edit alone does not turn the button red; the prayer must also have an email
    // address stored. The button stops being flat at the same time, as a flat one may not paint
    // its background.
    const bool pending = m_emailPending && !m_prayer->get_email().empty();
    emailButton->setStyleSheet(email_style(pending));
    emailButton->setFlat(!pending);
    // No blocker is needed for these two buttons: their handlers listen to clicked, which
    // setChecked does not emit.
    focusButton->setChecked(m_prayer->is_focus());
    contactButton->setChecked(m_prayer->get_contact());
    const OmDPerson* person = people.get_person_id(m_prayer->get_person());
    // Without a person there is no page to go to.
    goPersonButton->setVisible(person != nullptr);
    // The link is filled with an empty summary just to learn whether there is one. url_pressed
    // fills it again with the real summary.
    urlButton->setVisible(person != nullptr && !people.fill_contact_url(*person, "").empty());
    OM_PROPAGATE(fill_shortcuts());
    return OmErrC_ok;
}

// Lists open events first, then journal updates, then completed events, each kind with its own
// icon. Events are therefore walked twice, from one list fetched up front.
int OmDPrayerViewQt::fill_history()
{
    const OmDate now = OmDateUtils::now();
    const OmDate first = OmDateUtils::start_day(now);
    const OmDate last = OmDateUtils::end_day(now);
    auto when = [&](const OmDate& start) {
        // Both ends of the day count as today. An entry that starts today shows its time, as the
        // date would add nothing; one from yesterday or tomorrow shows its date. The day's limits
        // are computed once, so a refill that runs across midnight judges its rows alike.
        const bool today = first <= start && start <= last;
        return start.to_string(today ? "%T" : "%F");
    };
    historyList->start_refill();
    int rows = 0;
    const auto events = m_prayer->get_events(true);
    for (const OmDEvent* event : events) {
        if (!event->is_complete()) {
            historyList
                ->add(OmId(event->get_id(), -1, -1),
                      {when(event->get_time().m_start), event->get_summary()})
                ->setIcon(1, QIcon(":/ZiDevidOzoziv/images/32/Appointment.png"));
            ++rows;
        }
    }
    for (const OmDJournal* update : m_prayer->get_updates()) {
        historyList
            ->add(OmId(update->get_id(), -1, -1),
                  {when(update->get_time().m_start), update->get_summary()})
            ->setIcon(1, QIcon(":/ZiDevidOzoziv/images/32/Journal.png"));
        ++rows;
    }
    for (const OmDEvent* event : events) {
        if (event->is_complete()) {
            historyList
                ->add(OmId(event->get_id(), -1, -1),
                      {when(event->get_time().m_start), event->get_summary()})
                ->setIcon(1, QIcon(":/ZiDevidOzoziv/images/32/AppointComplete.png"));
            ++rows;
        }
    }
    OM_PROPAGATE(historyList->complete_refill());
    // Sized before the page is laid out, the date column can take the whole
    // width; the summary is the last column and stretches over the rest.
    historyList->setColumnHidden(1, false);
    // An empty list is hidden, which leaves its space to the details above it.
    historyList->setVisible(rows > 0);
    return OmErrC_ok;
}

// Rebuilds the shortcut row only if the shortcuts differ from those shown. The new key is stored
// at the very end, so a failure halfway leaves it empty and the next call builds the row again.
int OmDPrayerViewQt::fill_shortcuts()
{
    const OmPrayerMgr& prayers = m_ririz->prayerC();
    const OmIdString rows = prayers.get_shortcuts_for_prayer(m_prayer->get_id());
    // The same shortcuts keep the buttons they have.
    std::string key;
    // The key joins id, name and description of each shortcut in order, so a rename, a new
    // description or a new order forces a rebuild. The \x01 keeps a shortcut that cannot be found
    // apart from one whose description is empty.
    for (int row = 0; row < rows.size(); ++row) {
        const OmDPrayerShortcut* shortcut = prayers.get_shortcut_id(rows.get_row_id(row).m_id);
        key += om_int_to_string(rows.get_row_id(row).m_id, "") + '\n' + rows.get_row_name(row) +
               '\n' + (shortcut != nullptr ? shortcut->get_description() : "\x01") + '\n';
    }
    // An empty stored key does not count as a match. With no shortcuts the new key is empty too,
    // and without the second test the first call would return here and leave the empty box
    // visible.
    if (key == m_shownShortcuts && !m_shownShortcuts.empty()) {
        return OmErrC_ok;
    }
    if (m_inShortcut) {
        // The pressed button (or the menu's button) is still running its
        // press: rebuild the row once that has returned.
        QTimer::singleShot(0, this, [this] {
            // The page is the timer's context object, so the call is dropped if the page is
            // destroyed first. The prayer may be unbound by then, hence the new test. If a
            // shortcut is still running, the call simply posts itself again.
            if (bound()) {
                omhandle_error(fill_shortcuts(), 2);
            }
        });
        return OmErrC_ok;
    }
    m_shortcutBox->clear();
    m_shownShortcuts.clear();
    if (m_menu != nullptr) {
        // The menu is a child of the page and not of the box, so clearing the box does not remove
        // it.
        m_menu->deleteLater();
        m_menu = nullptr;
    }
    m_shortcutBox->setVisible(rows.size() > 0);
    // Up to four shortcuts each get a button. From five on, three get buttons and the rest go
    // under "More": five give three buttons and two menu entries, seven give three and four. The
    // row thus holds at most four buttons.
    const int buttons = rows.size() < 5 ? rows.size() : 3;
    for (int row = 0; row < buttons; ++row) {
        const OmDPrayerShortcut* shortcut = prayers.get_shortcut_id(rows.get_row_id(row).m_id);
        if (shortcut == nullptr) {
            return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: shortcut != nullptr");
        }
        const std::string name = rows.get_row_name(row);
        // The name's first character, which may take several bytes.
        const QString all = QString::fromStdString(name);
        // QString stores UTF-16, where a character such as an emoji takes two units. Cutting after
        // one would leave half a character in the key.
        const QString first = all.left(all.size() > 1 && all.at(0).isHighSurrogate() ? 2 : 1);
        // A shortcut named "Healed" gets Shift+M followed by H. An unnamed one gets no key.
        const std::string key = name.empty() ? "" : "Shift+M," + first.toStdString();
        m_shortcutBox->add_button(name, shortcut->get_description(), row == 0, true, this,
                                  &OmDPrayerViewQt::shortcut_triggered, key);
    }
    if (rows.size() < 5) {
        m_shownShortcuts = key;
        return OmErrC_ok;
    }
    auto* menu = new QMenu(this);
    menu->setObjectName("shortcutMenu");
    for (int row = buttons; row < rows.size(); ++row) {
        const OmDPrayerShortcut* shortcut = prayers.get_shortcut_id(rows.get_row_id(row).m_id);
        if (shortcut == nullptr) {
            // The menu is not yet in m_menu, so this exit has to dispose of it itself.
            menu->deleteLater();
            return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: shortcut != nullptr");
        }
        QAction* action = menu->addAction(QString::fromStdString(rows.get_row_name(row)));
        action->setToolTip(QString::fromStdString(shortcut->get_description()));
        // Menu entries share the slot of the buttons. shortcut_triggered tells them apart by their
        // text, so the text must stay equal to the shortcut's name.
        connect(action, &QAction::triggered, this, &OmDPrayerViewQt::shortcut_triggered);
    }
    // The null receiver means that a press runs no slot; the button just opens its menu.
    OmButtonQt* more = m_shortcutBox->add_button("More", "More shortcuts...", false, true,
                                                 static_cast<OmDPrayerViewQt*>(nullptr),
                                                 &OmDPrayerViewQt::shortcut_triggered, "");
    // setMenu does not take ownership, so m_menu is kept to delete the menu at the next rebuild.
    more->setMenu(menu);
    m_menu = menu;
    m_shownShortcuts = key;
    return OmErrC_ok;
}

// Puts the focus on the Next button, so the keyboard can step through the prayers at once. The
// button may be absent, hence the test.
void OmDPrayerViewQt::dialog_opened()
{
    historyList->scrollToTop();
    if (m_nextButton != nullptr) {
        m_nextButton->setFocus(Qt::OtherFocusReason);
    }
}

// Finds the widget that editors opened from this page should belong to, starting from the page's
// parent or, for a page that stands alone, from the page itself. The cast is needed because the
// method is const.
QWidget* OmDPrayerViewQt::editor_parent() const
{
    QWidget* holder =
        parentWidget() != nullptr ? parentWidget() : const_cast<OmDPrayerViewQt*>(this);
    return OmWidgetMgrQt::get_last_dialog(holder);
}

void OmDPrayerViewQt::edit_pressed()
{
    if (!bound()) {
        return;
    }
    const int value = entryform::appended(
        OmDEntryEditQt::start(*m_ririz, m_prayer->get_id(), true, OmSlotQt(), editor_parent()),
        OMLOC);
    // A result below 2 is treated as success throughout this code. The flag then makes the next
    // update_display highlight the email button.
    if (omhandle_error(value, 2) < 2) {
        m_emailPending = true;
    }
}

void OmDPrayerViewQt::journal_pressed()
{
    if (!bound()) {
        return;
    }
    // The value 1 is what ticking the checkbox stores, so starting a journal entry also selects
    // the prayer by hand. event_pressed does the same.
    m_ririz->prayer().set_manualselected(1, *m_prayer);
    const int value = entryform::appended(
        OmDEntryEditQt::start_journal(*m_ririz, -1, m_prayer->get_id(), true,
                                      OmSlotQt(this, "1update_needed()"), editor_parent()),
        OMLOC);
    if (omhandle_error(value, 2) < 2) {
        m_emailPending = true;
    }
}

void OmDPrayerViewQt::event_pressed()
{
    if (!bound()) {
        return;
    }
    m_ririz->prayer().set_manualselected(1, *m_prayer);
    const int value = entryform::appended(
        OmDEntryEditQt::start_event(*m_ririz, -1, m_prayer->get_id(), true,
                                    OmSlotQt(this, "1update_needed()"), editor_parent()),
        OMLOC);
    if (omhandle_error(value, 2) < 2) {
        m_emailPending = true;
    }
}

// The highlight goes out as soon as the dialog is opened, whether or not an email is sent. The
// address is held in a member and not in a local variable, so it is still there when email_closed
// runs after this method has returned.
void OmDPrayerViewQt::email_pressed()
{
    if (!bound()) {
        return;
    }
    m_email = m_prayer->get_email();
    m_emailPending = false;
    emailButton->setFlat(true);
    emailButton->setStyleSheet(email_style(false));
    const int value = entryform::appended(
        OmDPrayerEmailQt::start(*m_ririz, "Prayer Point",
                                m_ririz->prayerC().get_text(*m_prayer, false), m_email,
                                OmSlotQt(this, "1email_closed(int)"), this),
        OMLOC);
    omhandle_error(value, 2);
}

// Stores the address in the prayer only when the dialog ended with OK. A cancelled or failed one
// leaves the prayer's address as it was.
void OmDPrayerViewQt::email_closed(int result)
{
    if (bound() && result == OmErrC_ok) {
        m_prayer->set_email(m_email);
    }
}

void OmDPrayerViewQt::url_pressed()
{
    if (!bound()) {
        return;
    }
    const OmPersonMgr& people = m_ririz->personC();
    const OmDPerson* person = people.get_person_id(m_prayer->get_person());
    if (person == nullptr) {
        return;
    }
    // The filled link has its values encoded and its scheme checked; it goes
    // to the desktop through the link hook.
    const std::string url = people.fill_contact_url(*person, m_prayer->get_summary());
    // The hook may not be set, in which case the press opens nothing. StrictMode makes QUrl reject
    // a malformed link instead of trying to repair it.
    if (!url.empty() && om_email_hooks().open_url) {
        om_email_hooks().open_url(QUrl(QString::fromStdString(url), QUrl::StrictMode));
    }
    omhandle_error(update_display(), 2);
}

// Runs on each change of the text, so typing 12 into an empty field passes "1" and then "12". Only
// the label is refreshed: a full update_display would set the field's text again and move the
// cursor while the user types.
void OmDPrayerViewQt::count_set(const QString& text)
{
    if (!bound()) {
        return;
    }
    m_prayer->set_prayercount(om_string_to_int(text.toStdString(), 1));
    countLabel->setText(m_prayer->get_prayercount() < 2 ? "time today." : " times today.");
}

// One button with three meanings. A press on an unfocused prayer sets the focus to the default
// end, a second within 1500 ms opens a date picker, and a later one clears the focus. Presses at 0
// and 900 ms therefore lead to the picker, while presses at 0 and 2000 ms switch the focus on and
// off again.
void OmDPrayerViewQt::focus_pressed()
{
    if (!bound()) {
        return;
    }
    if (!m_prayer->is_focus()) {
        m_prayer->set_focus(m_ririz->prayerC().get_focus_end(), false);
        focusButton->setChecked(true);
        focusButton->setIcon(QIcon(C_Clock));
        m_focusTimer.start(C_FocusMs);
        return;
    }
    if (m_focusTimer.isActive()) {
        // The click has just unchecked the button although the prayer is still focused, so the
        // mark is put back. If no date is chosen, the end set by the first press stands.
        focusButton->setChecked(true);
        const OmDate start = OmDateUtils::read_date("Now +6Hours 23:59", nullptr, nullptr);
        omhandle_error(
            entryform::appended(
                OmDateTimeSelectQt::find_date(this, &OmDPrayerViewQt::focus_set, true, start, this),
                OMLOC),
            2);
        return;
    }
    m_prayer->clear_focus();
    focusButton->setChecked(false);
}

// Receives the date from the picker. An invalid one is ignored, which keeps the current focus; the
// prayer is tested again because the answer may come after focus_pressed has returned.
void OmDPrayerViewQt::focus_set(OmDate date)
{
    if (!bound() || !date.is_ok()) {
        return;
    }
    m_prayer->set_focus(date, false);
    focusButton->setChecked(true);
}

// Puts the bookmark back when the time for a second press is over. The focus itself is not
// touched.
void OmDPrayerViewQt::focus_timer()
{
    focusButton->setIcon(QIcon(C_Bookmark));
}

void OmDPrayerViewQt::contact_pressed()
{
    if (bound()) {
        m_ririz->prayer().set_contact(contactButton->isChecked(), *m_prayer);
    }
}

void OmDPrayerViewQt::go_person_pressed()
{
    if (bound()) {
        Q_EMIT go_id(OmId(m_prayer->get_person(), -1, -1), false);
    }
}

// Connected by name, as is the handler for +1. A repeating schedule has its interval shortened by
// one; otherwise the urgency falls by one, but only from above 1. So 3 becomes 2 and 1.5 becomes
// 0.5, while 1 stays, which keeps the result above zero.
void OmDPrayerViewQt::on_subtractButton_pressed()
{
    if (!bound()) {
        return;
    }
    if (m_prayer->get_schedule().get_repeat().is_repeating()) {
        m_prayer->edit_schedule().edit_repeat().adjust_interval(-1);
    } else {
        const double urgency = m_prayer->get_schedule().get_urgency();
        if (urgency > 1.0) {
            m_prayer->edit_schedule().set_urgency(urgency - 1.0);
        }
    }
    omhandle_error(update_display(), 2);
}

void OmDPrayerViewQt::on_addButton_pressed()
{
    if (!bound()) {
        return;
    }
    if (m_prayer->get_schedule().get_repeat().is_repeating()) {
        m_prayer->edit_schedule().edit_repeat().adjust_interval(1);
    } else {
        // Unlike the decrease, this sets no limit of its own.
        m_prayer->edit_schedule().set_urgency(m_prayer->get_schedule().get_urgency() + 1.0);
    }
    omhandle_error(update_display(), 2);
}

// Stores 1 for ticked and 2 for unticked. The redraw then sets the box from needs_prayer, so it
// ends up showing what the prayer reports and not merely what was clicked.
void OmDPrayerViewQt::on_prayCheckbox_toggled(bool checked)
{
    if (!bound()) {
        return;
    }
    m_ririz->prayer().set_manualselected(checked ? 1 : 2, *m_prayer);
    omhandle_error(update_display(), 2);
}

void OmDPrayerViewQt::history_selected()
{
    // The selection can be empty when the signal arrives, and then there is no id to go to.
    if (bound() && historyList->m_selected.size() > 0) {
        Q_EMIT go_id(OmId(historyList->m_selected.first_id(), -1, -1), false);
    }
}

// Serves both the buttons and the menu entries. The sender's text is the shortcut's name, and the
// shortcut is looked up afresh by that name, so no pointer has to be kept with the widgets. Called
// other than through a signal, it finds no sender and does nothing.
void OmDPrayerViewQt::shortcut_triggered()
{
    if (!bound()) {
        return;
    }
    QString text;
    if (auto* button = qobject_cast<QPushButton*>(sender())) {
        text = button->text();
    } else if (auto* action = qobject_cast<QAction*>(sender())) {
        text = action->text();
    }
    if (text.isEmpty()) {
        return;
    }
    OmPrayerMgr& prayers = m_ririz->prayer();
    const OmIdString rows = prayers.get_shortcuts_for_prayer(m_prayer->get_id());
    const OmDPrayerShortcut* shortcut =
        prayers.get_shortcut_id(rows.get_name_id(text.toStdString()).m_id);
    if (shortcut == nullptr) {
        return;
    }
    // While the flag is set, fill_shortcuts puts off its rebuild, which would otherwise remove the
    // button whose press is still running. Only the outermost call clears it, so a nested press
    // cannot lift that protection early.
    const bool outer = !m_inShortcut;
    m_inShortcut = true;
    apply_shortcut(*shortcut);
    if (outer) {
        m_inShortcut = false;
    }
}

// First step of the chain: apply the shortcut, then edit the details if it asks for that, then go
// on to shortcut_update. With an editor, the slot passed to it continues the chain; without one,
// the next step is called directly.
void OmDPrayerViewQt::apply_shortcut(const OmDPrayerShortcut& shortcut_ref)
{
    OmPrayerMgr& prayers = m_ririz->prayer();
    const OmDPrayerShortcut* shortcut = &shortcut_ref;
    // Kept for the later steps, which may run from an editor's slot long after this call. It
    // points at the manager's object and is not a copy.
    m_shortcut = shortcut;
    // A new type of 0 is a real one; only a negative value means that the type stays. The flag is
    // set before the steps below, as they end in a redraw that reads it.
    if (shortcut->get_editdetails() || shortcut->get_addupdate() || shortcut->get_newtype() >= 0) {
        m_emailPending = true;
    }
    if (omhandle_error(entryform::appended(prayers.apply_shortcut(*m_prayer, *shortcut), OMLOC),
                       2) >= 2) {
        return;
    }
    if (shortcut->get_editdetails()) {
        omhandle_error(
            entryform::appended(
                OmDEntryEditQt::start(*m_ririz, m_prayer->get_id(), OmWindowQt::is_embedded(this),
                                      OmSlotQt(this, "1shortcut_update()"), window()),
                OMLOC),
            2);
        return;
    }
    shortcut_update();
}

// Second step: opens a journal editor if the shortcut asks for an update, otherwise moves straight
// on. It can be reached through an editor's slot, so both the prayer and the shortcut are tested
// again.
void OmDPrayerViewQt::shortcut_update()
{
    if (!bound() || m_shortcut == nullptr) {
        return;
    }
    if (!m_shortcut->get_addupdate()) {
        shortcut_go_next();
        return;
    }
    const int value = entryform::appended(
        OmDEntryEditQt::start_journal(*m_ririz, -1, m_prayer->get_id(), true,
                                      OmSlotQt(this, "1update_needed()"), window()),
        OMLOC);
    if (omhandle_error(value, 2) >= 2) {
        return;
    }
    if (OmDialogQt* editor = OmWidgetMgrQt::get_last_dialog(this)) {
        // An editor that is still open delays the last step until it has closed; moving on now
        // would change the page while the user is writing about this prayer.
        connect(editor, &OmDialogQt::finished_closing, this, &OmDPrayerViewQt::shortcut_go_next);
        return;
    }
    // A modal editor has already ended.
    shortcut_go_next();
}

// Last step of the chain. The review list is extended before next_pressed, so prayers that have
// just become due are in place when the page moves on. Without a move, the page is redrawn where
// it is.
void OmDPrayerViewQt::shortcut_go_next()
{
    if (!bound()) {
        return;
    }
    if (omhandle_error(add_extras(), 2) >= 2) {
        return;
    }
    if (m_shortcut != nullptr && m_shortcut->get_gonext()) {
        next_pressed();
        return;
    }
    if (omhandle_error(update_display(), 2) < 2) {
        hide();
        show();
    }
}

// The journal and event editors get this slot as text, "1update_needed()", so its name and empty
// parameter list must stay as they are.
void OmDPrayerViewQt::update_needed()
{
    omhandle_error(update_display(), 2);
}

// Adds the note through the notes toolbar of the window that shows this database. If there is no
// application object, no manager of the expected kind or no toolbar, the press does nothing.
void OmDPrayerViewQt::quick_note()
{
    if (!bound() || !has_omapplicationqt()) {
        return;
    }
    auto* db = dynamic_cast<OmDBManagerQt*>(omapplicationqt()->get_window_db(*m_ririz));
    if (db != nullptr && db->get_notes_toolbar() != nullptr) {
        db->get_notes_toolbar()->add_note(window());
    }
}

std::ostream& operator<<(std::ostream& os, const OmDPrayerViewQt& page)
{
    return page.dump(os, 0);
}
