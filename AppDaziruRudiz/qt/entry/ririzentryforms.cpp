// The entry editor's pages as widgets: built once by the constructor.
#include "ririzentryqt.h"

#include "LibDatabase/qt/schema/omscriptlistqt.h"
#include "LibGui/qt/framework/omformqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Makes a flat button whose width is capped rather than fixed. It is neither placed in a layout
// nor connected, so the caller has to do both; the parent owns it.
QPushButton* icon_button(QWidget* parent, const char* name, const char* icon, const char* tip,
                         int width)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setIcon(QIcon(icon));
    b->setToolTip(tip);
    b->setFlat(true);
    b->setMaximumWidth(width);
    return b;
}

// The number of titles sets the number of columns, so a caller wanting two untitled columns still
// passes two strings. Branch arrows are off, which suits flat lists; a list with child rows has to
// turn them on again.
OmTreeWidgetQt* tree(QWidget* parent, const char* name, const QStringList& header)
{
    auto* t = new OmTreeWidgetQt(parent);
    t->setObjectName(name);
    t->setColumnCount(header.size());
    t->setHeaderLabels(header);
    t->setRootIsDecorated(false);
    t->header()->setStretchLastSection(true);
    return t;
}

} // namespace

// Lays out the entry's tags on the left and the controls for adding more on the right. The tab is
// created without a parent, as in the other build methods here, so the caller must put it into a
// parent or delete it.
QWidget* RirizEntryQt::build_tags_tab()
{
    auto* tab = new QWidget;
    tab->setObjectName("tagsTab");
    auto* grid = new QGridLayout(tab);
    tagList = tree(tab, "tagList", {"", ""});
    tagList->setHeaderHidden(true);
    // Column widths still follow the header while it is hidden: the first column fits its contents
    // and the last takes the rest.
    tagList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    grid->addWidget(tagList, 0, 0);
    // The kind buttons, candidate list, filter and add button are all children of this frame, so
    // hiding or disabling it affects them together.
    tagAddFrame = new QFrame(tab);
    tagAddFrame->setObjectName("tagAddFrame");
    auto* add = new QVBoxLayout(tagAddFrame);
    add->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    // Holds the address of a member pointer, so the loop can store each new button in its own
    // member: the first row fills tagPersonButton. The order of the rows is the order of the
    // buttons from left to right.
    struct Kind {
        QPushButton** button;
        const char* name;
        const char* icon;
    };
    const Kind kinds[] = {
        {&tagPersonButton, "tagPersonButton", ":/images/32/Person.png"},
        {&tagAddressButton, "tagAddressButton", ":/images/32/Address.png"},
        {&tagPlaceButton, "tagPlaceButton", ":/LibGui/images/32/Place.png"},
        {&tagAppointmentButton, "tagAppointmentButton", ":/images/32/Appointment.png"},
        {&tagObjectButton, "tagObjectButton", ":/LibGui/images/32/Object.png"},
        {&tagTaskButton, "tagTaskButton", ":/images/32/TodoComplete.png"},
        {&tagJournalButton, "tagJournalButton", ":/images/32/Journal.png"}};
    for (const Kind& k : kinds) {
        auto* b = new QPushButton(tagAddFrame);
        b->setObjectName(k.name);
        b->setIcon(QIcon(k.icon));
        // No button group or exclusive mode is set, so Qt itself lets several kinds be down at
        // once.
        b->setCheckable(true);
        b->setFixedWidth(45);
        buttons->addWidget(b);
        // Connected before the member is assigned and before the filter field exists. That works
        // because nothing checks a button while the page is being built, so the slot cannot run on
        // a half-made page; restoring a checked state inside this loop would break that.
        connect(b, &QPushButton::toggled, this, &RirizEntryQt::tag_button_pressed);
        *k.button = b;
    }
    add->addLayout(buttons);
    tagAddList = tree(tagAddFrame, "tagAddList", {"", ""});
    tagAddList->setHeaderHidden(true);
    tagAddList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    add->addWidget(tagAddList, 1);
    auto* filterRow = new QHBoxLayout;
    tagFilterField = new OmLineEditQt(tagAddFrame);
    tagFilterField->setObjectName("tagFilterField");
    tagFilterField->add_clear_button();
    filterRow->addWidget(tagFilterField, 1);
    addEntryButton = new QPushButton(tagAddFrame);
    addEntryButton->setObjectName("addEntryButton");
    addEntryButton->setIcon(QIcon(":/LibGui/images/32/Add.png"));
    addEntryButton->setFixedWidth(45);
    addEntryButton->setToolTip("Create a new entry and tag this one with it.");
    // Creating a tagged entry goes through the planner window's create
    // dialog; an editor opened without that window hides the button.
    addEntryButton->hide();
    filterRow->addWidget(addEntryButton);
    add->addLayout(filterRow);
    grid->addWidget(tagAddFrame, 0, 1);
    // Shares its slot with the kind buttons, so tag_button_pressed must stay connectable to a
    // signal carrying a bool and to one carrying a string. Clearing a non-empty filter, as
    // new_entry_added does, runs it as well.
    connect(tagFilterField, &QLineEdit::textChanged, this, &RirizEntryQt::tag_button_pressed);
    // The two lists work in opposite directions: a selection in the candidate list goes to
    // add_tag, one in the entry's own list to remove_tag.
    connect(tagAddList, &OmTreeWidgetQt::idColSelected, this, &RirizEntryQt::add_tag);
    connect(tagList, &OmTreeWidgetQt::idColSelected, this, &RirizEntryQt::remove_tag);
    // add_entry_pressed looks up the planner window again and returns without one, so it does not
    // rely on the button being hidden.
    connect(addEntryButton, &QPushButton::clicked, this, &RirizEntryQt::add_entry_pressed);
    return tab;
}

