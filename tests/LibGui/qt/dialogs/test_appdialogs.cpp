// The menu list dialog (rows, ids, heights, choices, sub-menus, Close) and
// the about box (texts from the identity, logo sizes, the mail and web links).
#include "LibGui/qt/editorfixture.h"

#include "LibGui/qt/dialogs/omaboutboxqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/ommenulistqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

using namespace guitest;

namespace
{

class AppDialogTest : public EditorFixture
{
};

class UrlRecorder : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    // Qt calls this by the name string given to setUrlHandler, so it must stay a slot that takes
    // one QUrl. The recorded order is the order in which the links were opened.
    void handle(const QUrl& url) { m_urls.push_back(url.toString().toStdString()); }

public:
    std::vector<std::string> m_urls;
};

// Returns one entry per top-level row, in row order, so an index here is a row number and not a
// position in the menu. A row without an OmButtonQt in column 0 gives a null entry.
std::vector<OmButtonQt*> row_buttons(OmMenuListQt& d)
{
    std::vector<OmButtonQt*> buttons;
    for (int i = 0; i < d.menuList->topLevelItemCount(); ++i) {
        buttons.push_back(
            qobject_cast<OmButtonQt*>(d.menuList->itemWidget(d.menuList->topLevelItem(i), 0)));
    }
    return buttons;
}

// Queues an answer for a modal dialog that is started later. Call it before OmMenuListQt::start,
// once for each list that will open. What act captures by reference must still exist when start
// runs.
void script_menu(std::function<void(OmMenuListQt&)> act)
{
    OmWidgetMgrQt::Answer a;
    a.kind = OmWidgetMgrQt::E_ModalDialog;
    a.result = OmErrC_okCancel;
    // The cast is unchecked, so the dialog that takes this answer has to be an OmMenuListQt.
    a.act = [act](OmDialogQt& d) { act(static_cast<OmMenuListQt&>(d)); };
    OmWidgetMgrQt::script(a);
}

} // namespace

TEST_F(AppDialogTest, MenuRowsIdsAndHeights)
{
    // The height is shared among the rows but stays at 30 or more: 300 over 4 rows gives 75, while
    // 300 over 20 rows would give 15 and is raised to 30. Zero rows also gives 30 instead of a
    // division by zero.
    EXPECT_EQ(OmMenuListQt::row_height(300, 4), 75);
    EXPECT_EQ(OmMenuListQt::row_height(300, 20), 30);
    EXPECT_EQ(OmMenuListQt::row_height(300, 0), 30);

    QMenu menu("&Plan");
    // A doubled ampersand is Qt's way to show a literal one, but the row text drops both
    // characters. That is why two spaces remain in the "Split  join" expected below.
    QAction* a0 = menu.addAction("&&Split && join");
    menu.addSeparator();
    QAction* hidden = menu.addAction("Hidden");
    hidden->setVisible(false);
    QAction* off = menu.addAction("Off");
    off->setEnabled(false);
    menu.addAction("Re&plan");
    (void)a0;
    OmMenuListQt d(menu, nullptr);
    d.update_display();
    EXPECT_EQ(d.windowTitle(), "Plan");
    // The menu holds five actions at positions 0 to 4. The separator (1), the hidden one (2) and
    // the disabled one (3) get no row, which leaves two.
    ASSERT_EQ(d.menuList->topLevelItemCount(), 2);
    EXPECT_EQ(d.menuList->get_item_id(d.menuList->topLevelItem(0)), OmId(0, -1, -1));
    // The id carries the action's position in the menu, not the row number: the second row has id
    // 4. The button's property below must hold the same number, so that a click finds the right
    // action.
    EXPECT_EQ(d.menuList->get_item_id(d.menuList->topLevelItem(1)), OmId(4, -1, -1));
    const std::vector<OmButtonQt*> b = row_buttons(d);
    EXPECT_EQ(b[0]->text(), "Split  join");
    EXPECT_EQ(b[1]->text(), "Replan");
    EXPECT_EQ(b[1]->property(OmButtonQt::C_IdProp).toInt(), 4);
    d.show();
    QApplication::processEvents();
    d.update_display();
    save_screenshot(d, "menulist");

    // No usable action: no rows and no crash.
    QMenu empty("Empty");
    empty.addSeparator();
    OmMenuListQt e(empty, nullptr);
    EXPECT_EQ(e.update_display(), OmErrC_ok);
    EXPECT_EQ(e.menuList->topLevelItemCount(), 0);
}

