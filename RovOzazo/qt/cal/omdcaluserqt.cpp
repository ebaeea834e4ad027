/*
 * Collects the user's details on a row of tabs and keeps the calculated weight and calorie ranges
 * in step with them. A change runs through changed(), which has read_display store the whole form
 * in the manager and recalculate the targets, and then shows the ranges again. Signal blockers and
 * m_updating keep that redisplay from counting as another edit. OK completes the operation, but
 * during the set-up run it first walks through the tabs until the last one is reached. Cancel
 * completes the operation as well, so stored edits remain.
 */
#include "omdcaluserqt.h"

#include "omdcaldailyqt.h"
#include "omdcalfastqt.h"
#include "omdtrackerqt.h"
#include "omdweightgoalqt.h"

#include "LibCore/error/omerrdetails.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omunits.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/framework/omwindowqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omdateselectqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omscrollareaqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdcalvalue.h"
#include "RovOzazo/ririz/cal/omdmeasurement.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <ostream>

namespace
{

// These select a target by the value it measures, through get_target_value or
// get_target_id_from_value. They are not target ids: the id has to be looked up before a unit or a
// measurement can be asked for.
constexpr int C_Energy = 0;
constexpr int C_Weight = 100;
constexpr int C_Height = 101;
constexpr int C_Exercise = 150;

// Hands back the widget it was given, with its own type, so that a widget can be created, named
// and stored in one expression. Without a tip the tool tip is left untouched.
template <class W> W* named(W* widget, const char* name, const char* tip = nullptr)
{
    widget->setObjectName(name);
    if (tip != nullptr) {
        widget->setToolTip(tip);
    }
    return widget;
}

// The one format for amounts in the fields. read_body compares amounts through it as well, so both
// sides must keep using it: with a different format there, an untouched field could look edited
// and add a measurement.
std::string user_amount_text(double value, int unit)
{
    return OmUnits::to_text(value, unit, -1, true, false);
}

// Fills a field without its textChanged signal. The signal would lead to changed(), which reads
// the whole form back while it is only partly filled.
void show_amount(OmLineEditQt& field, double value, int unit)
{
    const QSignalBlocker block(&field);
    field.set_text(user_amount_text(value, unit), true);
}

const char* const C_Welcome =
    "<p><img src=\":/images/128/OrvanePlatewell.png\"/><span style=\"font-size:18pt; "
    "color:#ff0ec7;\">Welcome to Orvane Platewell</span></p><p></p>"
    "<p>We just need a couple of details about you to help us give you a target calorie "
    "range.</p><p></p><p>We do ask a few personal questions, such as birthdate (to get your "
    "age), weight, sex, height, and even whether you are pregnant.   The information is all "
    "needed to calculate the amount of energy you need from your food.   <u>This information "
    "stays in this app only and is never sent to anybody else.</u></p><p></p><p>If you aren't "
    "sure what to do at any time, press the <img src=\":/LibGui/images/32/Help.png\"/> "
    "button.</p>";

// The position of a row is the activity level itself: read_display stores the index of the checked
// radio and update_display checks the radio whose index is stored. Moderately Active, for example,
// is level 3. Reordering the rows would change the meaning of levels already stored, and the loops
// over the radios count to five.
const struct {
    const char* name;
    const char* text;
    const char* labelName;
    const char* label;
    const char* style;
} C_Activity[] = {
    {"inactiveRadio", "Inactive", "label",
     "Confined to bed or chair.\nOccupation: Not working.\nExercise: None.",
     "color: rgb(200,0,0);"},
    {"sedentaryRadio", "Sedentary", "label_2",
     "Spend most of the day sitting down.\nOccupation: Office Worker.\nExercise: No regular "
     "exercise.\nNOTE: Use this setting if you intend to record your exercise.",
     "color: rgb(200,150,100);"},
    {"lightRadio", "Lightly Active", "label_3",
     "Some requirement for walking during the day.\nOccupation: Students, drivers, factory "
     "workers.\nExercise: Light exercise/sport 1-3 times a week.",
     "color: rgb(200, 200, 10);"},
    {"moderateRadio", "Moderately Active", "label_4",
     "Standing most of the day.\nOccupation: Housewives, salespeople, waiters.\nExercise: "
     "Moderate exercise/sport 3-5 days a week.",
     "color: rgb(64, 128, 2);"},
    {"heavyRadio", "Heavily Active", "label_5",
     "Heavy work or very active leisure.\nOccupation: Construction workers, farmers, "
     "miners.\nExercise: Hard exercise/sport 6-7 days a week.",
     "color: rgb(0, 0, 255);"},
};

// The colour given replaces %1 for the enabled state. The disabled colour has to stand in the same
// style sheet, since a plain colour rule would apply to the disabled button too.
QPushButton* warning_button(QWidget* parent, const char* name, const char* tip, const char* red)
{
    auto* button = named(new QPushButton("Please Read", parent), name, tip);
    QFont font = button->font();
    font.setWeight(75);
    button->setFont(font);
    button->setStyleSheet(QString("QPushButton { color: %1; } QPushButton:disabled { color: "
                                  "rgb(106, 104, 100); }")
                              .arg(red));
    return button;
}

} // namespace

