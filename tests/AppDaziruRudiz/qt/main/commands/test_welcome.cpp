// The greeting of a new project: shown once, over the window, with the
// owner's name to fill in; the name is stored and saved.
#include "commandsfixture.h"

#include "AppDaziruRudiz/qt/main/welcomeqt.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/application/omscreenhooks.h"
#include "LibCore/help/omhelp.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/omhelpviewerqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <functional>

namespace
{

// Two kinds of test share these helpers. The first two run the whole program through m_app and
// answer the greeting from a script; the others build WelcomeQt directly on a project in memory,
// so what they store is checked there and not in a file.
class WelcomeTest : public CommandsFixture
{
protected:
    static QPushButton* start_button(WelcomeQt& welcome)
    {
        for (QPushButton* b : welcome.buttonBox->findChildren<QPushButton*>()) {
            if (b->isVisible() && b->text() == "Start") {
                return b;
            }
        }
        // Recorded with ADD_FAILURE because the ASSERT macros return without a value and so can't
        // stand in a function that returns a pointer.
        ADD_FAILURE() << "no Start button";
        return nullptr;
    }

    // The keys pressed where the window has its keys.
    static void press(RirizMainQt& w, const char* keys)
    {
        // Keys go to the widget that has the focus, so the window is made active first; with no
        // focus widget the window itself takes them. A failed ASSERT here leaves only this helper,
        // and the calling test goes on.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QWidget* at = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &w;
        QTest::keySequence(at, QKeySequence(QString::fromLatin1(keys), QKeySequence::PortableText));
    }
};

TEST_F(WelcomeTest, ANewProjectIsGreetedOnceAndTheNameIsKept)
{
    const std::string file = project_file("New.omp", false);
    start_app({file});
    std::vector<std::string> shown;
    // The answer is scripted before run(), so it is ready whenever the greeting comes up. The cast
    // to a reference throws if some other dialog takes the answer, and a failed ASSERT leaves only
    // the lambda, in which case shown stays empty and the size check below reports it.
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_ok, "", [&](OmDialogQt& d) {
        auto& welcome = dynamic_cast<WelcomeQt&>(d);
        ASSERT_EQ(welcome.update_display(), OmErrC_ok);
        EXPECT_EQ(welcome.windowTitle(), "Welcome");
        // The project's first resource is its "Default" owner: shown empty.
        EXPECT_EQ(welcome.nameField->text(), "");
        shown.push_back(welcome.welcomeLabel->toPlainText().toStdString());
        shoot(welcome, "welcome");
        welcome.nameField->setText("Ann Smith");
        welcome.start_pressed();
    });
    ASSERT_EQ(m_app->run(), OmErrC_ok) << error_text();
    RirizMainQt* w = m_app->get_main_window();
    ASSERT_NE(w, nullptr);
    // The project is read only once loading is complete; a good result from run() alone is not
    // taken to mean that.
    ASSERT_TRUE(omtest::wait_until([&] { return w->is_load_complete(); })) << asked();
    ASSERT_EQ(shown.size(), 1u) << asked();
    EXPECT_NE(shown[0].find("Welcome to Orvane Project."), std::string::npos) << shown[0];
    // The class name the code uses for a project must not reach the text the user reads.
    EXPECT_EQ(shown[0].find("Zizev"), std::string::npos);
    EXPECT_EQ(project(*w).get_resource_by_index(0)->get_username(), "Ann Smith");
    EXPECT_TRUE(project(*w).get_settings().get_issetup());
    close_all();

    // Opened again: no greeting, the name is there.
    Zizev again;
    // A second object reads the file after the window has closed, so the name and the flag come
    // from disk and not from the window's memory. No window opens here: that nobody would be
    // greeted is checked through get_issetup().
    ASSERT_EQ(again.load(file, false, "", false, false, false), OmErrC_ok) << error_text();
    EXPECT_EQ(again.get_resource_by_index(0)->get_username(), "Ann Smith");
    EXPECT_TRUE(again.get_settings().get_issetup());
    again.unload();
}