TEST_F(AppDialogTest, MenuChoicesSubMenusAndClose)
{
    QMenu menu("Plan");
    QAction* act = menu.addAction("Replan");
    QMenu* sub = menu.addMenu("More");
    QAction* deep = sub->addAction("Deep action");
    // The spies live for the whole test and their counts add up, so later checks compare with the
    // total so far.
    QSignalSpy triggered(act, &QAction::triggered);
    QSignalSpy deepTriggered(deep, &QAction::triggered);

    script_menu([](OmMenuListQt& d) {
        d.update_display();
        row_buttons(d)[0]->click();
    });
    EXPECT_EQ(OmMenuListQt::start(menu, nullptr), OmErrC_ok);
    EXPECT_EQ(triggered.count(), 1);
    // Nothing is left in the queue, so the scripted answer was used by the list that start opened.
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);

    // A sub-menu opens its own list; its choice closes both.
    int outer_result = -1;
    // Answers are scripted in the order the lists open: first the outer one, then the sub-menu's.
    // The click on row 1 runs the inner list to its end before it returns, so the next lines
    // already see the outer list closing with its result set.
    script_menu([&outer_result](OmMenuListQt& d) {
        d.update_display();
        row_buttons(d)[1]->click();
        outer_result = d.get_result();
        EXPECT_TRUE(d.is_closing());
    });
    script_menu([](OmMenuListQt& d) {
        d.update_display();
        EXPECT_EQ(d.windowTitle(), "More");
        row_buttons(d)[0]->click();
    });
    EXPECT_EQ(OmMenuListQt::start(menu, nullptr), OmErrC_ok);
    EXPECT_EQ(deepTriggered.count(), 1);
    EXPECT_EQ(outer_result, OmErrC_ok);

    // Close: okCancel, nothing triggered.
    int closed = -1;
    script_menu([&closed](OmMenuListQt& d) {
        d.close_pressed();
        closed = d.get_result();
    });
    OmMenuListQt::start(menu, nullptr);
    EXPECT_EQ(closed, OmErrC_okCancel);
    // Still the one trigger from the first list; closing added none.
    EXPECT_EQ(triggered.count(), 1);

    // Selecting a row with the keyboard (the list's own signal) runs nothing.
    OmMenuListQt d(menu, nullptr);
    d.show();
    d.update_display();
    ASSERT_GT(d.menuList->topLevelItemCount(), 0);
    guitest::press_row(d.menuList, d.menuList->topLevelItem(0));
    EXPECT_EQ(triggered.count(), 1);
    // Objects given to deleteLater wait for an event loop, and none runs here after the list is
    // used. This deletes them before the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(AppDialogTest, AboutBoxTextsAndLinks)
{
    UrlRecorder rec;
    // From here on, links with these schemes reach rec instead of starting a mail program or a
    // browser.
    QDesktopServices::setUrlHandler("mailto", &rec, "handle");
    QDesktopServices::setUrlHandler("http", &rec, "handle");
    QDesktopServices::setUrlHandler("https", &rec, "handle");

    OmAboutBoxQt box(nullptr);
    EXPECT_EQ(box.buildLabel->text(), "Build");
    // The Build caption is there from construction, while the texts checked below are read after
    // this call.
    box.update_display();
    EXPECT_EQ(box.windowTitle(), "GuiTest");
    EXPECT_EQ(box.applicationLabel->text(), "GuiTest-1.0");
    EXPECT_EQ(box.buildField->text(), "GuiTest-1");
    EXPECT_EQ(box.dateField->text(), "01-Jan-2027");
    EXPECT_EQ(box.descriptionLabel->text(), "Window framework tests");
    EXPECT_EQ(box.copyrightField->text(), "(c)");
    EXPECT_EQ(box.dateLabel->text(), "Date");

    // Each entry holds the two lengths given and the icon size expected. The smaller length wins,
    // held between 10 and 256: 500 and 400 give 256, and 5 and 8 give 10.
    const std::tuple<int, int, int> sizes[] = {
        {300, 180, 180}, {500, 400, 256}, {5, 8, 10}, {64, 64, 64}};
    for (const auto& s : sizes) {
        EXPECT_EQ(OmAboutBoxQt::icon_size(std::get<0>(s), std::get<1>(s)), std::get<2>(s));
    }

    // The identity's e-mail is empty here: the subject follows directly.
    EXPECT_EQ(OmAboutBoxQt::mail_address(), "mailto:?subject=Query");
    box.emailButton->click();
    // The address's link, clicked where the label shows it.
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QRect text = box.emailLabel->contentsRect();
    // The width of "ab" from the left edge puts the point inside the link's text rather than on
    // its border. The label has its real geometry only once the window is shown, hence the wait
    // above.
    const QPoint onLink(text.left() + box.emailLabel->fontMetrics().horizontalAdvance("ab"),
                        text.center().y());
    QTest::mouseClick(box.emailLabel, Qt::LeftButton, Qt::NoModifier, onLink);
    // One link from the button and one from the label. The test stops here on any other count,
    // because the next lines index both entries.
    ASSERT_EQ(rec.m_urls.size(), 2u);
    EXPECT_EQ(rec.m_urls[0], rec.m_urls[1]);
    EXPECT_NE(rec.m_urls[0].find("subject=Query"), std::string::npos);

    int closed = -1;
    OmWidgetMgrQt::Answer a;
    a.kind = OmWidgetMgrQt::E_ModalDialog;
    a.result = OmErrC_okCancel;
    a.act = [&closed](OmDialogQt& d) {
        auto& about = static_cast<OmAboutBoxQt&>(d);
        save_screenshot(about, "aboutbox");
        // Clicks the first button found in the box, and the result is read straight afterwards,
        // while the dialog still exists.
        about.buttonBox->findChild<OmButtonQt*>()->click();
        closed = about.get_result();
    };
    OmWidgetMgrQt::script(a);
    EXPECT_EQ(OmAboutBoxQt::start(nullptr), OmErrC_ok);
    EXPECT_EQ(closed, OmErrC_ok);

    // The handlers are registered for the whole process, so they are removed to keep links opened
    // by later tests away from this recorder.
    QDesktopServices::unsetUrlHandler("mailto");
    QDesktopServices::unsetUrlHandler("http");
    QDesktopServices::unsetUrlHandler("https");
}

#include "test_appdialogs.moc"
