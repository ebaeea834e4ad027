// Recovery after kills at random moments: a chain of child processes works on
// one project, each starting the way the program starts (the file, files an
// interrupted save left, the session journal) and then adding, editing and
// deleting items and saving until it is killed at a random file step, whole
// or halfway through a write. Each start must show every operation the
// killed child reported complete, and nothing older laid over it: the state
// after the last reported operation, or after the one it was in when killed.
#include "LibDatabase/db/dbcoretest.h"

#include "LibCore/fileutils/fileutils.h"
#include "common/omchildrun.h"

#include <cstdlib>
#include <map>
#include <random>

namespace
{

using omtest::env_value;

// Points the cache and data folders (side files, backups) at a folder of
// the chain, and puts the earlier ones back afterwards.
class HomeScope
{
public:
    explicit HomeScope(const std::string& home)
    {
        for (const char* name : {"XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
            m_saved.emplace_back(name, env_value(name));
        }
        setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    }
    ~HomeScope()
    {
        for (const auto& s : m_saved) {
            setenv(s.first.c_str(), s.second.c_str(), 1);
        }
    }
    HomeScope(const HomeScope&) = delete;
    HomeScope& operator=(const HomeScope&) = delete;

private:
    std::vector<std::pair<std::string, std::string>> m_saved;
};

using Items = std::map<std::string, std::string>;

// The live items of a database by their key variable "k".
Items items_of(const OmDatabase& db)
{
    Items items;
    for (int i = 0; i < db.get_nobjects(); ++i) {
        OmDBObject* object = db.get_object_by_index(i);
        if (dynamic_cast<DbTestItem*>(object) == nullptr ||
            object->get_obj_state() == OmDBObject::E_StateDeleted) {
            continue;
        }
        items[object->get_var_value("k", false)] = object->get_var_value("v", false);
    }
    return items;
}

std::string items_text(const Items& items)
{
    std::string text;
    for (const auto& item : items) {
        text += item.first + "=" + item.second + ";";
    }
    return text.empty() ? "-" : text;
}

OmDBObject* find_item(const OmDatabase& db, const std::string& key)
{
    for (int i = 0; i < db.get_nobjects(); ++i) {
        OmDBObject* object = db.get_object_by_index(i);
        if (dynamic_cast<DbTestItem*>(object) != nullptr &&
            object->get_obj_state() != OmDBObject::E_StateDeleted &&
            object->get_var_value("k", false) == key) {
            return object;
        }
    }
    return nullptr;
}

// One step of the model: "add k v", "set k v", "del k" or "save".
void apply_op(Items& items, const std::string& op)
{
    std::istringstream in(op);
    std::string kind;
    std::string key;
    std::string value;
    in >> kind >> key >> value;
    if (kind == "add" || kind == "set") {
        items[key] = value;
    } else if (kind == "del") {
        items.erase(key);
    }
}

// The child's side: one run of the chain, started by the test below.
TEST(DISABLED_KillChild, Run)
{
    get_omerror()->set_action(OmErrAct_Return, 3);
    get_omerror()->set_stream(nullptr, 5);
    dbcore_register_test_classes();
    OmDateUtils::set_clock([] { return C_TestClock; });
    const std::string file = env_value("OM_DB_CRASH_FILE");
    const unsigned seed = static_cast<unsigned>(std::atol(env_value("OM_DB_KILL_SEED").c_str()));
    const int ops = std::atoi(env_value("OM_DB_KILL_OPS").c_str());
    HomeScope home(env_value("OM_DB_CRASH_HOME"));
    ASSERT_FALSE(file.empty());
    OmDBFileIO::reset_steps();
    OmDBFileIO::set_fault_from_environment();

    DbTestDatabase db("Zizev");
    int r = db.load(file, false, "", true, true, false);
    if (isomwarn(r) && !db.is_loaded()) {
        const OmErrDetails* record = get_omerror()->error_details();
        omtest::report_to_parent("asked", record != nullptr ? record->get_details(OmErrAsp_System)
                                                            : std::string());
        if (record == nullptr || record->get_code() != OmDatabase::OmErrC_Intermediate) {
            return;
        }
        // What the user could do when asked: remove the leftovers, keep the
        // session journal.
        get_omerror()->clear_all();
        DbTestDatabase* again = new DbTestDatabase("Zizev");
        r = again->load(file, false, "", true, true, true);
        if (!again->is_loaded()) {
            omtest::report_to_parent("loadfail", std::to_string(r));
            return;
        }
        omtest::report_to_parent("state", items_text(items_of(*again)));
        std::_Exit(0);
    }
    if (!db.is_loaded()) {
        omtest::report_to_parent("loadfail", std::to_string(r));
        return;
    }
    omtest::report_to_parent("state", items_text(items_of(db)));

    std::mt19937 random(seed);
    // Keys new in this run cannot meet older ones.
    int serial = 0;
    for (int n = 0; n < ops; ++n) {
        const Items now = items_of(db);
        const unsigned pick = random() % 100;
        std::string op;
        if (pick < 15) {
            op = "save";
        } else if (pick < 50 || now.size() < 3) {
            op = "add s" + std::to_string(seed) + "_" + std::to_string(serial++) + " a" +
                 std::to_string(n);
        } else {
            auto at = now.begin();
            std::advance(at, static_cast<long>(random() % now.size()));
            op = (pick < 85 || now.size() < 8 ? "set " : "del ") + at->first + " v" +
                 std::to_string(seed) + "_" + std::to_string(n);
        }
        omtest::report_to_parent("begin", op);
        std::istringstream in(op);
        std::string kind;
        std::string key;
        std::string value;
        in >> kind >> key >> value;
        if (kind == "save") {
            r = db.save(true, true, random() % 2 == 0);
        } else if (kind == "add") {
            auto* item = new DbTestItem;
            item->set_var_value("k", key, false);
            item->set_var_value("v", value, false);
            r = db.add_object(item, &db, "DB:X", "", db.default_spec_id(), "Add", -1);
        } else if (kind == "set") {
            OmDBObject* item = find_item(db, key);
            r = db.edit_object(item->get_id(), false, -1);
            item->set_var_value("v", value, false);
            if (!isomwarn(r)) {
                r = db.commit_object(item->get_id(), "Edit");
            }
        } else {
            r = db.delete_object(find_item(db, key)->get_id(), "Delete");
        }
        if (isomwarn(r)) {
            omtest::report_to_parent("opfail", op + " " + std::to_string(r));
            std::_Exit(0);
        }
        omtest::report_to_parent("done", op);
    }
    // Ends as abruptly as a kill: nothing is cleaned up.
    std::_Exit(0);
}

struct Outcome {
    int runs = 0;
    int kills = 0;
    int starts = 0;
    int asked = 0;
    int failures = 0;
    // Copies a stopped save left that a start kept beside the file.
    int kept = 0;
};

class KillRecoveryTest : public DbCoreFixture
{
protected:
    // One chain of runs on a fresh project; every start is checked against
    // the model of what the runs before it reported.
    void run_chain(int chain, int runs, Outcome& outcome)
    {
        const std::string dir = path("chain" + std::to_string(chain));
        QDir().mkpath(QString::fromStdString(dir + "/home"));
        const std::string file = dir + "/plan.omp";
        dbcore_make_project(file);
        std::mt19937 random(static_cast<unsigned>(4242 + chain));
        Items model;
        std::string in_flight;
        for (int run = 0; run <= runs; ++run) {
            // The last run is not killed: it only starts and reports.
            std::string fault;
            std::string ops = "0";
            if (run < runs) {
                const unsigned kind = random() % 3;
                fault =
                    std::string(kind == 0 ? "torn:" : "kill:") + std::to_string(1 + random() % 120);
                ops = "40";
            }
            const std::string seed = std::to_string(chain * 1000 + run);
            const omtest::ChildResult child = omtest::run_test_child(
                "DISABLED_KillChild.Run", {{"OM_DB_CRASH_FILE", file},
                                           {"OM_DB_CRASH_HOME", dir + "/home"},
                                           {"OM_DB_KILL_SEED", seed},
                                           {"OM_DB_KILL_OPS", ops},
                                           {"OM_DB_FAULT", fault}});
            ++outcome.runs;
            outcome.kills += child.crashed ? 1 : 0;
            // Every start opens with all the killed run reported: what a
            // stopped save left holds nothing more and is not kept.
            const QStringList kept =
                QDir(QString::fromStdString(dir)).entryList({QStringLiteral("*.kept*")});
            if (!kept.isEmpty()) {
                outcome.kept += static_cast<int>(kept.size());
                ADD_FAILURE() << "chain " << chain << " run " << run << " (" << fault << "): kept "
                              << kept.join(QStringLiteral(", ")).toStdString();
                for (const QString& name : kept) {
                    QFile::remove(QString::fromStdString(dir) + "/" + name);
                }
            }
            std::string current_op;
            for (const auto& report : child.reports) {
                const std::string where = "chain " + std::to_string(chain) + " run " +
                                          std::to_string(run) + " (" + fault + ")";
                if (report.first == "asked") {
                    ++outcome.asked;
                    ADD_FAILURE() << where << ": the start stopped to ask: " << report.second;
                } else if (report.first == "loadfail") {
                    ++outcome.failures;
                    ADD_FAILURE() << where << ": the file did not open: " << report.second;
                } else if (report.first == "state") {
                    ++outcome.starts;
                    Items with = model;
                    apply_op(with, in_flight);
                    if (report.second == items_text(model)) {
                        // The operation it was in when killed did not stay.
                    } else if (!in_flight.empty() && report.second == items_text(with)) {
                        model = with;
                    } else {
                        ++outcome.failures;
                        ADD_FAILURE()
                            << where << "\n  started with " << report.second << "\n  expected     "
                            << items_text(model) << "\n  or, with \"" << in_flight << "\", "
                            << items_text(with);
                        // Go on from what is there, to find further faults.
                        model.clear();
                        std::istringstream parts(report.second);
                        std::string part;
                        while (std::getline(parts, part, ';')) {
                            const std::size_t eq = part.find('=');
                            if (eq != std::string::npos) {
                                model[part.substr(0, eq)] = part.substr(eq + 1);
                            }
                        }
                    }
                    in_flight.clear();
                } else if (report.first == "begin") {
                    current_op = report.second;
                    in_flight = current_op;
                } else if (report.first == "done") {
                    apply_op(model, current_op);
                    in_flight.clear();
                } else if (report.first == "opfail") {
                    ++outcome.failures;
                    ADD_FAILURE() << where << ": an operation failed: " << report.second;
                }
            }
        }
    }
};

TEST_F(KillRecoveryTest, EveryReportedOperationSurvivesRandomKills)
{
    const int chains = 10;
    const int runs = 30;
    Outcome outcome;
    for (int chain = 0; chain < chains; ++chain) {
        run_chain(chain, runs, outcome);
    }
    std::printf("kill recovery: %d runs, %d killed, %d starts checked, %d asked, %d failures, "
                "%d copies kept\n",
                outcome.runs, outcome.kills, outcome.starts, outcome.asked, outcome.failures,
                outcome.kept);
    RecordProperty("kills", outcome.kills);
    EXPECT_GE(outcome.kills, 200);
    EXPECT_EQ(outcome.asked, 0);
    EXPECT_EQ(outcome.failures, 0);
    EXPECT_EQ(outcome.kept, 0);
}

} // namespace