// Stacks two lists, tasks chosen individually and tasks matched by name, each with its buttons in
// a column beside it. Both rows have stretch 1, so they share the spare height equally, and the
// two check boxes stay at the bottom.
QWidget* RirizEntryQt::build_depend_tab()
{
    auto* tab = new QWidget;
    tab->setObjectName("dependTab");
    auto* layout = new QVBoxLayout(tab);
    auto* specRow = new QHBoxLayout;
    specificDependList = tree(tab, "specificDependList", {"Depend on Specific Tasks"});
    // Brings back the branch arrows that tree() switched off, so rows with children can be opened.
    specificDependList->setRootIsDecorated(true);
    specificDependList->setToolTip("The list of tasks that this task depends on.");
    specRow->addWidget(specificDependList, 1);
    auto* specButtons = new QVBoxLayout;
    addDependSpecButton = icon_button(tab, "addDependSpecButton", ":/LibGui/images/32/Add.png",
                                      "Add a task this depends on.", 30);
    removeDependSpecButton =
        icon_button(tab, "removeDependSpecButton", ":/LibGui/images/32/Delete.png",
                    "Delete this dependency.", 30);
    specButtons->addWidget(addDependSpecButton);
    specButtons->addWidget(removeDependSpecButton);
    dependencyDetailsButton =
        icon_button(tab, "dependencyDetailsButton", ":/LibGui/images/32/Expand.png",
                    "Show the details of all dependencies for this task.", 30);
    specButtons->addWidget(dependencyDetailsButton);
    // Takes the spare height below the buttons and so keeps them together at the top.
    specButtons->addStretch();
    specRow->addLayout(specButtons);
    layout->addLayout(specRow, 1);
    auto* nameRow = new QHBoxLayout;
    nameDependList = tree(tab, "nameDependList", {"Depend on Named Tasks"});
    // Ctrl and Shift can select several rows here, so the slots that remove or edit names must be
    // ready for more than one selected row.
    nameDependList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The paragraph markup makes Qt show this tip as rich text, with each keyword in a paragraph
    // of its own.
    nameDependList->setToolTip(
        "<p>The set of task names that this task depends on.</p><p>Keywords:</p>"
        "<p>- [LEVEL] Search at this level only.</p><p>- [PARTIAL] Do a partial match on the "
        "string.</p><p>- [BLOCK] Block the other issue (instead of depending on it).</p>"
        "<p>- [ID=NNN] Search from entry with ID of NN (instead of the parent of this entry).</p>");
    nameRow->addWidget(nameDependList, 1);
    auto* nameButtons = new QVBoxLayout;
    addDependNameButton =
        icon_button(tab, "addDependNameButton", ":/LibGui/images/32/Add.png",
                    "Make this task depend pn another that has a specific name.", 30);
    removeDependNameButton =
        icon_button(tab, "removeDependNameButton", ":/LibGui/images/32/Delete.png",
                    "Remove this named dependency.", 30);
    nameEditButton = icon_button(tab, "nameEditButton", ":/LibGui/images/32/Edit.png", "", 30);
    nameButtons->addWidget(addDependNameButton);
    nameButtons->addWidget(removeDependNameButton);
    nameButtons->addWidget(nameEditButton);
    nameButtons->addStretch();
    nameRow->addLayout(nameButtons);
    layout->addLayout(nameRow, 1);
    preventOthersCheckbox = new QCheckBox("Stop other tasks depending on this.", tab);
    preventOthersCheckbox->setObjectName("preventOthersCheckbox");
    preventOthersCheckbox->setToolTip(
        "Stop this task from blocking others (used to handle automatic dependencies).");
    preventDependCheckbox = new QCheckBox("Stop depending on other tasks.", tab);
    preventDependCheckbox->setObjectName("preventDependCheckbox");
    preventDependCheckbox->setToolTip(
        "Stop this task being blocked by other tasks (used for automatic dependencies).");
    layout->addWidget(preventOthersCheckbox);
    layout->addWidget(preventDependCheckbox);
    connect(addDependSpecButton, &QPushButton::clicked, this,
            &RirizEntryQt::add_depend_spec_pressed);
    connect(removeDependSpecButton, &QPushButton::clicked, this,
            &RirizEntryQt::remove_depend_spec_pressed);
    // The pressed signal comes as the mouse button goes down, clicked only once it is released
    // over the button. This slot may return before any details appear: when the recalculation runs
    // in parts, they follow on its parts_done signal.
    connect(dependencyDetailsButton, &QPushButton::pressed, this,
            &RirizEntryQt::dependency_details_pressed);
    connect(addDependNameButton, &QPushButton::pressed, this,
            &RirizEntryQt::add_depend_name_pressed);
    connect(removeDependNameButton, &QPushButton::pressed, this,
            &RirizEntryQt::remove_depend_name_pressed);
    connect(nameEditButton, &QPushButton::clicked, this, &RirizEntryQt::name_edit_pressed);
    // toggled also fires when code changes the state through setChecked. Filling the page
    // therefore reaches these two slots just as a user's click does, unless signals are blocked
    // meanwhile.
    connect(preventOthersCheckbox, &QCheckBox::toggled, this,
            &RirizEntryQt::prevent_others_toggled);
    connect(preventDependCheckbox, &QCheckBox::toggled, this,
            &RirizEntryQt::prevent_depend_toggled);
    return tab;
}