// Only builds and arranges the widgets: values, signals and the contents of the combos come later,
// from set_defaults and update_display. The order of the addTab and page calls matters beyond
// looks, because next_page moves on by index.
void Ui_OmDCalUserQt::setupUi(QDialog* dialog)
{
    dialog->setObjectName("OmDCalUserQt");
    dialog->setWindowTitle("Your Details");
    dialog->resize(479, 652);
    dialog->setMaximumSize(16777215, 10000);
    dialog->setWindowIcon(QIcon(":/images/original/OrvanePlatewell.png"));
    dialog->setStyleSheet("QDialog\n{\nbackground: white;\n}");
    dialog->setModal(true);
    auto* layout = new QVBoxLayout(dialog);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = named(new OmButtonBoxQt(dialog), "mButtonBox");
    mButtonBox->setFrameShape(QFrame::StyledPanel);
    mButtonBox->setFrameShadow(QFrame::Raised);
    layout->addWidget(mButtonBox);
    tabWidget = named(new QTabWidget(dialog), "tabWidget");
    // Every step's title shows in full; arrows would hide some of them.
    tabWidget->setUsesScrollButtons(false);
    layout->addWidget(tabWidget);
    buttonBox = named(new OmButtonBoxQt(dialog), "buttonBox");
    buttonBox->setFrameShape(QFrame::StyledPanel);
    buttonBox->setFrameShadow(QFrame::Raised);
    layout->addWidget(buttonBox);

    // The pages are created without a parent, and addTab then passes them to the tab widget, which
    // owns them from there on.
    infoTab = named(new QWidget(), "infoTab");
    auto* info = new QVBoxLayout(infoTab);
    welcomeLabel =
        named(new OmTextBrowserQt(infoTab), "welcomeLabel", "Introduction and privacy statement.");
    welcomeLabel->setHtml(C_Welcome);
    info->addWidget(welcomeLabel, 1);
    auto* grid = new QGridLayout();
    grid->addWidget(named(new QLabel("Name", infoTab), "nameLabel"), 0, 0);
    nameField = named(new OmLineEditQt(infoTab), "nameField", "Your full name.");
    grid->addWidget(nameField, 0, 1);
    grid->addWidget(named(new QLabel("Birthdate", infoTab), "birthdateLabel"), 1, 0);
    birthdayField = named(new OmDateSelectQt(infoTab), "birthdayField",
                          "Your birthday is used to calculate your age, and your calorie range.");
    grid->addWidget(birthdayField, 1, 1);
    info->addLayout(grid);
    tabWidget->addTab(infoTab, "Age");

    sexTab = named(new QWidget(), "sexTab");
    auto* sexOuter = new QVBoxLayout(sexTab);
    sexOuter->setContentsMargins(0, 0, 0, 0);
    genderFrame = named(new QFrame(sexTab), "genderFrame");
    // The leading dot limits the rule to plain QFrame objects. QLabel derives from QFrame and
    // would otherwise be matched as well.
    genderFrame->setStyleSheet(".QFrame\n{\nbackground: white;\n}\n");
    sexOuter->addWidget(genderFrame);
    auto* sex = new QVBoxLayout(genderFrame);
    auto* sexGroup =
        named(new QGroupBox("Sex", genderFrame), "sexGroup", "Your biological gender.");
    auto* sexLayout = new QVBoxLayout(sexGroup);
    // Both radios have sexGroup as their parent, which is what makes Qt treat them as exclusive.
    // Moving one to another parent would let both be checked at once.
    femaleRadio = named(new QRadioButton("Female", sexGroup), "femaleRadio",
                        "Well, are you female or not?  I am a computer and can't tell.");
    maleRadio = named(new QRadioButton("Male", sexGroup), "maleRadio",
                      "This ought to be obvious - If not, then have a guess.");
    sexLayout->addWidget(femaleRadio);
    sexLayout->addWidget(maleRadio);
    auto* genderNote = named(
        new QLabel("(We ask this, because males and females need different amounts of energy)",
                   sexGroup),
        "genderEnergyLabel");
    genderNote->setWordWrap(true);
    sexLayout->addWidget(genderNote);
    sex->addWidget(sexGroup);
    pregnantGroup = named(new QGroupBox("Pregnancy", genderFrame), "pregnantGroup");
    auto* pregnantLayout = new QVBoxLayout(pregnantGroup);
    auto* pregnantLabel = named(
        new QLabel("Enter due date if pregnant (leave blank for not pregnant).", pregnantGroup),
        "pregnantLabel");
    pregnantLabel->setWordWrap(true);
    pregnantLayout->addWidget(pregnantLabel);
    pregnantDue = named(new OmDateSelectQt(pregnantGroup), "pregnantDue");
    pregnantLayout->addWidget(pregnantDue);
    auto* pregnantNote =
        named(new QLabel("(We ask this, because being pregnant requires more energy than normal)",
                         pregnantGroup),
              "pregnantEnergyLabel");
    pregnantNote->setWordWrap(true);
    pregnantLayout->addWidget(pregnantNote);
    sex->addWidget(pregnantGroup);
    sex->addStretch(1);
    tabWidget->addTab(sexTab, "Sex");

    activityTab = named(new QWidget(), "activityTab");
    auto* activityOuter = new QVBoxLayout(activityTab);
    auto* activityGroup = named(new QGroupBox("Activity Level", activityTab), "activityGroup");
    auto* activityLayout = new QVBoxLayout(activityGroup);
    activityLayout->setContentsMargins(0, 0, 0, 0);
    // The five descriptions need more height than the dialog's size leaves
    // at a desktop font: they scroll instead of being cut off.
    scrollArea = named(new OmScrollAreaQt(activityGroup), "scrollArea");
    // Lets the content take the width of the scroll area, so that the wrapped descriptions fold to
    // the visible width. Otherwise the content would keep a size of its own.
    scrollArea->setWidgetResizable(true);
    scrollArea->setFrameShape(QFrame::NoFrame);
    activityLayout->addWidget(scrollArea);
    auto* activityContent = named(new QWidget(), "scrollAreaWidgetContents");
    auto* activityGrid = new QGridLayout(activityContent);
    activityGrid->setVerticalSpacing(20);
    auto* note = named(new QLabel("NOTE: If you are going to record your exercise each day, then "
                                  "only take occupation into account for activity level.",
                                  activityContent),
                       "exerciseNoteLabel");
    note->setWordWrap(true);
    activityGrid->addWidget(note, 0, 0, 1, 2);
    const char* const pick = "Pick the option that matches the best.";
    // Row 0 of the grid holds the note, so level i goes into row i + 1 and the last one, level 4,
    // into row 5. Row 6 is left empty and takes the spare height, which keeps the rows together at
    // the top.
    for (int i = 0; i < 5; ++i) {
        const auto& a = C_Activity[i];
        activity[i] = named(new QRadioButton(a.text, activityContent), a.name, pick);
        activity[i]->setStyleSheet(a.style);
        // Of the descriptions only the first carries the radios' tip.
        auto* label =
            named(new QLabel(a.label, activityContent), a.labelName, i == 0 ? pick : nullptr);
        label->setStyleSheet(a.style);
        label->setWordWrap(true);
        activityGrid->addWidget(activity[i], i + 1, 0, Qt::AlignTop);
        activityGrid->addWidget(label, i + 1, 1);
    }
    activityGrid->setRowStretch(6, 1);
    // setWidget gives the content to the scroll area, which is why it was created without a
    // parent. It is called once the content has its layout and children.
    scrollArea->setWidget(activityContent);
    activityOuter->addWidget(activityGroup);
    tabWidget->addTab(activityTab, "Active");

    weightTab = named(new QWidget(), "weightTab");
    auto* weightOuter = new QVBoxLayout(weightTab);
    weightOuter->setContentsMargins(0, 0, 0, 0);
    weightFrame = named(new QFrame(weightTab), "weightFrame");
    // Without a dot before the class name this rule also reaches classes derived from QFrame
    // inside the frame, such as its labels.
    weightFrame->setStyleSheet("QFrame\n{\nbackground: white;\n}");
    weightOuter->addWidget(weightFrame);
    auto* weight = new QGridLayout(weightFrame);
    const char* height_tip = "Enter your height here (using the units to the right - i.e if you "
                             "are 160 cm tall, select cm here).";
    weight->addWidget(named(new QLabel("Height", weightFrame), "heightLabel"), 0, 0);
    heightField = named(new OmLineEditQt(weightFrame), "heightField");
    weight->addWidget(heightField, 0, 1);
    heightUnitsCombo = named(new QComboBox(weightFrame), "heightUnitsCombo", height_tip);
    heightUnitsCombo->setMaximumWidth(70);
    weight->addWidget(heightUnitsCombo, 0, 2);
    weight->addWidget(named(new QLabel("Weight", weightFrame), "weightLabel"), 1, 0);
    weightField = named(new OmLineEditQt(weightFrame), "weightField");
    weight->addWidget(weightField, 1, 1);
    weightUnitsCombo = named(new QComboBox(weightFrame), "weightUnitsCombo");
    weightUnitsCombo->setMaximumWidth(70);
    weight->addWidget(weightUnitsCombo, 1, 2);

    auto* weightGroup = named(new QGroupBox("Weight Range", weightFrame), "weightGroup");
    auto* wg = new QGridLayout(weightGroup);
    weightCheckbox =
        named(new QCheckBox("Calculate weight range automatically", weightGroup), "weightCheckbox",
              "Would you like the computer to tell you your suggested weight range "
              "(based on your height).");
    wg->addWidget(weightCheckbox, 0, 0, 1, 2);
    weightWarningButton = warning_button(
        weightGroup, "weightWarningButton",
        "Some important information on how vague weight ranges can be.", "rgb(255, 13, 13)");
    wg->addWidget(weightWarningButton, 1, 0);
    wg->addWidget(named(new QLabel("Minimum", weightGroup), "minimumWeightLabel"), 2, 0);
    minimumWeightField = named(new OmLineEditQt(weightGroup), "minimumWeightField",
                               "Uses the units selected for weight above.   If entering a range, "
                               "enter the lower number here.");
    wg->addWidget(minimumWeightField, 2, 1);
    wg->addWidget(named(new QLabel("Maximum", weightGroup), "maximumWeightLabel"), 3, 0);
    maximumWeightField = named(new OmLineEditQt(weightGroup), "maximumWeightField",
                               "Uses the units selected for weight above.   If entering a range, "
                               "enter the higher number here.");
    wg->addWidget(maximumWeightField, 3, 1);
    weight->addWidget(weightGroup, 2, 0, 1, 3);

    auto* calorieGroup = named(new QGroupBox("Calorie In/Out", weightFrame), "groupBox_2");
    auto* cg = new QGridLayout(calorieGroup);
    calorieCheckbox = named(new QCheckBox("Calculate calorie intake automatically", calorieGroup),
                            "calorieCheckbox",
                            "Would you like the computer to tell you your suggested calorie "
                            "intake (based on your height, weight, age and sex).");
    cg->addWidget(calorieCheckbox, 0, 0, 1, 3);
    calorieWarningButton =
        warning_button(calorieGroup, "calorieWarningButton",
                       "Some important information about calorie ranges.", "rgb(255, 3, 0)");
    cg->addWidget(calorieWarningButton, 1, 0);
    bmrMethodCombo = named(new OmComboBoxQt(calorieGroup), "bmrMethodCombo");
    cg->addWidget(bmrMethodCombo, 1, 1, 1, 2);
    cg->addWidget(named(new QLabel("Units", calorieGroup), "label_7"), 2, 0);
    calorieUnitsCombo = named(new QComboBox(calorieGroup), "calorieUnitsCombo");
    calorieUnitsCombo->setMaximumWidth(70);
    cg->addWidget(calorieUnitsCombo, 2, 1);
    cg->addWidget(named(new QLabel("Minimum", calorieGroup), "minimumCalorieLabel"), 3, 0);
    minimumCalorieField = named(new OmLineEditQt(calorieGroup), "minimumCalorieField",
                                "If you want to enter a calorie range (for example) between 1500 "
                                "and 2000, enter 1500 here.");
    cg->addWidget(minimumCalorieField, 3, 1, 1, 2);
    cg->addWidget(named(new QLabel("Maximum", calorieGroup), "maximumCalorieLabel"), 4, 0);
    maximumCalorieField = named(new OmLineEditQt(calorieGroup), "maximumCalorieField",
                                "If you want to enter a calorie range (for example) between 1500 "
                                "and 2000, enter 2000 here.");
    cg->addWidget(maximumCalorieField, 4, 1, 1, 2);
    cg->addWidget(named(new QLabel("Exercise", calorieGroup), "exerciseLabel"), 5, 0);
    exerciseField = named(new OmLineEditQt(calorieGroup), "exerciseField");
    cg->addWidget(exerciseField, 5, 1, 1, 2);
    weight->addWidget(calorieGroup, 3, 0, 1, 3);
    weight->setRowStretch(4, 1);
    tabWidget->addTab(weightTab, "Weight");
    // Makes a tab filled by a single form and stores both pointers in the members passed by
    // reference. The form's class is deduced from the member's type; dereferencing the pointer
    // gives a reference type, which has to be stripped before new can use it.
    const auto page = [this](QWidget*& tab, const char* name, auto*& form, const char* formName,
                             const char* text) {
        tab = named(new QWidget(), name);
        auto* layout = new QVBoxLayout(tab);
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        form = named(new std::remove_reference_t<decltype(*form)>(tab), formName);
        layout->addWidget(form);
        tabWidget->addTab(tab, text);
    };
    // Counted from 0, these become tabs 4 to 7. The fast tab must stay last: ok_pressed takes it
    // as the end of the set-up run, and next_page adds 1 to the index without checking for an end.
    page(goalTab, "goalTab", goalWidget, "goalWidget", "Goal");
    page(trackerTab, "trackerTab", trackerWidget, "trackerWidget", "Tracker");
    page(dailyTab, "dailyTab", dailyWidget, "dailyWidget", "Daily");
    page(fastTab, "fastTab", fastWidget, "fastWidget", "Fast");
    tabWidget->setCurrentIndex(0);

    QWidget::setTabOrder(nameField, birthdayField);
    QWidget::setTabOrder(birthdayField, welcomeLabel);
    QWidget::setTabOrder(welcomeLabel, femaleRadio);
    QWidget::setTabOrder(femaleRadio, maleRadio);
    QWidget::setTabOrder(maleRadio, scrollArea);
    // Each setTabOrder call places a widget directly after the one before it, so the chain has to
    // be built from front to back. A new field belongs at its place in this list.
    QWidget* previous = scrollArea;
    for (QWidget* next : std::initializer_list<QWidget*>{
             activity[0],        activity[1],         activity[2],
             activity[3],        activity[4],         heightField,
             heightUnitsCombo,   weightField,         weightUnitsCombo,
             weightCheckbox,     weightWarningButton, minimumWeightField,
             maximumWeightField, calorieCheckbox,     calorieWarningButton,
             calorieUnitsCombo,  minimumCalorieField, maximumCalorieField,
             exerciseField,      tabWidget,           buttonBox}) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

// setupUi has to run first, because set_defaults dereferences the widgets it creates. The stored
// details are not shown yet at this point; update_display does that.
OmDCalUserQt::OmDCalUserQt(ZaZorad& ririz, QWidget* parent) : OmDialogQt(parent), m_ririz(ririz)
{
    ui.setupUi(this);
    set_defaults(false);
}

OmDCalUserQt::~OmDCalUserQt() = default;

// The dialog deletes itself when it closes, so it must not be touched after exec_dialog. The
// caller gets OmErrC_ok whether the user pressed OK or Cancel.
int OmDCalUserQt::start(ZaZorad& ririz, QWidget* parent)
{
    auto* dialog = new OmDCalUserQt(ririz, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    omhandle_error(OmWidgetMgrQt::exec_dialog(*dialog), 2);
    return OmErrC_ok;
}

// Each level indents by two spaces, so an indent of 2 writes four. The indent must not be
// negative, since the cast would turn it into an enormous length.
std::ostream& OmDCalUserQt::dump(std::ostream& os, int indent) const
{
    const std::string pad(static_cast<std::size_t>(indent) * 2, ' ');
    os << pad << "UserDetailsQt\n" << pad << "Base Class\n";
    return OmDialogQt::dump(os, indent + 1);
}

// Connects the fields to the slots, prepares the four embedded forms and adds the buttons. Most
// inputs lead to changed(), and what differs is whether the weight range is shown again as well.
void OmDCalUserQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    connect(ui.birthdayField, &OmDateSelectQt::changed, this, &OmDCalUserQt::weight_range_changen);
    connect(ui.pregnantDue, &OmDateSelectQt::changed, this, &OmDCalUserQt::weight_range_changen);
    // These fields can safely trigger a redisplay on every keystroke, because changed() rewrites
    // only the range fields. The text being typed and its cursor stay as they are.
    for (OmLineEditQt* field : {ui.heightField, ui.weightField, ui.nameField}) {
        connect(field, &QLineEdit::textChanged, this, &OmDCalUserQt::weight_range_change);
    }
    // The calorie fields are read with the others: a slot of their own
    // would redisplay the field being typed in.
    for (OmLineEditQt* field : {ui.minimumWeightField, ui.maximumWeightField}) {
        connect(field, &QLineEdit::textChanged, this, &OmDCalUserQt::calorie_range_change);
    }
    // Choosing another sex or activity toggles two radios, the old one and the new one, so
    // changed() runs twice for one click. Both runs read the current state of the form rather than
    // the signal's argument.
    for (QAbstractButton* box : std::initializer_list<QAbstractButton*>{
             ui.femaleRadio, ui.maleRadio, ui.activity[0], ui.activity[1], ui.activity[2],
             ui.activity[3], ui.activity[4], ui.weightCheckbox, ui.calorieCheckbox}) {
        connect(box, &QAbstractButton::toggled, this, &OmDCalUserQt::weight_range_changet);
    }
    for (QComboBox* combo : {ui.heightUnitsCombo, ui.weightUnitsCombo, ui.calorieUnitsCombo}) {
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &OmDCalUserQt::units_changed);
    }
    connect(ui.bmrMethodCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OmDCalUserQt::calorie_range_changei);
    connect(this, &OmDialogQt::accept_dialog, this, &OmDCalUserQt::ok_pressed);
    connect(this, &OmDialogQt::reject_dialog, this, &OmDCalUserQt::cancel_pressed);
    // A second connection for the same radio: the one above stores the details, this one only
    // switches the pregnancy box on or off.
    connect(ui.maleRadio, &QAbstractButton::toggled, this, &OmDCalUserQt::on_maleRadio_toggled,
            Qt::UniqueConnection);
    connect(ui.weightWarningButton, &QAbstractButton::pressed, this,
            &OmDCalUserQt::on_weightWarningButton_pressed, Qt::UniqueConnection);
    connect(ui.calorieWarningButton, &QAbstractButton::pressed, this,
            &OmDCalUserQt::on_calorieWarningButton_pressed, Qt::UniqueConnection);
    ui.heightField->set_focusselect(true);
    ui.weightField->set_focusselect(true);
    omhandle_error(ui.goalWidget->initialise(m_ririz), 2);
    omhandle_error(ui.trackerWidget->initialise(m_ririz), 2);
    omhandle_error(ui.fastWidget->initialise(m_ririz), 2);
    omhandle_error(ui.dailyWidget->initialise(m_ririz), 2);
    ui.buttonBox->set_link(ui.mButtonBox);
    // The OK button is kept because its text changes during the set-up run, to Next or Finished
    // depending on the tab.
    m_okButton =
        ui.buttonBox
            ->add_okcancel(this, &OmDCalUserQt::ok_pressed, this, &OmDCalUserQt::cancel_pressed)
            .first;
    ui.buttonBox->add_help(this, "cal_starting.html",
                           "This fills in all the details about yourself.");
    // A tab chosen by hand in the set-up run names its step too.
    connect(ui.tabWidget, &QTabWidget::currentChanged, this, [this](int) {
        if (!m_ririz.calC().get_setup() && m_okButton != nullptr) {
            m_okButton->setText(ui.tabWidget->currentWidget() == ui.fastTab ? "Finished" : "Next");
        }
    });
    // The form has not been filled yet. A signal from loading this combo could reach changed(),
    // and read_display would then store the empty name field over the stored name.
    const QSignalBlocker block(ui.bmrMethodCombo);
    OmWindowQt::load_combo(ui.bmrMethodCombo, OmCalMgr::get_bmr_options(),
                           m_ririz.calC().get_bmrmethod());
}

