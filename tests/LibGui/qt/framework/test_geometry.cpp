// Geometry, tabs, columns and splitters stored in "System" settings and
// restored; the configuration file stays owner-only and is not rewritten
// when nothing changed.
#include "LibGui/qt/guifixture.h"
#include "LibGui/qt/testdialogs.h"

#include "LibCore/param/omparam.h"
#include "LibGui/qt/dialogs/omerrorqt.h"
#include "LibGui/qt/framework/omwindowqt.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QFileInfo>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

#include <sys/stat.h>

using namespace guitest;

namespace
{

// Gives the tests short access to the settings that OmWindowQt reads and writes. A test either
// stores a widget and looks at the keys with value(), or plants keys with set() and checks what a
// restore makes of them. Keys start with the window's object name, so two widgets of the same name
// share their stored state, and a test that needs a clean start picks a name of its own.
class GeometryTest : public GuiFixture
{
protected:
    // Settings come back as text, which is why the tests compare numbers as strings such as "40".
    static std::string value(const std::string& tag) { return omparam()->get_system_value(tag); }
    // Returns void because ASSERT_EQ needs that. A failed assertion leaves this helper but not the
    // calling test, which goes on with the failure recorded.
    static void set(const std::string& tag, const std::string& v)
    {
        ASSERT_EQ(omparam()->set_system_value(tag, v), OmErrC_ok);
    }
    static std::string config() { return omparam()->get_user_config()->get_name(); }
    // Two calls give the same number as long as the path still names the same file on disk,
    // whatever the file contains.
    static ino_t inode()
    {
        struct stat st {
        };
        ::stat(config().c_str(), &st);
        return st.st_ino;
    }
};

} // namespace

TEST_F(GeometryTest, StoredAndRestored)
{
    QWidget w;
    w.setObjectName("GeoWindow");
    // First run: nothing stored leaves the window alone.
    w.resize(333, 222);
    // Missing keys are no error: the result is still OmErrC_ok.
    EXPECT_EQ(OmWindowQt::restore_geometry(w), OmErrC_ok);
    EXPECT_EQ(w.size(), QSize(333, 222));
    // The widget is not shown in this test, so no window manager can shift it and the stored
    // position is exactly the one set here.
    w.move(40, 30);
    EXPECT_EQ(OmWindowQt::store_geometry(w), OmErrC_ok);
    EXPECT_EQ(value("GeoWindow.x"), "40");
    EXPECT_EQ(value("GeoWindow.y"), "30");
    EXPECT_EQ(value("GeoWindow.width"), "333");
    EXPECT_EQ(value("GeoWindow.height"), "222");
    EXPECT_EQ(value("GeoWindow.max"), "0");

    // This widget has the same name but was given no position or size, so the values checked below
    // must come from the settings.
    QWidget again;
    again.setObjectName("GeoWindow");
    EXPECT_EQ(OmWindowQt::restore_geometry(again), OmErrC_ok);
    EXPECT_EQ(again.pos(), QPoint(40, 30));
    EXPECT_EQ(again.size(), QSize(333, 222));
}

