// The entry editor as the planner window runs it on a saved project: an
// edit undone gives back the project's text byte for byte, a new entry
// made from the editor's tags page tags the edited entry, and an edit shows
// in the window before the closed editor goes.
#include "commandsfixture.h"

#include "AppDaziruRudiz/qt/entry/createentryqt.h"
#include "AppDaziruRudiz/qt/entry/ririzentryqt.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/framework/omformitemqt.h"
#include "LibGui/qt/framework/omformqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/omdentryeditdetailsqt.h"

#include <QAction>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace
{

class WindowEntryDialogsTest : public CommandsFixture
{
protected:
    static int act(RirizMainQt& w, const std::string& name, const OmIdList& ids)
    {
        w.set_selected(ids);
        return w.dispatch(name);
    }
    static OmIdList ids(std::initializer_list<int> list)
    {
        OmIdList out;
        for (int id : list) {
            out.add(OmId(id, -1, -1));
        }
        return out;
    }
    // The project as it would be written to its file.
    static std::string text(RirizMainQt& w)
    {
        std::ostringstream out;
        EXPECT_EQ(project(w).write(out, 0, true, "", -1), OmErrC_ok) << error_text();
        return out.str();
    }
    static std::string first_difference(const std::string& a, const std::string& b)
    {
        const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
        const std::size_t i = static_cast<std::size_t>(at.first - a.begin());
        const std::size_t from = i > 200 ? i - 200 : 0;
        return "before:\n" + a.substr(from, 400) + "\nafter:\n" + b.substr(from, 400);
    }
    static void edit_title(RirizMainQt& w, int id, const std::string& title)
    {
        script(OmWidgetMgrQt::E_ModalDialog, OmErrC_ok, "", [title](OmDialogQt& d) {
            auto& ed = dynamic_cast<RirizEntryQt&>(d);
            ed.get_details()->titleform_modified("Title", QString::fromStdString(title));
        });
        EXPECT_EQ(act(w, RirizActionMgr::C_ActEdit, ids({id})), OmErrC_ok) << error_text();
        EXPECT_TRUE(omtest::wait_until([&] {
            return project(w).get_undo_operation() == "Edit Entry";
        })) << asked();
    }
};

// The file as an older version wrote it: no calendars at all, so the
// window sets them up for the project and each resource when it opens it.
void strip_calendars(const std::string& file)
{
    std::ifstream in(file);
    std::ostringstream out;
    std::string line;
    int depth = -1;
    while (std::getline(in, line)) {
        if (depth < 0 && line == "@calendar") {
            depth = 0;
            continue;
        }
        if (depth >= 0) {
            depth += line.rfind('{', 0) == 0 ? 1 : line == "}" ? -1 : 0;
            if (depth == 0) {
                depth = -1;
            }
            continue;
        }
        if (line.rfind("!defaultCreated!", 0) != 0) {
            out << line << '\n';
        }
    }
    in.close();
    std::ofstream(file, std::ios::trunc) << out.str();
}

// An edit and its undo give back what the window showed before, calendars
// included: for a file of this version, whose added resources have no
// calendars of their own, and for an older file without any, whose
// calendars the window made when it opened it.
TEST_F(WindowEntryDialogsTest, UndoOfAnEditGivesBackTheProjectByteForByte)
{
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "older file" : "file of this version");
        const std::string file = project_file(older ? "Old.omp" : "Plan.omp");
        if (older) {
            strip_calendars(file);
        }
        RirizMainQt* w = open(file);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->run_full_recalculate(), OmErrC_ok) << error_text();
        const int alpha = entry(*w, "Alpha")->get_id();
        const std::string before = text(*w);
        // Made on opening: the project's calendar and, for the older file,
        // every resource's; otherwise only the Default resource has one.
        std::size_t calendars = 0;
        for (std::size_t at = before.find("!defaultCreated!1"); at != std::string::npos;
             at = before.find("!defaultCreated!1", at + 1)) {
            ++calendars;
        }
        EXPECT_EQ(calendars, older ? 4u : 2u);
        for (const char* title : {"Alpha two", "Alpha three"}) {
            SCOPED_TRACE(title);
            edit_title(*w, alpha, title);
            EXPECT_EQ(project(*w).get_entry_id(alpha)->get_summary(), title);
            ASSERT_EQ(project(*w).get_undo_operation(), "Edit Entry");
            // Undo as the user does: the menu's question answered Yes.
            script(OmWidgetMgrQt::E_ModalMessage, 0, OmMessageBox::C_Yes);
            w->findChild<QAction*>("actionUndo")->trigger();
            ASSERT_TRUE(omtest::wait_until([&] {
                return project(*w).get_entry_id(alpha)->get_summary() == "Alpha";
            })) << asked();
            ASSERT_EQ(w->run_full_recalculate(), OmErrC_ok) << error_text();
            const std::string after = text(*w);
            EXPECT_TRUE(after == before) << first_difference(before, after);
        }
        close_all();
    }
}