// Reloads the units offered for a value and selects the one in use. Both clearing and loading move
// the current index, and without the blocker each move would reach units_changed as if the user
// had picked a unit.
int OmDCalUserQt::fill_units_combo(const ZaZorad& ririz, QComboBox& combo, int value, int unit)
{
    const QSignalBlocker block(&combo);
    combo.clear();
    OM_PROPAGATE(OmWindowQt::load_combo(&combo, ririz.calC().get_units(value), unit));
    return OmErrC_ok;
}

// Fills the whole form from the manager. m_updating is up while the dialog's own fields change, so
// that a signal slipping past the blockers is ignored by changed() and units_changed. The four
// embedded forms refresh themselves last, after the flag is down.
int OmDCalUserQt::update_display()
{
    m_updating = true;
    const OmCalMgr& cal = m_ririz.calC();
    {
        const QSignalBlocker b1(ui.nameField);
        const QSignalBlocker b2(ui.birthdayField);
        const QSignalBlocker b3(ui.pregnantDue);
        const QSignalBlocker b4(ui.maleRadio);
        const QSignalBlocker b5(ui.femaleRadio);
        ui.nameField->set_text(cal.get_name(), true);
        // An exclusive group ignores an attempt to uncheck its checked radio. In a change from
        // male to female the first call therefore does nothing and the second, by checking female,
        // unchecks male. Both calls are needed to cover both directions.
        ui.maleRadio->setChecked(cal.get_male());
        ui.femaleRadio->setChecked(!cal.get_male());
        // Called by hand, because the blocker on maleRadio also holds back the signal that
        // normally sets the state of the pregnancy box.
        on_maleRadio_toggled(cal.get_male());
        ui.birthdayField->set_date(cal.get_birthdate());
        ui.pregnantDue->set_date(cal.get_pregnancydue());
        for (int i = 0; i < 5; ++i) {
            const QSignalBlocker block(ui.activity[i]);
            // An auto-exclusive radio that is checked cannot be unchecked from code, so the rule
            // is lifted while the state is set and restored afterwards. A stored level outside 0
            // to 4 leaves all five unchecked, and read_display then keeps the stored level.
            ui.activity[i]->setAutoExclusive(false);
            ui.activity[i]->setChecked(cal.get_activity() == i);
            ui.activity[i]->setAutoExclusive(true);
        }
    }
    const OmDate now = OmDateUtils::now();
    const struct {
        int value;
        OmLineEditQt* field;
        QComboBox* combo;
    } body[] = {{C_Height, ui.heightField, ui.heightUnitsCombo},
                {C_Weight, ui.weightField, ui.weightUnitsCombo}};
    // Height and weight are shown as measured up to now, in the unit of their target. read_body
    // parses the text in that same unit, so the unit must not change between showing and reading.
    for (const auto& b : body) {
        const int target = cal.get_target_id_from_value(b.value);
        const int unit = cal.get_unit_for_target(target);
        show_amount(*b.field, cal.measurement_value(now, target), unit);
        OM_PROPAGATE(fill_units_combo(m_ririz, *b.combo, b.value, unit));
    }
    OM_PROPAGATE(display_weight_range());
    OM_PROPAGATE(display_calorie_range());
    if (!cal.get_setup() && m_okButton != nullptr) {
        m_okButton->setText(ui.tabWidget->currentWidget() == ui.fastTab ? "Finished" : "Next");
    }
    m_updating = false;
    OM_PROPAGATE(ui.goalWidget->update_display());
    OM_PROPAGATE(ui.trackerWidget->update_display());
    OM_PROPAGATE(ui.fastWidget->update_display());
    OM_PROPAGATE(ui.dailyWidget->update_display());
    return OmErrC_ok;
}

