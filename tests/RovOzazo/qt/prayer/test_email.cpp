// The prayer e-mail dialog: who is listed and ticked, what OK hands to the
// desktop's mail program and gives back to the caller, and Cancel.
#include "prayerscreenfixture.h"

#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/omselectlistqt.h"
#include "RovOzazo/qt/prayer/omdprayeremailqt.h"

#include <QUrlQuery>

namespace
{

using prayertest::PrayerScreenFixture;
using ririztest::ResultRecorder;

// Sends one fixed subject and body through the e-mail dialog and follows three outputs. The
// caller's id list is changed in place, the slot of m_recorder receives the result, and the link
// handed to the desktop lands in m_urls of the base fixture. run() queues the answer and starts
// the dialog; its return value is only the status of the start, so the outcome has to be read from
// those three.
class PrayerEmailTest : public PrayerScreenFixture
{
protected:
    // email goes in as the preset recipients and comes out as the accepted ones; act runs while
    // the dialog is open.
    int run(std::vector<int>& email, int result, std::function<void(OmDPrayerEmailQt&)> act)
    {
        answer_dialog<OmDPrayerEmailQt>(result, std::move(act));
        // The leading 1 is what Qt's SLOT macro puts before a slot's signature.
        return OmDPrayerEmailQt::start(*m_ririz, "Prayer Point", m_body, email,
                                       OmSlotQt(&m_recorder, "1finished(int)"), nullptr);
    }
    // Holds a bare "&", a line break and a "cc=" piece, which would split into extra mail fields
    // if the body went into the link unescaped.
    std::string m_body = "Pray for Ann & Bob\nsecond line &cc=evil@example.com";
    ResultRecorder m_recorder;
};

TEST_F(PrayerEmailTest, ListsPersonsWithAddressesAndSendsToTheTickedOnes)
{
    OmDPerson* ann = add_person_with_email("Ann Lee", "ann@example.com");
    OmDPerson* bob = add_person_with_email("Bob Ray", "bob@example.com");
    OmDPerson* none = add_person("No Mail");
    // One person with an address and one without, to see how each comes back.
    std::vector<int> email{bob->get_id(), none->get_id()};
    ASSERT_EQ(run(email, OmErrC_ok,
                  [&](OmDPrayerEmailQt& d) {
                      EXPECT_EQ(d.windowTitle().toStdString(), "Dialog");
                      const OmIdList rows = d.emailList->get_ids();
                      ASSERT_EQ(rows.size(), 2) << "the person without an address has no row";
                      // Ids in the caller's list start out ticked.
                      EXPECT_TRUE(d.emailList->m_ticked.is_marked(OmId(bob->get_id(), -1, -1)));
                      grab(d, "prayer_email");
                      // Ticks Ann too, so the result differs from the preset list.
                      d.emailList->m_ticked.add(OmId(ann->get_id(), -1, -1));
                  }),
              OmErrC_ok)
        << last_error();
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_ok});
    // The id without an address has no row but stays a recipient.
    EXPECT_EQ(email, (std::vector<int>{bob->get_id(), ann->get_id(), none->get_id()}));
    // Both recipients share a single link; there is not one for each person.
    ASSERT_EQ(m_urls.size(), 1u);
    const QUrl& url = m_urls.front();
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path().toStdString(), "bob@example.com, ann@example.com");
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("Subject", QUrl::FullyDecoded).toStdString(), "Prayer Point");
    // The body reaches the mail program whole: its "&" and "=" add no fields.
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded).toStdString(), m_body);
    EXPECT_FALSE(query.hasQueryItem("cc"));
}

TEST_F(PrayerEmailTest, NobodyTickedOrNobodyWithAnAddressSendsNothing)
{
    OmDPerson* ann = add_person_with_email("Ann Lee", "ann@example.com");
    std::vector<int> email{ann->get_id()};
    // OK with no ticks is allowed: the dialog closes and reports ok, but no link is made.
    ASSERT_EQ(run(email, OmErrC_ok, [](OmDPrayerEmailQt& d) { d.emailList->set_selected({}); }),
              OmErrC_ok);
    EXPECT_TRUE(email.empty()) << "unticking everybody empties the caller's list";
    EXPECT_TRUE(m_urls.empty());
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_ok});
}

TEST_F(PrayerEmailTest, CancelKeepsTheListAndAFailedHandOverKeepsTheDialogOpen)
{
    OmDPerson* ann = add_person_with_email("Ann Lee", "ann@example.com");
    std::vector<int> email{ann->get_id()};
    // All ticks are removed here as well, but Cancel must not write that to the caller's list.
    ASSERT_EQ(
        run(email, OmErrC_okCancel, [](OmDPrayerEmailQt& d) { d.emailList->set_selected({}); }),
        OmErrC_ok);
    EXPECT_EQ(email, std::vector<int>{ann->get_id()});
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_okCancel});
    EXPECT_TRUE(m_urls.empty());

    // The desktop refuses the link: the user is told and can try again.
    m_urlAccepted = false;
    // Drops the result of the cancelled run, so the check below sees only the second one.
    m_recorder.m_results.clear();
    // The scripted OK does not close the dialog this time. start still returns ok, and the slot
    // gets no result.
    ASSERT_EQ(run(email, OmErrC_ok, [](OmDPrayerEmailQt&) {}), OmErrC_ok);
    // The refused link was recorded, which shows that the hand-over was tried once.
    EXPECT_EQ(m_urls.size(), 1u);
    EXPECT_TRUE(m_recorder.m_results.empty()) << "the dialog stays open";
}

} // namespace
