// The planner's display data: which icon an entry gets by its type, state
// and owner, icons by exact image name, and display colours as opaque
// toolkit colours.
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibGui/base/omcolour.h"
#include "tests/AppDaziruRudiz/qt/viewsfixture.h"

#include <QImage>

#include <string>

namespace
{

// Compares icons by what they draw: of() asks for the icon of an entry, named() for that of an
// image name, and the two results must match byte for byte.
class QtDataTest : public ViewsFixture
{
protected:
    void SetUp() override
    {
        ViewsFixture::SetUp();
        build_project();
        m_bob = add_resource(*m_project, "bob");
        // update_vars works out the calculated owners. The next line makes sure that Beta is
        // ann's, because the checks for own and another's icons start from that.
        ASSERT_EQ(m_project->update_vars(-1, true), OmErrC_ok);
        ASSERT_EQ(m_beta->get_props().get_resource_calc(), m_ann->get_id());
    }

    // Icons have no equality: two are the same when they draw the same.
    static QByteArray drawn(const QIcon& icon)
    {
        // A missing icon becomes an empty array, so two missing ones would compare equal. The
        // tables of images below therefore also check that the result is not empty.
        if (icon.isNull()) {
            return QByteArray();
        }
        const QImage image = icon.pixmap(16, 16).toImage();
        // This constructor copies the bytes, so the result stays valid after image is gone.
        return QByteArray(reinterpret_cast<const char*>(image.constBits()),
                          static_cast<int>(image.sizeInBytes()));
    }
    static QByteArray named(const std::string& name)
    {
        return drawn(RirizQtData::instance().get_icon(name));
    }
    QByteArray of(const RirizEntry& e, bool derived, bool plain, bool pending, int user) const
    {
        return drawn(RirizQtData::instance().get_icon(e, derived, plain, pending, user));
    }