// Shows the weight target's limits in that target's unit. While the range is calculated the fields
// are locked and the warning button is visible; otherwise the fields are open and the button is
// hidden. Without a weight target nothing is touched.
int OmDCalUserQt::display_weight_range()
{
    const OmDCalTarget* target = m_ririz.calC().get_target_value(C_Weight);
    if (target == nullptr) {
        return OmErrC_ok;
    }
    {
        const QSignalBlocker block(ui.weightCheckbox);
        ui.weightCheckbox->setChecked(target->get_calculated());
    }
    show_amount(*ui.minimumWeightField, target->get_minimum(), target->get_units());
    show_amount(*ui.maximumWeightField, target->get_maximum(), target->get_units());
    const bool calculated = ui.weightCheckbox->isChecked();
    ui.minimumWeightField->setEnabled(!calculated);
    ui.maximumWeightField->setEnabled(!calculated);
    ui.weightWarningButton->setVisible(calculated);
    return OmErrC_ok;
}

// Needs both the energy and the exercise target, and shows nothing new if either is missing. One
// checkbox locks all three fields, following the energy target's flag. Of the exercise target only
// the minimum is shown, as the single exercise amount.
int OmDCalUserQt::display_calorie_range()
{
    const OmCalMgr& cal = m_ririz.calC();
    const OmDCalTarget* energy = cal.get_target_value(C_Energy);
    const OmDCalTarget* exercise = cal.get_target_value(C_Exercise);
    if (energy == nullptr || exercise == nullptr) {
        return OmErrC_ok;
    }
    {
        const QSignalBlocker block(ui.calorieCheckbox);
        ui.calorieCheckbox->setChecked(energy->get_calculated());
    }
    show_amount(*ui.minimumCalorieField, energy->get_minimum(), energy->get_units());
    show_amount(*ui.maximumCalorieField, energy->get_maximum(), energy->get_units());
    show_amount(*ui.exerciseField, exercise->get_minimum(), exercise->get_units());
    const bool calculated = ui.calorieCheckbox->isChecked();
    for (OmLineEditQt* field : {ui.minimumCalorieField, ui.maximumCalorieField, ui.exerciseField}) {
        field->setEnabled(!calculated);
    }
    ui.calorieWarningButton->setVisible(calculated);
    OM_PROPAGATE(fill_units_combo(m_ririz, *ui.calorieUnitsCombo, C_Energy, energy->get_units()));
    return OmErrC_ok;
}

