// The ririz fixture files under tests/data/db: the one-of-each file is what
// the ririz makes today, byte for byte, holds a record of every class the
// ririz stores, and loads and writes back unchanged. When the layout changes
// on purpose, regenerate it (from the source root, one command line) with
//   OM_REGENERATE_FIXTURES=$PWD/tests/data/db
//     build/tests/test_RovOzazo_ririz --gtest_filter='RirizFixtures.*'
// and review the difference before committing it. The files of older
// versions (ririz_v9.omp, ririz_v10.omp) were written by hand: this version
// writes no older one.
#include "LibCore/application/omapplication.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "RovOzazo/ririz/cal/omdmeasurement.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "RovOzazo/ririz/finance/omdaccount.h"
#include "RovOzazo/ririz/finance/omdbudget.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/omdevent.h"
#include "RovOzazo/ririz/omdgroup.h"
#include "RovOzazo/ririz/omdjournal.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/omeventmgr.h"
#include "RovOzazo/ririz/omjournalmgr.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/prayer/omdprayer.h"
#include "RovOzazo/ririz/prayer/omdprayershortcut.h"
#include "RovOzazo/ririz/prayer/omdprayertype.h"
#include "ririztest.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{

constexpr const char* C_FixtureName = "ririz_one_of_each.omp";

