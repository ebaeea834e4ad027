// The progress dialog's positions, cancel and stored place, and the display
// defaults' scaling.
#include "LibGui/qt/guifixture.h"

#include "LibCore/param/omparam.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibGui/qt/dialogs/omprogressqt.h"
#include "LibGui/qt/framework/omqmldefaults.h"

#include <QPushButton>
#include <QTest>

#include <climits>

using namespace guitest;

namespace
{

// Feeds OmProgressQt a value and a range through update_progress, then checks the value and range
// the bar holds, the return code after a cancel and the width stored under the object name. The
// clock test replaces the clock behind OmDateUtils::now, which outlives a single test, so the
// fixture takes it out again afterwards. The last test needs neither dialog nor fixture: it checks
// how OmQmlDefaults turns a screen density into a factor and applies that factor to sizes.
class ProgressTest : public GuiFixture
{
protected:
    void TearDown() override
    {
        // The clock set by a test refers to a local variable of its body, which is gone by now. It
        // is removed before the base teardown so that nothing there can call it.
        OmDateUtils::set_clock(nullptr);
        GuiFixture::TearDown();
    }
};

} // namespace

TEST_F(ProgressTest, PositionsAsATable)
{
    struct Case {
        int value, minimum, maximum;
        bool percentage;
        int shown, rmin, rmax;
    };
    // Percentages count from the minimum and round down: 15 in 10 to 20 is 5 of 10, so 50, and 1
    // of 3 is 33. The range INT_MIN to INT_MAX does not fit an int, nor does 2000000000 * 100, so
    // the sum needs a wider type.
    const Case cases[] = {
        {5, 0, 10, true, 50, 0, 100},
        {1, 0, 3, true, 33, 0, 100},
        {5, 0, 10, false, 5, 0, 10},
        {15, 10, 20, true, 50, 0, 100},
        // Large ranges do not overflow.
        {2000000000, 0, INT_MAX, true, 93, 0, 100},
        {INT_MAX - 1, INT_MIN, INT_MAX, true, 99, 0, 100},
        // An empty range shows 0.
        {7, 7, 7, true, 0, 0, 100},
    };
    // One dialog takes the rows in turn, so a call must also replace the range the row before it
    // left, as when 0 to 10 follows 0 to 100.
    OmProgressQt progress("Working", "Cancel");
    progress.setObjectName("TestProgress");
    for (const Case& c : cases) {
        EXPECT_EQ(progress.update_progress(c.value, c.minimum, c.maximum, c.percentage), OmErrC_ok);
        EXPECT_EQ(progress.value(), c.shown) << c.value << "/" << c.maximum;
        EXPECT_EQ(progress.minimum(), c.rmin);
        EXPECT_EQ(progress.maximum(), c.rmax);
    }
}

TEST_F(ProgressTest, StepsOnTheSettableClock)
{
    // A long operation reports how much of its hour has passed on the
    // program's clock; the test moves the clock, nothing sleeps.
    std::int64_t micro = 1798794000LL * 1000000; // 2027-01-04 09:00 UTC
    OmDateUtils::set_clock([&micro] { return micro; });
    const OmDate start = OmDateUtils::now();
    OmProgressQt progress("Planning", "Cancel");
    progress.setObjectName("ClockProgress");
    // With auto reset on, the bar would clear itself on reaching its maximum and the last reading
    // would not be 100.
    progress.setAutoReset(false);
    std::vector<int> shown;
    for (int step = 0; step <= 4; ++step) {
        const std::int64_t elapsed = (OmDateUtils::now() - start).get_seconds();
        ASSERT_EQ(progress.update_progress(static_cast<int>(elapsed), 0, 3600, true), OmErrC_ok);
        shown.push_back(progress.value());
        // The clock moves after the reading, so the first one is 0. A step is 900 of 3600 seconds,
        // or 25 percent.
        micro += 15LL * 60 * 1000000;
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 25, 50, 75, 100}));
}

TEST_F(ProgressTest, CancelAnswersEveryLaterReport)
{
    OmProgressQt progress("Working", "Cancel");
    EXPECT_EQ(progress.update_progress(1, 0, 10, true), OmErrC_ok);
    progress.cancel();
    EXPECT_EQ(progress.update_progress(2, 0, 10, true), OmErrC_okCancel);
    EXPECT_EQ(progress.update_progress(3, 0, 10, true), OmErrC_okCancel);
}

TEST_F(ProgressTest, StoresItsPlace)
{
    {
        // The inner scope destroys this dialog before its stored width is read.
        OmProgressQt progress("Working", "Cancel");
        progress.setObjectName("PlaceProgress");
        progress.resize(321, 123);
        progress.update_progress(1, 0, 2, true);
    }
    EXPECT_EQ(omparam()->get_system_value("PlaceProgress.width"), "321");
    OmProgressQt again("Working", "Cancel");
    // The name is the key to the stored place, so it is set before the geometry is restored.
    again.setObjectName("PlaceProgress");
    OmWindowQt::restore_geometry(again);
    EXPECT_EQ(again.width(), 321);
}

TEST(QmlDefaults, ScalingAndSizes)
{
    struct Case {
        double dpi;
        double scaling;
    };
    // The rows fit dpi / 120 with a floor of 1: 144 gives 1.2, while 96 would give 0.8 and stays
    // at 1.0.
    for (const Case& c : {Case{96, 1.0}, Case{120, 1.0}, Case{144, 1.2}, Case{0, 1.0}}) {
        EXPECT_DOUBLE_EQ(OmQmlDefaults::scaling_for_dpi(c.dpi), c.scaling) << c.dpi;
    }
    OmQmlDefaults d;
    d.set_scaling(1.2);
    EXPECT_EQ(d.get_toolbarheight(), 48);
    EXPECT_EQ(d.get_fontlarge(), 21);
    EXPECT_EQ(d.get_fontsmall(), 10);
    d.set_scaling(1.5);
    // The setter takes the unscaled size and the getter returns it scaled: 10 * 1.5 = 15.
    d.set_fontsmall(10);
    EXPECT_EQ(d.get_fontsmall(), 15);
    d.set_fontmedium(10);
    EXPECT_EQ(d.get_fontmedium(), 15);
    EXPECT_EQ(d.get_fontcolour(), "#000000");
    EXPECT_EQ(d.get_buttonfontcolour(), "#00AA00");
    EXPECT_EQ(d.get_toolbarcolour(), "#EEEEEE");
    EXPECT_FALSE(d.get_mobile());
    EXPECT_NE(omqmldefaults(), nullptr);
}