// Stores a typed height or weight as a measurement for now, at most one per value while the dialog
// is open. The first amount that differs adds it and fills the caller's pointer; later ones
// overwrite it. Typing 72 over 80 thus adds 7 at the first key and turns the same measurement into
// 72 at the second, instead of leaving a stray 7 behind. Amounts of zero or less are ignored.
int OmDCalUserQt::read_body(OmLineEditQt& field, int value, OmDMeasurement*& added)
{
    OmCalMgr& cal = m_ririz.cal();
    const int target = cal.get_target_id_from_value(value);
    if (target < 0) {
        return OmErrC_ok;
    }
    const int unit = cal.get_unit_for_target(target);
    const double typed = OmUnits::from_text(field.get_text(), unit, false);
    const OmDate now = OmDateUtils::now();
    // Compared as shown, so showing a value and leaving it never adds a
    // measurement.
    if (typed <= 0 || user_amount_text(typed, unit) ==
                          user_amount_text(cal.measurement_value(now, target), unit)) {
        return OmErrC_ok;
    }
    if (added != nullptr) {
        added->set_value(typed);
    } else {
        OM_PROPAGATE(cal.add_measurement(now, added, target, typed));
    }
    return OmErrC_ok;
}

// Stores the form in the manager in a fixed order: personal details, measurements, ranges, then
// the recalculation, and the embedded forms last. It runs on nearly every edit with final false,
// when a half-typed date is simply passed over. With final true such a date ends the reading with
// a warning.
int OmDCalUserQt::read_display(bool final)
{
    OmCalMgr& cal = m_ririz.cal();
    cal.set_name(ui.nameField->get_text());
    cal.set_male(ui.maleRadio->isChecked());
    // A date that names no day of the calendar is kept out; on OK it is
    // refused.
    for (const OmDateSelectQt* field : {ui.birthdayField, ui.pregnantDue}) {
        if (final && field->get_date().is_invalid()) {
            return omwarnuser(OmErrC_InvalidValue, OMLOC, "\"%s\" is not a date.",
                              field->typed_text().c_str());
        }
    }
    if (!ui.birthdayField->get_date().is_invalid()) {
        cal.set_birthdate(ui.birthdayField->get_date());
    }
    if (!ui.pregnantDue->get_date().is_invalid()) {
        cal.set_pregnancydue(ui.pregnantDue->get_date());
    }
    for (int i = 0; i < 5; ++i) {
        if (ui.activity[i]->isChecked()) {
            cal.set_activity(i);
        }
    }
    // An index of -1 means that nothing is selected. The missing data would convert to 0 and be
    // stored as if the user had chosen that method.
    if (ui.bmrMethodCombo->currentIndex() >= 0) {
        cal.set_bmrmethod(ui.bmrMethodCombo->currentData().toInt());
    }
    OM_PROPAGATE(read_body(*ui.heightField, C_Height, m_heightMeasurement));
    OM_PROPAGATE(read_body(*ui.weightField, C_Weight, m_weightMeasurement));
    if (OmDCalTarget* weight = cal.get_target_value(C_Weight)) {
        weight->set_calculated(ui.weightCheckbox->isChecked());
        // A typed range is stored only while the box is clear, since the fields otherwise show
        // calculated numbers. When the user clears the box, the fields still hold the last
        // calculated range, so that range becomes the starting point for manual entry.
        if (!weight->get_calculated()) {
            weight->set_minimum(
                OmUnits::from_text(ui.minimumWeightField->get_text(), weight->get_units(), true));
            weight->set_maximum(
                OmUnits::from_text(ui.maximumWeightField->get_text(), weight->get_units(), true));
        }
    }
    OmDCalTarget* energy = cal.get_target_value(C_Energy);
    OmDCalTarget* exercise = cal.get_target_value(C_Exercise);
    if (energy != nullptr && exercise != nullptr) {
        // The box governs both ranges: a calculated exercise target would
        // overwrite the minimum typed for it at the next recalculation.
        energy->set_calculated(ui.calorieCheckbox->isChecked());
        exercise->set_calculated(ui.calorieCheckbox->isChecked());
        if (!energy->get_calculated()) {
            // The unit is taken before the chosen one is set further down, because the text was
            // shown in the old unit. If 2000 is in the field when another unit is picked, it is
            // read as 2000 of the old unit. Setting the unit first would store a different amount
            // of energy.
            const int unit = energy->get_units();
            energy->set_minimum(OmUnits::from_text(ui.minimumCalorieField->get_text(), unit, true));
            energy->set_maximum(OmUnits::from_text(ui.maximumCalorieField->get_text(), unit, true));
            exercise->set_minimum(OmUnits::from_text(ui.exerciseField->get_text(), unit, true));
        }
        // Both are shown, typed and kept in the energy unit chosen.
        if (ui.calorieUnitsCombo->currentIndex() >= 0) {
            const int chosen = ui.calorieUnitsCombo->currentData().toInt();
            energy->set_units(chosen);
            exercise->set_units(chosen);
        }
    }
    // Comes after the details, measurements and flags have been stored, so that the recalculation
    // works with the new ones. The display methods called by changed() then find the results in
    // the targets.
    OM_PROPAGATE(cal.update_targets(OmDateUtils::now()));
    OM_PROPAGATE(ui.goalWidget->read_display(final));
    OM_PROPAGATE(ui.trackerWidget->read_display(final));
    OM_PROPAGATE(ui.fastWidget->read_display(final));
    OM_PROPAGATE(ui.dailyWidget->read_display(final));
    return OmErrC_ok;
}

