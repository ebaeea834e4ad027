// The calorie main window's form: the two button bars around the six tabs
// (home page, day table, my foods, food database, my exercise, summary),
// the forty actions and the menus. Built by hand in the shape a designer
// file would give, so the window's slots connect by object name.
#pragma once

#include "LibDatabase/qt/omnotestoolbarqt.h"
#include "LibGui/qt/dialogs/omguideformqt.h"
#include "LibGui/qt/dialogs/omnotifybarqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/framework/omwidgetqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtablewidgetqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/cal/omdcalhomepageqt.h"

#include <QAction>
#include <QFrame>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

// Creates a main window's actions, nested widgets, tab pages and menus, and keeps plain pointers
// to them for the window to use. setupUi is the entry: it makes the actions first, then the
// widgets from the outside in, then the menus that show the actions, after which retranslateUi
// fills in the texts. Qt's parent-child tree owns the objects, so the class needs no destructor.
// The helpers that create objects take a name because the last step of setupUi looks objects up by
// it. Tab positions are shared as bare numbers between setupUi and retranslateUi.
class Ui_OmCalMainQt
{
public:
    // The actions are children of the window, which deletes them; the pointers are null until
    // setupUi has run. A new action needs a member here, a new_action call in make_actions and a
    // row in retranslateUi, plus a place in make_menus if a menu is to show it.
    QAction* actionFileSave = nullptr;
    QAction* actionFileQuit = nullptr;
    QAction* actionHelpAbout = nullptr;
    QAction* actionFileNew = nullptr;
    QAction* actionFileOpen = nullptr;
    QAction* actionTargets = nullptr;
    QAction* actionMeals = nullptr;
    QAction* actionAddRiriz = nullptr;
    QAction* actionUserDetails = nullptr;
    QAction* actionLastDay = nullptr;
    QAction* actionNextDay = nullptr;
    QAction* actionToday = nullptr;
    QAction* actionAdd = nullptr;
    QAction* actionEdit = nullptr;
    QAction* actionDelete = nullptr;
    QAction* actionPreferences = nullptr;
    QAction* actionCopy = nullptr;
    QAction* actionFind = nullptr;
    QAction* actionUndo = nullptr;
    QAction* actionRedo = nullptr;
    QAction* actionManual = nullptr;
    QAction* actionGoDate = nullptr;
    QAction* actionExportMyFoods = nullptr;
    QAction* actionExportMyExercise = nullptr;
    QAction* actionExportSummary = nullptr;
    QAction* actionImportMyFoods = nullptr;
    QAction* actionImportMyExercise = nullptr;
    QAction* actionExportRiriz = nullptr;
    QAction* actionImportRiriz = nullptr;
    QAction* actionActivityTracker = nullptr;
    QAction* actionDailyRecord = nullptr;
    QAction* actionAddMyFood = nullptr;
    QAction* actionSaveAs = nullptr;
    QAction* actionWeightGoal = nullptr;
    QAction* actionQuickNote = nullptr;
    QAction* actionExportBuffer = nullptr;
    QAction* actionImportBuffer = nullptr;
    QAction* actionDetails = nullptr;
    QAction* actionFasting = nullptr;
    // The one action that make_actions turns into a toggle; its checked state picks which of two
    // images is drawn.
    QAction* actionWeekView = nullptr;

