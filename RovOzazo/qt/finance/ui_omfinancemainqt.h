// The finance main window's form: the account and budget list with its two
// button rows beside the account pane, the budget pane and the overview,
// under the notification bar, the guide and the notes strip; its actions
// and menus. Built by hand in the shape a designer file would give, so the
// window's slots connect by object name.
#pragma once

#include "LibDatabase/qt/omnotestoolbarqt.h"
#include "LibGui/qt/dialogs/omguideformqt.h"
#include "LibGui/qt/dialogs/omnotifybarqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/framework/omwidgetqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/finance/omdaccountqt.h"
#include "RovOzazo/qt/finance/omdbudgetqt.h"
#include "RovOzazo/qt/finance/omdfinoverviewqt.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

// The pointers are null until setupUi runs, and it is meant to run once per window: a second run
// would build a second set of objects. Widgets, layouts and menus belong to their Qt parents and
// the actions to the window, so this class deletes nothing, and its pointers must not be used
// after the window is gone.
class Ui_OmFinanceMainQt
{
public:
    // Each action is made in make_actions, gets its texts in retranslateUi and its place in
    // make_menus. A new action needs a pointer here, a line in the first and a row in the second.
    QAction* actionFileSave = nullptr;
    QAction* actionFileClose = nullptr;
    QAction* actionFileQuit = nullptr;
    QAction* actionHelpAbout = nullptr;
    QAction* actionFileNew = nullptr;
    QAction* actionFileOpen = nullptr;
    QAction* actionAccountCreate = nullptr;
    QAction* actionBudgetCreate = nullptr;
    QAction* actionTransactionIncome = nullptr;
    QAction* actionTransactionExpense = nullptr;
    QAction* actionTransactionAccount = nullptr;
    QAction* actionTransactionBudget = nullptr;
    QAction* actionAccountClose = nullptr;
    QAction* actionBudgetClose = nullptr;
    QAction* actionPreferences = nullptr;
    QAction* actionManual = nullptr;
    QAction* actionClear = nullptr;
    QAction* actionUnClear = nullptr;
    QAction* actionBalance = nullptr;
    QAction* actionDelete = nullptr;
    QAction* actionEdit = nullptr;
    QAction* actionUndo = nullptr;
    QAction* actionRedo = nullptr;
    QAction* actionExportSummary = nullptr;
    QAction* actionStatement = nullptr;
    QAction* actionFind = nullptr;
    QAction* actionExportTransactions = nullptr;
    QAction* actionSummary = nullptr;
    QAction* actionExportFull = nullptr;
    QAction* actionSaveAs = nullptr;
    QAction* actionNewFeatures = nullptr;
    QAction* actionQuickNote = nullptr;
    QAction* actionExpand = nullptr;
    QAction* actionImport = nullptr;
    QAction* actionExportBuffer = nullptr;
    QAction* actionImportBuffer = nullptr;

    // From the outside in: centralwidget holds mainWidget, which holds mainFrame. That frame
    // stacks notifyBar, guideForm, notesBar and mainForm from top to bottom, and mainForm sets
    // accountGroup and the three panes side by side.
    OmWidgetMgrQt* centralwidget = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    OmWidgetQt* mainWidget = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QFrame* mainFrame = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    OmNotifyBarQt* notifyBar = nullptr;
    OmGuideFormQt* guideForm = nullptr;
    OmNotesToolbarQt* notesBar = nullptr;
    QFrame* mainForm = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QFrame* accountGroup = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;
    OmTreeWidgetQt* accountList = nullptr;
    OmButtonBoxQt* auxButtonBox = nullptr;
    OmDAccountQt* accountForm = nullptr;
    OmDBudgetQt* budgetForm = nullptr;
    OmDFinOverviewQt* overviewForm = nullptr;
    QMenuBar* menubar = nullptr;
    QMenu* menuFile = nullptr;
    QMenu* menuRecent = nullptr;
    QMenu* menuExport = nullptr;
    QMenu* menuImport = nullptr;
    QMenu* menuEdit = nullptr;
    QMenu* menuView = nullptr;
    QMenu* menu_Account = nullptr;
    QMenu* menu_Budget = nullptr;
    QMenu* menu_Transaction = nullptr;
    QMenu* menuTools = nullptr;
    QMenu* menuHelp = nullptr;