// The common path for edits: store everything, then show what may have been recalculated. With
// weight true both ranges are refreshed, with false only the calories. If reading gives a warning
// or worse, the ranges are left as they are and the result is reported. The flag turns away calls
// caused by the redisplay itself.
void OmDCalUserQt::changed(bool weight)
{
    if (m_updating) {
        return;
    }
    int r = read_display(false);
    if (!isomwarn(r)) {
        m_updating = true;
        r = weight ? display_weight_range() : OmErrC_ok;
        if (!isomwarn(r)) {
            r = display_calorie_range();
        }
        m_updating = false;
    }
    omhandle_error(r, 2);
}

// The dates are checked here before anything is read, because read_display stores the name and sex
// ahead of its own date check. Once set-up is done, OK saves and closes from any tab. During
// set-up it stores the form and moves one step on, and it closes only from the fast tab.
void OmDCalUserQt::ok_pressed()
{
    // A refused date is said and the dialog stays for it to be mended.
    for (const OmDateSelectQt* field : {ui.birthdayField, ui.pregnantDue}) {
        if (field->get_date().is_invalid()) {
            omhandle_error(omwarnuser(OmErrC_InvalidValue, OMLOC, "\"%s\" is not a date.",
                                      field->typed_text().c_str()),
                           2);
            return;
        }
    }
    if (omhandle_error(read_display(true), 2) >= 2) {
        return;
    }
    OmCalMgr& cal = m_ririz.cal();
    if (!cal.get_setup()) {
        if (ui.tabWidget->currentWidget() != ui.fastTab) {
            if (next_page()) {
                omhandle_error(update_display(), 2);
            }
            return;
        }
        // Set before the operation is completed, so that the end of the set-up run belongs to the
        // same operation as the details entered in it.
        cal.set_setup(true);
        omhandle_error(m_ririz.complete_operation("Set User Details"), 2);
    } else {
        omhandle_error(m_ririz.complete_operation("User Details"), 2);
    }
    dialog_done(OmErrC_ok, true);
}

