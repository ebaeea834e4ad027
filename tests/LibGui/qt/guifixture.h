// Shared fixture of the window-framework tests: a test application object
// (the toolkit application of the framework around it), a parameter object
// with a user configuration file in the temporary home, errors that return
// instead of throwing, and the widget manager's scripted test mode.
#pragma once

#include "LibCore/error/omerror.h"
#include "LibCore/omtagvalue.h"
#include "LibGui/qt/dialogs/omerrorqt.h"
#include "LibGui/qt/framework/omapplicationqt.h"
#include "LibGui/qt/framework/omdbwindowqt.h"
#include "LibGui/qt/framework/omqtapp.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace guitest
{

// The application object of the tests: its start-up steps can be scripted.
class TestApp : public OmApplicationQt
{
public:
    TestApp();
    int load_file(const std::string& file) override;
    // The real step adds log and stream handlers; the tests only count it.
    int setup_error() override
    {
        ++m_setupErrors;
        return OmErrC_ok;
    }
    int setup_parameters() override;
    int m_setupErrors = 0;
    int parameters(OmParam& param, OmParamCmdLine& cmdline, OmParamFile& paramfile) override;
    std::string m_file;
    int run() override;

    std::vector<std::string> m_loaded;
    int m_runs = 0;
    // Scripted results; unset means the real step.
    std::function<int()> m_params;
    std::function<int()> m_run;
};

// A database main window whose loaded state and URL commands are recorded.
class FakeWindow : public OmDBWindowQt
{
    Q_OBJECT
public:
    explicit FakeWindow(bool loaded = true) : m_loaded(loaded) {}
    bool is_db_loaded() const override { return m_loaded; }
    const OmDatabase* get_database() const override { return m_db; }
    int url_called(const std::string& command, const std::string& argument,
                   const OmTagValue& tags) override
    {
        m_calls.push_back(command + "|" + argument);
        m_tags.push_back(tags);
        return OmErrC_ok;
    }
    bool m_loaded;
    const OmDatabase* m_db = nullptr;
    std::vector<std::string> m_calls;
    std::vector<OmTagValue> m_tags;
};

OmQtApp& qtapp();

// Waits until no panel of a widget manager is sliding, running the events
// meanwhile, so the steps a finished slide starts (the next slide, the close,
// the panel below coming back) have run too. False when a slide is still
// running after five seconds.
bool wait_for_slides();

// A mouse press on a row of a shown tree widget, as a user makes it: the
// tree's own press handling selects the row and emits its signals.
void press_row(QTreeWidget* tree, QTreeWidgetItem* item);

// Deletes the program's dialogs that are still open (a failing test leaves
// them), so that none outlives the data it shows.
void close_dialogs();

class GuiFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Text of the newest error record, "" when none.
    static std::string last_error();
    // A path in the test's own temporary folder, which goes with the test.
    std::string temp_path(const std::string& name) const;
    QString temp_dir() const;

    std::unique_ptr<TestApp> m_app;

private:
    // Tests write into their own folder, never into the system's temporary
    // folder, where the files of every run would pile up. While a test runs,
    // the system folder is a watched one that must stay empty.
    void watch_system_temp();
    void check_system_temp();

    std::unique_ptr<QTemporaryDir> m_tempDir;
    std::unique_ptr<QTemporaryDir> m_systemTemp;
    std::vector<std::pair<const char*, QByteArray>> m_savedEnv;
};

} // namespace guitest
