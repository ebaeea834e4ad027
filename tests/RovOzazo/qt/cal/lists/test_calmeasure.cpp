// The calorie window's Measurement menu: one "Record ..." entry per
// measurement target, kept per target while every display rebuilds the
// menu, the top bar's button on its first entry, and recording a
// measurement from an entry at the time the clock and the day page give,
// in UTC and across both clock changes of Berlin.
#include "tests/RovOzazo/qt/cal/calmainfixture.h"

#include "LibDate/date/datetestutil.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/qt/cal/omdmeasurementeditqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <string>
#include <vector>

namespace caltest
{
namespace
{

class CalMeasure : public CalMainFixture
{
protected:
    void SetUp() override
    {
        CalMainFixture::SetUp();
        // The editor that a recording opens: noted and closed at once.
        OmDRecordMgr::set_measurement_editor(
            [this](ZaZorad&, int target, const OmSlotQt& slot, QWidget*) {
                m_opened.push_back(target);
                if (m_onOpen) {
                    m_onOpen(target);
                }
                QMetaObject::invokeMethod(slot.get_receiver(), slot.slot_name().c_str());
                return OmErrC_ok;
            });
    }
    void TearDown() override
    {
        OmDRecordMgr::set_measurement_editor(nullptr);
        CalMainFixture::TearDown();
    }

    int target_id(int value) const
    {
        const OmDCalTarget* t = m_ririz->calC().get_target_value(value);
        return t != nullptr ? t->get_id() : -1;
    }
    std::vector<std::string> entries() const
    {
        std::vector<std::string> texts;
        for (const QAction* a : m_window->form().menuMeasurement->actions()) {
            texts.push_back(a->text().toStdString());
        }
        return texts;
    }
    QAction* entry(const std::string& text) const
    {
        for (QAction* a : m_window->form().menuMeasurement->actions()) {
            if (a->text().toStdString() == text) {
                return a;
            }
        }
        return nullptr;
    }
    // The top row's buttons, left to right: the text of each one's action
    // ("" for a button of no action).
    std::vector<std::string> top_row() const
    {
        std::vector<std::string> row;
        QHBoxLayout* layout = m_window->form().buttonBox->get_button_layout();
        for (int i = 0; i < layout->count(); ++i) {
            if (auto* b = qobject_cast<OmButtonQt*>(layout->itemAt(i)->widget())) {
                row.push_back(b->get_action() != nullptr ? b->get_action()->text().toStdString()
                                                         : std::string());
            }
        }
        return row;
    }
    OmButtonQt* top_button(const std::string& text) const
    {
        QHBoxLayout* layout = m_window->form().buttonBox->get_button_layout();
        for (int i = 0; i < layout->count(); ++i) {
            auto* b = qobject_cast<OmButtonQt*>(layout->itemAt(i)->widget());
            if (b != nullptr && b->get_action() != nullptr &&
                b->get_action()->text().toStdString() == text) {
                return b;
            }
        }
        return nullptr;
    }
    // What stands right of "Add to My Foods" ("" at the row's end), and how
    // many measurement buttons the row holds.
    std::pair<std::string, int> measurement_place() const
    {
        const std::vector<std::string> row = top_row();
        std::string next;
        int count = 0;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (row[i] == "Add to My Foods" && i + 1 < row.size()) {
                next = row[i + 1];
            }
            count += row[i].rfind("Record ", 0) == 0 ? 1 : 0;
        }
        return {next, count};
    }
    void redisplay(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            ASSERT_EQ(m_window->update_display(), OmErrC_ok) << last_error();
        }
    }
    static void flush_deletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    void drop_target(int value)
    {
        ASSERT_EQ(m_ririz->delete_object(target_id(value), "Delete Target"), OmErrC_ok)
            << last_error();
    }

    std::vector<int> m_opened;
    std::function<void(int)> m_onOpen;
};