// Moves the set-up run one step on and tells ok_pressed whether to refill the form. Setting the
// current tab also fires currentChanged, whose handler gives the OK button its new text.
bool OmDCalUserQt::next_page()
{
    QWidget* current = ui.tabWidget->currentWidget();
    if (current == ui.trackerTab) {
        ui.tabWidget->setCurrentWidget(ui.dailyTab);
        if (omhandle_error(ui.trackerWidget->read_display(true), 2) >= 2) {
            return false;
        }
        // Without a tracker there are no daily values to choose.
        if (!m_ririz.calC().get_tracker().get_usetracker()) {
            ui.tabWidget->setCurrentWidget(ui.fastTab);
        }
        return true;
    }
    if (current == ui.dailyTab) {
        ui.tabWidget->setCurrentWidget(ui.fastTab);
        return omhandle_error(ui.dailyWidget->read_display(true), 2) < 2;
    }
    // Adding 1 stays in range because ok_pressed does not call this on the fast tab, which is the
    // last one.
    ui.tabWidget->setCurrentIndex(ui.tabWidget->currentIndex() + 1);
    return true;
}

void OmDCalUserQt::on_maleRadio_toggled(bool checked)
{
    // The box is disabled but not cleared, so a due date is still there if the user switches back
    // to female.
    ui.pregnantGroup->setEnabled(!checked);
}

