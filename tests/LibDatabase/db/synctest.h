// Helpers of the sharing tests: two machines in one process, each a database
// with its own host name and its own share service, both using one share
// folder, with a clock the test moves.
#pragma once

#include "savetest.h"

#include "LibComms/cloud/omcfile.h"
#include "LibComms/cloud/omlocalservice.h"
#include "LibCore/fileutils/omfile.h"
#include "LibDatabase/db/engine/omexternaldb.h"

class SyncTestDatabase : public DbTestDatabase
{
public:
    explicit SyncTestDatabase(const std::string& type = "Zizev") : DbTestDatabase(type) {}
    OmDatabase* create_verification_db(const std::string& type) const override
    {
        return new SyncTestDatabase(type);
    }
};

struct SyncMachine {
    std::string host;
    std::string file;
    OmLocalService service;
    SyncTestDatabase db;
};

class SyncFixture : public SaveFixture
{
protected:
    void SetUp() override
    {
        SaveFixture::SetUp();
        om_register_cloud_classes();
        m_share = path("share");
        QDir().mkpath(QString::fromStdString(m_share));
        OmLocalService::set_syncdir(m_share);
        m_before = OmLocalService::exchange_instance(nullptr);
        setup(m_a, "alpha");
        setup(m_b, "beta");
    }
    void TearDown() override
    {
        OmLocalService::exchange_instance(m_before);
        omapplication().override_hostname("");
        OmLocalService::set_syncdir("");
        SaveFixture::TearDown();
    }
    void setup(SyncMachine& m, const std::string& host)
    {
        m.host = host;
        QDir().mkpath(QString::fromStdString(path(host)));
        m.file = path(host + "/plan.omp");
        m.service.override_host(host);
        m.service.set_index_file(m.service.index_file_name());
        use(m);
        open(m.db, m.file);
    }
    // Everything after this runs "on" the machine given.
    static void use(SyncMachine& m)
    {
        omapplication().override_hostname(m.host);
        OmLocalService::exchange_instance(&m.service);
    }
    // Links the machine's database to the share (no exchange yet).
    static OmExternalDB* link(SyncMachine& m)
    {
        use(m);
        OmExternalDB* l = nullptr;
        EXPECT_EQ(m.db.add_external('l', "plan.omp", 2, l), OmErrC_ok) << last_raised().text;
        // Saved as the window does after changing the links.
        EXPECT_EQ(m.db.save(false, false, false), OmErrC_ok) << last_raised().text;
        return l;
    }
    // The window's frequent check, which marks the copies as wanted and lets
    // the service read them.
    static void arrive(SyncMachine& m)
    {
        use(m);
        m.db.has_ext_data();
        m.db.has_ext_data();
    }
    // A shared write: saved with its write stamp, and pushed.
    static void write(SyncMachine& m)
    {
        use(m);
        ASSERT_EQ(m.db.save(true, false, false), OmErrC_ok) << last_raised().text;
        // The copy's time follows the test's clock, so each write is seen
        // as newer than the one before.
        const OmDate now = OmDateUtils::now();
        for (const std::string& name :
             {m.service.local_name(m.host + "@plan.omp"), m.service.index_file_name()}) {
            if (om_file_exists(name)) {
                OmFile(name).set_times(now, now);
            }
        }
    }
    static int count_value(const OmDatabase& db, const std::string& value)
    {
        int n = 0;
        for (int i = 1; i < db.get_nobjects(); ++i) {
            OmDBObject* o = db.get_object_by_index(i);
            if (o->get_obj_state() != OmDBObject::E_StateDeleted &&
                o->get_var_value("v", false) == value) {
                ++n;
            }
        }
        return n;
    }
    static OmDBObject* find_value(const OmDatabase& db, const std::string& value)
    {
        for (int i = 1; i < db.get_nobjects(); ++i) {
            OmDBObject* o = db.get_object_by_index(i);
            if (o->get_var_value("v", false) == value) {
                return o;
            }
        }
        return nullptr;
    }

    std::string m_share;
    OmLocalService* m_before = nullptr;
    SyncMachine m_a;
    SyncMachine m_b;
};