// Puts the time records on top, the baseline form below them and the progress choice last. Only
// the list has a stretch factor, so it gets the spare height first.
QWidget* RirizEntryQt::build_spent_tab()
{
    auto* tab = new QWidget;
    tab->setObjectName("spentTab");
    auto* layout = new QVBoxLayout(tab);
    auto* head = new QHBoxLayout;
    auto* label = new QLabel("Time Spent", tab);
    label->setObjectName("label_4");
    head->addWidget(label, 1);
    addSpentButton = icon_button(tab, "addSpentButton", ":/LibGui/images/32/Add.png",
                                 "Add a new time spent record.", 30);
    editSpentButton = icon_button(tab, "editSpentButton", ":/LibGui/images/32/Edit.png",
                                  "Edit the selected time spent record.", 30);
    deleteSpentButton = icon_button(tab, "deleteSpentButton", ":/LibGui/images/32/Delete.png",
                                    "Delete the selected time spent record.", 30);
    head->addWidget(addSpentButton);
    head->addWidget(editSpentButton);
    head->addWidget(deleteSpentButton);
    layout->addLayout(head);
    // Fixes the column order for whoever fills the list: start is column 0, end 1, duration 2 and
    // resource 3.
    spentList = tree(tab, "spentList", {"Start", "End", "Duration", "Resource"});
    layout->addWidget(spentList, 1);
    // Starts out empty here. confirm_remove_variables clears it through remove_items after
    // redundant variables have gone, and a later fill brings back the fields that still exist.
    baselineForm = new OmFormQt(tab);
    baselineForm->setObjectName("baselineForm");
    layout->addWidget(baselineForm);
    auto* progressRow = new QHBoxLayout;
    auto* progressLabel = new QLabel("Track Progress", tab);
    progressLabel->setObjectName("label_3");
    progressRow->addWidget(progressLabel);
    autoProgressCombo = new QComboBox(tab);
    autoProgressCombo->setObjectName("autoProgressCombo");
    autoProgressCombo->setToolTip(
        "Allow this task have its progress set automatically either based on the time already "
        "spent or the time up to the due date.");
    progressRow->addWidget(autoProgressCombo, 1);
    layout->addLayout(progressRow);
    connect(addSpentButton, &QPushButton::pressed, this, &RirizEntryQt::add_spent_pressed);
    connect(editSpentButton, &QPushButton::pressed, this, &RirizEntryQt::edit_spent_pressed);
    connect(deleteSpentButton, &QPushButton::pressed, this, &RirizEntryQt::delete_spent_pressed);
    // Activating a row does the same as the edit button. The selection is brought up to date
    // first, since the edit works on the selected record. Naming this as context ends the
    // connection when the editor is destroyed.
    connect(spentList, &QTreeWidget::itemActivated, this, [this] {
        spentList->update_selection();
        edit_spent_pressed();
    });
    // Fires on changes made by code too. Adding the first item to an empty combo box moves the
    // index from -1 to 0, so merely filling it calls auto_progress_changed unless signals are
    // blocked.
    connect(autoProgressCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &RirizEntryQt::auto_progress_changed);
    return tab;
}

