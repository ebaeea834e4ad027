// Fixture of the entry dialog tests: the editor fixture of the window
// framework (scripted modal runs, fixed clock, plain locale), the planner
// classes and images registered, a project with a file (so it keeps undo
// steps) holding a few entries, and the project's whole text for checking
// that a cancelled dialog changed nothing.
#pragma once

#include "LibGui/qt/editorfixture.h"
#include "common/omtestutil.h"

#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/ririzregister.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibDate/date/omdateslot.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "LibGui/qt/framework/omdialogqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibObject/object/omid.h"
#include "LibObject/object/omidlist.h"
#include "common/omtestscreen.h"

#include <QApplication>
#include <QDir>
#include <QObject>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace entrydlgtest
{

// Receives what a started dialog hands to its caller's slots.
class Recorder : public QObject
{
    Q_OBJECT
public:
    // Stays empty when a dialog was refused and never ran, which is how tests tell a refusal from
    // a cancel.
    std::vector<int> m_results;
    std::vector<int> m_ids;
public Q_SLOTS:
    // Connected by its text signature, so renaming it or changing its parameter breaks the tests
    // at run time and not at compile time.
    void finished(int result) { m_results.push_back(result); }
    void picked(int id) { m_ids.push_back(id); }
};

// Receives the entries the quick note window hands on.
class NoteReceiver : public QObject
{
    Q_OBJECT
public:
    std::vector<int> m_created;
    std::vector<int> m_gone;
public Q_SLOTS:
    // Keeps just the first part of the id.
    void create(OmId id) { m_created.push_back(id.m_id); }
    void go(OmId id) { m_gone.push_back(id.m_id); }
};

// Owns one project, the display built on it and a current user, ann. Tests add entries, call
// complete_operation() to close the step, queue an answer and then start the dialog.
class EntryDlgFixture : public guitest::EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        om_planner_register_classes();
        om_register_metatypes();
        RirizQtData::install_images();
        om_messagebox_test_messages().clear();
        m_project = std::make_unique<Zizev>();
        // A failure here leaves SetUp() early, so the display and ann do not exist; TearDown()
        // therefore checks what it unloads.
        ASSERT_EQ(m_project->create(temp_path("plan.omp"), false), OmErrC_ok) << last_error();
        m_display = std::make_unique<RirizDisplay>(*m_project);
        m_ann = add_resource("ann");
        // The current user lives in a shared instance that outlasts the fixture, so the former one
        // is kept for TearDown().
        m_savedUser = RirizQtData::instance().get_user();
        RirizQtData::instance().set_user(m_ann->get_id());
        // Closes the set-up as its own undo step, so a test's changes do not join it.
        m_project->complete_operation("Set up");
    }
    void TearDown() override
    {
        // Dialogs close first, as they work on the project; the display goes next, since it was
        // built on a reference to the project.
        guitest::close_dialogs();
        RirizQtData::instance().set_user(m_savedUser);
        m_display.reset();
        if (m_project != nullptr) {
            m_project->unload();
        }
        m_project.reset();
        EditorFixture::TearDown();
    }

    RirizEntry* add_entry(RirizEntry* parent, char type, const std::string& title)
    {
        auto* entry = new RirizEntry;
        entry->set_entrytype(type);
        entry->set_summary(title);
        // A null parent puts the entry directly under the project. The casts give both branches
        // one type. The step is left open, so the caller decides with complete_operation() which
        // additions belong together.
        OmDBObject* owner = parent != nullptr ? static_cast<OmDBObject*>(parent)
                                              : static_cast<OmDBObject*>(m_project.get());
        EXPECT_EQ(m_project->add_object(entry, owner, ZaZorad::C_EntryTag, "", -1, "Add entry", -1),
                  OmErrC_ok)
            << last_error();
        return entry;
    }
    Resource* add_resource(const std::string& name)
    {
        auto* resource = new Resource;
        resource->set_username(name);
        EXPECT_EQ(m_project->add_object(resource, m_project.get(), ZaZorad::C_ResourceTag, "", -1,
                                        "Add resource", -1),
                  OmErrC_ok)
            << last_error();
        return resource;
    }
    // Deleted objects stay known by id, marked deleted.
    static bool gone(const OmDBObject* object)
    {
        // Only reads the state, so it relies on the project still holding the deleted object.
        return object == nullptr || object->get_obj_state() == OmDBObject::E_StateDeleted;
    }
    // The project as it would be written to its file.
    std::string project_text() const
    {
        // Writes to memory and leaves the file alone. Comparing this text before and after a
        // dialog catches a change anywhere in what is written.
        std::ostringstream out;
        EXPECT_EQ(m_project->write(out, 0, true, "", -1), OmErrC_ok) << last_error();
        return out.str();
    }

    template <class D> static void answer_dialog(int result, std::function<void(D&)> act)
    {
        // Must be queued before the dialog starts. The action then runs inside the dialog's modal
        // run, so anything it captures by reference has to live until that run returns.
        omtest::answer_dialog<D>(result, std::move(act));
    }
    static void answer_message(const std::string& option) { omtest::answer_message(option); }
    static bool wait_until(const std::function<bool()>& done)
    {
        // Keeps processing events while it polls, and returns false once the time limit passes.
        return QTest::qWaitFor(done, omtest::C_EventWaitMs);
    }
    static const std::vector<std::string>& messages() { return om_messagebox_test_messages(); }
    static void shoot(QWidget& w, const char* name) { omtest::shoot(w, name); }
    static OmIdList ids_of(std::initializer_list<const RirizEntry*> entries)
    {
        OmIdList list;
        for (const RirizEntry* e : entries) {
            // The pointers must not be null; the other two parts of each id are left at -1.
            list.add(e->get_id(), -1, -1);
        }
        return list;
    }

    std::unique_ptr<Zizev> m_project;
    std::unique_ptr<RirizDisplay> m_display;
    // Owned by the project, so not to be used after unload.
    Resource* m_ann = nullptr;
    Recorder m_recorder;

private:
    int m_savedUser = -1;
};

} // namespace entrydlgtest
