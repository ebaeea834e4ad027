// The quick tour: the panel text, the tips of visible controls in the order
// of the object tree (a container before its children), the end of the
// tour, and clicks that end it or not.
#include "LibGui/qt/guifixture.h"

#include "LibGui/qt/framework/ompageintroqt.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using guitest::GuiFixture;

namespace
{

using PageIntroTest = GuiFixture;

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
    auto* silent = new QPushButton("No tip", group);
    auto* hidden = new QPushButton("Hidden", group);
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
    QPointer<OmPageIntroQt> tour = window.findChild<OmPageIntroQt*>();
    ASSERT_FALSE(tour.isNull());
    EXPECT_EQ(tour->tourLabel->text().toStdString(), "A quick tour of Ririz Entries");
    EXPECT_FALSE(tour->undoButton->isVisibleTo(tour)) << "no database";
    EXPECT_FALSE(tour->manualButton->isVisibleTo(tour)) << "no manual page";
    EXPECT_EQ(tour->geometry(), QRect(0, 0, 500, 400));
    EXPECT_TRUE(
        window.grab().save(QString::fromUtf8(::testing::TempDir().c_str()) + "pageintro.png"));

    std::vector<QWidget*> seen;
    for (int i = 0; i < 3; ++i) {
        QTest::mousePress(tour->nextButton, Qt::LeftButton);
        ASSERT_FALSE(tour.isNull()) << "pressing Next Tip keeps the tour";
        seen.push_back(tour->get_current());
    }
    EXPECT_EQ(seen, (std::vector<QWidget*>{group, first, last}));
    QTest::mousePress(tour->nextButton, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tour.isNull()) << "after the last tip the tour ends";
}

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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tour.isNull());

    OmPageIntroQt::start(&window, "");
    tour = window.findChild<OmPageIntroQt*>();
    ASSERT_FALSE(tour.isNull());
    QTest::mouseClick(tour, Qt::LeftButton, Qt::NoModifier,
                      tour->tourLabel->mapTo(tour, QPoint(3, 3)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tour.isNull()) << "a click on the panel text ends the tour";
}

} // namespace
