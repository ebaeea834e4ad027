// Fixture of the calorie window tests: a ririz with a realistic few days of
// meals, foods and records under the frozen clock (Monday 15 March 2027,
// 10:30 UTC), the invented food table of the fixtures, and the window
// started the way the load sequence starts it.
#pragma once

#include "tests/RovOzazo/qt/ririzscreenfixture.h"

#include "LibCore/param/omparam.h"
#include "LibDate/date/omdateutils.h"
#include "RovOzazo/qt/cal/omcalmainqt.h"
#include "RovOzazo/qt/cal/omcalmainqtimpl.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcalpage.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "RovOzazo/ririz/cal/omdmeasurement.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "RovOzazo/ririz/cal/omnuttab.h"
#include "common/omtestutil.h"

#include <QDir>
#include <QPointer>
#include <QTest>

#include <string>

namespace caltest
{

class CalMainFixture : public ririztest::RirizScreenFixture
{
protected:
    void SetUp() override
    {
        RirizScreenFixture::SetUp();
        OmCalMgr::get_altdb()->set_resources_dir(
            QFileInfo(omtest::data_path("cal/nuttab/NUTTABFood.txt")).path().toStdString());
        build_days();
    }
    void TearDown() override
    {
        if (!m_window.isNull()) {
            m_window->hide();
            delete m_window.data();
        }
        OmCalMgr::end_altdb_load();
        RirizScreenFixture::TearDown();
    }