TEST_F(CalMeasure, TheMenuHasARecordEntryForEachMeasurementTargetInTheManagersOrder)
{
    // The file holds eleven exercise targets (steps, sleep...), two food
    // ones and two measured ones: weight, then height.
    open_window();
    EXPECT_EQ(entries(), (std::vector<std::string>{"Record Weight", "Record Height"}));
    const struct {
        const char* text;
        int value;
        bool image;
    } cases[] = {{"Record Weight", 100, true}, {"Record Height", 101, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QAction* a = entry(c.text);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->data().toInt(), target_id(c.value));
        EXPECT_EQ(!a->icon().availableSizes().isEmpty(), c.image);
        EXPECT_EQ(a->parent(), m_window.data());
    }
    // The menu stands in the bar between the day's and the tools' menus.
    std::vector<std::string> bar;
    for (const QAction* a : m_window->menuBar()->actions()) {
        bar.push_back(a->text().toStdString());
    }
    const auto at = std::find(bar.begin(), bar.end(), "Measurement");
    ASSERT_NE(at, bar.end());
    EXPECT_EQ(*(at + 1), "Tools");

    // A new measured target joins at the end, one with no image of its
    // own shows none; food and exercise targets never join.
    ensure_target(102, "Waist", false, false);
    ensure_target(7, "Fibre", true, false);
    redisplay();
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"Record Weight", "Record Height", "Record Waist"}));
    ASSERT_NE(entry("Record Waist"), nullptr);
    EXPECT_TRUE(entry("Record Waist")->icon().isNull());
}

TEST_F(CalMeasure, EachDisplayKeepsATargetsEntryAndDropsTheEntriesOfTargetsGone)
{
    open_window();
    QPointer<QAction> weight = entry("Record Weight");
    QPointer<QAction> height = entry("Record Height");
    ASSERT_FALSE(weight.isNull());
    ASSERT_FALSE(height.isNull());
    ensure_target(102, "Waist", false, false);
    cal().get_target_value(101)->set_name("Body Height");
    redisplay(5);
    flush_deletes();
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"Record Weight", "Record Body Height", "Record Waist"}));
    EXPECT_EQ(entry("Record Weight"), weight.data()) << "the same entry, not a new one";
    EXPECT_EQ(entry("Record Body Height"), height.data()) << "renamed in place";
    EXPECT_EQ(m_window->get_impl().m_measurementActions.size(), 3);

    // However often the menu was rebuilt, each entry records once, for its
    // own target.
    for (const char* text : {"Record Weight", "Record Body Height", "Record Waist"}) {
        entry(text)->trigger();
    }
    EXPECT_EQ(m_opened, (std::vector<int>{target_id(100), target_id(101), target_id(102)}));

    drop_target(101);
    redisplay();
    EXPECT_EQ(entries(), (std::vector<std::string>{"Record Weight", "Record Waist"}));
    flush_deletes();
    EXPECT_TRUE(height.isNull()) << "the entry of a target gone is deleted";
    EXPECT_FALSE(weight.isNull());
    const int records = cal().query_measurements(OmDateSlot(), -1).size();
    m_window->record_measurement();
    EXPECT_EQ(m_opened.back(), target_id(100)) << "called directly: the first entry";
    EXPECT_EQ(cal().query_measurements(OmDateSlot(), -1).size(), records)
        << "the editor seam adds nothing";
}

TEST_F(CalMeasure, TheTopBarButtonStaysOnTheFirstEntry)
{
    open_window();
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_EQ(measurement_place(), std::make_pair(std::string("Record Weight"), 1));
    QPointer<OmButtonQt> first = top_button("Record Weight");
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first->icon().isNull()) << "the weight's image, not its text";

    // Rebuilding with the same first entry keeps the button.
    redisplay(3);
    flush_deletes();
    EXPECT_EQ(top_button("Record Weight"), first.data());

    // Another first entry: the button is replaced in the same place.
    drop_target(100);
    redisplay();
    flush_deletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(measurement_place(), std::make_pair(std::string("Record Height"), 1));
    m_opened.clear();
    top_button("Record Height")->click();
    EXPECT_EQ(m_opened, std::vector<int>{target_id(101)});

    // No measured target: no button, and recording does nothing.
    drop_target(101);
    redisplay();
    flush_deletes();
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(measurement_place().second, 0);
    m_opened.clear();
    m_window->record_measurement();
    EXPECT_TRUE(m_opened.empty());

    // One comes back: so does the button, in its place.
    ensure_target(102, "Waist", false, false);
    redisplay();
    EXPECT_EQ(measurement_place(), std::make_pair(std::string("Record Waist"), 1));
    ASSERT_EQ(m_window->form().buttonBox->update(), OmErrC_ok);
}

