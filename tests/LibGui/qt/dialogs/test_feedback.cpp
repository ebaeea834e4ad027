// The feedback dialog and its timed prompt on the settable clock: set up
// five days ahead on the first check, opened once due, then moved eight
// months ahead before it shows; the e-mail goes to the support address.
#include "LibDate/date/datetestutil.h"
#include "LibGui/qt/guifixture.h"
#include "LibGui/qt/modaldriver.h"

#include "LibComms/email/omemailhooks.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/param/omparam.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/dialogs/omfeedbackqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include <cstdint>

using guitest::GuiFixture;

namespace
{

const std::int64_t C_Day = 86400LL * 1000000;

class FeedbackTest : public GuiFixture
{
protected:
    // Written for UTC, whatever zone the suite runs in (OM_TEST_TZ).
    omdatetest::UtcHold m_zone;
    void SetUp() override
    {
        GuiFixture::SetUp();
        // Noon on 1 January 2027 on the user's clock: the dates the prompt
        // stores are the user's days.
        m_now = omdatetest::local_clock(2027, 1, 1, 12, 0);
        OmDateUtils::set_clock([this] { return m_now; });
        omparam()->set_system_value(OmFeedbackQt::C_FeedbackParam, "");
    }
    void TearDown() override
    {
        OmDateUtils::set_clock(OmDateUtils::Clock());
        om_reset_email_hooks();
        GuiFixture::TearDown();
    }
    static std::string stored()
    {
        return omparam()->get_system_value(OmFeedbackQt::C_FeedbackParam);
    }
    // Scripts the next dialog run: press a button by object name, or Close.
    void answer(const char* button)
    {
        OmWidgetMgrQt::Answer a;
        a.act = [button](OmDialogQt& d) {
            auto& f = static_cast<OmFeedbackQt&>(d);
            if (button != nullptr) {
                f.findChild<QPushButton*>(button)->click();
            } else {
                f.buttonBox->findChild<OmButtonQt*>()->click();
            }
        };
        OmWidgetMgrQt::script(a);
    }
    int opened() const
    {
        int n = 0;
        for (const std::string& line : OmWidgetMgrQt::test_log()) {
            n += line == "0:OmFeedbackQt" ? 1 : 0;
        }
        return n;
    }

    std::int64_t m_now = 0;
};

TEST_F(FeedbackTest, PromptTimeline)
{
    const int before = opened();
    // The first check of any kind only sets the date up.
    EXPECT_EQ(OmFeedbackQt::check(nullptr, false), OmErrC_ok);
    EXPECT_EQ(stored(), "06-Jan-2027");
    EXPECT_EQ(opened(), before);

    m_now += 4 * C_Day;
    EXPECT_EQ(OmFeedbackQt::check(nullptr, false), OmErrC_ok);
    EXPECT_EQ(opened(), before) << "not yet due";

    m_now += 2 * C_Day;
    EXPECT_EQ(OmFeedbackQt::check(nullptr, true), OmErrC_ok);
    EXPECT_EQ(opened(), before) << "a set-up check never opens it";
    EXPECT_EQ(stored(), "06-Jan-2027");

    answer(nullptr);
    EXPECT_EQ(OmFeedbackQt::check(nullptr, false), OmErrC_ok);
    EXPECT_EQ(opened(), before + 1);
    EXPECT_EQ(stored(), "07-Sep-2027") << "eight months on, closed at once or not";
    EXPECT_EQ(OmFeedbackQt::check(nullptr, false), OmErrC_ok);
    EXPECT_EQ(opened(), before + 1);
}

TEST_F(FeedbackTest, EmailGoesToTheSupportAddress)
{
    std::vector<QUrl> mails;
    om_email_hooks().open_url = [&](const QUrl& url) {
        mails.push_back(url);
        return true;
    };
    answer("emailButton");
    ASSERT_EQ(OmFeedbackQt::start(nullptr), OmErrC_ok);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].scheme().toStdString(), "mailto");
    EXPECT_EQ(mails[0].path().toStdString(), omapplication().get_email());
    EXPECT_NE(mails[0].query(QUrl::FullyDecoded).toStdString().find("GuiTest Feedback"),
              std::string::npos);
    EXPECT_EQ(stored(), "") << "opening on request leaves the prompt's date alone";
}

TEST_F(FeedbackTest, NoStoreHereAndTheLogoStaysSmall)
{
    OmFeedbackQt dialog;
    ASSERT_EQ(dialog.update_display(), OmErrC_ok);
    dialog.resize(600, 900);
    dialog.show();
    EXPECT_FALSE(dialog.appStoreFrame->isVisible());
    EXPECT_TRUE(dialog.emailFrame->isVisible());
    guitest::save_screenshot(dialog, "feedback");
}

} // namespace