    // The order of the steps matters. make_menus and retranslateUi use the action pointers, so
    // make_actions comes first; retranslateUi also sets the list's header and the menu titles, so
    // it follows both the widgets and make_menus. Connecting the slots comes last, when all the
    // named objects exist.
    void setupUi(QMainWindow* window)
    {
        // A name the caller has already given the window is kept.
        if (window->objectName().isEmpty()) {
            window->setObjectName("OmFinanceMainQt");
        }
        window->resize(1200, 979);
        window->setWindowIcon(QIcon(":/ZiDevidOzoziv/images/original/OrvaneFinance.png"));
        make_actions(window);

        centralwidget = new OmWidgetMgrQt(window);
        centralwidget->setObjectName("centralwidget");
        // A layout built with a widget as its argument becomes that widget's layout, so no
        // setLayout call follows.
        horizontalLayout_3 = new QHBoxLayout(centralwidget);
        horizontalLayout_3->setObjectName("horizontalLayout_3");
        tight(horizontalLayout_3);
        mainWidget = new OmWidgetQt(centralwidget);
        mainWidget->setObjectName("mainWidget");
        verticalLayout_4 = new QVBoxLayout(mainWidget);
        verticalLayout_4->setObjectName("verticalLayout_4");
        tight(verticalLayout_4);
        mainFrame = new_frame(mainWidget, "mainFrame");
        verticalLayout_2 = new QVBoxLayout(mainFrame);
        verticalLayout_2->setObjectName("verticalLayout_2");
        tight(verticalLayout_2);
        notifyBar = new OmNotifyBarQt(mainFrame);
        notifyBar->setObjectName("notifyBar");
        // The bars are added without a stretch and mainForm below with a stretch of 1, so the bars
        // keep to the height they ask for and spare height goes to mainForm.
        verticalLayout_2->addWidget(notifyBar);
        guideForm = new OmGuideFormQt(mainFrame);
        guideForm->setObjectName("guideForm");
        verticalLayout_2->addWidget(guideForm);
        notesBar = new OmNotesToolbarQt(mainFrame);
        notesBar->setObjectName("notesBar");
        verticalLayout_2->addWidget(notesBar);

        mainForm = new_frame(mainFrame, "mainForm");
        horizontalLayout = new QHBoxLayout(mainForm);
        horizontalLayout->setObjectName("horizontalLayout");
        tight(horizontalLayout);
        accountGroup = new_frame(mainForm, "accountGroup");
        verticalLayout = new QVBoxLayout(accountGroup);
        verticalLayout->setObjectName("verticalLayout");
        tight(verticalLayout);
        // This row and auxButtonBox get their frame and their place above and below the list here,
        // but no buttons.
        buttonBox = new OmButtonBoxQt(accountGroup);
        buttonBox->setObjectName("buttonBox");
        buttonBox->setFrameShape(QFrame::StyledPanel);
        buttonBox->setFrameShadow(QFrame::Raised);
        verticalLayout->addWidget(buttonBox);
        accountList = new OmTreeWidgetQt(accountGroup);
        accountList->setObjectName("accountList");
        // The list sits in a column with stretch 0, so this minimum is what keeps it at least 350
        // wide when the panes ask for room. The height of 0 sets no minimum of its own and leaves
        // that to the widget's size hint.
        accountList->setMinimumSize(350, 0);
        // With this policy the list shows no menu itself but emits customContextMenuRequested; a
        // slot has to open the menu.
        accountList->setContextMenuPolicy(Qt::CustomContextMenu);
        accountList->setAlternatingRowColors(true);
        // Rows stay in the order they are inserted, so the code that fills the list decides the
        // order shown.
        accountList->setSortingEnabled(false);
        accountList->setAllColumnsShowFocus(true);
        // Matches the two header labels set in retranslateUi: column 0 is the account, column 1
        // its balance.
        accountList->setColumnCount(2);
        verticalLayout->addWidget(accountList, 1);
        auxButtonBox = new OmButtonBoxQt(accountGroup);
        auxButtonBox->setObjectName("auxButtonBox");
        auxButtonBox->setFrameShape(QFrame::StyledPanel);
        auxButtonBox->setFrameShadow(QFrame::Raised);
        verticalLayout->addWidget(auxButtonBox);
        // Stretch 0 here against 1 for each pane sends spare width to the panes. A single visible
        // pane takes all of it; three visible ones would share it in equal parts. setupUi hides
        // none of them, so choosing which pane shows is left to the code that uses the form.
        horizontalLayout->addWidget(accountGroup, 0);
        accountForm = new OmDAccountQt(mainForm);
        accountForm->setObjectName("accountForm");
        horizontalLayout->addWidget(accountForm, 1);
        budgetForm = new OmDBudgetQt(mainForm);
        budgetForm->setObjectName("budgetForm");
        horizontalLayout->addWidget(budgetForm, 1);
        overviewForm = new OmDFinOverviewQt(mainForm);
        overviewForm->setObjectName("overviewForm");
        horizontalLayout->addWidget(overviewForm, 1);
        verticalLayout_2->addWidget(mainForm, 1);
        verticalLayout_4->addWidget(mainFrame);
        horizontalLayout_3->addWidget(mainWidget);
        // The window takes ownership of the central widget and deletes one set before it.
        window->setCentralWidget(centralwidget);
        make_menus(window);
        retranslateUi(window);
        // Qt looks among the window's children for object names that fit slots named on_, the
        // object's name, an underscore and the signal. The triggered signal of actionUndo, for
        // example, reaches on_actionUndo_triggered. A changed object name still compiles but loses
        // its slot at run time, and an object made after this call is not connected.
        QMetaObject::connectSlotsByName(window);
    }

