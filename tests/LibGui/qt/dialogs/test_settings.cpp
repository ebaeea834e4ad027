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
#include "common/omuserevents.h"

#include <clocale>
#include <functional>
#include <memory>
#include <vector>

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
            // Typed, or tabbed through: either way the field reports its
            // shown text once more.
            if (c.typed != nullptr) {
                EXPECT_TRUE(omtest::type_and_leave(rate, QString::fromUtf8(c.typed))) << c.note;
            } else {
                EXPECT_TRUE(omtest::leave_field(rate)) << c.note;
            }
        });
        EXPECT_EQ(omparam()->get_system_value("Rate"), c.kept) << c.note;
        EXPECT_EQ(omparam()->get_system_value("Count"), "1500") << c.note;
    }
}

// The dialog under a plain number locale (group ",", decimal "."), for the
// settings of every kind.
class SettingsKeptTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        m_group = omlocale()->get_groupsep();
        m_decimal = omlocale()->get_decimal();
        omlocale()->set_groupsep(",");
        omlocale()->set_decimal(".");
    }
    void TearDown() override
    {
        omlocale()->set_groupsep(m_group);
        omlocale()->set_decimal(m_decimal);
        GuiFixture::TearDown();
    }

    struct Setting {
        const char* tag;
        OmFormItemQt::E_DataType type;
        const char* stored;
    };

    // Stores the settings, runs the dialog with them, acts, answers OK.
    static void run(const std::vector<Setting>& settings, std::function<void(OmSettingsQt&)> act)
    {
        auto* dialog = new OmSettingsQt();
        for (const Setting& s : settings) {
            omparam()->set_system_value(s.tag, s.stored);
            dialog->add_param(s.tag, s.tag, s.type);
        }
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
        OmFormItemQt* item = s.form->get_item_by_tag(label);
        return item != nullptr ? qobject_cast<OmLineEditQt*>(item->get_widget()) : nullptr;
    }

    std::string m_group;
    std::string m_decimal;
};

// A setting the user did not touch is written back as it was stored, even
// when tabbing through its field reports the field's text, and whatever the
// field shows for it; an entry of a kind the dialog has no field for gets
// none, on every display.
TEST_F(SettingsKeptTest, UntouchedSettingsAreWrittenBackAsStored)
{
    const auto odd = static_cast<OmFormItemQt::E_DataType>(42);
    const std::vector<Setting> settings = {
        {"Words", OmFormItemQt::E_Int, "abc"},
        {"Hex", OmFormItemQt::E_Int, "0x10"},
        {"Padded", OmFormItemQt::E_Int, "007"},
        {"Big", OmFormItemQt::E_Int, "1500"},
        {"Rate", OmFormItemQt::E_Float, "2.50"},
        {"When", OmFormItemQt::E_Date, "2027-01-04"},
        {"Length", OmFormItemQt::E_Duration, "1:30"},
        {"Flag", OmFormItemQt::E_Bool, "yes"},
        {"Odd", odd, "keep me"},
    };
    run(settings, [&](OmSettingsQt& s) {
        EXPECT_EQ(s.form->get_nitems(), 8) << "no field for the odd entry";
        ASSERT_EQ(s.update_display(), OmErrC_ok);
        EXPECT_EQ(s.form->get_nitems(), 8) << "a later display adds no fields";
        // A stored text that is no plain number is shown as it is.
        EXPECT_EQ(field(s, "Words")->text().toStdString(), "abc");
        EXPECT_EQ(field(s, "Hex")->text().toStdString(), "0x10");
        EXPECT_EQ(field(s, "Big")->text().toStdString(), "1,500");
        // Typed and typed back to what it showed: untouched after all.
        OmLineEditQt* rate = field(s, "Rate");
        const QString shown = rate->text();
        rate->setText("3");
        rate->setText(shown);
        // The user tabs through every field.
        for (OmLineEditQt* line : s.form->findChildren<OmLineEditQt*>()) {
            EXPECT_TRUE(omtest::leave_field(line)) << line->text().toStdString();
        }
    });
    for (const Setting& c : settings) {
        EXPECT_EQ(omparam()->get_system_value(c.tag), c.stored) << c.tag;
    }
}

// What the user types is stored as typed, numbers in their plain form.
TEST_F(SettingsKeptTest, EditedNumbersAreStoredPlain)
{
    struct Case {
        const char* tag;
        OmFormItemQt::E_DataType type;
        const char* stored;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"Big", OmFormItemQt::E_Int, "1500", "1,600", "1600"},
        {"Words", OmFormItemQt::E_Int, "abc", "12", "12"},
        {"Rate", OmFormItemQt::E_Float, "2.5", "1,234.5", "1234.5"},
        {"Weight", OmFormItemQt::E_Float, "2.5", "1,5 kg", "1,5 kg"},
    };
    std::vector<Setting> settings;
    for (const Case& c : cases) {
        settings.push_back({c.tag, c.type, c.stored});
    }
    run(settings, [&](OmSettingsQt& s) {
        for (const Case& c : cases) {
            OmLineEditQt* line = field(s, c.tag);
            ASSERT_NE(line, nullptr) << c.tag;
            line->setText(QString::fromUtf8(c.typed));
            Q_EMIT line->editingFinished();
        }
    });
    for (const Case& c : cases) {
        EXPECT_EQ(omparam()->get_system_value(c.tag), c.kept) << c.tag;
    }
}

} // namespace