void OmDCalUserQt::on_weightWarningButton_pressed()
{
    // The advice to un-tick the box fits the moment, because display_weight_range shows this
    // button only while the box is ticked.
    OmMessageBoxQt::information(
        this, "Weight Range",
        "This program uses your height to work out what your weight should be.  It does this "
        "using the Body Mass Index range or BMI.   BMI is a very rough way of working out your "
        "ideal weight.   The trouble is that people are all different shapes and sizes and BMI "
        "doesn't cope with this very well - Some of the problems it can have are:\n- People who "
        "are solidly built may be told they are overweight  when they are fine.\n- People who "
        "are lightly built may be told they are fine when they  are actually overweight.\n- "
        "People who are very fit may be told they are overweight.\nThere are much better ways "
        "to get your ideal weight - The trouble is that they are much more complex than just "
        "knowing your height.   The best way to get your weight range is to ask your doctor.   "
        "If you have already asked your doctor, just un-tick the checkbox and enter the weight "
        "range you were given.   If you want the computer to estimate it, that is fine.   Just "
        "be aware that the answer the computer gives may not be right.");
}

void OmDCalUserQt::on_calorieWarningButton_pressed()
{
    OmMessageBoxQt::information(
        this, "Calorie Intake",
        "This program uses your weight, height, age, activity level and whether you are "
        "pregnant to work out how many calories you should eat to get to your ideal weight.   "
        "The calculations here should work for most people, but may not work for all people.   "
        "If you have been to a doctor or nutrition expert, and they have given you a "
        "calorie/kilojoule range, then we suggest you use that value instead.   Just un-tick "
        "the checkbox and enter the range your doctor gave you.");
}

// Does not read the form again. No slot watches the calorie and exercise fields, so text typed
// there has been stored only if some other change made read_display run afterwards.
void OmDCalUserQt::cancel_pressed()
{
    // What the fields wrote stays: it is one operation the user can undo.
    omhandle_error(m_ririz.complete_operation("User Details"), 2);
    dialog_done(OmErrC_okCancel, true);
}

// Runs when one of the three unit combos changes. It reads the form in the old units, gives the
// targets their new ones and refills everything, so the amounts appear converted. Refilling the
// whole form does no harm here, because the user is in a combo and not typing in a field.
void OmDCalUserQt::units_changed(int)
{
    if (m_updating) {
        return;
    }
    // What the fields hold is read in the units they were shown in first,
    // so a new unit converts it rather than losing what was typed.
    if (omhandle_error(read_display(false), 2) >= 2) {
        return;
    }
    OmCalMgr& cal = m_ririz.cal();
    // The energy unit is the exercise target's too: its field is shown and
    // read in the unit the combo names.
    const struct {
        int value;
        QComboBox* combo;
    } units[] = {{C_Height, ui.heightUnitsCombo},
                 {C_Weight, ui.weightUnitsCombo},
                 {C_Energy, ui.calorieUnitsCombo},
                 {C_Exercise, ui.calorieUnitsCombo}};
    for (const auto& u : units) {
        OmDCalTarget* target = cal.get_target_value(u.value);
        // A combo with nothing selected leaves its target's unit alone, since its missing data
        // would convert to unit 0.
        if (target != nullptr && u.combo->currentIndex() >= 0) {
            target->set_units(u.combo->currentData().toInt());
        }
    }
    omhandle_error(update_display(), 2);
}

// This slot and the next two differ only in the argument their signals carry: text, a checked
// state or nothing. The argument is ignored because changed() reads the widgets themselves.
void OmDCalUserQt::weight_range_change(const QString&)
{
    changed(true);
}

void OmDCalUserQt::weight_range_changet(bool)
{
    changed(true);
}

void OmDCalUserQt::weight_range_changen()
{
    changed(true);
}

// Used for edits that cannot alter the weight range shown, or that are made in its own fields. The
// calorie range alone is refreshed.
void OmDCalUserQt::calorie_range_change(const QString&)
{
    changed(false);
}

void OmDCalUserQt::calorie_range_changei(int)
{
    changed(false);
}