// The flow started from the button may end in a display that deletes the
// very entry and button it came from: both go only after the click has
// returned, and nothing keeps pointing at them.
TEST_F(CalMeasure, AnEntryWhoseTargetGoesDuringItsOwnRecordingLeavesNothingBehind)
{
    open_window();
    QPointer<QAction> weight = entry("Record Weight");
    QPointer<OmButtonQt> button = top_button("Record Weight");
    ASSERT_FALSE(button.isNull());
    const int weightId = target_id(100);
    m_onOpen = [this](int target) {
        ASSERT_EQ(m_ririz->delete_object(target, "Delete Target"), OmErrC_ok) << last_error();
        redisplay();
    };
    button->click();
    m_onOpen = nullptr;
    EXPECT_EQ(m_opened, std::vector<int>{weightId});
    flush_deletes();
    EXPECT_TRUE(weight.isNull());
    EXPECT_TRUE(button.isNull());
    EXPECT_EQ(measurement_place(), std::make_pair(std::string("Record Height"), 1));
    // Laying the bar out again reaches only live buttons and actions.
    ASSERT_EQ(m_window->form().buttonBox->update(), OmErrC_ok);
    ASSERT_EQ(m_window->update_menus(), OmErrC_ok);
    entry("Record Height")->trigger();
    EXPECT_EQ(m_opened.back(), target_id(101));
}

TEST_F(CalMeasure, EntriesWorkOnTheDayTabsOnlyNewOnesToo)
{
    open_window();
    // Home, day, my foods, food table, my exercise, summary.
    const bool on[] = {true, true, false, false, false, false};
    for (int tab = 0; tab < 6; ++tab) {
        SCOPED_TRACE(tab);
        m_window->form().tabWidget->setCurrentIndex(tab);
        ensure_target(120 + tab, "Girth " + std::to_string(tab), false, false);
        redisplay();
        const QList<QAction*> all = m_window->form().menuMeasurement->actions();
        ASSERT_EQ(all.size(), 3 + tab);
        for (const QAction* a : all) {
            EXPECT_EQ(a->isEnabled(), on[tab]) << a->text().toStdString();
        }
        const OmButtonQt* b = top_button("Record Weight");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->isVisibleTo(m_window->form().buttonBox), on[tab]);
    }
}