// Follows the layout of the spent tab, but its rows hold planned times and a combo box below them
// sets the time type.
QWidget* RirizEntryQt::build_plan_tab()
{
    auto* tab = new QWidget;
    tab->setObjectName("planTab");
    auto* layout = new QVBoxLayout(tab);
    auto* head = new QHBoxLayout;
    auto* label = new QLabel("Time Planned", tab);
    label->setObjectName("label_5");
    head->addWidget(label, 1);
    addPlanButton = icon_button(tab, "addPlanButton", ":/LibGui/images/32/Add.png",
                                "Add a new planned time for this task.", 30);
    head->addWidget(addPlanButton);
    editPlanButton = icon_button(tab, "editPlanButton", ":/LibGui/images/32/Edit.png",
                                 "Edit the selected planned time.", 30);
    deletePlanButton = icon_button(tab, "deletePlanButton", ":/LibGui/images/32/Delete.png",
                                   "Delete the selected planned time.", 30);
    head->addWidget(editPlanButton);
    head->addWidget(deletePlanButton);
    layout->addLayout(head);
    // Has no resource column, unlike the spent list, so code filling both cannot assume the same
    // number of columns.
    planList = tree(tab, "planList", {"Start", "End", "Duration"});
    layout->addWidget(planList, 1);
    auto* typeRow = new QHBoxLayout;
    auto* typeLabel = new QLabel("Time Type", tab);
    typeLabel->setObjectName("resourceLabel_2");
    typeRow->addWidget(typeLabel);
    timeTypeCombo = new QComboBox(tab);
    timeTypeCombo->setObjectName("timeTypeCombo");
    timeTypeCombo->setToolTip("The time type to use to allocate time for this task.");
    typeRow->addWidget(timeTypeCombo, 1);
    layout->addLayout(typeRow);
    connect(addPlanButton, &QPushButton::pressed, this, &RirizEntryQt::add_plan_pressed);
    connect(editPlanButton, &QPushButton::pressed, this, &RirizEntryQt::edit_plan_pressed);
    connect(deletePlanButton, &QPushButton::pressed, this, &RirizEntryQt::delete_plan_pressed);
    // As in the spent list, the selection is updated before the edit slot runs.
    connect(planList, &QTreeWidget::itemActivated, this, [this] {
        planList->update_selection();
        edit_plan_pressed();
    });
    // Reacts to filling the combo box as well as to the user, since this signal reports every
    // change of index.
    connect(timeTypeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &RirizEntryQt::time_type_changed);
    return tab;
}

