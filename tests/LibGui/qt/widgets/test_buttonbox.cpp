// The button row: standard buttons (texts, tooltips, shortcuts, names and
// places), placement with spacers, links, action buttons and show/hide, and
// secondary rows that join the row when it is wide enough.
#include "LibGui/qt/guifixture.h"
#include "LibGui/qt/modaldriver.h"
#include "common/omtestutil.h"

#include "LibGui/qt/widgets/omfieldutil.h"

#include "LibCore/help/omhelp.h"
#include "LibGui/qt/dialogs/omhelpviewerqt.h"
#include "LibGui/qt/framework/ompageintroqt.h"

#include "LibCore/application/omscreenhooks.h"
#include "LibGui/qt/framework/omdialogqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

using guitest::GuiFixture;

// Button rows are built in memory and checked either as a short text made by row(), such as
// "|,A,B", or through the state of single buttons. ButtonBoxTest sets up the base fixture, then
// loads the images the icon buttons need. For rows that join each other, EmbeddingPage shows a
// main row and a second one at a chosen width, waits until the layout has passed that width on,
// and only then calls update(), which decides between joined and apart. Tests that build their own
// page keep the same order of show, wait and update.
static void init_box_images()
{
    om_editors_resources();
}

namespace
{

// StandardButtons names these slots as strings, which Qt looks up in the meta-object at run time.
// That needs Q_OBJECT and the slots section, and since the class lives in a .cpp file, the moc
// output is included at the end of it.
class Receiver : public QObject
{
    Q_OBJECT
public:
    std::vector<std::string> m_calls;
public Q_SLOTS:
    void ok_pressed() { m_calls.push_back("ok"); }
    void cancel_pressed() { m_calls.push_back("cancel"); }
};

// A window whose action_visible answers what the test says.
class ActionWindow : public OmDialogQt
{
public:
    // The argument is ignored, so one flag answers for every action of the window.
    bool action_visible(QAction*) const override { return m_visible; }
    bool m_visible = true;
};

// The row as text: "|" for a spacer, else the button's text or object name.
std::string row(const OmButtonBoxQt& box)
{
    std::string s;
    QHBoxLayout* l = box.get_button_layout();
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* item = l->itemAt(i);
        if (!s.empty()) {
            s += ",";
        }
        if (item->spacerItem() != nullptr) {
            s += "|";
        } else if (auto* b = qobject_cast<QPushButton*>(item->widget())) {
            // An icon button has no text, so its object name is used: the help button shows up as
            // buttonBox3 in "buttonBox3,|,Ok,Cancel".
            s += b->text().isEmpty() ? b->objectName().toStdString() : b->text().toStdString();
        } else {
            // What is neither a spacer nor a push button must still be a widget here; a nested
            // layout would have no widget to ask for a name.
            s += item->widget()->objectName().toStdString();
        }
    }
    return s;
}

class ButtonBoxTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        init_box_images();
    }

    // Waits until a resize of the shown page has reached the row laid out in
    // it: the window system answers the resize (no narrower than the
    // layout's minimum), then the layout passes it on.
    static void wait_for_width(const QWidget& page, const QLayout& layout, const QWidget& row,
                               int width)
    {
        // A shown page cannot be narrower than its layout allows, so waiting for the plain width
        // could never end well. If 200 is asked for and the minimum is 260, the wait is for 260,
        // and with side margins of 9 each the row must reach 242.
        const int expected = std::max(width, page.minimumWidth());
        const QMargins m = layout.contentsMargins();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return page.width() == expected && row.width() == expected - m.left() - m.right();
            },
            omtest::C_EventWaitMs))
            << "page " << page.width() << " of " << expected << ", row " << row.width();
    }
    // A page whose row of Ok embeds a second row of the given buttons.
    struct EmbeddingPage {
        // The page must stay the first member: the layout and both rows take its address while
        // they are built. They become its children and go with it, so the struct deletes nothing
        // itself, and the pointers in buttons are borrowed from the second row.
        QWidget page;
        QVBoxLayout* layout = new QVBoxLayout(&page);
        OmButtonBoxQt* box = new OmButtonBoxQt(&page);
        OmButtonBoxQt* second = new OmButtonBoxQt(&page);
        std::vector<OmButtonQt*> buttons;
        explicit EmbeddingPage(std::initializer_list<const char*> texts)
        {
            layout->addWidget(box);
            layout->addWidget(second);
            box->add_button("Ok", "", "", false, false, "", "", nullptr);
            for (const char* t : texts) {
                buttons.push_back(second->add_button(t, "", "", false, false, "", "", nullptr));
            }
            // Both rows have their buttons by now, so the first update() already weighs the full
            // set.
            box->add_embedded(second, true, true);
        }
        // Shows the page at that width and lets the row decide.
        void show_at(int width)
        {
            page.resize(width, 120);
            page.show();
            ASSERT_NO_FATAL_FAILURE(wait_for_width(page, *layout, *box, width));
            // Called only once the row has its new width; an earlier call would decide by the
            // width of the previous step.
            box->update();
        }
    };
};