// The name typed at the greeting, and that the greeting was shown, are the
// user's: the first command undone takes neither back with it.
TEST_F(WelcomeTest, UndoingTheNextCommandKeepsTheTypedName)
{
    const std::string file = project_file("New.omp", false);
    start_app({file});
    // No autosave comes between, as for a user who goes straight on: the
    // name is still to be written when the command is done.
    omparam()->set_system_value(OmDBManager::C_AutoSave, "0");
    // The name is typed and Start clicked as real input events, where the test above sets the text
    // directly. QLineEdit emits textEdited for typed keys but not for setText, so this way also
    // covers code that listens for typing.
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_ok, "", [](OmDialogQt& d) {
        auto& welcome = dynamic_cast<WelcomeQt&>(d);
        QTest::mouseClick(welcome.nameField, Qt::LeftButton);
        QTest::keyClicks(welcome.nameField, "Sam");
        QTest::mouseClick(start_button(welcome), Qt::LeftButton);
    });
    ASSERT_EQ(m_app->run(), OmErrC_ok) << error_text();
    RirizMainQt* w = m_app->get_main_window();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(omtest::wait_until([&] { return w->is_load_complete(); })) << asked();
    ASSERT_EQ(project(*w).get_resource_by_index(0)->get_username(), "Sam") << asked();

    // Alpha deleted from the tree by its key, and the deletion undone.
    ASSERT_TRUE(w->show_tab("treeTab"));
    auto* tree = w->findChild<QTreeWidget*>("treeView");
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* alpha = nullptr;
    // The row is looked up anew at each try, so alpha is never a pointer kept from an earlier
    // state of the tree. The search is recursive because the entry may lie below another one.
    ASSERT_TRUE(omtest::wait_until([&] {
        const auto rows = tree->findItems("Alpha", Qt::MatchExactly | Qt::MatchRecursive);
        alpha = rows.isEmpty() ? nullptr : rows.first();
        return alpha != nullptr;
    }));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The rectangle of an item is in the viewport's coordinates, so the click goes to the viewport
    // and not to the tree itself.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->visualItemRect(alpha).center());
    // Del goes to the focus widget and acts on the selection, so both must have settled before the
    // key is pressed.
    ASSERT_TRUE(
        omtest::wait_until([&] { return tree->hasFocus() && w->get_selected().size() == 1; }));
    omtest::answer_message(OmMessageBox::C_Yes);
    press(*w, "Del");
    // A deleted entry may be gone from the project or still be there marked as deleted, and either
    // counts. The wait after the undo asks for the exact opposite: present and not marked.
    ASSERT_TRUE(omtest::wait_until([&] {
        return entry(*w, "Alpha") == nullptr ||
               entry(*w, "Alpha")->get_obj_state() == OmDBObject::E_StateDeleted;
    })) << asked();
    omtest::answer_message(OmMessageBox::C_Yes);
    press(*w, "Ctrl+Z");
    ASSERT_TRUE(omtest::wait_until([&] {
        const RirizEntry* back = entry(*w, "Alpha");
        return back != nullptr && back->get_obj_state() != OmDBObject::E_StateDeleted;
    })) << asked();
    EXPECT_EQ(project(*w).get_resource_by_index(0)->get_username(), "Sam");
    EXPECT_TRUE(project(*w).get_settings().get_issetup());
    close_all();

    // Opened again: the name is there and nobody is greeted again.
    Zizev again;
    ASSERT_EQ(again.load(file, false, "", false, false, false), OmErrC_ok) << error_text();
    EXPECT_EQ(again.get_resource_by_index(0)->get_username(), "Sam");
    EXPECT_TRUE(again.get_settings().get_issetup());
    again.unload();
}

TEST_F(WelcomeTest, TheFormNamesDefaultAsEmptyAndTutorialOpensTheManual)
{
    // No application is started in this test, so it registers the classes and sets the mode itself
    // before it makes a project.
    om_planner_register_classes();
    Zizev::set_app_mode(Zizev::E_ModeProject);
    Zizev p;
    ASSERT_EQ(p.load("", false, "", false, false, false), OmErrC_ok);
    auto* r = new Resource;
    r->set_username("Default");
    ASSERT_EQ(p.add_object(r, &p, ZaZorad::C_ResourceTag, "", -1, std::string(), -1), OmErrC_ok);

    auto* dialog = new WelcomeQt(p, nullptr);
    // Without this a close could delete the dialog, and the delete at the end would then free it a
    // second time.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(dialog->update_display(), OmErrC_ok);
    EXPECT_EQ(dialog->nameField->text(), "");
    EXPECT_NE(dialog->nameField->toolTip().indexOf("owner of this ririz"), -1);
    // Tutorial at the left, Start at the right.
    const auto buttons = dialog->buttonBox->findChildren<QPushButton*>();
    // Pairs sort by their first member, so the buttons end up in order from left to right whatever
    // order findChildren gives. Positions are mapped to the dialog because a button's own x is
    // relative to its parent, and they are read after show() so that the layout has placed them.
    std::vector<std::pair<int, QString>> placed;
    dialog->show();
    QApplication::processEvents();
    for (QPushButton* b : buttons) {
        if (b->isVisible()) {
            placed.emplace_back(b->mapTo(dialog, QPoint()).x(), b->text());
        }
    }
    std::sort(placed.begin(), placed.end());
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed.front().second, "Tutorial");
    EXPECT_EQ(placed.back().second, "Start");
    shoot(*dialog, "welcome_default");

    dialog->tutorial_pressed();
    // Opening the tutorial stores nothing: the field shows empty, yet the resource is still named
    // "Default".
    EXPECT_EQ(p.get_resource_by_index(0)->get_username(), "Default");
    // topLevelWidgets() returns a list of its own, so deleting a viewer does not disturb the loop.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<OmHelpViewerQt*>(top) != nullptr) {
            delete top;
        }
    }
    delete dialog;
    p.unload();
}

