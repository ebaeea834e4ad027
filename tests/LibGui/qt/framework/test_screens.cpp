// Each window and dialog of the framework built for real and grabbed
// offscreen. With OM_SCREENSHOT_DIR set the grabs are saved there as PNG
// files to be looked at; the checks below guard what a user would notice.
#include "LibGui/qt/guifixture.h"
#include "LibGui/qt/testdialogs.h"
#include "common/omtestutil.h"

#include "LibGui/qt/dialogs/omprogressqt.h"
#include "LibGui/qt/framework/omappstatusqt.h"
#include "LibGui/qt/framework/omwidgetcontainerqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omplatformmenuqt.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

using namespace guitest;

namespace
{

class ScreenTest : public GuiFixture
{
protected:
    // Pending events are handled first, so layout and repaint requests are settled before the
    // grab. The image is returned whether or not it is saved, so the checks work without the
    // directory, and a failed save goes unreported.
    static QImage shoot(QWidget& w, const char* name)
    {
        QCoreApplication::processEvents();
        const QImage image = w.grab().toImage();
        const QByteArray dir = qgetenv("OM_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            // mkpath makes missing parent directories and also succeeds when the directory exists,
            // so each test can call it.
            QDir().mkpath(QString::fromUtf8(dir));
            image.save(QString::fromUtf8(dir) + "/" + name + ".png");
        }
        return image;
    }
    // On a timeout the ASSERT leaves only this function: the failure is recorded and the calling
    // test goes on.
    static void wait_slides() { ASSERT_TRUE(wait_for_slides()); }
};

} // namespace

TEST_F(ScreenTest, MainWindowWithStatusPanel)
{
    ManagedWindow window;
    window.resize(640, 400);
    auto* label = new QLabel("The planner's content would be here.", window.m_page);
    label->move(20, 20);
    label->adjustSize();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, omtest::C_EventWaitMs));
    m_app->push_status("Recalculating the project plan", 0.0, true, 0);
    const QImage image = shoot(window, "mainwindow_status");
    ASSERT_FALSE(image.isNull());
    // The status line is pale yellow in the middle of the window.
    const QLineEdit* line = window.get_status_panel()->form().appStatus;
    // The centre of the line is translated to window coordinates because the grab covers the whole
    // window. These match image pixels only while the device pixel ratio is 1.
    const QPoint mid = line->mapTo(&window, line->rect().center());
    const QColor c = image.pixelColor(mid.x() + line->width() / 2 - 3, mid.y());
    // High red and green with clearly less blue make yellow; a white or grey background would fail
    // the blue check.
    EXPECT_GT(c.red(), 240);
    EXPECT_GT(c.green(), 240);
    EXPECT_LT(c.blue(), 200);
    // The window is 640 by 400, so its centre is (320, 200), and the panel may be off by less than
    // about 30 pixels either way.
    EXPECT_NEAR(mid.x(), 320, 30);
    EXPECT_NEAR(mid.y(), 200, 30);
    m_app->pop_status("Recalculating the project plan", true);
}

TEST_F(ScreenTest, ContainerWithPage)
{
    auto* page = new TestPage();
    page->setObjectName("ContainerPage");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel("Name of the resource:"));
    layout->addWidget(new QLineEdit("Alice"));
    layout->addStretch(1);
    page->set_manual("ririz_resources.html", "Resources.");
    OmWidgetContainerQt container;
    // The container lives on the stack, so it must not delete itself when closed.
    container.set_delete_close(false);
    container.set_widget("Resource", page, false);
    // The link is made in both directions, the container holding the page and the page knowing its
    // container, before the dialog is shown.
    page->set_container(true, &container);
    container.show_dialog();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&container, omtest::C_EventWaitMs));
    const QImage image = shoot(container, "container");
    ASSERT_FALSE(image.isNull());
    // OK before Cancel, both in the lower row, OK the default button.
    const OmButtonBoxQt* box = container.form().buttonBox;
    // An ASSERT, because the lines after it dereference the button.
    ASSERT_NE(box->get_ok(), nullptr);
    EXPECT_LT(box->get_ok()->x(), box->get_cancel()->x());
    EXPECT_EQ(box->get_ok()->text(), "Ok");
    EXPECT_TRUE(box->get_ok()->isDefault());
    // The box's position is relative to its parent, so it is mapped to the container before being
    // compared with the container's half height.
    EXPECT_GT(box->mapTo(&container, QPoint(0, 0)).y(), container.height() / 2);
    EXPECT_FALSE(container.form().mButtonBox->isVisible());
}