// Every image the screens name is in the one image set, once.
TEST_F(ButtonBoxTest, ScreenImagesAreRegistered)
{
    // SetUp has loaded the images once already, so the paths must also resolve after a repeated
    // load.
    init_box_images();
    const char* const paths[] = {
        ":/LibGui/images/32/Add.png",
        ":/LibGui/images/32/Back.png",
        ":/LibGui/images/32/Delete.png",
        ":/LibGui/images/32/Edit.png",
        ":/LibGui/images/32/Expand.png",
        ":/LibGui/images/32/Forward.png",
        ":/LibGui/images/32/Home.png",
        ":/LibGui/images/32/Find.png",
        ":/LibGui/images/32/Close.png",
        ":/LibGui/images/16/Close.png",
        ":/LibGui/images/32/Help.png",
        ":/LibGui/images/16/Email.png",
        ":/LibGui/images/16/Web.png",
        ":/LibGui/images/64/Web.png",
        ":/LibGui/images/64/Orvane.png",
        ":/LibGui/images/128/Orvane.png",
        ":/ZiDevidOzoziv/images/32/CalGoToday.png",
    };
    for (const char* path : paths) {
        // QPixmap gives a null image for a path it cannot load instead of raising an error. EXPECT
        // rather than ASSERT lets one run list every missing path.
        EXPECT_FALSE(QPixmap(path).isNull()) << path;
    }
}

