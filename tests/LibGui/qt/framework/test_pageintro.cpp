// The quick tour: the panel text, the tips of visible controls in the order
// of the object tree (a container before its children), the end of the
// tour, and clicks that end it or not.
#include "LibGui/qt/guifixture.h"
#include "common/omtestutil.h"

#include "LibDatabase/db/dbcoretest.h"
#include "LibGui/qt/framework/ompageintroqt.h"
#include "LibGui/qt/modaldriver.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using guitest::GuiFixture;

namespace
{

using PageIntroTest = GuiFixture;

// A database window showing the database it is given.
class DbWindow : public OmDBWindowQt
{
public:
    // Gives the window a central page holding one visible button with a tip, so a tour started on
    // that page has something to point at.
    explicit DbWindow(const char* title)
    {
        setWindowTitle(title);
        auto* page = new QWidget(this);
        auto* layout = new QVBoxLayout(page);
        auto* button = new QPushButton("Add", page);
        button->setToolTip("Adds an entry.");
        layout->addWidget(button);
        setCentralWidget(page);
        resize(400, 300);
    }
    // This and the next two overrides read m_db at each call, so a test changes what the window
    // shows just by assigning the member, even while a tour is open.
    const OmDatabase* get_database() const override { return m_db; }
    OmDatabase* edit_database() override { return m_db; }
    bool is_db_loaded() const override { return m_db != nullptr; }
    // Not owned. The tests point it at a database on their own stack, and null stands for a window
    // with no database loaded.
    OmDatabase* m_db = nullptr;
};

// The tours of database windows, with a loaded database per window.
class TourUndoTest : public GuiFixture
{
protected:
    // The directory check comes last. A fatal failure here makes the test framework skip the test
    // body but still run TearDown.
    void SetUp() override
    {
        GuiFixture::SetUp();
        dbcore_register_test_classes();
        // Each reading of the clock gives the same constant time, so results don't depend on when
        // the test runs. The setting outlives the fixture unless TearDown clears it.
        OmDateUtils::set_clock([] { return C_TestClock; });
        OmDBFileIO::reset_steps();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        OmDBFileIO::reset_steps();
        OmDateUtils::set_clock(nullptr);
        GuiFixture::TearDown();
    }
    // Loads a new project into the database and makes one operation.
    void open_with_operation(OmDatabase& db, const char* file, const char* operation)
    {
        // The file lies in m_dir, so tests need distinct file names for databases they hold at the
        // same time.
        const std::string path = m_dir.filePath(file).toStdString();
        dbcore_make_project(path);
        // A failed ASSERT leaves only this helper. The failure is recorded, but the calling test
        // carries on with a database that isn't fully set up.
        ASSERT_EQ(db.load(path, false, "", false, false, false), OmErrC_ok) << last_error();
        auto* item = new DbTestItem;
        item->set_var_value("v", operation, false);
        ASSERT_FALSE(isomwarn(db.add_object(item, &db, "DB:X", "", db.default_spec_id(), "", -1)));
        // The name given here is the one the tour puts on its buttons: "Add A" appears as "Undo
        // Add A" and, once undone, as "Redo Add A".
        ASSERT_EQ(db.complete_operation(operation), OmErrC_ok) << last_error();
    }
    // The tour is started on the central page but looked up below the whole window. The result is
    // null if no tour is found, so callers check it. EXPECT is used because ASSERT can't be used
    // in a function that returns a value.
    static OmPageIntroQt* tour_of(DbWindow& window)
    {
        EXPECT_EQ(OmPageIntroQt::start(window.centralWidget(), ""), OmErrC_ok);
        return window.findChild<OmPageIntroQt*>();
    }
    QTemporaryDir m_dir;
};

// Of the five widgets below the window, three have a tip and are visible: group, first and last.
// Three presses of Next Tip therefore visit them, and the fourth ends the tour.
TEST_F(PageIntroTest, TipsInTreeOrderThenTheEnd)
{
    QWidget window;
    window.setWindowTitle("Ririz Entries");
    window.resize(500, 400);
    auto* layout = new QVBoxLayout(&window);
    auto* group = new QWidget(&window);
    group->setToolTip("The group.");
    auto* inner = new QVBoxLayout(group);
    auto* first = new QPushButton("First", group);
    first->setToolTip("The first button.");
    // Visible but without a tip, so the tour must pass over it.
    auto* silent = new QPushButton("No tip", group);
    auto* hidden = new QPushButton("Hidden", group);
    // It has a tip, so its being hidden is the one thing that keeps it out of the tour.
    hidden->setToolTip("Never shown.");
    inner->addWidget(first);
    inner->addWidget(silent);
    inner->addWidget(hidden);
    layout->addWidget(group);
    auto* last = new QPushButton("Last", &window);
    last->setToolTip("The last button.");
    layout->addWidget(last);
    window.show();
    hidden->hide();

    ASSERT_EQ(OmPageIntroQt::start(&window, ""), OmErrC_ok);
    // A QPointer turns null when its object is deleted, which lets the test see the end of the
    // tour without touching freed memory.
    QPointer<OmPageIntroQt> tour = window.findChild<OmPageIntroQt*>();
    ASSERT_FALSE(tour.isNull());
    EXPECT_EQ(tour->tourLabel->text().toStdString(), "A quick tour of Ririz Entries");
    // isVisibleTo asks whether the button would show whenever the tour does, so the answer doesn't
    // depend on the window really being on screen.
    EXPECT_FALSE(tour->undoButton->isVisibleTo(tour)) << "no database";
    EXPECT_FALSE(tour->manualButton->isVisibleTo(tour)) << "no manual page";
    // The tour covers the whole window, from its origin to the 500 by 400 size set above.
    EXPECT_EQ(tour->geometry(), QRect(0, 0, 500, 400));
    guitest::save_screenshot(window, "pageintro");

    std::vector<QWidget*> seen;
    for (int i = 0; i < 3; ++i) {
        QTest::mousePress(tour->nextButton, Qt::LeftButton);
        ASSERT_FALSE(tour.isNull()) << "pressing Next Tip keeps the tour";
        seen.push_back(tour->get_current());
    }
    // Qt keeps children in the order they were created, so building last before group would change
    // this list even with the same layout.
    EXPECT_EQ(seen, (std::vector<QWidget*>{group, first, last}));
    QTest::mousePress(tour->nextButton, Qt::LeftButton);
    // Deferred deletions are delivered here by hand, since no event loop is running to do it.
    // Without this the pointer could still be set although the tour has closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tour.isNull()) << "after the last tip the tour ends";
}

// The window has neither a title nor controls, which gives the short panel text and a tour without
// a single tip.
TEST_F(PageIntroTest, PanelTextAndClicksThatEndIt)
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    OmPageIntroQt::start(&window, "");
    QPointer<OmPageIntroQt> tour = window.findChild<OmPageIntroQt*>();
    ASSERT_FALSE(tour.isNull());
    EXPECT_EQ(tour->tourLabel->text().toStdString(), "A quick tour.");
    // No control with a tip: the first Next Tip ends the tour.
    QTest::mousePress(tour->nextButton, Qt::LeftButton);
    // The first tour has to be gone before the next one starts, or findChild could return the old
    // one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tour.isNull());