// A closed editor lives until its deferred deletion; a field of it that
// finishes late (a focus change) writes nothing into the entry, which a
// later edit may hold or an undo may have loaded anew (the undo test above
// met that as a crash now and then).
TEST_F(WindowEntryDialogsTest, AClosedEditorsLateFieldWritesNothing)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const int alpha = entry(*w, "Alpha")->get_id();
    QPointer<OmDEntryEditDetailsQt> first;
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_ok, "", [&](OmDialogQt& d) {
        auto& ed = dynamic_cast<RirizEntryQt&>(d);
        first = ed.get_details();
        first->titleform_modified("Title", "Alpha two");
    });
    EXPECT_EQ(act(*w, RirizActionMgr::C_ActEdit, ids({alpha})), OmErrC_ok) << error_text();
    ASSERT_TRUE(omtest::wait_until([&] {
        return project(*w).get_undo_operation() == "Edit Entry";
    })) << asked();
    ASSERT_FALSE(first.isNull()) << "the closed editor is already gone";
    // Its field finishes while the same entry is open in a second editor.
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_ok, "", [&](OmDialogQt&) {
        if (!first.isNull()) {
            first->titleform_modified("Title", "Stale");
        }
    });
    EXPECT_EQ(act(*w, RirizActionMgr::C_ActEdit, ids({alpha})), OmErrC_ok) << error_text();
    omtest::wait_until([] { return OmWidgetMgrQt::unscripted_count() == 0; });
    EXPECT_EQ(project(*w).get_entry_id(alpha)->get_summary(), "Alpha two");
}

// Notes, at the first paint of a widget that shows the text looked for,
// whether the editor was still there.
class FirstPaintOf : public QObject
{
public:
    FirstPaintOf(std::function<bool()> shows, const QPointer<RirizEntryQt>& editor)
        : m_shows(std::move(shows)), m_editor(editor)
    {
    }
    bool painted = false;
    bool editorThen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!painted && event->type() == QEvent::Paint && m_shows()) {
            painted = true;
            editorThen = !m_editor.isNull();
        }
        return false;
    }

private:
    std::function<bool()> m_shows;
    const QPointer<RirizEntryQt>& m_editor;
};

// A duration typed into the editor and Return: the tree takes it in place,
// and draws it while the closed editor is still there (its hundreds of
// widgets go a turn later, not before the window's update and redraw);
// then the editor goes, and the window's updates run again.
TEST_F(WindowEntryDialogsTest, AnEditIsDrawnBeforeItsEditorGoes)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    design_size(*w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    auto* tree = w->findChild<RirizTreeQt*>("treeView");
    // The rows as the wider window lays them out.
    tree->doItemsLayout();
    QApplication::processEvents();
    ASSERT_NE(tree, nullptr);
    const std::vector<int>& columns = tree->get_columns();
    const auto at = std::find(columns.begin(), columns.end(), 4);
    ASSERT_NE(at, columns.end()) << "the tree shows durations";
    const int durationColumn = static_cast<int>(at - columns.begin());
    RirizEntry* alpha = entry(*w, "Alpha");
    ASSERT_NE(alpha, nullptr);
    QTreeWidgetItem* row = tree->get_item(OmId(alpha->get_id(), -1, -1));
    ASSERT_NE(row, nullptr);
    const QPoint cell = tree->visualItemRect(row).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cell);
    ASSERT_TRUE(omtest::wait_until([&] { return tree->currentItem() == row; }));
    const auto shown = [&] {
        const QTreeWidgetItem* now = tree->get_item(OmId(alpha->get_id(), -1, -1));
        return now != nullptr ? now->text(durationColumn) : QString();
    };

    QPointer<RirizEntryQt> editor;
    bool typed = false;
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_ok, "", [&](OmDialogQt& d) {
        editor = dynamic_cast<RirizEntryQt*>(&d);
        ASSERT_FALSE(editor.isNull());
        QCoreApplication::processEvents();
        OmFormItemQt* item = editor->get_details()->ui.variableForm->get_item_by_tag("Duration");
        ASSERT_NE(item, nullptr);
        QWidget* field = item->get_widget();
        ASSERT_NE(field, nullptr);
        QApplication::setActiveWindow(editor);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, "5:00");
        typed = true;
        QTest::keyClick(field, Qt::Key_Return);
    });
    FirstPaintOf drawn([&] { return shown().startsWith("05:00"); }, editor);
    tree->viewport()->installEventFilter(&drawn);
    // The double click goes in from a running event loop, as in the
    // program: the closed editor's deferred deletion then takes its turn in
    // the order it was posted, among the window's update and paints.
    QEventLoop loop;
    QTimer::singleShot(0, &loop,
                       [&] { QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, cell); });
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (drawn.painted && editor.isNull()) {
            loop.quit();
        }
    });
    look.start(1);
    QTimer::singleShot(omtest::C_EventWaitMs, &loop, &QEventLoop::quit);
    loop.exec();
    look.stop();
    tree->viewport()->removeEventFilter(&drawn);
    ASSERT_TRUE(drawn.painted) << asked() << shown().toStdString();
    EXPECT_TRUE(typed);
    EXPECT_EQ(alpha->get_due().get_duration_orig(), OmDuration(5 * 3600));
    EXPECT_EQ(tree->get_item(OmId(alpha->get_id(), -1, -1)), row) << "the row took it in place";
    EXPECT_TRUE(drawn.editorThen) << "the editor went before the window drew the edit";
    EXPECT_TRUE(editor.isNull()) << "the editor stays";
    EXPECT_FALSE(w->is_periodic_paused());
    shoot(*w, "edit_drawn_before_editor_goes");
}