TEST_F(ButtonBoxTest, StandardButtons)
{
    OmDialogQt dialog;
    auto* box = new OmButtonBoxQt(&dialog);
    box->setObjectName("buttonBox");
    Receiver r;
    // The leading 1 is what Qt's SLOT macro puts before a signature. The match happens at run
    // time, so renaming a slot of Receiver breaks this line without a compile error.
    auto okc = box->add_okcancel("1ok_pressed()", "1cancel_pressed()", &r);
    OmButtonQt* help = box->add_help(dialog, "ririz_itemview.html",
                                     "This view shows the full details of a ririz entry.");
    EXPECT_EQ(row(*box), "buttonBox3,|,Ok,Cancel");
    struct Case {
        OmButtonQt* button;
        const char* name;
        const char* tip;
        const char* shortcut;
    };
    // The string form of add_okcancel() sets no shortcuts, so these two tooltips carry no key
    // line. The form that takes member functions adds Ctrl+Return and Esc, as the next test shows.
    // Help has F1 in either case.
    const std::vector<Case> cases = {
        {okc.first, "buttonBox0", "Save your changes and close this screen.", ""},
        {okc.second, "buttonBox2", "Throw away the changes and close this screen.", ""},
        {help, "buttonBox3", "Show help for this page.\n(F1)", "F1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.button->objectName().toStdString(), c.name);
        EXPECT_EQ(c.button->toolTip().toStdString(), c.tip) << c.name;
        EXPECT_EQ(c.button->shortcut().toString(QKeySequence::PortableText).toStdString(),
                  c.shortcut)
            << c.name;
        EXPECT_EQ(c.button->focusPolicy(), Qt::StrongFocus);
    }
    EXPECT_TRUE(okc.first->isDefault());
    EXPECT_EQ(help->size(), QSize(32, 32));
    EXPECT_TRUE(help->text().isEmpty());
    EXPECT_GE(okc.first->minimumWidth(), 80);
    EXPECT_EQ(okc.first->height(), 28);

    QTest::mouseClick(okc.first, Qt::LeftButton);
    QTest::mouseClick(okc.second, Qt::LeftButton);
    EXPECT_EQ(r.m_calls, (std::vector<std::string>{"ok", "cancel"}));

    // Help opens the quick tour over the window, which leads to its manual page.
    std::string page;
    // The viewer replaces the real help window and notes the page it is asked for, so the test
    // needs no manual on screen.
    OmHelp::set_viewer([&page](const std::string& p, const std::string&, QWidget*) {
        page = p;
        return static_cast<int>(OmErrC_ok);
    });
    QTest::mouseClick(help, Qt::LeftButton);
    auto* tour = dialog.window()->findChild<OmPageIntroQt*>();
    ASSERT_NE(tour, nullptr);
    // The dialog was never shown, so isVisible() would be false for everything in it;
    // isVisibleTo() asks only whether the button itself is hidden within the tour.
    EXPECT_TRUE(tour->manualButton->isVisibleTo(tour));
    QTest::mousePress(tour->manualButton, Qt::LeftButton);
    // The viewer receives the name after expand_section() has worked on it, while get_manual()
    // still returns the short name given to add_help().
    EXPECT_EQ(page, omhelp()->expand_section("ririz_itemview.html"));
    EXPECT_EQ(dialog.get_manual(), "ririz_itemview.html");
    // The viewer refers to the local page, so it is removed before that string ends, and the
    // program's own viewer is put back for the tests that follow.
    OmHelp::set_viewer(nullptr);
    OmHelpViewerQt::install();
}

TEST_F(ButtonBoxTest, MemberFunctionFormsCarryTheirShortcuts)
{
    OmButtonBoxQt box;
    box.setObjectName("b");
    Receiver r;
    auto okc = box.add_okcancel(&r, &Receiver::ok_pressed, &r, &Receiver::cancel_pressed);
    // Close is wired to cancel_pressed, which is why its click further down is logged as "cancel".
    OmButtonQt* close = box.add_close(&r, &Receiver::cancel_pressed, "", true);
    EXPECT_EQ(okc.first->toolTip().toStdString(),
              "Save your changes and close this screen.\n(Ctrl+Return)");
    EXPECT_EQ(okc.second->toolTip().toStdString(),
              "Throw away the changes and close this screen.\n(Esc)");
    EXPECT_EQ(close->toolTip().toStdString(), "Close this screen\n(Esc)");
    EXPECT_TRUE(okc.first->isDefault());
    // The first argument decides the look: an image path gives a 32 by 32 button without text,
    // while a plain word such as "Edit" below gives a text button at least 80 wide.
    OmButtonQt* icon = box.add_button(":/LibGui/images/32/Help.png", "", true, false, &r,
                                      &Receiver::ok_pressed, "");
    EXPECT_EQ(icon->size(), QSize(32, 32));
    EXPECT_TRUE(icon->text().isEmpty());
    OmButtonQt* text = box.add_button("Edit", "", true, false, &r, &Receiver::ok_pressed, "");
    EXPECT_GE(text->minimumWidth(), 80);
    QTest::mouseClick(okc.first, Qt::LeftButton);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(r.m_calls, (std::vector<std::string>{"ok", "cancel"}));
}

TEST_F(ButtonBoxTest, Placement)
{
    struct Step {
        const char* text;
        bool at_start;
        bool separate;
    };
    struct Case {
        std::vector<Step> steps;
        const char* row;
    };
    // A button at the start goes before those already there, so A, B, C end up as "C,B,A,|". A
    // separate button is set off by a spacer, but one that is already in place is used again:
    // after "A,|", a separate B at the end gives "A,|,B" and not two spacers.
    const std::vector<Case> cases = {
        {{{"A", true, false}, {"B", true, false}, {"C", true, false}}, "C,B,A,|"},
        {{{"A", false, false}, {"B", false, false}}, "|,A,B"},
        {{{"A", false, false}, {"B", false, true}}, "|,A,|,B"},
        {{{"A", true, false}, {"B", false, true}}, "A,|,B"},
        {{{"A", true, false}, {"B", true, true}}, "B,|,A,|"},
    };
    for (const Case& c : cases) {
        OmButtonBoxQt box;
        for (const Step& s : c.steps) {
            box.add_button(s.text, "", "", s.at_start, s.separate, "", "", nullptr);
        }
        EXPECT_EQ(row(box), c.row);
    }
}

TEST_F(ButtonBoxTest, LinkSharesWidthClearAndUpdate)
{
    OmButtonBoxQt top;
    OmButtonBoxQt bottom;
    // A top-level widget counts as hidden until it is shown. Without this call the later check
    // that linking hides the top row would pass even if set_link() did nothing.
    top.show();
    // Linking to null is allowed: it returns the row itself, as any call does, and leaves the
    // other row alone.
    EXPECT_EQ(bottom.set_link(nullptr), &bottom);
    EXPECT_EQ(bottom.get_link(), nullptr);
    EXPECT_FALSE(top.isHidden());
    bottom.set_link(&top);
    EXPECT_TRUE(top.isHidden());
    bottom.set_button_width(100);
    // The width was set on the bottom row only, yet a button added to either row must have it,
    // since the link shares the setting.
    EXPECT_GE(bottom.add_button("X", "", "", false, false, "", "", nullptr)->minimumWidth(), 100);
    EXPECT_GE(top.add_button("Y", "", "", false, false, "", "", nullptr)->minimumWidth(), 100);
    // Clearing one row empties its linked partner too, and get_ok() must then be null rather than
    // point at a deleted button.
    bottom.clear();
    EXPECT_EQ(row(bottom), "");
    EXPECT_EQ(row(top), "");
    EXPECT_EQ(bottom.get_ok(), nullptr);
}

TEST_F(ButtonBoxTest, ActionButtonsAndShowHide)
{
    ActionWindow window;
    QAction action("Print", &window);
    action.setToolTip("Print the plan");
    // The box and the action are local objects with the window as parent. They are declared after
    // it and so destroyed before it, which takes them off its list of children; in the other order
    // the window would delete objects on the stack.
    OmButtonBoxQt box(&window);
    box.set_show_hide(true, true);
    OmButtonQt* b = box.add_action(&action, true, false, false, true);
    EXPECT_EQ(b->text().toStdString(), "Print") << "no icon: the action's text";
    EXPECT_EQ(b->toolTip().toStdString(), "Print the plan");
    window.show();
    struct Case {
        bool enabled;
        bool window_shows;
        bool button_visible;
    };
    // A button shows only while its action is enabled and the window agrees. The last case repeats
    // the first, so that hidden buttons are also seen to come back.
    const std::vector<Case> cases = {
        {true, true, true}, {false, true, false}, {true, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        action.setEnabled(c.enabled);
        window.m_visible = c.window_shows;
        EXPECT_EQ(box.update(), OmErrC_ok);
        // Visibility is asked relative to the box, because the box hides along with its last
        // button and would otherwise cover up the button's own state.
        EXPECT_EQ(b->isVisibleTo(&box), c.button_visible);
        EXPECT_EQ(box.isVisibleTo(&window), c.button_visible) << "the box follows its buttons";
    }
    // A text the program set survives updates; clicking triggers the action.
    b->set_text("Print now");
    action.setText("Print it");
    box.update();
    EXPECT_EQ(b->text().toStdString(), "Print now");
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&triggered] { ++triggered; });
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(triggered, 1);
    // An empty reason leaves the action's tooltip in place; a text replaces it, even when the
    // button is being enabled, as the next call shows.
    b->set_enabled(false, "");
    EXPECT_EQ(b->toolTip().toStdString(), "Print the plan");
    b->set_enabled(true, "Nothing to print");
    EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(b->toolTip().toStdString(), "Nothing to print");
}

