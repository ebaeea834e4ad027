// Fixture of the ririz screen tests: the editor fixture of the window
// framework (test application, scripted modal runs, fixed clock and plain
// locale), the ririz classes registered, an empty loaded ririz, and helpers
// that add entries the way the entry editor leaves them (committed).
#pragma once

#include "LibGui/qt/editorfixture.h"
#include "LibGui/qt/modaldriver.h"
#include "common/omtestutil.h"

#include "LibCore/error/omerrdetails.h"
#include "LibCore/error/omerrorhooks.h"
#include "LibDate/date/omdateslot.h"
#include "LibGui/qt/framework/omdialogqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibObject/object/omid.h"
#include "RovOzazo/ririz/omdevent.h"
#include "RovOzazo/ririz/omdgroup.h"
#include "RovOzazo/ririz/omdjournal.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/omeventmgr.h"
#include "RovOzazo/ririz/omjournalmgr.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/omririzregister.h"
#include "RovOzazo/ririz/zazorad.h"
#include "tests/common/omtestscreen.h"

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ririztest
{

// Receives the results a started screen hands to its caller's slot.
class ResultRecorder : public QObject
{
    Q_OBJECT
public:
    std::vector<int> m_results;
    int m_plain = 0;
    std::vector<int> m_ids;
public Q_SLOTS:
    void finished(int result) { m_results.push_back(result); }
    void chosen(OmId id) { m_ids.push_back(id.m_id); }
    void plain() { ++m_plain; }
};

// While it lives, the texts the error box would show the user are kept
// here instead of shown.
class ShownErrors
{
public:
    ShownErrors() : m_saved(om_error_hooks().error_dialog), m_ui(get_omerror()->get_errorui())
    {
        get_omerror()->set_errorui(true);
        om_error_hooks().error_dialog = [this](const OmErrDetails& record, int) {
            m_texts.push_back(record.get_details(OmErrAsp_User));
            return static_cast<int>(OmErrC_ok);
        };
    }
    ~ShownErrors()
    {
        om_error_hooks().error_dialog = m_saved;
        get_omerror()->set_errorui(m_ui);
    }
    ShownErrors(const ShownErrors&) = delete;
    ShownErrors& operator=(const ShownErrors&) = delete;
    // The texts shown since the last call.
    std::vector<std::string> take()
    {
        std::vector<std::string> texts;
        texts.swap(m_texts);
        return texts;
    }

private:
    std::function<int(const OmErrDetails&, int)> m_saved;
    bool m_ui;
    std::vector<std::string> m_texts;
};

class RirizScreenFixture : public guitest::EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        om_ririz_register_classes();
        // A file of its own: only a journal keeps the undo steps.
        m_ririz = std::make_unique<ZaZorad>("Zizev");
        ASSERT_EQ(m_ririz->create(temp_path("screens.zz"), false), OmErrC_ok) << last_error();
    }
    void TearDown() override
    {
        // Screens left open by a failing test go before their ririz.
        guitest::close_dialogs();
        if (m_ririz != nullptr && !m_ririz->get_filename().empty()) {
            m_ririz->unload();
        }
        m_ririz.reset();
        EditorFixture::TearDown();
    }

    OmDEvent* add_event(const std::string& title, const OmDate& start, int hours = 1)
    {
        OmDEvent* event = nullptr;
        EXPECT_EQ(m_ririz->eventE().add_event(m_ririz.get(), event), OmErrC_ok) << last_error();
        EXPECT_EQ(m_ririz->edit_object(event->get_id(), true, -1), OmErrC_ok);
        event->set_summary(title);
        event->set_time(OmDateSlot(start, start + OmDuration(hours * 3600)));
        EXPECT_EQ(m_ririz->commit_object(event->get_id(), "Add"), OmErrC_ok) << last_error();
        return event;
    }
    OmDJournal* add_journal(const std::string& title, const OmDate& start,
                            const std::string& text = "")
    {
        OmDJournal* journal = nullptr;
        EXPECT_EQ(m_ririz->journal().add_journal(m_ririz.get(), journal), OmErrC_ok)
            << last_error();
        EXPECT_EQ(m_ririz->edit_object(journal->get_id(), true, -1), OmErrC_ok);
        journal->set_summary(title);
        journal->set_text(text);
        journal->set_time(OmDateSlot(start, start + OmDuration(3600)));
        EXPECT_EQ(m_ririz->commit_object(journal->get_id(), "Add"), OmErrC_ok) << last_error();
        return journal;
    }
    OmDPerson* add_person(const std::string& name)
    {
        OmDPerson* person = nullptr;
        EXPECT_EQ(m_ririz->person().add_person(person, name), OmErrC_ok) << last_error();
        EXPECT_EQ(m_ririz->edit_object(person->get_id(), true, -1), OmErrC_ok);
        EXPECT_EQ(m_ririz->commit_object(person->get_id(), "Add"), OmErrC_ok) << last_error();
        return person;
    }
    OmDGroup* add_group(const std::string& name)
    {
        OmDGroup* group = nullptr;
        EXPECT_EQ(m_ririz->person().add_group(group), OmErrC_ok) << last_error();
        EXPECT_EQ(m_ririz->edit_object(group->get_id(), true, -1), OmErrC_ok);
        group->set_summary(name);
        EXPECT_EQ(m_ririz->commit_object(group->get_id(), "Add"), OmErrC_ok) << last_error();
        return group;
    }

    template <class D> static void answer_dialog(int result, std::function<void(D&)> act)
    {
        omtest::answer_dialog<D>(result, std::move(act));
    }
    static void answer_message(const std::string& option) { omtest::answer_message(option); }
    // Runs the events until the condition holds (five seconds at most).
    static bool wait_until(const std::function<bool()>& done)
    {
        return QTest::qWaitFor(done, omtest::C_EventWaitMs);
    }

    std::unique_ptr<ZaZorad> m_ririz;
};

} // namespace ririztest