TEST_F(GeometryTest, ClampedToTheScreen)
{
    QWidget probe;
    // Expected values are built from the available area, so the cases hold on screens of different
    // sizes.
    const QRect avail = QApplication::desktop()->availableGeometry(&probe);
    struct Case {
        const char* note;
        int x, y, w, h;
        QPoint pos;
        // A width of -1 marks a case whose exact width depends on the window frame; the height is
        // still compared exactly.
        QSize size;
    };
    // With an available height of 600, "off the bottom" stores y 590 and height 50, which would
    // end at 640. The window goes to y 0 rather than up by the missing 40, and keeps its size. A
    // bad x likewise becomes 0 and leaves y at 20.
    const Case cases[] = {
        {"fits", 10, 20, 100, 50, QPoint(10, 20), QSize(100, 50)},
        // Narrower than the screen by the window manager's frame.
        {"too wide", 10, 20, avail.width() + 500, 50, QPoint(0, 20), QSize(-1, 50)},
        {"negative x", -10, 20, 100, 50, QPoint(0, 20), QSize(100, 50)},
        {"off the bottom", 10, avail.height() - 10, 100, 50, QPoint(10, 0), QSize(100, 50)},
    };
    for (const Case& c : cases) {
        set("Clamp.x", std::to_string(c.x));
        set("Clamp.y", std::to_string(c.y));
        set("Clamp.width", std::to_string(c.w));
        set("Clamp.height", std::to_string(c.h));
        // A new widget in each pass keeps the position and size of the previous case out of the
        // result.
        QWidget w;
        w.setObjectName("Clamp");
        OmWindowQt::restore_geometry(w);
        EXPECT_EQ(w.pos(), c.pos) << c.note;
        if (c.size.width() < 0) {
            EXPECT_LT(w.width(), avail.width()) << c.note;
            // Together with the check above this allows a frame allowance of 1 to 39 pixels: on a
            // screen 1024 wide, widths from 985 to 1023 pass.
            EXPECT_GT(w.width(), avail.width() - 40) << c.note;
            EXPECT_EQ(w.height(), c.size.height()) << c.note;
        } else {
            EXPECT_EQ(w.size(), c.size) << c.note;
        }
    }
    // Stored maximised: the window opens maximised, the size is not applied.
    set("Clamp.max", "1");
    QWidget m;
    m.setObjectName("Clamp");
    // The last case left 100 by 50 in the settings, so 77 by 66 surviving the restore shows that
    // the stored size was passed over.
    m.resize(77, 66);
    OmWindowQt::restore_geometry(m);
    EXPECT_TRUE(m.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(m.size(), QSize(77, 66));
}

// With nothing stored a window opens at its design size where the screen
// holds it, frame and all; a larger one fits the screen's available area.
TEST_F(GeometryTest, AWindowLargerThanItsScreenFitsIt)
{
    QWidget probe;
    const QRect avail = QApplication::desktop()->availableGeometry(&probe);
    struct Case {
        const char* note;
        QSize design;
        // True demands the design size exactly; false checks bounds, because the frame's share is
        // not known beforehand.
        bool keeps;
    };
    const Case cases[] = {
        {"fits", QSize(avail.width() / 2, avail.height() / 2), true},
        {"too wide", QSize(avail.width() + 151, avail.height() / 2), false},
        {"too high", QSize(avail.width() / 2, avail.height() + 2), false},
        {"just the screen, no room for the frame", avail.size(), false},
    };
    for (const Case& c : cases) {
        QWidget w;
        // Nothing here stores under this name, so each pass takes the path without settings.
        w.setObjectName("Fresh");
        w.resize(c.design);
        ASSERT_EQ(OmWindowQt::restore_geometry(w), OmErrC_ok);
        if (c.keeps) {
            EXPECT_EQ(w.size(), c.design) << c.note;
            continue;
        }
        EXPECT_LT(w.width(), avail.width()) << c.note;
        EXPECT_LT(w.height(), avail.height()) << c.note;
        // Both directions are checked even if one was too large, so the other may not shrink much
        // either. For 1000 by 800 available, "too wide" asks for 1151 by 400: the width must end
        // between 941 and 999, and the height must stay above 340.
        EXPECT_GT(w.width(), std::min(c.design.width(), avail.width()) - 60) << c.note;
        EXPECT_GT(w.height(), std::min(c.design.height(), avail.height()) - 60) << c.note;
        // Shown, framed or not, it lies on the screen.
        w.show();
        // The frame belongs to the window manager and counts in frameGeometry() once the window is
        // on the screen, so the fit is repeated and measured after this wait.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        OmWindowQt::fit_to_screen(w);
        EXPECT_LE(w.frameGeometry().width(), avail.width()) << c.note;
        EXPECT_LE(w.frameGeometry().height(), avail.height()) << c.note;
    }
}

TEST_F(GeometryTest, UnchangedWritesNothingAndTheFileStaysPrivate)
{
    QWidget w;
    w.setObjectName("Quiet");
    w.setGeometry(5, 6, 200, 100);
    ASSERT_EQ(OmWindowQt::store_geometry(w), OmErrC_ok);
    struct stat st {
    };
    ASSERT_EQ(::stat(config().c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const ino_t before = inode();
    // Every rewrite replaces the file by a rename, so an unchanged inode
    // means no write.
    ASSERT_EQ(OmWindowQt::store_geometry(w), OmErrC_ok);
    EXPECT_EQ(inode(), before);
    // One pixel is enough to count as a change.
    w.resize(201, 100);
    ASSERT_EQ(OmWindowQt::store_geometry(w), OmErrC_ok);
    EXPECT_NE(inode(), before);
    ASSERT_EQ(::stat(config().c_str(), &st), 0);
    // Checked again because the file is now a different one, and its permissions do not carry over
    // from the file it replaced.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(GeometryTest, BareKeysForAnUnnamedWindow)
{
    QWidget w;
    // Without an object name the prefix is empty and the keys begin with the dot.
    w.setGeometry(1, 2, 30, 40);
    OmWindowQt::store_geometry(w);
    EXPECT_EQ(value(".width"), "30");
    EXPECT_EQ(value(".height"), "40");
}

TEST_F(GeometryTest, FailedWriteIsReported)
{
    // A parameter object without a user configuration file.
    OmSingleton<OmParam>::release();
    QWidget w;
    w.setObjectName("Nowhere");
    const int v = OmWindowQt::store_geometry(w);
    // The failure comes back as a warning code, and its text can be read through last_error().
    EXPECT_TRUE(isomwarn(v));
    EXPECT_NE(last_error().find("No user config file set."), std::string::npos);
}

TEST_F(GeometryTest, AFailedStoreIsReportedOnceThoughItsReportHidesToo)
{
    // Without a settings file. The report is a dialog that stores its own
    // geometry when it hides; that store fails the same way and must not open
    // a report of its own (before, one report opened the next until the stack
    // ran out).
    OmSingleton<OmParam>::release();
    TestDialog dialog(nullptr, "Nowhere");
    dialog.show();
    dialog.hide();
    // Zero reports would mean the failure was swallowed; two would mean that the report's own
    // failed store was reported as well.
    EXPECT_EQ(OmErrorQt::reports().size(), 1u);
}

TEST_F(GeometryTest, TabsColumnsAndSplitters)
{
    // Keys of child widgets join the window's name, the widget's name and a suffix, as in
    // "Main.tabs.selectedTab".
    QWidget window;
    window.setObjectName("Main");
    auto* tabs = new QTabWidget(&window);
    tabs->setObjectName("tabs");
    for (const char* name : {"summary", "plan", "notes"}) {
        auto* page = new QWidget();
        // Object name and tab text are the same string here, so the stored "plan" would match
        // either.
        page->setObjectName(name);
        tabs->addTab(page, name);
    }
    tabs->setCurrentIndex(1);
    EXPECT_EQ(OmWindowQt::store_tab(*tabs), OmErrC_ok);
    EXPECT_EQ(value("Main.tabs.selectedTab"), "plan");
    // Moves away from the stored tab first; otherwise the restore could do nothing and still pass.
    tabs->setCurrentIndex(0);
    EXPECT_EQ(OmWindowQt::restore_tab(*tabs), OmErrC_ok);
    EXPECT_EQ(tabs->currentIndex(), 1);
    set("Main.tabs.selectedTab", "gone");
    // A stored name that matches no tab gives OmErrC_okCancel and leaves the current tab alone.
    EXPECT_EQ(OmWindowQt::restore_tab(*tabs), OmErrC_okCancel);
    EXPECT_EQ(tabs->currentIndex(), 1);

    auto* tree = new QTreeWidget(&window);
    tree->setObjectName("tree");
    tree->setColumnCount(3);
    tree->setColumnWidth(0, 120);
    tree->setColumnWidth(1, 80);
    tree->setColumnWidth(2, 300);
    EXPECT_EQ(OmWindowQt::store_columns(*tree), OmErrC_ok);
    // Each width is followed by a comma, the last one too.
    EXPECT_EQ(value("Main.tree.columns"), "120,80,300,");
    set("Main.tree.columns", "100,200,");
    OmWindowQt::restore_columns(*tree);
    EXPECT_EQ(tree->columnWidth(0), 100);
    EXPECT_EQ(tree->columnWidth(1), 200);

    auto* table = new QTableWidget(1, 3, &window);
    table->setObjectName("table");
    // The stored list has two entries for three columns. The third column has no entry and must
    // keep this width.
    table->setColumnWidth(2, 77);
    set("Main.table.columns", "100,200,");
    OmWindowQt::restore_columns(*table);
    EXPECT_EQ(table->columnWidth(0), 100);
    EXPECT_EQ(table->columnWidth(2), 77);

    auto* splitter = new QSplitter(&window);
    splitter->setObjectName("split");
    splitter->addWidget(new QWidget());
    splitter->addWidget(new QWidget());
    splitter->resize(400, 100);
    splitter->setSizes({150, 250});
    // The splitter needs a layout before its sizes mean anything; a store made while they sum to
    // 60 or less is skipped.
    window.show();
    EXPECT_EQ(OmWindowQt::store_splitter(*splitter), OmErrC_ok);
    const std::string stored = value("Main.split.splitter");
    // The exact numbers depend on the handle width of the style, so the check is just that
    // something was written.
    EXPECT_FALSE(stored.empty());
    splitter->setSizes({30, 30});
    // QSplitter spreads the requested sizes over the room it has, so 30 and 30 grow to fill the
    // splitter.
    EXPECT_EQ(splitter->sizes()[0] + splitter->sizes()[1] > 60, true);
    set("Main.split.splitter", "100,300,");
    OmWindowQt::restore_splitter(*splitter);
    // For the same reason the ratio is compared and not the pixels: if 396 pixels are free for the
    // panes, 100 and 300 become 99 and 297, and 99 * 3 is 297.
    EXPECT_EQ(splitter->sizes()[0] * 3, splitter->sizes()[1]);
}

TEST_F(GeometryTest, CollapsedSplitterKeepsTheStoredSizes)
{
    QWidget window;
    window.setObjectName("Main2");
    auto* splitter = new QSplitter(&window);
    splitter->setObjectName("split");
    splitter->addWidget(new QWidget());
    splitter->addWidget(new QWidget());
    set("Main2.split.splitter", "150,250,");
    // Not laid out yet: its sizes sum to 60 or less, nothing is stored.
    EXPECT_EQ(OmWindowQt::store_splitter(*splitter), OmErrC_ok);
    EXPECT_EQ(value("Main2.split.splitter"), "150,250,");
}

TEST_F(GeometryTest, DialogStoresOnHide)
{
    auto* dialog = new TestDialog(nullptr, "HiddenDialog");
    // The test still needs the dialog after hide() and deletes it itself at the end.
    dialog->set_delete_close(false);
    dialog->resize(250, 150);
    dialog->show_dialog();
    dialog->hide();
    // No store is called in this test; the value got there through showing and hiding the dialog.
    EXPECT_EQ(value("HiddenDialog.width"), "250");
    delete dialog;
}