// A button may outlive its action (a window rebuilding a menu of actions):
// it then lets go of it, and laying the row out or clicking touches
// nothing deleted.
TEST_F(ButtonBoxTest, AButtonWhoseActionIsGoneDoesNothing)
{
    ActionWindow window;
    // This action is on the heap because the test deletes it midway while the button still refers
    // to it.
    auto* action = new QAction("Record Weight", &window);
    OmButtonBoxQt box(&window);
    OmButtonQt* b = box.add_action(action, true, false, false, true);
    window.show();
    ASSERT_EQ(b->get_action(), action);
    delete action;
    EXPECT_EQ(b->get_action(), nullptr);
    EXPECT_EQ(box.update(), OmErrC_ok);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(b->text().toStdString(), "Record Weight") << "it keeps what it showed";
}

TEST_F(ButtonBoxTest, EmbeddedRowJoinsWhenWideAndClearsSafely)
{
    EmbeddingPage p({"One", "Two", "Three"});
    ASSERT_NO_FATAL_FAILURE(p.show_at(200));
    EXPECT_FALSE(p.second->is_merged()) << "too narrow: own row";
    EXPECT_FALSE(p.second->isHidden());
    ASSERT_NO_FATAL_FAILURE(p.show_at(900));
    EXPECT_TRUE(p.second->is_merged()) << "wide: joined";
    // Once joined, the buttons stand in the main row, so the second row's own widget must not keep
    // an empty strip on the page.
    EXPECT_TRUE(p.second->isHidden());
    guitest::save_screenshot(p.page, "buttonbox_merged");
    ASSERT_NO_FATAL_FAILURE(p.show_at(200));
    EXPECT_FALSE(p.second->is_merged()) << "narrow again: split";
    ASSERT_NO_FATAL_FAILURE(p.show_at(900));
    ASSERT_TRUE(p.second->is_merged());
    // Clearing the row sends the joined row home first; it stays usable.
    p.box->clear();
    EXPECT_FALSE(p.second->is_merged());
    p.second->add_button("Four", "", "", false, false, "", "", nullptr);
    // One, Two and Three were in the main row when it was cleared. Finding them here, behind the
    // spacer and before Four, shows that clearing removed only the main row's own button.
    EXPECT_EQ(row(*p.second), "|,One,Two,Three,Four");
    EXPECT_EQ(p.second->update(), OmErrC_ok);
}