// Places the URL editor above the script list. The stretch factors 1 and 2 aim at a third of the
// height for the URLs and two thirds for the scripts, as far as minimum sizes allow.
QWidget* RirizEntryQt::build_script_tab()
{
    auto* tab = new QWidget;
    tab->setObjectName("scriptTab");
    auto* layout = new QVBoxLayout(tab);
    auto* frame = new QFrame(tab);
    frame->setObjectName("urlFrame");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* inner = new QVBoxLayout(frame);
    auto* label = new QLabel("URLs", frame);
    label->setObjectName("urlLabel");
    inner->addWidget(label);
    urlField = new QPlainTextEdit(frame);
    urlField->setObjectName("urlField");
    inner->addWidget(urlField, 1);
    layout->addWidget(frame, 1);
    // Must exist before fill_scripts_page runs, because that method calls update_display on this
    // pointer without checking it.
    scriptForm = new OmScriptListQt(tab);
    scriptForm->setObjectName("scriptForm");
    layout->addWidget(scriptForm, 2);
    // Setting the text from code emits textChanged too, so loading the URLs calls url_changed
    // without any typing unless signals are blocked.
    connect(urlField, &QPlainTextEdit::textChanged, this, &RirizEntryQt::url_changed);
    return tab;
}

// Uses a grid with explicit rows, so a widget's place comes from its numbers and not from the
// order of the calls. Inserting a row means renumbering those below it, including the stretch row
// at the end.
QWidget* RirizEntryQt::build_properties_tab()
{
    auto* tab = new QWidget;
    tab->setObjectName("propertiesTab");
    auto* grid = new QGridLayout(tab);
    auto* typeLabel = new QLabel("Entry Type", tab);
    typeLabel->setObjectName("label");
    typeLabel->setWordWrap(true);
    typeCombo = new QComboBox(tab);
    typeCombo->setObjectName("typeCombo");
    typeCombo->setMinimumWidth(120);
    typeCombo->setToolTip("Pick the type of entry this is.");
    grid->addWidget(typeLabel, 0, 0);
    grid->addWidget(typeCombo, 0, 1);
    specLabel = new QLabel("Spec Type", tab);
    specLabel->setObjectName("specLabel");
    specLabel->setWordWrap(true);
    grid->addWidget(specLabel, 1, 0);
    // The ampersand makes C the shortcut letter, as R is for the remove button. Another active
    // control in the window with the same letter would make the shortcut ambiguous.
    changeButton = new QPushButton("&Change", tab);
    changeButton->setObjectName("changeButton");
    changeButton->setToolTip("Change the object spec this entry uses.");
    grid->addWidget(changeButton, 1, 1, Qt::AlignLeft);
    auto* created = new QLabel("Created", tab);
    created->setObjectName("createdLabel");
    // The text is only a starting value and stays until another method sets the label, which is
    // why the label is kept in a member while its caption is not.
    createdField = new QLabel("Then", tab);
    createdField->setObjectName("createdField");
    grid->addWidget(created, 2, 0);
    grid->addWidget(createdField, 2, 1);
    auto* modified = new QLabel("Modified", tab);
    modified->setObjectName("modifiedLabel");
    modifiedField = new QLabel("Now", tab);
    modifiedField->setObjectName("modifiedField");
    grid->addWidget(modified, 3, 0);
    grid->addWidget(modifiedField, 3, 1);
    reportCheckBox = new QCheckBox("Report on task", tab);
    reportCheckBox->setObjectName("reportCheckBox");
    reportCheckBox->setToolTip("Report on this task on the overview page.");
    preserveCheckBox = new QCheckBox("Don't Compact", tab);
    preserveCheckBox->setObjectName("preserveCheckBox");
    preserveCheckBox->setToolTip(
        "Ticking this stops the entry being removed during a compact operation.");
    bookmarkCheckBox = new QCheckBox("Bookmark", tab);
    bookmarkCheckBox->setObjectName("bookmarkCheckBox");
    // One string serves the tool tip, the status tip and the What's This help, so the three cannot
    // drift apart.
    const char* bookmarkTip = "Should we use this entry as a bookmark for Brisklet etc.";
    bookmarkCheckBox->setToolTip(bookmarkTip);
    bookmarkCheckBox->setStatusTip(bookmarkTip);
    bookmarkCheckBox->setWhatsThis(bookmarkTip);
    removeLabel = new QLabel("No Redundant Fields", tab);
    removeLabel->setObjectName("removeLabel");
    removeLabel->setWordWrap(true);
    // Created after the check boxes although it sits above them. Qt's default Tab order follows
    // creation, so the keyboard reaches the boxes first.
    removeButton = new QPushButton("&Remove", tab);
    removeButton->setObjectName("removeButton");
    removeButton->setToolTip("Remove any redundant fields from this entry.");
    grid->addWidget(removeLabel, 4, 0);
    grid->addWidget(removeButton, 4, 1, Qt::AlignLeft | Qt::AlignTop);
    // The last two numbers are the row and column span: each check box covers one row and both
    // columns.
    grid->addWidget(reportCheckBox, 5, 0, 1, 2);
    grid->addWidget(preserveCheckBox, 6, 0, 1, 2);
    grid->addWidget(bookmarkCheckBox, 7, 0, 1, 2);
    mergeButton = new QPushButton("Merge Other", tab);
    mergeButton->setObjectName("mergeButton");
    mergeButton->setToolTip("Merge in another entry.");
    grid->addWidget(mergeButton, 8, 0);
    auto* info = new QLabel("Entry Information", tab);
    info->setObjectName("label_2");
    grid->addWidget(info, 9, 0, 1, 2);
    debugField = new OmTextBrowserQt(tab);
    debugField->setObjectName("debugField");
    grid->addWidget(debugField, 10, 0, 1, 2);
    // Row 10 alone stretches, so the information browser takes the spare height; this number has
    // to match the row it was added to.
    grid->setRowStretch(10, 1);
    grid->setColumnStretch(1, 1);
    // activated comes only from a choice by the user, so filling typeCombo or setting its index
    // does not run type_selected. It also fires when the current item is picked again.
    connect(typeCombo, QOverload<int>::of(&QComboBox::activated), this,
            &RirizEntryQt::type_selected);
    connect(mergeButton, &QPushButton::clicked, this, &RirizEntryQt::merge_pressed);
    connect(changeButton, &QPushButton::clicked, this, &RirizEntryQt::change_spec_pressed);
    // Nothing is removed by the click itself: the slot asks first, and confirm_remove_variables
    // does the work if the answer is yes.
    connect(removeButton, &QPushButton::clicked, this, &RirizEntryQt::remove_variables_pressed);
    connect(bookmarkCheckBox, &QCheckBox::toggled, this, &RirizEntryQt::bookmark_toggled);
    connect(preserveCheckBox, &QCheckBox::toggled, this, &RirizEntryQt::preserve_toggled);
    connect(reportCheckBox, &QCheckBox::toggled, this, &RirizEntryQt::report_toggled);
    return tab;
}
