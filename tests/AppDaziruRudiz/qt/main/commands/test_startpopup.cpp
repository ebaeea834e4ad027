// The notification pop-up is for a user working in another program: a
// project opened with something overdue shows the warning in its bar, and
// the pop-up does not come up over the window the user has just opened;
// once the user has left the program, a new warning comes up in it.
#include "commandsfixture.h"

#include "LibGui/qt/dialogs/omnotifybarqt.h"
#include "LibGui/qt/dialogs/omnotifydialogqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include "AppDaziruRudiz/ririz/entry/entrydue.h"

#include <QApplication>
#include <QEvent>

#include <string>
#include <vector>

namespace
{

// Counts the showings of the pop-up, however briefly it is up.
class PopupWatch : public QObject
{
public:
    PopupWatch() { qApp->installEventFilter(this); }
    ~PopupWatch() override { qApp->removeEventFilter(this); }
    PopupWatch(const PopupWatch&) = delete;
    PopupWatch& operator=(const PopupWatch&) = delete;
    int shown = 0;
    std::string text;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* popup = qobject_cast<OmNotifyDialogQt*>(watched)) {
                ++shown;
                text = popup->notificationMessage->text().toStdString();
            }
        }
        return false;
    }
};

class StartPopupTest : public CommandsFixture
{
protected:
    // The project with Alpha due yesterday evening.
    std::string overdue_file()
    {
        const std::string file = project_file();
        Zizev p;
        EXPECT_EQ(p.load(file, false, "", false, false, false), OmErrC_ok) << error_text();
        for (int i = 0; i < p.get_nentries(); ++i) {
            RirizEntry* e = p.get_entry_index(i);
            if (e->get_summary() == "Alpha") {
                e->edit_due().set_due_orig(OmDate(2027, 0, 1, 17, 0, 0, 0, 0));
                e->mark_changed("test", true);
            }
        }
        EXPECT_EQ(p.save(true, true, false), OmErrC_ok) << error_text();
        EXPECT_EQ(p.unload(), OmErrC_ok);
        return file;
    }
    static std::vector<std::string> bar_rows(RirizMainQt& w)
    {
        std::vector<std::string> out;
        if (auto* bar = w.findChild<OmNotifyBarQt*>("notifyBar")) {
            OmTreeWidgetQt* tree = bar->get_tree();
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                out.push_back(tree->topLevelItem(i)->text(0).toStdString());
            }
        }
        return out;
    }
    static bool lists(RirizMainQt& w, const std::string& row)
    {
        const std::vector<std::string> rows = bar_rows(w);
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }
};

TEST_F(StartPopupTest, TheWindowJustOpenedIsNotCoveredByThePopUp)
{
    const std::string file = overdue_file();
    PopupWatch watch;
    start_app({file});
    RirizMainQt* w = ProgramFixture::open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(omtest::wait_until([&] { return lists(*w, "OVERDUE: Alpha"); })) << asked();
    ASSERT_TRUE(omtest::wait_until([&] { return w->isActiveWindow(); }));
    EXPECT_EQ(watch.shown, 0) << "the pop-up came over the window: " << watch.text;

    // The user goes to another program; a new warning comes up in the pop-up.
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    RirizEntry* beta = entry(*w, "Beta");
    ASSERT_NE(beta, nullptr);
    beta->edit_due().set_due_orig(OmDate(2027, 0, 2, 17, 0, 0, 0, 0));
    beta->edit_due().recalculate_due();
    beta->mark_changed("test", true);
    ASSERT_EQ(w->run_full_recalculate(), OmErrC_ok) << error_text();
    ASSERT_EQ(w->on_db_changed(), OmErrC_ok) << error_text();
    ASSERT_TRUE(omtest::wait_until([&] { return lists(*w, "OVERDUE: Beta"); })) << asked();
    EXPECT_TRUE(omtest::wait_until([&] { return watch.shown > 0; })) << "no pop-up";
}

} // namespace