// A row whose buttons would fit only squeezed below their text stays a row
// of its own: it joins once the row has room for them as they are.
TEST_F(ButtonBoxTest, AJoinedRowThatWouldBeSqueezedStaysApart)
{
    EmbeddingPage p({"Create Child Entry", "Create Sibling Entry", "Copy This Entry"});
    int needed = 0;
    for (const OmButtonQt* b : p.buttons) {
        needed += b->minimumSizeHint().width();
        // The texts must need more than the buttons' set minimum, or judging by minimum width and
        // judging by text would agree and the test would prove nothing.
        ASSERT_GT(b->minimumSizeHint().width(), b->minimumWidth()) << "a text wider than 80";
    }
    // Room for them in a row of their own, and for all at their least width
    // of 80 beside Ok, but not for their texts beside it.
    const int narrow = needed + 60;
    // Ok and three buttons at 80 each plus 60 for gaps make 380. With narrow above that, a
    // decision by minimum widths would join the rows; only one that looks at the texts keeps them
    // apart.
    ASSERT_LT(4 * 80 + 60, narrow);
    ASSERT_NO_FATAL_FAILURE(p.show_at(narrow));
    EXPECT_FALSE(p.second->is_merged()) << "joined, its buttons would be cut";
    for (const OmButtonQt* b : p.buttons) {
        EXPECT_GE(b->width(), b->minimumSizeHint().width()) << b->text().toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(p.show_at(needed + 300));
    EXPECT_TRUE(p.second->is_merged()) << "room for them: joined";
    for (const OmButtonQt* b : p.buttons) {
        // The buttons get their final widths in a later layout pass, so the check waits instead of
        // reading them at once.
        EXPECT_TRUE(omtest::wait_until([b] { return b->width() >= b->minimumSizeHint().width(); }))
            << b->text().toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(p.show_at(narrow));
    EXPECT_FALSE(p.second->is_merged()) << "narrow again: split";
}

// A button shown in a joined row after the row it joins last updated (an
// entry's commands appearing while its editor opens) gets its width: the
// joined row grows with its buttons, it does not squeeze them.
TEST_F(ButtonBoxTest, AButtonShownInAJoinedRowIsNotSqueezed)
{
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* box = new OmButtonBoxQt(&page);
    auto* second = new OmButtonBoxQt(&page);
    layout->addWidget(box);
    layout->addWidget(second);
    box->add_button("Ok", "", "", false, false, "", "", nullptr);
    second->add_button("One", "", "", false, false, "", "", nullptr);
    box->add_embedded(second, true, true);
    page.resize(900, 120);
    page.show();
    ASSERT_NO_FATAL_FAILURE(wait_for_width(page, *layout, *box, 900));
    box->update();
    ASSERT_TRUE(second->is_merged());
    // These buttons arrive while the rows are joined, and no update() follows, so the joined row
    // has to make room for them by itself.
    std::vector<OmButtonQt*> added;
    for (const char* t : {"Create Child", "Create Sibling", "Copy"}) {
        added.push_back(second->add_button(t, "", "", false, false, "", "", nullptr));
    }
    const auto squeezed = [&] {
        return std::any_of(added.begin(), added.end(), [](const OmButtonQt* b) {
            return b->width() < b->minimumSizeHint().width();
        });
    };
    EXPECT_TRUE(omtest::wait_until([&] { return !squeezed(); }))
        << "a button narrower than it needs";
}

TEST_F(ButtonBoxTest, Screenshot)
{
    OmDialogQt dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* box = new OmButtonBoxQt(&dialog);
    box->setObjectName("buttonBox");
    layout->addStretch(1);
    layout->addWidget(box);
    box->add_okcancel("", "", nullptr);
    box->add_edit("", "Edit the entry", true, nullptr);
    box->add_help(dialog, "page.html", "A page.");
    dialog.resize(460, 120);
    dialog.show();
    // Nothing is checked here beyond building and showing the row; a picture is written only when
    // OM_SCREENSHOT_DIR is set.
    guitest::save_screenshot(dialog, "buttonbox");
}

} // namespace

#include "test_buttonbox.moc"