// The real editor, accepted as it opens: a measurement of today takes the
// clock's minute; one of an earlier day takes the day page's time, or, when
// a weigh-in is set up, the weigh-in's time of day on that day: 07:00 on the
// user's clock also on the days Berlin changes its clocks (seven hours after
// midnight would be 08:00 in spring and 06:00 in autumn).
TEST_F(CalMeasure, ARecordedMeasurementTakesTheClocksMinuteOrTheDaysTime)
{
    OmDRecordMgr::set_measurement_editor(nullptr);
    const struct {
        const char* what;
        int clock[6];     // local wall-clock time of now
        int page[6];      // local wall-clock time the day page is set to
        bool weighIn;     // a weigh-in at 07:00
        int expect[5];    // wall-clock time of the measurement in UTC
        int berlinUtc[5]; // its instant in UTC when the zone is Berlin
    } cases[] = {
        {"today: the clock's minute",
         {2026, 3, 30, 10, 30, 45},
         {2026, 3, 30, 12, 0, 0},
         true,
         {2026, 3, 30, 10, 30},
         {2026, 3, 30, 8, 30}},
        {"the spring change's day, weigh-in",
         {2026, 3, 30, 10, 30, 45},
         {2026, 3, 29, 12, 0, 0},
         true,
         {2026, 3, 29, 7, 0},
         {2026, 3, 29, 5, 0}},
        {"the day before it, weigh-in",
         {2026, 3, 30, 10, 30, 45},
         {2026, 3, 28, 12, 0, 0},
         true,
         {2026, 3, 28, 7, 0},
         {2026, 3, 28, 6, 0}},
        {"the spring change's day, no weigh-in",
         {2026, 3, 30, 10, 30, 45},
         {2026, 3, 29, 12, 0, 0},
         false,
         {2026, 3, 29, 12, 0},
         {2026, 3, 29, 10, 0}},
        {"the autumn change's day, weigh-in",
         {2026, 10, 26, 9, 0, 0},
         {2026, 10, 25, 12, 0, 0},
         true,
         {2026, 10, 25, 7, 0},
         {2026, 10, 25, 6, 0}},
        {"today after the autumn change",
         {2026, 10, 25, 23, 59, 59},
         {2026, 10, 25, 1, 0, 0},
         false,
         {2026, 10, 25, 23, 59},
         {2026, 10, 25, 22, 59}},
    };
    for (const char* zone : {"UTC", "Europe/Berlin"}) {
        omdatetest::TzScope tz(zone);
        const bool berlin = std::string(zone) != "UTC";
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(zone) + ": " + c.what);
            OmDMeal* weighIn = nullptr;
            if (c.weighIn) {
                weighIn = make_meal("Weigh-in", target_id(100), 7);
                ASSERT_EQ(m_ririz->complete_operation("Weigh-in"), OmErrC_ok);
            }
            freeze(local(c.clock[0], c.clock[1], c.clock[2], c.clock[3], c.clock[4], c.clock[5])
                       .get_time_t());
            open_window();
            ASSERT_EQ(cal().set_date(
                          local(c.page[0], c.page[1], c.page[2], c.page[3], c.page[4], c.page[5])),
                      OmErrC_ok);
            redisplay();
            const auto before = cal().query_measurements(OmDateSlot(), target_id(100));
            std::string shown;
            answer_dialog<OmDEntryEditQt>(OmErrC_ok, [&shown](OmDEntryEditQt& d) {
                ASSERT_NE(d.get_measurement(), nullptr);
                shown = d.get_measurement()->timeField->text().toStdString();
            });
            entry("Record Weight")->trigger();
            EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
            const auto after = cal().query_measurements(OmDateSlot(), target_id(100));
            ASSERT_EQ(after.size(), before.size() + 1) << omtest::asked();
            const OmDMeasurement* made = nullptr;
            for (const OmDMeasurement* m : after) {
                bool old = false;
                for (const OmDMeasurement* b : before) {
                    old = old || b == m;
                }
                made = old ? made : m;
            }
            ASSERT_NE(made, nullptr);
            const OmDate at = made->get_time().m_start;
            const int* u = berlin ? c.berlinUtc : c.expect;
            EXPECT_EQ(at.get_time_t(), omdatetest::utc(u[0], u[1], u[2], u[3], u[4]))
                << at.to_string("%Y-%m-%d %H:%M %z") << "; the editor showed " << shown;
            delete m_window.data();
            if (weighIn != nullptr) {
                ASSERT_EQ(m_ririz->delete_object(weighIn->get_id(), "Tidy"), OmErrC_ok);
            }
        }
    }
}

// Pictures of the menu open over the window and of the top bar, taken when
// OM_SCREENSHOT_DIR is set; under a real display the menu shows in the
// grab of the screen.
TEST_F(CalMeasure, ScreensOfTheMenuAndTheBar)
{
    ensure_target(102, "Waist", false, false);
    OmCalMainQt& w = open_window();
    w.show();
    redisplay();
    grab(w, "cal_measurement_window");
    grab(*w.form().buttonBox, "cal_measurement_bar");
    if (qEnvironmentVariableIsEmpty("OM_SCREENSHOT_DIR")) {
        return;
    }
    QMenu* menu = w.form().menuMeasurement;
    const QRect place = w.menuBar()->actionGeometry(menu->menuAction());
    menu->popup(w.menuBar()->mapToGlobal(place.bottomLeft()));
    EXPECT_TRUE(wait_until([menu] { return menu->isVisible(); }));
    QApplication::processEvents();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        screen->grabWindow(0).save(qEnvironmentVariable("OM_SCREENSHOT_DIR") +
                                   "/cal_measurement_menu.png");
    }
    grab(*menu, "cal_measurement_menu_only");
    menu->close();
}

} // namespace
} // namespace caltest