// The tags page's add button opens the window's create dialog; the new
// entry's editor ends with OK and the edited entry is tagged with it. A
// cancelled new entry tags nothing.
TEST_F(WindowEntryDialogsTest, ANewEntryMadeFromTheTagsPageTagsTheEditedEntry)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const int alpha = entry(*w, "Alpha")->get_id();
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "new entry kept" : "new entry cancelled");
        const int entries = project(*w).get_nentries();
        bool visible = false;
        bool emptied = false;
        std::vector<int> tags;
        const int result = keep ? OmErrC_ok : OmErrC_okCancel;
        script(OmWidgetMgrQt::E_ModalDialog, OmErrC_ok, "", [&](OmDialogQt& d) {
            auto& ed = dynamic_cast<RirizEntryQt&>(d);
            visible = !ed.addEntryButton->isHidden();
            ed.tagFilterField->setText("Some");
            // The create dialog, where it asks (the first place, then the
            // first kind), and the new entry's editor, which comes either
            // from the dialog or at once when there is nothing to choose.
            std::function<void(OmDialogQt&)> answer = [&](OmDialogQt& d) {
                if (auto* added = dynamic_cast<RirizEntryQt*>(&d)) {
                    added->get_details()->titleform_modified("Title", "Newcomer");
                    return;
                }
                auto& create = dynamic_cast<CreateEntryQt&>(d);
                for (int pass = 0; pass < 2 && !create.is_closing(); ++pass) {
                    OmTreeWidgetQt* list = create.createList;
                    if (list->topLevelItemCount() == 0) {
                        return;
                    }
                    const int row = 0;
                    const int before = project(*w).get_nentries();
                    list->m_selected.clear();
                    list->m_selected.add(list->get_item_id(list->topLevelItem(row)));
                    script(OmWidgetMgrQt::E_ModalDialog, result, "", answer);
                    create.list_selected();
                    if (project(*w).get_nentries() != before) {
                        return;
                    }
                    // Nothing made yet: the answer waits for the next step.
                    OmWidgetMgrQt::Answer unused;
                    OmWidgetMgrQt::take_answer(OmWidgetMgrQt::E_ModalDialog, "", unused);
                }
            };
            script(OmWidgetMgrQt::E_ModalDialog, result, "", answer);
            ed.addEntryButton->click();
            omtest::wait_until([&] { return ed.tagFilterField->text().isEmpty(); });
            emptied = ed.tagFilterField->text().isEmpty();
            tags = ed.get_entry().get_tags();
        });
        if (!keep) {
            script(OmWidgetMgrQt::E_ModalMessage, 0, OmMessageBox::C_Yes);
        }
        EXPECT_EQ(act(*w, RirizActionMgr::C_ActEdit, ids({alpha})), OmErrC_ok) << error_text();
        ASSERT_TRUE(omtest::wait_until([&] { return OmWidgetMgrQt::unscripted_count() == 0; }));
        EXPECT_TRUE(visible);
        EXPECT_TRUE(emptied) << asked();
        RirizEntry* made = entry(*w, "Newcomer");
        if (!keep) {
            EXPECT_TRUE(made == nullptr || made->get_obj_state() == OmDBObject::E_StateDeleted);
            EXPECT_TRUE(tags.empty());
            EXPECT_EQ(project(*w).get_nentries(), entries);
            continue;
        }
        ASSERT_NE(made, nullptr) << asked();
        EXPECT_EQ(tags, std::vector<int>{made->get_id()});
        EXPECT_EQ(project(*w).get_entry_id(alpha)->get_tags(), std::vector<int>{made->get_id()});
        EXPECT_EQ(project(*w).get_undo_operation(), "Edit Entry");
    }
}

} // namespace