    OmPageIntroQt::start(&window, "");
    tour = window.findChild<OmPageIntroQt*>();
    ASSERT_FALSE(tour.isNull());
    // The event is sent to the tour itself, at a point 3 pixels inside the label translated to the
    // tour's coordinates.
    QTest::mouseClick(tour, Qt::LeftButton, Qt::NoModifier,
                      tour->tourLabel->mapTo(tour, QPoint(3, 3)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tour.isNull()) << "a click on the panel text ends the tour";
}

// Each tour offers and runs the undo and redo of the database its own
// window shows, whichever window was updated last; a window that closed or
// changed its database meanwhile gets nothing undone.
TEST_F(TourUndoTest, UndoAndRedoActOnTheToursOwnWindow)
{
    // The databases are declared before the windows, so the windows are destroyed first and m_db
    // doesn't outlive what it points to.
    DbTestDatabase first("Zizev");
    DbTestDatabase second("Zizev");
    open_with_operation(first, "first.omp", "Add A");
    open_with_operation(second, "second.omp", "Add B");
    DbWindow a("First");
    DbWindow b("Second");
    a.m_db = &first;
    b.m_db = &second;
    a.show();
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b, omtest::C_EventWaitMs));

    QPointer<OmPageIntroQt> tour = tour_of(a);
    ASSERT_FALSE(tour.isNull());
    EXPECT_TRUE(tour->undoButton->isVisibleTo(tour));
    EXPECT_EQ(tour->undoButton->text().toStdString(), "Undo Add A");
    EXPECT_FALSE(tour->redoButton->isVisibleTo(tour)) << "nothing to redo";
    guitest::save_screenshot(a, "pageintro_undo");
    QTest::mousePress(tour->undoButton, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tour.isNull()) << "a successful undo ends the tour";
    // The helper completed one operation, so a single undo uses up the history and leaves that
    // operation to redo.
    EXPECT_FALSE(first.can_undo());
    EXPECT_TRUE(first.can_redo());
    EXPECT_TRUE(second.can_undo()) << "the other window's database is untouched";

    tour = tour_of(b);
    ASSERT_FALSE(tour.isNull());
    EXPECT_EQ(tour->undoButton->text().toStdString(), "Undo Add B");
    tour->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    tour = tour_of(a);
    ASSERT_FALSE(tour.isNull());
    // The database of the first window is now in the opposite state: nothing left to undo, and
    // "Add A" waiting to be redone.
    EXPECT_FALSE(tour->undoButton->isVisibleTo(tour));
    EXPECT_EQ(tour->redoButton->text().toStdString(), "Redo Add A");

    // The window closes its database while the tour is open: nothing runs.
    a.m_db = nullptr;
    // The button was offered for the first database. Had the press run the redo, first.can_redo()
    // would turn false.
    QTest::mousePress(tour->redoButton, Qt::LeftButton);
    EXPECT_TRUE(first.can_redo());
    EXPECT_TRUE(second.can_undo());
    // Another database in the window since the tour opened: nothing either.
    a.m_db = &second;
    QTest::mousePress(tour->redoButton, Qt::LeftButton);
    EXPECT_TRUE(first.can_redo());
    EXPECT_TRUE(second.can_undo());
    // The second database still has its operation done. A redo entry here would mean that the
    // press had undone it.
    EXPECT_FALSE(second.can_redo());
    // The test leaves open whether the presses above ended the tour, hence the check before
    // closing it.
    if (!tour.isNull()) {
        tour->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    first.set_filename("");
    second.set_filename("");
}

} // namespace
