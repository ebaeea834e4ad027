// The weight-goal form as the calorie window shows it: alone in a page
// container titled "Weight Goal", stored on OK as one undoable step and left
// untouched on Cancel.
#include "tests/RovOzazo/qt/cal/calmainfixture.h"

#include "LibGui/qt/framework/omwidgetcontainerqt.h"
#include "RovOzazo/qt/cal/omdweightgoalqt.h"
#include "RovOzazo/ririz/cal/omdweightgoal.h"

#include <QAction>
#include <QCheckBox>

namespace caltest
{
namespace
{

class CalGoalWindow : public CalMainFixture
{
};

TEST_F(CalGoalWindow, WeightGoalActionStoresTheGoalOnlyOnOk)
{
    OmCalMainQt& window = open_window();
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        std::string title;
        answer_dialog<OmWidgetContainerQt>(
            ok ? OmErrC_ok : OmErrC_okCancel, [&](OmWidgetContainerQt& d) {
                title = d.windowTitle().toStdString();
                auto* form = dynamic_cast<OmDWeightGoalQt*>(d.get_page());
                ASSERT_NE(form, nullptr);
                form->goalCheckbox->setChecked(true);
                if (ok) {
                    d.show();
                    grab(d, "weight_goal_window");
                }
            });
        window.form().actionWeightGoal->trigger();
        EXPECT_EQ(title, "Weight Goal");
        EXPECT_EQ(cal().get_goal().get_enabled(), ok);
    }
    EXPECT_EQ(m_ririz->get_undo_operation(), "Weight Goal");
    ASSERT_EQ(m_ririz->undo(), OmErrC_ok) << last_error();
    EXPECT_FALSE(cal().get_goal().get_enabled());
}

} // namespace
} // namespace caltest