std::string read_text(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class RirizFixtures : public RirizFixture
{
protected:
    int m_userZone = OmDate::C_LocalTime;
    void SetUp() override
    {
        RirizFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // A saved file carries its writer's host name; the machine's own
        // would make the file differ from machine to machine.
        omapplication().override_hostname("fixture-host");
        // Made by a user whose zone setting is GMT, so the file is the same
        // whatever zone makes or reads it; the clock stands on that user's
        // 09:00.
        m_userZone = omlocale()->get_timezone();
        omlocale()->set_timezone(OmDate::C_GMT);
        set_now(ririz_clock());
    }
    void TearDown() override
    {
        omlocale()->set_timezone(m_userZone);
        omapplication().override_hostname("");
        RirizFixture::TearDown();
    }

    // A module object of class T added under the ririz with the module's
    // tag and spec (none for an empty name).
    template <class T>
    static T* add(ZaZorad& ririz, const std::string& tag, const std::string& spec)
    {
        T* object = new T;
        EXPECT_EQ(ririz.add_module_object(object, &ririz, tag, spec), OmErrC_ok)
            << last_raised().text;
        return object;
    }

    // A ririz holding one record of each class it stores: a person and a
    // group (with its prayer schedule), a journal entry, an event, a prayer
    // with its type and shortcut, an account, a budget and a transaction, and
    // the calorie module's target, meal, input, record and measurement. Saved,
    // loaded and saved again, so a load and a save give the file back.
    std::string make_one_of_each()
    {
        const std::string file = m_dir.filePath("made.omp").toStdString();
        QFile::remove(QString::fromStdString(file));
        {
            ZaZorad ririz("Zizev");
            EXPECT_EQ(ririz.create(file, false), OmErrC_ok) << last_raised().text;
            OmDPerson* ann = nullptr;
            EXPECT_EQ(ririz.person().add_person(ann, "Ann Lee"), OmErrC_ok);
            ann->set_email("ann@example.org");
            OmDGroup* choir = nullptr;
            EXPECT_EQ(ririz.person().add_group(choir), OmErrC_ok);
            choir->set_summary("Choir");
            ann->set_groups({choir->get_id()});
            OmDJournal* note = nullptr;
            EXPECT_EQ(ririz.journal().add_journal(&ririz, note), OmErrC_ok);
            note->set_summary("Called the plumber");
            note->set_text("Line one\nLine two");
            OmDEvent* party = nullptr;
            EXPECT_EQ(ririz.eventE().add_event(&ririz, party), OmErrC_ok);
            party->set_summary("Party");
            party->set_time(OmDateSlot(at(2027, 1, 9, 18), at(2027, 1, 9, 22)));
            party->edit_repeat().set_type(OmDateRepeat::Repeat_Weeks);
            OmDPrayer* prayer = add<OmDPrayer>(ririz, ZaZorad::C_PrayerTag, ZaZorad::C_PrayerSpec);
            prayer->set_summary("For the choir");
            prayer->set_person(ann->get_id());
            prayer->set_prayergroup(choir->get_id());
            add<OmDPrayerType>(ririz, ZaZorad::C_TypeTag, "")->set_var_value("v", "Thanks", false);
            add<OmDPrayerShortcut>(ririz, ZaZorad::C_ShortcutTag, "")
                ->set_var_value("v", "Morning", false);
            OmDAccount* bank = nullptr;
            EXPECT_EQ(ririz.fin().create_account(bank), OmErrC_ok);
            bank->set_name("Bank");
            bank->set_limit(OmMoney::from_cents(-25050));
            OmDBudget* food = nullptr;
            EXPECT_EQ(ririz.fin().create_budget(food), OmErrC_ok);
            food->set_name("Food");
            food->set_interval(OmDBudget::encode_interval(OmDBudget::E_Months, 1));
            food->set_start(at(2027, 1, 1));
            food->set_limit(OmMoney::from_cents(123456750));
            OmDTransaction* paid = nullptr;
            EXPECT_EQ(ririz.fin().create_transaction(paid, OmDTransaction::C_Expense), OmErrC_ok);
            paid->set_summary("Groceries");
            paid->set_amount(OmMoney::from_cents(1234567));
            paid->set_fromaccount(bank->get_id());
            paid->set_frombudget(food->get_id());
            paid->set_time(OmDateSlot(at(2027, 1, 3)));
            add<OmDCalTarget>(ririz, ZaZorad::C_TargetTag, "")->set_var_value("v", "2000", false);
            add<OmDMeal>(ririz, ZaZorad::C_MealTag, "")->set_var_value("v", "Breakfast", false);
            add<OmDInput>(ririz, ZaZorad::C_InputTag, "")->set_var_value("v", "Toast", false);
            auto* record = new OmDRecord(OmDateUtils::blank_date(), -1, -1, 1, nullptr, false);
            EXPECT_EQ(ririz.add_module_object(record, &ririz, ZaZorad::C_RecordTag, ""), OmErrC_ok);
            record->set_summary("Monday");
            add<OmDMeasurement>(ririz, ZaZorad::C_MeasurementTag, "")->set_summary("Weight");
            EXPECT_EQ(ririz.save(true, false, false), OmErrC_ok) << last_raised().text;
            ririz.unload();
        }
        ZaZorad again("Zizev");
        EXPECT_EQ(again.load(file, false, "", false, false, false), OmErrC_ok)
            << last_raised().text;
        EXPECT_EQ(again.save(true, false, false), OmErrC_ok) << last_raised().text;
        again.unload();
        return read_text(file);
    }

    QTemporaryDir m_dir;
};

TEST_F(RirizFixtures, OneOfEachIsWhatTheRirizMakes)
{
    const std::string made = make_one_of_each();
    ASSERT_FALSE(made.empty());
    const char* regenerate = std::getenv("OM_REGENERATE_FIXTURES");
    if (regenerate != nullptr && *regenerate != '\0') {
        std::ofstream(std::string(regenerate) + "/" + C_FixtureName, std::ios::binary) << made;
        return;
    }
    EXPECT_EQ(omtest::read_data((std::string("db/") + C_FixtureName).c_str()), made)
        << "regenerate the fixture (see the top of this file)";
}

TEST_F(RirizFixtures, OneOfEachHoldsEveryStoredClass)
{
    // The old names the registry also takes (PrayerPerson and so on) are
    // read, never written; a plain entry has no container of its own.
    const std::string text = omtest::read_data((std::string("db/") + C_FixtureName).c_str());
    for (const char* name : {"ZaZorad", "OmDPerson", "OmDGroup", "OmDPrayerSchedule", "OmDJournal",
                             "OmDEvent", "OmDPrayer", "OmDPrayerType", "OmDPrayerShortcut",
                             "OmDAccount", "OmDBudget", "OmDTransaction", "OmDCalTarget", "OmDMeal",
                             "OmDInput", "Record", "OmDMeasurement", "OmObjectSpec"}) {
        EXPECT_NE(text.find(std::string("{") + name + "\n"), std::string::npos) << name;
    }
}

TEST_F(RirizFixtures, OneOfEachLoadsAndWritesBackByteForByte)
{
    const std::string file = omtest::copy_data("db/ririz_one_of_each.omp", m_dir.path());
    ASSERT_FALSE(file.empty());
    const std::string bytes = read_text(file);
    ZaZorad ririz("Zizev");
    ASSERT_EQ(ririz.load(file, false, "", false, false, false), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(ririz.personC().get_npeople(), 1);
    EXPECT_EQ(ririz.personC().get_ngroups(), 1);
    EXPECT_EQ(ririz.finC().get_ntransactions(), 1);
    std::ostringstream out;
    ASSERT_EQ(ririz.write(out, 0, true, "", -1), OmErrC_ok);
    EXPECT_EQ(out.str(), bytes);
    // A save that is no shared write keeps the file's write stamp.
    ASSERT_EQ(ririz.save(false, false, false), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(read_text(file), bytes);
    ririz.unload();
}

// A record filed where its class cannot stand is refused at the load, with
// the record named, and the file stays as it was: accepted, it would be
// written back and refused at the next read.
TEST_F(RirizFixtures, RecordsFiledWhereTheirClassCannotStandAreRefused)
{
    const std::string whole = omtest::read_data((std::string("db/") + C_FixtureName).c_str());
    const auto edited = [&](const std::string& from, const std::string& to) {
        std::string text = whole;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) {
            text.replace(at, from.size(), to);
        }
        return text;
    };
    struct Case {
        const char* note;
        std::string text;
        const char* message;
        const char* where; // the record the user is told of; empty: none
    };
    const Case cases[] = {
        {"a calorie record among the measurements", edited("!d+C!x\n!d+M!x\n", "!d+C!v\n!d+M!v\n"),
         "The Record record with the id 77 is filed under \"v\" of object 0, which holds "
         "objects of another class; the file is damaged.",
         ""},
        {"a measurement among the calorie records", edited("!d+C!v\n!d+M!v\n", "!d+C!x\n!d+M!x\n"),
         "The OmDMeasurement record with the id 78 is filed under \"x\" of object 0, which "
         "holds objects of another class; the file is damaged.",
         ""},
        {"a spec among the prayer types", edited("!DB+C!OS\n", "!DB+C!z\n"),
         "The OmObjectSpec record with the id 1 is filed under \"z\" of object 0, which holds "
         "objects of another class; the file is damaged.",
         ""},
        // Any part of a record that does not read names the record.
        {"an event's repeat day beyond 32 bits",
         edited("!rp!T=3@N=1@O=3610;", "!rp!T=3@N=1@D=4294967297@O=3610;"),
         "The repeat day 4294967297 is out of range; the repeat is damaged.",
         "The damage is in an event with id 67 that starts on line 1222."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        clear_errors();
        const std::string file = m_dir.filePath("filed.omp").toStdString();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        ZaZorad ririz("Zizev");
        const int r = ririz.load(file, false, "", false, false, false);
        EXPECT_EQ(dbcore_severity(r), 3);
        EXPECT_EQ(last_raised().text, c.message);
        if (*c.where != '\0') {
            const std::string told = omuserinfo_get();
            EXPECT_NE(told.find(std::string("\n") + c.where + "\n"), std::string::npos) << told;
        }
        EXPECT_FALSE(ririz.is_loaded());
        EXPECT_EQ(read_text(file), c.text);
        ririz.set_filename("");
    }
}

} // namespace