    // The nesting is centralwidget, mainWidget, mainFrame. verticalLayout_7 holds just mainFrame,
    // while verticalLayout_6 inside it stacks the bars and the tabs.
    OmWidgetMgrQt* centralwidget = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    OmWidgetQt* mainWidget = nullptr;
    QVBoxLayout* verticalLayout_7 = nullptr;
    QFrame* mainFrame = nullptr;
    QVBoxLayout* verticalLayout_6 = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;
    OmNotifyBarQt* notifyBar = nullptr;
    OmGuideFormQt* guideForm = nullptr;
    OmNotesToolbarQt* notesBar = nullptr;
    QTabWidget* tabWidget = nullptr;
    // A page does not know its tab number. The number comes from the list in setupUi that adds the
    // pages, from homeTab at 0 to summaryTab at 5.
    QWidget* homeTab = nullptr;
    OmDCalHomePageQt* homeWidget = nullptr;
    QWidget* ririzTab = nullptr;
    OmTableWidgetQt* dayTable = nullptr;
    // Shares ririzTab with dayTable, below it, so it has no tab of its own.
    OmTreeWidgetQt* measurementList = nullptr;
    QWidget* myFoodTab = nullptr;
    OmTreeWidgetQt* foodList = nullptr;
    QWidget* nuttabTab = nullptr;
    OmTreeWidgetQt* foodDBList = nullptr;
    QWidget* exerciseTab = nullptr;
    OmTreeWidgetQt* exerciseList = nullptr;
    QWidget* summaryTab = nullptr;
    // Divides summaryTab between summaryTable above and summaryGraph below, with a handle to shift
    // the height from one to the other.
    QSplitter* summarySplitter = nullptr;
    OmTableWidgetQt* summaryTable = nullptr;
    QGraphicsView* summaryGraph = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;
    QMenuBar* menubar = nullptr;
    QMenu* menuFile = nullptr;
    QMenu* menuExport = nullptr;
    QMenu* menuImport = nullptr;
    // make_menus places this submenu but puts no entries into it; the same goes for
    // menuMeasurement.
    QMenu* menuRecent = nullptr;
    QMenu* menu_Edit = nullptr;
    QMenu* menuRecord = nullptr;
    QMenu* menuMeasurement = nullptr;
    QMenu* menuTools = nullptr;
    QMenu* menuHelp = nullptr;

