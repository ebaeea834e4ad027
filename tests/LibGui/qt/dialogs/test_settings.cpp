// The preferences dialog under a decimal-comma process locale: stored
// numbers are read in their "C" form whatever the locale, so showing and
// confirming them never changes them.
#include "LibGui/qt/guifixture.h"

#include "LibCore/param/omparam.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/dialogs/omsettingsqt.h"
#include "LibGui/qt/framework/omformitemqt.h"
#include "LibGui/qt/framework/omformqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "common/omtestutil.h"

#include <clocale>
#include <functional>
#include <memory>

using guitest::GuiFixture;

namespace
{

class SettingsCommaLocaleTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        m_group = omlocale()->get_groupsep();
        m_decimal = omlocale()->get_decimal();
        omlocale()->set_groupsep(",");
        omlocale()->set_decimal(".");
        m_comma = std::make_unique<omtest::ScopedCommaLocale>(LC_NUMERIC);
    }
    void TearDown() override
    {
        m_comma.reset();
        omlocale()->set_groupsep(m_group);
        omlocale()->set_decimal(m_decimal);
        GuiFixture::TearDown();
    }

    // Runs the dialog with a float and an integer setting, acts, answers OK.
    static void run(std::function<void(OmSettingsQt&)> act)
    {
        auto* dialog = new OmSettingsQt();
        dialog->add_param("Rate", "Rate", OmFormItemQt::E_Float);
        dialog->add_param("Count", "Count", OmFormItemQt::E_Int);
        OmWidgetMgrQt::Answer answer;
        answer.kind = OmWidgetMgrQt::E_ModalDialog;
        answer.act = [act](OmDialogQt& d) {
            auto& s = static_cast<OmSettingsQt&>(d);
            act(s);
            s.buttonBox->get_ok()->click();
        };
        OmWidgetMgrQt::script(answer);
        ASSERT_EQ(dialog->start(1), OmErrC_ok);
    }
    static OmLineEditQt* field(OmSettingsQt& s, const char* label)
    {
        return qobject_cast<OmLineEditQt*>(s.form->get_item_by_tag(label)->get_widget());
    }

    std::unique_ptr<omtest::ScopedCommaLocale> m_comma;
    std::string m_group;
    std::string m_decimal;
};

TEST_F(SettingsCommaLocaleTest, StoredNumbersKeepTheirValue)
{
    // Environment: no German locale installed and none could be built.
    if (!m_comma->ok()) {
        GTEST_SKIP() << "no decimal-comma locale";
    }
    struct Case {
        const char* stored;
        const char* shown;
        const char* typed; // nullptr: the field is only tabbed through
        const char* kept;
        const char* note;
    } const cases[] = {
        {"1.5", "1.5", nullptr, "1.5", "a stored fraction is shown and kept whole"},
        {"-0.25", "-0.25", nullptr, "-0.25", "sign and leading zero"},
        {"2.5", "2.5", "1,234.75", "1234.75", "typed with a group separator, stored plain"},
        {"2.5", "2.5", "1.5e3", "1.5e3", "an exponent is a number too"},
        {"2.5", "2.5", "3.5 kg", "3.5 kg", "a non-number is kept as typed"},
    };
    for (const Case& c : cases) {
        omparam()->set_system_value("Rate", c.stored);
        omparam()->set_system_value("Count", "1500");
        run([&](OmSettingsQt& s) {
            OmLineEditQt* rate = field(s, "Rate");
            EXPECT_EQ(rate->text().toStdString(), c.shown) << c.note;
            EXPECT_EQ(field(s, "Count")->text().toStdString(), "1,500") << c.note;
            if (c.typed != nullptr) {
                rate->setText(QString::fromUtf8(c.typed));
            }
            // Tabbing through a field reports its shown text once more.
            Q_EMIT rate->editingFinished();
        });
        EXPECT_EQ(omparam()->get_system_value("Rate"), c.kept) << c.note;
        EXPECT_EQ(omparam()->get_system_value("Count"), "1500") << c.note;
    }
}

} // namespace