TEST_F(ScreenTest, TwoColumnsInAWindow)
{
    ManagedWindow window;
    window.resize(800, 450);
    auto* tree = new QTreeWidget(window.m_page);
    tree->setHeaderLabels({"Title", "Start", "Due"});
    for (const char* t : {"Write the plan", "Book the room", "Send invitations"}) {
        new QTreeWidgetItem(tree, QStringList{t, "04-Jan", "08-Jan"});
    }
    auto* pl = new QVBoxLayout(window.m_page);
    pl->addWidget(tree);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, omtest::C_EventWaitMs));
    auto* dialog = new TestDialog(&window, "EditEntry");
    dialog->m_edit->setText("Write the plan");
    // The buttons join the layout before the dialog is embedded, so they are part of it when it
    // slides in.
    auto* box = new OmButtonBoxQt(dialog);
    box->add_okcancel("", "", nullptr);
    dialog->layout()->addWidget(box);
    OmWidgetMgrQt::embed(*dialog, false, false);
    // Positions are final only after the slide; an earlier grab could catch the dialog on its way.
    wait_slides();
    const QImage image = shoot(window, "widgetmgr_two_columns");
    ASSERT_FALSE(image.isNull());
    // An x above 0 means the dialog stands beside the page rather than over its left edge. The
    // page stays in the window but takes no input meanwhile.
    EXPECT_GT(dialog->x(), 0);
    EXPECT_FALSE(window.m_page->isEnabled());
}

TEST_F(ScreenTest, ThreeColumnsInAWideWindow)
{
    ManagedWindow window;
    QWidget probe;
    probe.resize(1000, 10);
    // Sets the width to 250 millimetres, whatever the screen's resolution. If the 1000 pixel probe
    // measures 265 mm, the result is 250000 / 265 = 943 after truncation, plus 1 = 944. The added
    // pixel makes up for the truncation.
    window.resize(static_cast<int>(250.0 * 1000 / probe.widthMM()) + 1, 360);
    auto* label = new QLabel("Task tree", window.m_page);
    label->move(10, 10);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, omtest::C_EventWaitMs));
    QWidget* parent = &window;
    std::vector<TestDialog*> dialogs;
    for (const char* name : {"Entry", "Dependencies"}) {
        auto* d = new TestDialog(parent, name);
        d->m_edit->setText(name);
        // The unchecked cast relies on TestDialog having a vertical box layout.
        static_cast<QVBoxLayout*>(d->layout())->addStretch(1);
        auto* box = new OmButtonBoxQt(d);
        box->add_okcancel("", "", nullptr);
        d->layout()->addWidget(box);
        OmWidgetMgrQt::embed(*d, false, false);
        // Each slide ends before the next dialog is embedded, so the second starts from settled
        // columns.
        wait_slides();
        dialogs.push_back(d);
        // Makes a chain: "Entry" belongs to the window and "Dependencies" to "Entry".
        parent = d;
    }
    const QImage image = shoot(window, "widgetmgr_three_columns");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(window.m_mgr->available_columns(), 3);
    // From left to right come the page, "Entry" and "Dependencies", and of the two dialogs just
    // the last opened accepts input.
    EXPECT_LT(window.m_page->x(), dialogs[0]->x());
    EXPECT_LT(dialogs[0]->x(), dialogs[1]->x());
    EXPECT_TRUE(dialogs[1]->isEnabled());
    EXPECT_FALSE(dialogs[0]->isEnabled());
}

TEST_F(ScreenTest, ThemedDialogAndPopup)
{
    // One plain colour, so the sampled pixel has the same value however the image is scaled or
    // placed.
    QImage bg(200, 150, QImage::Format_RGB32);
    bg.fill(QColor(70, 110, 170));
    const QString path = QDir(temp_dir()).filePath("om_theme_test.png");
    ASSERT_TRUE(bg.save(path));
    TestDialog dialog(nullptr, "Themed");
    dialog.set_delete_close(false);
    dialog.resize(420, 300);
    auto* text = new QTextEdit(&dialog);
    text->setObjectName("notes");
    text->setPlainText("Notes shown over the theme.");
    dialog.layout()->addWidget(text);
    dialog.set_window_theme(path.toStdString());
    dialog.show_dialog();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, omtest::C_EventWaitMs));
    const QImage image = shoot(dialog, "themed_dialog");
    ASSERT_FALSE(image.isNull());
    // The theme image fills the dialog behind its controls.
    const QColor corner = image.pixelColor(2, image.height() - 3);
    EXPECT_GT(corner.blue(), corner.red());

    QWidget window;
    window.resize(500, 200);
    window.show();
    OmPlatformMenuQt menu(true, &window);
    menu.show_at(QPoint(40, 40), true);
    // Grabs the menu itself rather than the window, so the pixel below is counted from the menu's
    // own corner.
    const QImage popup = shoot(menu, "platform_menu");
    ASSERT_FALSE(popup.isNull());
    // Black bar with light text.
    EXPECT_LT(popup.pixelColor(popup.width() / 2, 2).lightness(), 60);
}

TEST_F(ScreenTest, ProgressDialog)
{
    OmProgressQt progress("Importing tasks...", "Cancel");
    progress.setObjectName("ImportProgress");
    // With no minimum duration the dialog doesn't hold back its appearance to see whether the work
    // ends soon.
    progress.setMinimumDuration(0);
    progress.update_progress(40, 0, 100, true);
    progress.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&progress, omtest::C_EventWaitMs));
    const QImage image = shoot(progress, "progress");
    ASSERT_FALSE(image.isNull());
    // Read after the grab has handled pending events, so it also shows that being displayed left
    // the progress at 40 of 100.
    EXPECT_EQ(progress.value(), 40);
}