    Resource* m_bob = nullptr;
};

TEST_F(QtDataTest, TaskAndAppointmentIconsFollowStateAndOwner)
{
    const int ann = m_ann->get_id();
    const int bob = m_bob->get_id();
    // Beta: ann's, incomplete, nothing it waits for, no start-after date.
    ASSERT_FALSE(m_beta->is_complete());
    ASSERT_TRUE(m_beta->is_active());
    struct Case {
        const char* what;
        bool plain;
        bool pending;
        int user;
        const std::string& image;
    };
    // All rows ask about the same entry; only plain, pending and the asking user change. Plain
    // wins over the other two: with pending set and bob asking, the ordinary image still comes
    // back.
    const Case cases[] = {
        {"own, active", false, false, ann, RirizDisplay::C_TodoImage},
        {"own, shown pending", false, true, ann, RirizDisplay::C_TodoImagePend},
        {"plain whatever the state", true, true, bob, RirizDisplay::C_TodoImage},
        {"another's, active", false, false, bob, RirizDisplay::C_TodoImageOther},
        {"another's, shown pending", false, true, bob, RirizDisplay::C_TodoImageOtherPend},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(of(*m_beta, false, c.plain, c.pending, c.user), named(c.image)) << c.what;
        EXPECT_FALSE(named(c.image).isEmpty()) << c.what;
    }

    // A session bob booked on ann's task makes it bob's own too.
    m_beta->edit_spent().edit_session().add(
        OmDateSlot(OmDate(2027, 0, 4, 9, 0, 0, 0, 0), OmDate(2027, 0, 4, 10, 0, 0, 0, 0)), bob);
    // The same call gave the image for another's task in the table above; the booked session is
    // the only difference.
    EXPECT_EQ(of(*m_beta, false, false, false, bob), named(RirizDisplay::C_TodoImage));
    // So does a descendant that is bob's: Alpha holds A1, which bob worked on.
    m_a1->edit_spent().edit_session().add(
        OmDateSlot(OmDate(2027, 0, 4, 9, 0, 0, 0, 0), OmDate(2027, 0, 4, 10, 0, 0, 0, 0)), bob);
    EXPECT_TRUE(m_alpha->resource_used(bob));

    m_beta->set_completion(100, true);
    ASSERT_TRUE(m_beta->is_complete());
    EXPECT_EQ(of(*m_beta, false, false, false, ann), named(RirizDisplay::C_TodoImageDone));

    // The meeting, completed, is nobody's: another person's completed
    // appointment for ann, the plain appointment icon when asked plain.
    m_meeting->edit_props().set_resource_orig(m_bob->get_id());
    // The new owner is set as the original value, and update_vars has to run before the icons can
    // follow it.
    ASSERT_EQ(m_project->update_vars(-1, true), OmErrC_ok);
    m_meeting->set_completion(100, true);
    EXPECT_EQ(of(*m_meeting, false, false, false, ann),
              named(RirizDisplay::C_AppointmentImageOtherDone));
    // Same entry and same user as in the check before. Plain takes both the owner and the
    // completion out of the choice.
    EXPECT_EQ(of(*m_meeting, false, true, false, ann), named(RirizDisplay::C_AppointmentImage));
    EXPECT_EQ(of(*m_meeting, false, false, false, bob),
              named(RirizDisplay::C_AppointmentImageDone));
}

TEST_F(QtDataTest, AFolderOfTasksDrawsAsATaskByItsDerivedType)
{
    RirizEntry* folder = add_entry(*m_project, nullptr, 'O', "Folder");
    RirizEntry* inner = add_entry(*m_project, folder, 'T', "Inner");
    inner->edit_props().set_resource_orig(m_ann->get_id());
    // Refreshed once the child is in place: the folder then counts as 'T' by its derived type,
    // although it was added as 'O'.
    folder->update_derived_type();
    ASSERT_EQ(m_project->update_vars(-1, true), OmErrC_ok);
    ASSERT_EQ(folder->get_derived_entrytype(), 'T');
    EXPECT_EQ(of(*folder, false, false, false, m_ann->get_id()),
              named(RirizDisplay::C_ObjectImage));
    // Only the derived flag differs from the call above; it picks the type by which the folder is
    // drawn.
    EXPECT_EQ(of(*folder, true, false, false, m_ann->get_id()), named(RirizDisplay::C_TodoImage));
}

TEST_F(QtDataTest, LettersWithoutAnImageDrawBlank)
{
    for (char type : {'N', 'B', 'Y', 'Z'}) {
        RirizEntry* e = add_entry(*m_project, nullptr, type, std::string(1, type));
        EXPECT_TRUE(RirizQtData::instance().get_icon(*e, false, false, false, -1).isNull()) << type;
    }
    for (char type : {'D', 'J', 'L', 'O', 'P'}) {
        RirizEntry* e = add_entry(*m_project, nullptr, type, std::string(1, type));
        EXPECT_EQ(of(*e, false, false, false, -1), named(RirizDisplay::get_image(type))) << type;
        // Without this check an image missing on both sides would pass the comparison above.
        EXPECT_FALSE(of(*e, false, false, false, -1).isEmpty()) << type;
    }
}

TEST_F(QtDataTest, NamesMatchExactly)
{
    EXPECT_FALSE(RirizQtData::instance().get_icon(RirizDisplay::C_TimeSpentImage).isNull());
    // A name with a file ending and one in small letters both give a null icon, so the lookup
    // neither trims nor folds the name it is given.
    EXPECT_TRUE(RirizQtData::instance().get_icon("TimeSpent.png").isNull());
    EXPECT_TRUE(RirizQtData::instance().get_icon("timespent").isNull());
    EXPECT_TRUE(RirizQtData::instance().get_icon("").isNull());
}

TEST_F(QtDataTest, ColoursArePercentsTruncatedAndOpaque)
{
    // Worked by hand: 50 % of 255 is 127.5, truncated to 127; opacity is
    // not a channel of the view's colour.
    struct Case {
        OmColour in;
        bool valid;
        int r, g, b;
    };
    // Channels come in as percent and go out as 0 to 255: 75 % of 255 is 191.25, cut to 191, and
    // 40 % is exactly 102. A channel outside 0 to 100, such as 101 or -1, makes the whole colour
    // invalid and is not pulled back into the range.
    const Case cases[] = {
        {OmColour(100, 0, 50, 100), true, 255, 0, 127},
        {OmColour(100, 0, 50, 40), true, 255, 0, 127},
        {OmColour(100, 75, 40, 100), true, 255, 191, 102},
        {OmColour(101, 0, 0, 100), false, 0, 0, 0},
        {OmColour(0, -1, 0, 100), false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const QColor q = RirizQtData::to_colour(c.in);
        // Fatal, so the channels are compared only when the validity is as expected; those of an
        // invalid colour are not looked at.
        ASSERT_EQ(q.isValid(), c.valid) << c.in.get_red() << " " << c.in.get_opacity();
        if (c.valid) {
            EXPECT_EQ(q.red(), c.r);
            EXPECT_EQ(q.green(), c.g);
            EXPECT_EQ(q.blue(), c.b);
            // This holds for the row with opacity 40 too, which otherwise gives the same colour as
            // the row with 100.
            EXPECT_EQ(q.alpha(), 255);
        }
    }
}

} // namespace