    // Meant to run once for a window, since a further run would create a second set of objects and
    // overwrite the members. The order matters: make_menus needs the actions, and retranslateUi
    // dereferences the actions, lists and menus, so it has to follow both.
    void setupUi(QMainWindow* window)
    {
        // A name the caller has already given the window is kept.
        if (window->objectName().isEmpty()) {
            window->setObjectName("OmCalMainQt");
        }
        window->resize(883, 683);
        // With this policy a right click makes the window emit customContextMenuRequested, in
        // place of QMainWindow's own popup for docks and toolbars.
        window->setContextMenuPolicy(Qt::CustomContextMenu);
        window->setWindowIcon(QIcon(":/images/original/OrvanePlatewell.png"));
        make_actions(window);

        centralwidget = new OmWidgetMgrQt(window);
        centralwidget->setObjectName("centralwidget");
        horizontalLayout = new QHBoxLayout(centralwidget);
        horizontalLayout->setObjectName("horizontalLayout");
        tight(horizontalLayout);
        mainWidget = new OmWidgetQt(centralwidget);
        mainWidget->setObjectName("mainWidget");
        verticalLayout_7 = new QVBoxLayout(mainWidget);
        verticalLayout_7->setObjectName("verticalLayout_7");
        tight(verticalLayout_7);
        mainFrame = new QFrame(mainWidget);
        mainFrame->setObjectName("mainFrame");
        mainFrame->setFrameShape(QFrame::StyledPanel);
        mainFrame->setFrameShadow(QFrame::Raised);
        verticalLayout_6 = new QVBoxLayout(mainFrame);
        verticalLayout_6->setObjectName("verticalLayout_6");
        tight(verticalLayout_6);

        // The order of the addWidget calls on verticalLayout_6 is the order on screen from top to
        // bottom: buttonBox, notifyBar, guideForm, notesBar, the tabs and last mButtonBox.
        buttonBox = new OmButtonBoxQt(mainFrame);
        buttonBox->setObjectName("buttonBox");
        buttonBox->setFrameShape(QFrame::StyledPanel);
        buttonBox->setFrameShadow(QFrame::Raised);
        verticalLayout_6->addWidget(buttonBox);
        notifyBar = new OmNotifyBarQt(mainFrame);
        notifyBar->setObjectName("notifyBar");
        notifyBar->setStyleSheet("");
        verticalLayout_6->addWidget(notifyBar);
        guideForm = new OmGuideFormQt(mainFrame);
        guideForm->setObjectName("guideForm");
        // QWIDGETSIZE_MAX is Qt's value for no upper limit, so the layout may make the form as
        // large as it needs.
        guideForm->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        verticalLayout_6->addWidget(guideForm);
        notesBar = new OmNotesToolbarQt(mainFrame);
        notesBar->setObjectName("notesBar");
        verticalLayout_6->addWidget(notesBar);

        tabWidget = new QTabWidget(mainFrame);
        tabWidget->setObjectName("tabWidget");
        tabWidget->setTabPosition(QTabWidget::North);
        tabWidget->setTabShape(QTabWidget::Rounded);
        tabWidget->setIconSize(QSize(24, 24));
        tabWidget->setElideMode(Qt::ElideRight);
        // Without scroll buttons the tab bar expands to fit its tabs rather than letting some of
        // them scroll out of sight.
        tabWidget->setUsesScrollButtons(false);
        tabWidget->setContextMenuPolicy(Qt::CustomContextMenu);

        // The pages follow one pattern: new_tab makes the page with an empty layout, the content
        // is created as a child of the page, and it is then added to that layout. Leaving out the
        // last step would still show the content, but it would not resize with the page.
        homeTab = new_tab("homeTab", ":/LibGui/images/32/Home.png");
        homeWidget = new OmDCalHomePageQt(homeTab);
        homeWidget->setObjectName("homeWidget");
        homeTab->layout()->addWidget(homeWidget);

        ririzTab = new_tab("ririzTab", ":/LibGui/images/32/Calendar.png");
        dayTable = new OmTableWidgetQt(ririzTab);
        dayTable->setObjectName("dayTable");
        dayTable->setFocusPolicy(Qt::NoFocus);
        dayTable->setContextMenuPolicy(Qt::CustomContextMenu);
        dayTable->setInputMethodHints(Qt::ImhPreferNumbers);
        // AllEditTriggers includes CurrentChanged, so an editable cell opens as soon as it becomes
        // the current one, with no double click needed.
        dayTable->setEditTriggers(QAbstractItemView::AllEditTriggers);
        // QLayout's own addWidget takes no stretch, hence the cast; it is valid because new_tab
        // gives each page a QVBoxLayout. Stretch 1 against the default 0 of measurementList gives
        // the spare height to the table. On a page 600 pixels high the list gets at most 120 and
        // the table the rest.
        static_cast<QBoxLayout*>(ririzTab->layout())->addWidget(dayTable, 1);
        measurementList = new_list(ririzTab, "measurementList", 3);
        measurementList->setMaximumHeight(120);
        ririzTab->layout()->addWidget(measurementList);

        myFoodTab = new_tab("myFoodTab", ":/images/32/RegularFood.png");
        foodList = new_list(myFoodTab, "foodList", 1);
        myFoodTab->layout()->addWidget(foodList);
        nuttabTab = new_tab("nuttabTab", ":/LibGui/images/32/DB.png");
        foodDBList = new_list(nuttabTab, "foodDBList", 1);
        nuttabTab->layout()->addWidget(foodDBList);
        exerciseTab = new_tab("exerciseTab", ":/images/32/RegularExercise.png");
        exerciseList = new_list(exerciseTab, "exerciseList", 1);
        exerciseTab->layout()->addWidget(exerciseList);

        summaryTab = new_tab("summaryTab", ":/LibGui/images/32/Graph.png");
        summarySplitter = new QSplitter(Qt::Vertical, summaryTab);
        summarySplitter->setObjectName("summarySplitter");
        // Neither half can be dragged down to nothing, so the table or the graph cannot vanish
        // from the page by accident.
        summarySplitter->setChildrenCollapsible(false);
        summaryTable = new OmTableWidgetQt(summarySplitter);
        summaryTable->setObjectName("summaryTable");
        summaryTable->setFocusPolicy(Qt::NoFocus);
        summaryTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Whole rows are selected, and ExtendedSelection lets Shift take a range and Ctrl add or
        // drop single rows.
        summaryTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
        summaryTable->setSelectionBehavior(QAbstractItemView::SelectRows);
        summaryTable->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        summaryTable->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
        // The table is already a child of the splitter, and addWidget moves such a widget to the
        // end. Calling it for the table before the graph exists therefore keeps the table on top.
        summarySplitter->addWidget(summaryTable);
        summaryGraph = new QGraphicsView(summarySplitter);
        summaryGraph->setObjectName("summaryGraph");
        // As children cannot collapse, at least 200 pixels of graph remain however far the handle
        // is moved.
        summaryGraph->setMinimumHeight(200);
        summarySplitter->addWidget(summaryGraph);
        summaryTab->layout()->addWidget(summarySplitter);

        // This list fixes the tab numbers that the names array, setCurrentIndex and the tool tips
        // rely on, so a page inserted in the middle means adjusting all three. The pages have no
        // parent until addTab hands them to the tab widget. The icon that new_tab parked as the
        // page's window icon is used for the tab, with no text beside it.
        for (QWidget* tab : {homeTab, ririzTab, myFoodTab, nuttabTab, exerciseTab, summaryTab}) {
            tabWidget->addTab(tab, tab->windowIcon(), QString());
        }
        // A tab whose image is missing would be an empty handle: it shows
        // its name instead.
        const char* names[] = {"Home",          "Zizev",       "My Foods",
                               "Food Database", "My Exercise", "Summary"};
        // names runs parallel to the tab numbers while the loop is bounded by the tab count, so a
        // new page needs a name at the same position or the index would run past the array.
        for (int i = 0; i < tabWidget->count(); ++i) {
            // A QIcon made from a file name is not null even when the file cannot be loaded, so
            // isNull would not notice the gap. A list of available sizes that is empty does.
            if (tabWidget->tabIcon(i).availableSizes().isEmpty()) {
                tabWidget->setTabText(i, names[i]);
            }
        }
        // The tabs are the one entry of this layout with a stretch, so they take the height the
        // bars above and below leave over.
        verticalLayout_6->addWidget(tabWidget, 1);

        mButtonBox = new OmButtonBoxQt(mainFrame);
        mButtonBox->setObjectName("mButtonBox");
        mButtonBox->setFrameShape(QFrame::StyledPanel);
        mButtonBox->setFrameShadow(QFrame::Raised);
        verticalLayout_6->addWidget(mButtonBox);

        verticalLayout_7->addWidget(mainFrame);
        horizontalLayout->addWidget(mainWidget);
        // The window takes ownership of centralwidget here, and with it of all that is nested
        // inside, which also brings those objects within reach of the lookup by name below.
        window->setCentralWidget(centralwidget);
        make_menus(window);

        retranslateUi(window);
        // Tab 1 is ririzTab, so the window opens on the day table. Doing this before the slots are
        // connected means that a slot connected by name to the tab change does not run for it.
        tabWidget->setCurrentIndex(1);
        // Searches the window's descendants for names that match slots called on_<object
        // name>_<signal>. It has to come last: an object that is created, named or attached to the
        // window later would be passed over, and its slot would stay unconnected.
        QMetaObject::connectSlotsByName(window);
    }

