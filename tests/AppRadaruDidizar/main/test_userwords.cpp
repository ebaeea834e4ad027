// Refusals a user meets (a value typed, a setting, a file, a disk, a mail)
// reach the error box in the user's words: the text that says what was
// refused, never "Internal program error.".
#include "AppDaziruRudiz/qt/entry/propertiesqt.h"
#include "AppDaziruRudiz/ririz/project/ririzregister.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibComms/email/omemail.h"
#include "LibCore/error/omerrorhooks.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/param/omparam.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "RovOzazo/ririz/omdperson.h"
#include "tests/common/omerrorfixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Swaps the error dialog hook for a recorder: each error shown leaves its user-facing text in
// m_shown, and no dialog waits for an answer. The former hook and the errorui flag live outside
// the fixture, so both are saved in SetUp and put back in TearDown.
class UserWordsTest : public OmErrorFixture
{
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so the changes made here sit inside its
        // own.
        OmErrorFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_saved = om_error_hooks().error_dialog;
        m_ui = get_omerror()->get_errorui();
        get_omerror()->set_errorui(true);
        om_error_hooks().error_dialog = [this](const OmErrDetails& record, int) {
            // Only the text meant for the user is kept; that is what the cases compare.
            m_shown.push_back(record.get_details(OmErrAsp_User));
            return static_cast<int>(OmErrC_ok);
        };
    }
    void TearDown() override
    {
        om_error_hooks().error_dialog = m_saved;
        get_omerror()->set_errorui(m_ui);
        OmErrorFixture::TearDown();
    }
    std::string path(const char* name) const { return m_dir.filePath(name).toStdString(); }

    QTemporaryDir m_dir;
    std::vector<std::string> m_shown;

private:
    std::function<int(const OmErrDetails&, int)> m_saved;
    bool m_ui = true;
};

TEST_F(UserWordsTest, NoRefusalAUserMeetsReadsAsAProgramError)
{
    om_planner_register_classes();
    Zizev::set_app_mode(Zizev::E_ModeProject);
    Zizev project;
    ASSERT_EQ(project.load("", false, "", false, false, false), OmErrC_ok);
    PropertiesQt properties(nullptr);
    ASSERT_EQ(properties.initialise(&project), OmErrC_ok);
    ASSERT_EQ(properties.update_display(), OmErrC_ok);
    // Deleting this path must fail because it is a directory, which Linux reports as EISDIR; the
    // expected message is built from that code.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("folder"))));
    {
        // An empty regular file, so that plain/sub has a parent that cannot hold it. The inner
        // block closes the file before the cases run.
        QFile plain(m_dir.filePath("plain"));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    OmDateRepeat rule;
    OmDPerson person;
    std::string saved;

    // refused performs one operation and returns its code; told is the whole text the user must
    // see, not a fragment of it.
    struct Case {
        const char* note;
        std::function<int()> refused;
        std::string told;
    };
    // The lambdas capture by reference and run only in the loop below, so project, properties,
    // rule, person and saved must outlive the table.
    const Case cases[] = {
        {"a file the disk will not delete", [&] { return om_delete_file(path("folder"), false); },
         "Could not delete " + path("folder") + " (error " + std::to_string(EISDIR) + " - " +
             std::strerror(EISDIR) + ")"},
        {"a folder under a file", [&] { return om_create_dir(path("plain/sub"), true); },
         "Could not create " + path("plain/sub")},
        {"a setting with a line break",
         [&] { return omparam()->set_system_value("Greeting", "Hello\nThere=1"); },
         "The setting Greeting holds a line break and was not stored."},
        {"a repeat expression with a line break", [&] { return rule.set_exp("1\n2", false); },
         "An expression cannot hold a line break or control character."},
        {"a mail subject with a line break",
         [&] { return OmEmail::send_agent("Hi\r\nBcc: x@y.z", "a@b.org", "Body", ""); },
         "The subject of the mail holds a line break; the mail was not sent."},
        {"a mail without a recipient", [&] { return OmEmail::send_agent("Hi", "", "Body", ""); },
         "The mail has no recipient."},
        {"a snapshot that is gone",
         [&] { return project.restore_snapshot(path("gone.omp"), saved); },
         "Could not open " + path("gone.omp") + "."},
        {"work hours that are no number",
         [&] {
             // The text is put straight into the field, so the refusal has to come from read_form.
             properties.workHoursField->setText("many");
             return properties.read_form();
         },
         "The work hours \"many\" are not a number of hours above 0 and at most 24."},
        {"a contact address of another scheme",
         [&] { return person.set_contacturl("file:///etc/passwd"); },
         "The contact address file:///etc/passwd is not an http, https, mailto, tel or "
         "radarudidizar address."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // Both the error state and the recorded texts are emptied, or a case would also be
        // compared with what the one before it left.
        get_omerror()->clear_all();
        m_shown.clear();
        const int r = c.refused();
        ASSERT_TRUE(isomwarn(r));
        omhandle_error(r, 2);
        // Comparing the whole list catches a missing dialog, a second dialog and a wrong wording
        // alike.
        EXPECT_EQ(m_shown, std::vector<std::string>{c.told});
    }
    project.unload();
}

} // namespace