    // Changes texts, shortcuts and one priority and makes no objects, so it can run again on a
    // form that is set up. Before that the pointers are null and it must not be called.
    void retranslateUi(QMainWindow* window)
    {
        window->setWindowTitle("Finance");
        // One action's texts. An empty shortcut means no key, an empty tip means no tooltip is
        // set, and status tells whether the tip also goes to the status bar.
        struct Text {
            QAction* action;
            const char* text;
            const char* shortcut;
            const char* tip;
            bool status;
        };
        // Built anew at each call because it copies this form's action pointers; a static table
        // would keep those of the first window. The letter after an ampersand picks the item's
        // menu key and should differ within one menu: Create uses C, so Close beside it uses L.
        const Text texts[] = {
            {actionFileSave, "&Save", "Ctrl+S", "Save all changes to the file.", true},
            {actionFileClose, "&Close", "Ctrl+W", "Close this finance file.", true},
            {actionFileQuit, "&Quit", "Ctrl+Q", "Quit the application.", true},
            {actionHelpAbout, "About", "", "Show details about this product.", true},
            {actionFileNew, "&New", "Ctrl+N", "Create a new Finance database.", true},
            {actionFileOpen, "&Open", "Ctrl+O", "Open another finance database.", true},
            {actionAccountCreate, "&Create", "", "Create a new account.", true},
            {actionBudgetCreate, "&Create", "", "Create a new budget.", true},
            {actionTransactionIncome, "New &Income", "I", "Record some income.", true},
            {actionTransactionExpense, "New &Expense", "E", "Record an expense.", true},
            {actionTransactionAccount, "New &Account Transfer", "A",
             "Record a transfer between 2 accounts.", true},
            {actionTransactionBudget, "New &Budget Transfer", "B",
             "Record a transfer between 2 budgets.", true},
            {actionAccountClose, "C&lose", "", "Close the selected account.", true},
            {actionBudgetClose, "C&lose", "", "Close the selected budget.", true},
            {actionPreferences, "Preferences", "", "Settings for this finance database file.",
             true},
            {actionManual, "Manual", "", "Open the user manual.", true},
            {actionClear, "Clear", "C", "Clear the selected transaction.", true},
            {actionUnClear, "Un-Clear", "U", "Mark the selected transaction as not cleared.", true},
            {actionBalance, "Balance", "Y", "Record the account or budget as being balanced.",
             true},
            {actionDelete, "Delete", "Del", "Delete the selected account, budget or transaction.",
             true},
            {actionEdit, "Edit", "Ctrl+E", "Edit the selected account, budget or transaction.",
             true},
            {actionUndo, "Undo", "Ctrl+Z", "Undo the last action.", true},
            {actionRedo, "Redo", "Ctrl+Y", "Redo the last action that was undone.", true},
            {actionExportSummary, "Summary", "", "", false},
            {actionStatement, "Statement", "Ctrl+T",
             "Open the Statement Assistant dialog to balance a bank statement.", true},
            {actionFind, "Find", "Ctrl+F", "Find the text in the search field on the toolbar.",
             true},
            {actionExportTransactions, "Transactions", "", "", false},
            {actionSummary, "Summary", "", "", false},
            {actionExportFull, "Data File", "", "", false},
            {actionSaveAs, "Save As", "", "", false},
            {actionNewFeatures, "New Features", "", "", false},
            {actionQuickNote, "Quick Note", "J", "Jot down a quick note.", false},
            {actionExpand, "Expand", "V, E", "Expand the selected account/budget/transaction.",
             false},
            {actionImport, "Data File", "", "", false},
            {actionExportBuffer, "Data Buffer", "", "", false},
            {actionImportBuffer, "Data Buffer", "", "", false},
        };
        for (const Text& t : texts) {
            t.action->setText(t.text);
            // Without a tip of its own an action shows its text as tooltip, so Save As shows "Save
            // As".
            if (*t.tip != '\0') {
                t.action->setToolTip(t.tip);
            }
            // Quick Note and Expand have a tip but status false: they get the tooltip and leave
            // the status bar alone.
            if (t.status) {
                t.action->setStatusTip(t.tip);
            }
            // An empty string makes an empty key sequence, which is no shortcut. The comma in "V,
            // E" means two strokes, V and then E, so E pressed alone is still New Expense. Keys
            // with and without Ctrl are different shortcuts too: Y is Balance, Ctrl+Y is Redo.
            t.action->setShortcut(QKeySequence(t.shortcut));
        }
        // A hint for toolbars that show the action; its place in the Tools menu does not depend on
        // it.
        actionStatement->setPriority(QAction::HighPriority);
        accountList->setHeaderLabels({"Account", "Balance"});
        // The marked letters open menus from the keyboard and must differ along the bar: F, V, A,
        // B and T are taken.
        menuFile->setTitle("&File");
        menuRecent->setTitle("Recent");
        menuExport->setTitle("Export");
        menuImport->setTitle("Import");
        menuEdit->setTitle("Edit");
        menuView->setTitle("&View");
        menu_Account->setTitle("&Account");
        menu_Budget->setTitle("&Budget");
        menu_Transaction->setTitle("&Transaction");
        menuTools->setTitle("Tools");
        menuHelp->setTitle("Help");
    }

private:
    // Layouts otherwise take margins and spacing from the style, and here they are nested. With a
    // style margin of 9, a pane lies inside four layouts and would sit 4 x 9 = 36 pixels in from
    // the window's edge by margins alone.
    static void tight(QBoxLayout* layout)
    {
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // The parent owns the frame, but the frame is not put in a layout here: the caller adds it, or
    // it would stay unmanaged at its default place.
    static QFrame* new_frame(QWidget* parent, const char* name)
    {
        auto* frame = new QFrame(parent);
        frame->setObjectName(name);
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Raised);
        return frame;
    }
    // The window as parent both owns the action and makes it one of the children searched when
    // slots are connected by name. A null icon path leaves the action with text alone.
    static QAction* new_action(QMainWindow* window, const char* name, const char* icon = nullptr)
    {
        auto* action = new QAction(window);
        action->setObjectName(name);
        if (icon != nullptr) {
            action->setIcon(QIcon(icon));
        }
        return action;
    }
    // The name given to each action has to repeat its member name exactly, since the slots are
    // found by that string and the compiler cannot check it.
    void make_actions(QMainWindow* w)
    {
        actionFileSave = new_action(w, "actionFileSave");
        actionFileClose = new_action(w, "actionFileClose");
        // The leading colon marks a path in the Qt resources, not on disk. A path that is not
        // there raises no error; the action just shows no image.
        actionFileQuit = new_action(w, "actionFileQuit", ":/ZiDevidOzoziv/images/128/Exit.png");
        actionHelpAbout = new_action(w, "actionHelpAbout");
        actionFileNew = new_action(w, "actionFileNew");
        actionFileOpen = new_action(w, "actionFileOpen");
        actionAccountCreate = new_action(w, "actionAccountCreate");
        actionBudgetCreate = new_action(w, "actionBudgetCreate");
        actionTransactionIncome =
            new_action(w, "actionTransactionIncome", ":/ZiDevidOzoziv/images/32/Income.png");
        actionTransactionExpense =
            new_action(w, "actionTransactionExpense", ":/ZiDevidOzoziv/images/32/Expense.png");
        actionTransactionAccount =
            new_action(w, "actionTransactionAccount", ":/ZiDevidOzoziv/images/32/Account.png");
        actionTransactionBudget =
            new_action(w, "actionTransactionBudget", ":/ZiDevidOzoziv/images/32/Budget.png");
        actionAccountClose = new_action(w, "actionAccountClose");
        actionBudgetClose = new_action(w, "actionBudgetClose");
        actionPreferences = new_action(w, "actionPreferences");
        actionManual = new_action(w, "actionManual");
        actionClear = new_action(w, "actionClear", ":/ZiDevidOzoziv/images/32/Clear.png");
        actionUnClear = new_action(w, "actionUnClear", ":/ZiDevidOzoziv/images/32/Unclear.png");
        actionBalance = new_action(w, "actionBalance", ":/ZiDevidOzoziv/images/32/Balance.png");
        // Delete, Edit, Find, Quick Note and Expand take their images from the LibGui resources,
        // so those must be in the program as well.
        actionDelete = new_action(w, "actionDelete", ":/LibGui/images/32/Delete.png");
        actionEdit = new_action(w, "actionEdit", ":/LibGui/images/32/Edit.png");
        actionUndo = new_action(w, "actionUndo", ":/ZiDevidOzoziv/images/128/Undo.png");
        actionRedo = new_action(w, "actionRedo", ":/ZiDevidOzoziv/images/128/Redo.png");
        actionExportSummary = new_action(w, "actionExportSummary");
        actionStatement = new_action(w, "actionStatement");
        actionFind = new_action(w, "actionFind", ":/LibGui/images/32/Find.png");
        actionExportTransactions = new_action(w, "actionExportTransactions");
        // Shares the text "Summary" with actionExportSummary but is an action of its own: this one
        // goes in Tools, the other in the Export submenu. Data File and Data Buffer are doubled in
        // the same way between Export and Import.
        actionSummary = new_action(w, "actionSummary");
        actionExportFull = new_action(w, "actionExportFull");
        actionSaveAs = new_action(w, "actionSaveAs");
        actionNewFeatures = new_action(w, "actionNewFeatures");
        actionQuickNote = new_action(w, "actionQuickNote", ":/LibGui/images/32/Jot.png");
        actionExpand = new_action(w, "actionExpand", ":/LibGui/images/32/Forward.png");
        actionImport = new_action(w, "actionImport");
        actionExportBuffer = new_action(w, "actionExportBuffer");
        actionImportBuffer = new_action(w, "actionImportBuffer");
    }
    // The parent only decides who deletes the menu. It becomes visible as an entry once its
    // menuAction is added to the bar or to another menu.
    QMenu* new_menu(QWidget* parent, const char* name)
    {
        auto* menu = new QMenu(parent);
        menu->setObjectName(name);
        return menu;
    }
    // An action's shortcut works only through a widget the action has been added to, so an entry
    // here does more than show it: taking Save out of the menu would also silence Ctrl+S, unless
    // the action is added to another widget.
    void make_menus(QMainWindow* w)
    {
        menubar = new QMenuBar(w);
        menubar->setObjectName("menubar");
        menuFile = new_menu(menubar, "menuFile");
        // Recent, Export and Import are children of the File menu and are deleted with it.
        menuRecent = new_menu(menuFile, "menuRecent");
        menuExport = new_menu(menuFile, "menuExport");
        menuImport = new_menu(menuFile, "menuImport");
        menuEdit = new_menu(menubar, "menuEdit");
        menuView = new_menu(menubar, "menuView");
        menu_Account = new_menu(menubar, "menu_Account");
        menu_Budget = new_menu(menubar, "menu_Budget");
        menu_Transaction = new_menu(menubar, "menu_Transaction");
        menuTools = new_menu(menubar, "menuTools");
        menuHelp = new_menu(menubar, "menuHelp");
        w->setMenuBar(menubar);
        // The list gives the order along the bar from left to right. The three submenus of File
        // are not in it, as they would then appear in the bar too.
        for (QMenu* menu : {menuFile, menuEdit, menuView, menu_Account, menu_Budget,
                            menu_Transaction, menuTools, menuHelp}) {
            menubar->addAction(menu->menuAction());
        }
        // Entries appear in the order they are added, so moving a call moves the entry, and the
        // separators mark the groups.
        menuFile->addAction(actionFileNew);
        menuFile->addAction(actionFileOpen);
        menuFile->addSeparator();
        // Adding the submenu's own action places it between the two separators. It starts with no
        // entries here.
        menuFile->addAction(menuRecent->menuAction());
        menuFile->addSeparator();
        menuFile->addAction(actionFileSave);
        menuFile->addAction(actionSaveAs);
        menuFile->addAction(menuExport->menuAction());
        menuFile->addAction(menuImport->menuAction());
        menuFile->addSeparator();
        menuFile->addAction(actionFileClose);
        menuFile->addAction(actionFileQuit);
        menuExport->addAction(actionExportSummary);
        menuExport->addAction(actionExportTransactions);
        menuExport->addSeparator();
        menuExport->addAction(actionExportFull);
        menuExport->addAction(actionExportBuffer);
        menuImport->addAction(actionImport);
        menuImport->addAction(actionImportBuffer);
        menuEdit->addAction(actionEdit);
        menuEdit->addAction(actionDelete);
        menuEdit->addSeparator();
        menuEdit->addAction(actionUndo);
        menuEdit->addAction(actionRedo);
        menuEdit->addSeparator();
        menuEdit->addAction(actionFind);
        menuEdit->addSeparator();
        menuEdit->addAction(actionQuickNote);
        menuView->addAction(actionExpand);
        // Account and Budget each have a Create and a Close with the same text but separate
        // actions, so each slot knows which kind it works on without asking what is selected.
        menu_Account->addAction(actionAccountCreate);
        menu_Account->addAction(actionAccountClose);
        menu_Budget->addAction(actionBudgetCreate);
        menu_Budget->addAction(actionBudgetClose);
        menu_Transaction->addAction(actionTransactionIncome);
        menu_Transaction->addAction(actionTransactionExpense);
        menu_Transaction->addAction(actionTransactionAccount);
        menu_Transaction->addAction(actionTransactionBudget);
        // Above the separator are the actions that record a new transaction, below it those that
        // mark a transaction or a balance.
        menu_Transaction->addSeparator();
        menu_Transaction->addAction(actionClear);
        menu_Transaction->addAction(actionUnClear);
        menu_Transaction->addAction(actionBalance);
        menuTools->addAction(actionStatement);
        menuTools->addAction(actionPreferences);
        menuTools->addAction(actionSummary);
        menuHelp->addAction(actionHelpAbout);
    }
};