// Tutorial, clicked, opens the manual's tutorial page, and the manual comes
// to the front.
TEST_F(WelcomeTest, TutorialOpensTheTutorialPageInFront)
{
    // The manual's viewer, as the program's application object installs it.
    const auto savedHelp = om_screen_hooks().show_help;
    OmHelpViewerQt::install();
    // The destructor puts the help hook back on every way out, including the early return of a
    // failed ASSERT. Declared before the project and the owner window, it runs after both are
    // destroyed.
    struct Restore {
        std::function<void(const std::string&)> help;
        ~Restore()
        {
            OmHelp::set_viewer(nullptr);
            om_screen_hooks().show_help = help;
        }
    } restore{savedHelp};
    om_planner_register_classes();
    Zizev::set_app_mode(Zizev::E_ModeProject);
    Zizev p;
    ASSERT_EQ(p.load("", false, "", false, false, false), OmErrC_ok);
    auto* r = new Resource;
    r->set_username("Default");
    ASSERT_EQ(p.add_object(r, &p, ZaZorad::C_ResourceTag, "", -1, std::string(), -1), OmErrC_ok);
    QWidget owner;
    owner.resize(600, 400);
    owner.show();
    auto* dialog = new WelcomeQt(p, &owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_EQ(dialog->update_display(), OmErrC_ok);
    dialog->show();
    QApplication::setActiveWindow(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QPushButton* tutorial = nullptr;
    for (QPushButton* b : dialog->buttonBox->findChildren<QPushButton*>()) {
        if (b->isVisible() && b->text() == "Tutorial") {
            tutorial = b;
        }
    }
    ASSERT_NE(tutorial, nullptr);
    QTest::mouseClick(tutorial, Qt::LeftButton);
    OmHelpViewerQt* viewer = nullptr;
    ASSERT_TRUE(omtest::wait_until([&] {
        // findChildren searches all levels, so the viewer is found whether its parent is the owner
        // window or the dialog inside it.
        for (OmHelpViewerQt* v : owner.findChildren<OmHelpViewerQt*>()) {
            if (v->isVisible()) {
                viewer = v;
            }
        }
        return viewer != nullptr;
    }));
    // Only the file name is compared, so the folder the manual lies in does not matter.
    EXPECT_EQ(QUrl(viewer->textBrowser->source()).fileName().toStdString(), "project_intro.html");
    EXPECT_EQ(viewer->titleLabel->text().toStdString(),
              omapplication().get_application() + " User Manual: Tutorial");
    EXPECT_EQ(viewer->textBrowser->toPlainText().indexOf("not included"), -1);
    EXPECT_TRUE(omtest::wait_until([&] { return viewer->isActiveWindow(); }))
        << "the manual is not the active window";
    shoot(*viewer, "welcome_tutorial");
    // The viewer goes first: if it is a child of the dialog, deleting the dialog first would
    // delete it too and leave this pointer dangling. The project is unloaded last, since the
    // dialog was built on it.
    delete viewer;
    delete dialog;
    p.unload();
}

// Start keeps the name as typed; a name left empty or blank keeps the
// owner's "Default", so no list of resources shows a row without a name.
TEST_F(WelcomeTest, StartKeepsTheTypedNameAndAnEmptyOneKeepsDefault)
{
    om_planner_register_classes();
    Zizev::set_app_mode(Zizev::E_ModeProject);
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Three blanks count as no name, so "   " leaves "Default" just as "" does, while "Ann Smith"
    // is stored with its inner blank. Each case gets a fresh project, so no name carries over to
    // the next.
    const Case cases[] = {{"", "Default"}, {"   ", "Default"}, {"Ann Smith", "Ann Smith"}};
    for (const Case& c : cases) {
        Zizev p;
        ASSERT_EQ(p.load("", false, "", false, false, false), OmErrC_ok);
        auto* r = new Resource;
        r->set_username("Default");
        ASSERT_EQ(p.add_object(r, &p, ZaZorad::C_ResourceTag, "", -1, std::string(), -1),
                  OmErrC_ok);
        auto* dialog = new WelcomeQt(p, nullptr);
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        ASSERT_EQ(dialog->update_display(), OmErrC_ok);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QTest::mouseClick(dialog->nameField, Qt::LeftButton);
        // For the empty case this sends no keys, and Start is pressed on the field as
        // update_display() left it.
        QTest::keyClicks(dialog->nameField, c.typed);
        QPushButton* start = nullptr;
        for (QPushButton* b : dialog->buttonBox->findChildren<QPushButton*>()) {
            if (b->isVisible() && b->text() == "Start") {
                start = b;
            }
        }
        ASSERT_NE(start, nullptr);
        QTest::mouseClick(start, Qt::LeftButton);
        // The quotes in the message tell the blank case from the empty one when a check fails.
        EXPECT_EQ(p.get_resource_by_index(0)->get_username(), c.stored) << '"' << c.typed << '"';
        delete dialog;
        p.unload();
    }
}

} // namespace
