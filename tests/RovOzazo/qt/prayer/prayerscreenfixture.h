// Fixture of the prayer screen tests: the ririz screen fixture with makers
// of prayer types, prayers and shortcuts committed as the editors leave
// them, a recorder of the links handed to the desktop, and a grab helper.
#pragma once

#include "../ririzscreenfixture.h"

#include "LibComms/email/omemailhooks.h"
#include "LibGui/qt/modaldriver.h"
#include "RovOzazo/ririz/omdjournal.h"
#include "RovOzazo/ririz/omjournalmgr.h"
#include "RovOzazo/ririz/prayer/omdprayer.h"
#include "RovOzazo/ririz/prayer/omdprayershortcut.h"
#include "RovOzazo/ririz/prayer/omdprayertype.h"
#include "RovOzazo/ririz/prayer/omprayermgr.h"

#include <QUrl>

#include <string>
#include <vector>

namespace prayertest
{

// Gives the prayer tests a ririz with makers for the objects they need, and catches links on their
// way to the desktop. SetUp swaps the open_url hook for one that records into the fixture, and
// TearDown puts the saved hooks back. The makers add an object, open it for edit, fill it and
// commit it, so a test starts from stored data. The current prayer group is static and is
// therefore reset on both sides of a test.
class PrayerScreenFixture : public ririztest::RirizScreenFixture
{
protected:
    void SetUp() override
    {
        RirizScreenFixture::SetUp();
        OmDPrayer::set_currentgroup(-1);
        // Saved before the hook is replaced, so that TearDown can restore the whole set.
        m_savedHooks = om_email_hooks();
        // The link is recorded before the reply is given, so a refused link counts in m_urls as
        // well.
        om_email_hooks().open_url = [this](const QUrl& url) {
            m_urls.push_back(url);
            return m_urlAccepted;
        };
    }
    void TearDown() override
    {
        // The replaced hook captures this, so it must be gone before the fixture is.
        om_email_hooks() = m_savedHooks;
        OmDPrayer::set_currentgroup(-1);
        RirizScreenFixture::TearDown();
    }
    OmPrayerMgr& mgr() { return m_ririz->prayer(); }

    // The defaults serve tests that need just some type; the values are set within the edit, ahead
    // of the commit.
    OmDPrayerType* add_type(const std::string& name, int prayer_count = 5, double maxscore = 20.0)
    {
        OmDPrayerType* t = nullptr;
        EXPECT_EQ(mgr().add_type(t), OmErrC_ok) << last_error();
        EXPECT_EQ(m_ririz->edit_object(t->get_id(), true, -1), OmErrC_ok) << last_error();
        t->set_name(name);
        t->set_prayercount(prayer_count);
        t->set_maxscore(maxscore);
        EXPECT_EQ(m_ririz->commit_object(t->get_id(), "Add"), OmErrC_ok) << last_error();
        return t;
    }
    // A person of -1 makes a prayer that belongs to nobody.
    OmDPrayer* add_prayer(const OmDPrayerType& of, const std::string& title, double urgency = 5.0,
                          int person = -1)
    {
        OmDPrayer* p = nullptr;
        EXPECT_EQ(mgr().add_prayer(p, of.get_id()), OmErrC_ok) << last_error();
        EXPECT_EQ(m_ririz->edit_object(p->get_id(), true, -1), OmErrC_ok) << last_error();
        p->set_summary(title);
        // The urgency lives in the schedule, which is changed in place through edit_schedule().
        p->edit_schedule().set_urgency(urgency);
        p->set_person(person);
        p->set_manualselected(0, 0, false);
        EXPECT_EQ(m_ririz->commit_object(p->get_id(), "Add"), OmErrC_ok) << last_error();
        return p;
    }
    OmDPrayerShortcut* add_shortcut(const std::string& name, OmDPrayerType* attach_to = nullptr)
    {
        OmDPrayerShortcut* s = nullptr;
        EXPECT_EQ(mgr().add_shortcut(s), OmErrC_ok) << last_error();
        EXPECT_EQ(m_ririz->edit_object(s->get_id(), true, -1), OmErrC_ok) << last_error();
        s->set_name(name);
        EXPECT_EQ(m_ririz->commit_object(s->get_id(), "Add"), OmErrC_ok) << last_error();
        // Attaching is by id and follows the commit of the shortcut; the type gets no edit or
        // commit of its own here.
        if (attach_to != nullptr) {
            attach_to->add_shortcut(s->get_id());
        }
        return s;
    }
    OmDPerson* add_person_with_email(const std::string& name, const std::string& email)
    {
        OmDPerson* p = add_person(name);
        // The person is already stored, hence false and the "Edit" label, where new objects take
        // true and "Add".
        EXPECT_EQ(m_ririz->edit_object(p->get_id(), false, -1), OmErrC_ok);
        p->set_email(email);
        EXPECT_EQ(m_ririz->commit_object(p->get_id(), "Edit"), OmErrC_ok) << last_error();
        return p;
    }
    static void grab(QWidget& w, const char* name)
    {
        w.show();
        // Lets the pending layout and paint events run, so that the picture shows the finished
        // widget.
        QApplication::processEvents();
        guitest::save_screenshot(w, name);
    }

    std::vector<QUrl> m_urls;
    // Set to false by a test that wants the desktop to refuse the link.
    bool m_urlAccepted = true;
    OmEmailHooks m_savedHooks;
    // A journal update linked to the prayer, from start for length.
    OmDJournal* add_update(OmDPrayer& prayer, const std::string& title, const OmDate& start,
                           const OmDuration& length)
    {
        OmDJournal* journal = nullptr;
        EXPECT_EQ(m_ririz->journal().add_journal(&prayer, journal), OmErrC_ok) << last_error();
        EXPECT_EQ(m_ririz->edit_object(journal->get_id(), true, -1), OmErrC_ok);
        journal->set_summary(title);
        // The slot runs from start to start plus length, so a caller gives a duration and not an
        // end.
        journal->set_time(OmDateSlot(start, start + length));
        EXPECT_EQ(m_ririz->commit_object(journal->get_id(), "Add"), OmErrC_ok) << last_error();
        return journal;
    }
};

} // namespace prayertest
