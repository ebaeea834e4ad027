// The prayer type's maximum score as typed: decimals in either form are
// kept, large numbers come back whole, and text that is no finite number
// reads as 0 rather than as infinity.
#include "../prayerscreenfixture.h"

#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/qt/prayer/omdprayertypeeditqt.h"

namespace
{

using prayertest::PrayerScreenFixture;

class TypeScoreTest : public PrayerScreenFixture
{
};

TEST_F(TypeScoreTest, MaximumScoreKeepsItsDecimals)
{
    const int id = add_type("Friend", 5, 20.0)->get_id();
    struct Case {
        const char* typed;
        double stored;
        const char* shown;
    };
    for (const Case& c :
         {Case{"2.5", 2.5, "2.5"}, Case{"2,5", 2.5, "2.5"}, Case{" 12.75 ", 12.75, "12.75"},
          Case{"1000000", 1e6, "1e+06"}, Case{"1e+06", 1e6, "1e+06"}, Case{"abc", 0.0, "0"},
          Case{"inf", 0.0, "0"}, Case{"nan", 0.0, "0"}}) {
        answer_dialog<OmDPrayerTypeEditQt>(
            OmErrC_ok, [&](OmDPrayerTypeEditQt& d) { d.maxScoreField->setText(c.typed); });
        ASSERT_EQ(OmDPrayerTypeEditQt::start(*m_ririz, id, true, nullptr), OmErrC_ok)
            << last_error();
        EXPECT_DOUBLE_EQ(mgr().get_type_id(id)->get_maxscore(), c.stored) << c.typed;
        // Shown again and kept through an OK that changes nothing.
        std::string shown;
        answer_dialog<OmDPrayerTypeEditQt>(OmErrC_ok, [&](OmDPrayerTypeEditQt& d) {
            shown = d.maxScoreField->text().toStdString();
        });
        ASSERT_EQ(OmDPrayerTypeEditQt::start(*m_ririz, id, true, nullptr), OmErrC_ok);
        EXPECT_EQ(shown, c.shown) << c.typed;
        EXPECT_DOUBLE_EQ(mgr().get_type_id(id)->get_maxscore(), c.stored) << c.typed;
    }
}

} // namespace