    // Sets labels, tips, shortcuts and headers on objects that must already exist, so it cannot
    // run before setupUi has built them. It creates no objects and just overwrites texts, which
    // makes it fit to be run again. The names that setupUi puts on tabs without an image are not
    // touched here.
    void retranslateUi(QMainWindow* window)
    {
        window->setWindowTitle("Platewell");
        struct Text {
            QAction* action;
            const char* text;
            const char* tip;
            const char* shortcut;
            // Whether the tip also goes to the status bar. Quick Note has a tip but false here, so
            // its tip appears as a tool tip and its status tip stays unset.
            bool status;
        };
        const Text texts[] = {
            {actionFileSave, "&Save", "Save all changes you have made.", "Ctrl+S", true},
            {actionFileQuit, "&Quit", "Quit the calorie ririz", "Ctrl+Q", true},
            {actionHelpAbout, "About", "Display the application and version information.", "",
             true},
            {actionFileNew, "&New", "Create a new caorie ririz file.", "Ctrl+N", true},
            {actionFileOpen, "&Open", "Open another calorie ririz file.", "Ctrl+O", true},
            {actionTargets, "Targets", "Make changes to your food/exercise targets.", "", true},
            {actionMeals, "Meals", "Edit the list of meals for the day.", "", true},
            {actionAddRiriz, "Add to Zizev", "Add a regular food to the ririz.", "Shift+I, D",
             true},
            {actionUserDetails, "User Details", "Edit your details.", "", true},
            {actionLastDay, "Last Day", "Go to the previous day.", "Shift+L, D", true},
            {actionNextDay, "Next Day", "Go to the next day.", "Shift+N, D", true},
            {actionToday, "Today", "Go to today.", "Shift+G, T", true},
            {actionAdd, "Add", "Add a new entry", "Ctrl+I", true},
            {actionEdit, "Edit", "Edit the selected entry", "Ctrl+E", true},
            {actionDelete, "Delete", "Delete the selected entry", "Del", true},
            {actionPreferences, "Preferences", "Set the preferences for the calorie ririz.", "",
             true},
            {actionCopy, "Copy", "Copy this entry (or copy from Food Database to My Foods)",
             "Ctrl+C", true},
            {actionFind, "Search", "Search for a food.", "Ctrl+F", true},
            {actionUndo, "Undo", "Undo the last action.", "Ctrl+Z", true},
            {actionRedo, "Redo", "Redo the last action.", "Ctrl+Y", true},
            {actionManual, "Manual", "Show the user manual", "", true},
            {actionGoDate, "Go to Date", "Select a date from a calendar.", "Shift+G, D", true},
            {actionExportMyFoods, "My Foods", "Export My Foods to a CSV file.", "", true},
            {actionExportMyExercise, "My Exercise", "Export My Exercise to a CSV file.", "", true},
            {actionExportSummary, "Summary", "Export the Summary view to a CSV file.", "", true},
            {actionImportMyFoods, "My Foods", "Import My Foods from a CSV file.", "", true},
            {actionImportMyExercise, "My Exercise", "Import My Exercise from a CSV file.", "",
             true},
            {actionExportRiriz, "Data File", "", "", false},
            {actionImportRiriz, "Data File", "", "", false},
            {actionActivityTracker, "Activity Tracker", "", "", false},
            {actionDailyRecord, "Daily Record", "", "", false},
            {actionAddMyFood, "Add to My Foods", "", "Shift+I, F", false},
            {actionSaveAs, "Save As", "", "", false},
            {actionWeightGoal, "Weight Goal", "", "", false},
            {actionQuickNote, "Quick Note", "Jot down a quick note.", "J", false},
            {actionExportBuffer, "Data Buffer", "", "", false},
            {actionImportBuffer, "Data Buffer", "", "", false},
            {actionDetails, "Details", "", "Shift+V, E", false},
            {actionFasting, "Fasting", "", "", false},
            {actionWeekView, "Week View", "", "", false},
        };
        for (const Text& t : texts) {
            t.action->setText(t.text);
            // The label must be set first because this line reads it back. An empty tip falls back
            // to the label without its ampersand, the mark for the keyboard mnemonic: a label
            // "&Save" would give the tool tip "Save". text() returns a copy, so remove leaves the
            // label itself alone.
            t.action->setToolTip(*t.tip != '\0' ? QString(t.tip) : t.action->text().remove('&'));
            if (t.status) {
                t.action->setStatusTip(t.tip);
            }
            t.action->setShortcut(QKeySequence(t.shortcut));
        }
        // The numbers follow the order in which setupUi adds the pages: 1 is ririzTab, 2
        // myFoodTab, 3 nuttabTab, 4 exerciseTab and 5 summaryTab. The home page at 0 gets no tool
        // tip.
        tabWidget->setTabToolTip(1, "The Zizev View.");
        tabWidget->setTabToolTip(2, "My Foods");
        tabWidget->setTabToolTip(3, "NUTTAB Food Database");
        tabWidget->setTabToolTip(4, "My Exercise");
        tabWidget->setTabToolTip(5, "Summary and Graph");
        // The number of labels matches the column count each list was given in setupUi: three
        // here, one for each of the lists below.
        measurementList->setHeaderLabels({"Measurement", "Time", "Value"});
        foodList->setHeaderLabels({"Food"});
        foodDBList->setHeaderLabels({"Food"});
        exerciseList->setHeaderLabels({"Exercise"});
        menuFile->setTitle("&File");
        menuExport->setTitle("Export");
        menuImport->setTitle("Import");
        menuRecent->setTitle("Recent");
        menu_Edit->setTitle("&Edit");
        menuRecord->setTitle("Zizev");
        menuMeasurement->setTitle("Measurement");
        menuTools->setTitle("Tools");
        menuHelp->setTitle("Help");
    }

private:
    // Layouts are nested several deep here, and the style's default margin on each level would add
    // up to a visible border around the content. Taking a QBoxLayout lets it serve horizontal and
    // vertical layouts alike.
    static void tight(QBoxLayout* layout)
    {
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // Makes a page without a parent; it belongs to no one until setupUi passes it to addTab. The
    // window icon of a page inside a window is not drawn, so it serves to carry the tab's image to
    // that later call.
    QWidget* new_tab(const char* name, const char* icon)
    {
        auto* tab = new QWidget();
        tab->setObjectName(name);
        tab->setWindowIcon(QIcon(icon));
        auto* layout = new QVBoxLayout(tab);
        tight(layout);
        return tab;
    }
    // The parent makes the list a child of the page but does not place it: the caller still has to
    // add it to the page's layout. The context menu policy makes a right click emit a signal that
    // the window can answer with a menu of its own.
    static OmTreeWidgetQt* new_list(QWidget* parent, const char* name, int columns)
    {
        auto* list = new OmTreeWidgetQt(parent);
        list->setObjectName(name);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        list->setColumnCount(columns);
        return list;
    }
    // The name has to equal the part between "on_" and the signal in the window's slot, or
    // connecting by name will miss the action. The label is left empty here and set by
    // retranslateUi; with no icon path the action stays without an image.
    static QAction* new_action(QMainWindow* window, const char* name, const char* icon = nullptr)
    {
        auto* action = new QAction(window);
        action->setObjectName(name);
        if (icon != nullptr) {
            action->setIcon(QIcon(icon));
        }
        return action;
    }
    // Has to run before make_menus and retranslateUi, which use these pointers without a null
    // check.
    void make_actions(QMainWindow* w)
    {
        actionFileSave = new_action(w, "actionFileSave");
        actionFileQuit = new_action(w, "actionFileQuit", ":/images/32/Exit.png");
        actionHelpAbout = new_action(w, "actionHelpAbout");
        actionFileNew = new_action(w, "actionFileNew");
        actionFileOpen = new_action(w, "actionFileOpen");
        actionTargets = new_action(w, "actionTargets");
        actionMeals = new_action(w, "actionMeals");
        actionAddRiriz = new_action(w, "actionAddRiriz", ":/LibGui/images/32/Calendar.png");
        // Overrides the platform or application setting that may hide icons in menus, so the image
        // shows there in either case.
        actionAddRiriz->setIconVisibleInMenu(true);
        actionUserDetails = new_action(w, "actionUserDetails", ":/images/32/Person.png");
        actionLastDay = new_action(w, "actionLastDay", ":/images/32/CalLastDay.png");
        actionNextDay = new_action(w, "actionNextDay", ":/images/32/CalNextDay.png");
        actionToday = new_action(w, "actionToday", ":/images/32/CalGoToday.png");
        actionAdd = new_action(w, "actionAdd", ":/LibGui/images/32/Add.png");
        actionEdit = new_action(w, "actionEdit", ":/images/32/Edit.png");
        actionDelete = new_action(w, "actionDelete", ":/images/32/Delete.png");
        actionPreferences = new_action(w, "actionPreferences");
        actionCopy = new_action(w, "actionCopy", ":/images/32/Copy.png");
        actionFind = new_action(w, "actionFind", ":/images/32/Find.png");
        actionUndo = new_action(w, "actionUndo", ":/images/32/Undo.png");
        actionRedo = new_action(w, "actionRedo", ":/images/32/Redo.png");
        actionManual = new_action(w, "actionManual");
        actionGoDate = new_action(w, "actionGoDate", ":/images/32/CalGoDate.png");
        actionExportMyFoods = new_action(w, "actionExportMyFoods");
        actionExportMyExercise = new_action(w, "actionExportMyExercise");
        actionExportSummary = new_action(w, "actionExportSummary");
        actionImportMyFoods = new_action(w, "actionImportMyFoods");
        actionImportMyExercise = new_action(w, "actionImportMyExercise");
        actionExportRiriz = new_action(w, "actionExportRiriz");
        actionImportRiriz = new_action(w, "actionImportRiriz");
        actionActivityTracker = new_action(w, "actionActivityTracker");
        actionDailyRecord = new_action(w, "actionDailyRecord");
        actionAddMyFood = new_action(w, "actionAddMyFood", ":/images/32/RegularFood.png");
        actionSaveAs = new_action(w, "actionSaveAs");
        actionWeightGoal = new_action(w, "actionWeightGoal");
        actionQuickNote = new_action(w, "actionQuickNote", ":/LibGui/images/32/Jot.png");
        actionExportBuffer = new_action(w, "actionExportBuffer");
        actionImportBuffer = new_action(w, "actionImportBuffer");
        actionDetails = new_action(w, "actionDetails", ":/LibGui/images/32/Forward.png");
        actionFasting = new_action(w, "actionFasting");
        actionWeekView = new_action(w, "actionWeekView");
        // Each trigger flips the checked state, and the icon follows it: Week.png is registered
        // for On and Day.png for Off, so a checked action shows the week image. The empty QSize
        // leaves the size to the image file.
        actionWeekView->setCheckable(true);
        QIcon week;
        week.addFile(":/ZiDevidOzoziv/images/32/Week.png", QSize(), QIcon::Normal, QIcon::On);
        week.addFile(":/ZiDevidOzoziv/images/32/Day.png", QSize(), QIcon::Normal, QIcon::Off);
        actionWeekView->setIcon(week);
        actionWeekView->setIconVisibleInMenu(true);
    }
    // Builds the menu bar from actions that must exist already. The menus hold references to the
    // actions, not ownership, so one action may also appear in other menus or bars and keeps one
    // enabled and checked state across them.
    void make_menus(QMainWindow* w)
    {
        menubar = new QMenuBar(w);
        menubar->setObjectName("menubar");
        // The parent gives a menu its owner and puts it in the tree that is searched by name, but
        // does not make it visible anywhere. It appears once its menuAction is added to the bar or
        // to another menu.
        auto menu = [](QWidget* parent, const char* name) {
            auto* m = new QMenu(parent);
            m->setObjectName(name);
            return m;
        };
        menuFile = menu(menubar, "menuFile");
        menuRecent = menu(menuFile, "menuRecent");
        menuExport = menu(menuFile, "menuExport");
        menuImport = menu(menuFile, "menuImport");
        menu_Edit = menu(menubar, "menu_Edit");
        menuRecord = menu(menubar, "menuRecord");
        menuMeasurement = menu(menubar, "menuMeasurement");
        menuTools = menu(menubar, "menuTools");
        menuHelp = menu(menubar, "menuHelp");
        w->setMenuBar(menubar);
        // The order of this list is the order on the bar. The three submenus of menuFile are left
        // out, as they are added at their places inside that menu.
        for (QMenu* m : {menuFile, menu_Edit, menuRecord, menuMeasurement, menuTools, menuHelp}) {
            menubar->addAction(m->menuAction());
        }
        menuFile->addAction(actionFileNew);
        menuFile->addAction(actionFileOpen);
        // A submenu is added through its menuAction, so it takes its place in the sequence like an
        // ordinary entry, here between Open and the first separator.
        menuFile->addAction(menuRecent->menuAction());
        menuFile->addSeparator();
        menuFile->addAction(actionFileSave);
        menuFile->addAction(actionSaveAs);
        menuFile->addAction(menuExport->menuAction());
        menuFile->addAction(menuImport->menuAction());
        menuFile->addSeparator();
        menuFile->addAction(actionFileQuit);
        // The separator divides exports of single lists from those of the whole data. The import
        // submenu mirrors this and reuses labels such as "My Foods" on separate actions, so a slot
        // tells export from import by the object name and not by the text.
        menuExport->addActions({actionExportMyFoods, actionExportMyExercise, actionExportSummary});
        menuExport->addSeparator();
        menuExport->addActions({actionExportRiriz, actionExportBuffer});
        menuImport->addActions({actionImportMyFoods, actionImportMyExercise});
        menuImport->addSeparator();
        menuImport->addActions({actionImportRiriz, actionImportBuffer});
        menu_Edit->addActions({actionUndo, actionRedo});
        menu_Edit->addSeparator();
        menu_Edit->addActions({actionAdd, actionCopy, actionEdit, actionDetails, actionDelete});
        menu_Edit->addSeparator();
        menu_Edit->addAction(actionFind);
        menu_Edit->addSeparator();
        menu_Edit->addAction(actionQuickNote);
        menuRecord->addActions({actionAddRiriz, actionAddMyFood});
        menuRecord->addSeparator();
        menuRecord->addActions({actionLastDay, actionNextDay, actionToday, actionGoDate});
        menuRecord->addSeparator();
        menuRecord->addAction(actionWeekView);
        menuTools->addActions({actionTargets, actionMeals, actionUserDetails, actionWeightGoal,
                               actionActivityTracker, actionDailyRecord, actionFasting,
                               actionPreferences});
        menuHelp->addAction(actionHelpAbout);
    }
};
