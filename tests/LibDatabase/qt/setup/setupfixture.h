// Shared fixture of the data set-up and application page tests: the
// database window fixture, a wizard shown without a modal loop, a shared
// folder in the test's own folder with this machine's share service, and
// "another device" that writes into it.
#pragma once

#include "../dbwindowfixture.h"

#include "LibComms/cloud/omcfile.h"
#include "LibComms/cloud/omlocalservice.h"
#include "LibDatabase/qt/setup/omdatasetupqt.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"

#include <QStackedWidget>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace setuptest
{

class SetupFixture : public dbwindowtest::DbWindowFixture
{
protected:
    void SetUp() override
    {
        DbWindowFixture::SetUp();
        om_register_cloud_classes();
        om_messagebox_test_messages().clear();
        m_share = temp_dir().toStdString() + "/share";
        ASSERT_EQ(om_create_dir(m_share, true), OmErrC_ok);
        m_local = std::make_unique<OmLocalService>();
        m_before = OmLocalService::exchange_instance(m_local.get());
        OmLocalService::set_syncdir(m_share);
    }
    void TearDown() override
    {
        OmLocalService::exchange_instance(m_before);
        OmLocalService::set_syncdir("");
        // Gone while the test's application object is still there.
        m_other.reset();
        m_local.reset();
        DbWindowFixture::TearDown();
    }

    // A wizard on the desktop, not in a modal loop; m_started is set when
    // its first step has run.
    std::unique_ptr<OmDataSetupQt> shown(OmDBManagerQt& w, OmDataSetupQt::E_StartMode mode)
    {
        // Each wizard's own first step: one shown before must not count, or
        // a test drives this one while it still opens (and the opening puts
        // it back on its first page).
        m_started = false;
        auto wizard = std::make_unique<OmDataSetupQt>(w, mode, nullptr);
        wizard->set_restore_geom(false);
        wizard->set_animate(OmAnimatedQt::E_None);
        QObject::connect(wizard.get(), &OmDialogQt::finish_opening100, wizard.get(),
                         [this] { m_started = true; });
        EXPECT_EQ(wizard->show_dialog(), OmErrC_ok);
        // Driven once the dialog has taken its first step, as a user would.
        EXPECT_TRUE(omtest::wait_until([this] { return m_started; }));
        return wizard;
    }
    static QWidget* page(OmDataSetupQt& wizard) { return wizard.stackedWidget->currentWidget(); }

    static void clear_recent()
    {
        for (const std::string& name :
             {OmApplication::C_LastDBFile, OmApplication::C_NumLastFiles}) {
            omparam()->set_system_value(name, "");
        }
        omapplication().load_recent();
    }
    static bool message_shown(const std::string& part)
    {
        for (const std::string& m : om_messagebox_test_messages()) {
            if (m.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Another device writes its copy of a file into the shared folder.
    void other_device_writes(const std::string& name, const std::string& text)
    {
        if (!m_other) {
            m_other = std::make_unique<OmLocalService>();
            m_other->override_host("otherhost");
            m_other->set_index_file(m_other->index_file_name());
        }
        ASSERT_EQ(m_other->send(name, text), OmErrC_ok) << last_error();
    }
    // A fresh share: no index, and services that have read none.
    void new_share()
    {
        m_other.reset();
        om_delete_file(m_local->index_file_name(), false);
        m_local = std::make_unique<OmLocalService>();
        OmLocalService::exchange_instance(m_local.get());
        OmLocalService::set_syncdir(m_share);
    }
    static std::string read_all(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void write_all(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    std::string m_share;
    std::unique_ptr<OmLocalService> m_local;
    std::unique_ptr<OmLocalService> m_other;
    OmLocalService* m_before = nullptr;
    bool m_started = false;
};

} // namespace setuptest