    OmCalMgr& cal() { return m_ririz->cal(); }
    // The target of a value kind, made in the kind's default unit when the
    // file has none.
    OmDCalTarget* ensure_target(int value, const std::string& name, bool food, bool exercise)
    {
        OmDCalTarget* target = cal().get_target_value(value);
        if (target != nullptr) {
            return target;
        }
        EXPECT_EQ(cal().create_target(target), OmErrC_ok) << last_error();
        target->set_name(name);
        cal().set_value_for_target(*target, value);
        target->set_food(food);
        target->set_exercise(exercise);
        return target;
    }
    OmDMeal* make_meal(const std::string& name, int kind, int hour)
    {
        auto* meal = new OmDMeal();
        OmDBObject* added = meal;
        EXPECT_EQ(m_ririz->add_object(added, m_ririz.get(), ZaZorad::C_MealTag, "", -1, "", -1),
                  OmErrC_ok);
        meal->set_name(name);
        meal->set_measurement(kind);
        meal->set_time(OmDuration(hour * 3600L));
        return meal;
    }
    OmDInput* make_input(const std::string& name, bool food, double energy)
    {
        OmDInput* item = nullptr;
        EXPECT_EQ(cal().create_input(item, food), OmErrC_ok) << last_error();
        item->set_name(name);
        EXPECT_EQ(cal().resolve_targets(), OmErrC_ok) << last_error();
        // The overall energy is derived from food energy and exercise
        // energy, which the items carry.
        const OmDCalTarget* kind = cal().get_target_value(food ? 145 : 150);
        item->set_input_target(kind != nullptr ? kind->get_id() : m_energy->get_id(), energy, cal(),
                               false);
        return item;
    }
    OmDRecord* make_record(const OmDate& when, const OmDMeal& meal, const OmDInput& item,
                           int quantity, bool planned = false)
    {
        auto* record =
            new OmDRecord(when, meal.get_id(), item.get_id(), quantity, nullptr, planned);
        OmDBObject* added = record;
        EXPECT_EQ(m_ririz->add_object(added, m_ririz.get(), ZaZorad::C_RecordTag, "", -1, "", -1),
                  OmErrC_ok);
        return record;
    }
    // Breakfast and lunch today, a run yesterday, toast on the two days
    // before, and a weighing this morning.
    void build_days()
    {
        // The built-in targets, meals and exercises a new file gets when
        // it is opened.
        ASSERT_EQ(m_ririz->initialise(true), OmErrC_ok) << last_error();
        cal().set_setup(true);
        m_energy = ensure_target(0, "Energy", true, false);
        ensure_target(100, "Weight", false, false);
        ensure_target(101, "Height", false, false);
        ensure_target(150, "Energy (Exercise)", false, true);
        ASSERT_NE(m_energy, nullptr);
        m_breakfast = make_meal("Breakfast", -2, 7);
        m_lunch = make_meal("Lunch", -2, 12);
        m_gym = make_meal("Gym", -3, 18);
        m_toast = make_input("Toast", true, 400);
        m_apple = make_input("Apple", true, 300);
        m_run = make_input("Evening Run", false, 1500);
        ASSERT_EQ(cal().resolve_targets(), OmErrC_ok) << last_error();
        m_toastToday = make_record(local(2027, 3, 15, 7, 30, 0), *m_breakfast, *m_toast, 2);
        make_record(local(2027, 3, 15, 7, 35, 0), *m_breakfast, *m_apple, 1);
        make_record(local(2027, 3, 14, 18, 0, 0), *m_gym, *m_run, 1);
        make_record(local(2027, 3, 13, 7, 0, 0), *m_breakfast, *m_toast, 3);
        make_record(local(2027, 3, 12, 12, 0, 0), *m_lunch, *m_apple, 2);
        OmDCalTarget* weight = cal().get_target_value(100);
        if (weight != nullptr) {
            OmDMeasurement* m = nullptr;
            ASSERT_EQ(
                cal().add_measurement(local(2027, 3, 15, 6, 45, 0), m, weight->get_id(), 72000),
                OmErrC_ok);
        }
        ASSERT_EQ(m_ririz->complete_operation("Fixture"), OmErrC_ok) << last_error();
        ASSERT_EQ(cal().set_date(local(2027, 3, 15, 12, 0, 0)), OmErrC_ok) << last_error();
    }
    // The window as the load sequence leaves it: shown, loaded, with the
    // food table's load ended.
    OmCalMainQt& open_window(int tab = 1)
    {
        // No autosave: the tests look at the live data, not at files.
        omparam()->set_system_value(OmDBManager::C_AutoSave, "0");
        m_ririz->set_autosave(false);
        m_window = new OmCalMainQt(*m_ririz, ".omd", nullptr);
        m_window->resize(1100, 760);
        m_window->db_loaded("");
        EXPECT_TRUE(m_window->is_load_complete()) << last_error();
        m_window->periodic_timer().stop();
        m_window->frequent_timer().stop();
        EXPECT_TRUE(wait_until([] { return !OmCalMgr::get_altdb()->is_loading(); }));
        m_window->form().tabWidget->setCurrentIndex(tab);
        EXPECT_EQ(m_window->update_display(), OmErrC_ok) << last_error();
        return *m_window;
    }
    OmTableWidgetQt& day_table() { return *m_window->form().dayTable; }
    // Press, release, double click and release, each to the widget under
    // the pointer: after the first click an editor may lie over the cell.
    void double_click_cell(int row, int column)
    {
        OmTableWidgetQt& t = day_table();
        t.scrollTo(t.model()->index(row, column));
        const QPoint at = t.visualRect(t.model()->index(row, column)).center();
        for (const QTest::MouseAction action :
             {QTest::MousePress, QTest::MouseRelease, QTest::MouseDClick, QTest::MouseRelease}) {
            QWidget* under = t.viewport()->childAt(at);
            QWidget* target = under != nullptr ? under : t.viewport();
            QTest::mouseEvent(action, target, Qt::LeftButton, {},
                              target == t.viewport() ? at : target->mapFrom(t.viewport(), at));
        }
    }
    // The row whose vertical header starts with the label (record rows add
    // their time), after skipping as many earlier ones (-1 when none).
    int row_of(const std::string& label, int skip = 0)
    {
        OmTableWidgetQt& t = day_table();
        for (int r = 0; r < t.rowCount(); ++r) {
            const QTableWidgetItem* h = t.verticalHeaderItem(r);
            const QString text = h != nullptr ? h->text().trimmed() : QString();
            if ((text == QString::fromStdString(label) ||
                 text.startsWith(QString::fromStdString(label + " "))) &&
                skip-- == 0) {
                return r;
            }
        }
        return -1;
    }
    std::string page_day() const
    {
        return m_ririz->calC().day().get_date().to_string("%Y-%m-%d %H:%M");
    }
    // A screenshot under OM_SCREENSHOT_DIR when that is set, as every screen
    // test takes them; none otherwise.
    static void grab(QWidget& widget, const std::string& name)
    {
        omtest::shoot(widget, name.c_str());
    }

    QPointer<OmCalMainQt> m_window;
    OmDCalTarget* m_energy = nullptr;
    OmDMeal* m_breakfast = nullptr;
    OmDMeal* m_lunch = nullptr;
    OmDMeal* m_gym = nullptr;
    OmDInput* m_toast = nullptr;
    OmDInput* m_apple = nullptr;
    OmDInput* m_run = nullptr;
    OmDRecord* m_toastToday = nullptr;
};

} // namespace caltest
