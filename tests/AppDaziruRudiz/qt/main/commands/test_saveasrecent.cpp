// File > Save As to a name that takes nothing (a full disk, a file another
// window holds) leaves File > Recent Files and the setting of the file to
// open next as they were; a Save As that writes puts its name first in both.
#include "commandsfixture.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/param/omparam.h"
#include "LibDatabase/db/engine/omdbfileio.h"
#include "LibDatabase/db/manager/omlockfile.h"
#include "LibGui/qt/dialogs/omerrorqt.h"
#include "common/omerrorbox.h"
#include "common/omuserevents.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace
{

class SaveAsRecentTest : public CommandsFixture
{
protected:
    void SetUp() override
    {
        CommandsFixture::SetUp();
        OmErrorQt::clear_reports();
    }
    void TearDown() override
    {
        OmDBFileIO::clear_fault();
        CommandsFixture::TearDown();
    }
    static void save_as(RirizMainQt& w, const std::string& name)
    {
        script(OmWidgetMgrQt::E_ModalFile, 0, name);
        auto* menu = w.findChild<QMenu*>("menuFile");
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(omtest::menu_pick(w.menuBar(), menu, w.findChild<QAction*>("actionSaveAs")));
    }
    // The names File > Recent Files lists in a window opened now: read
    // from the settings.
    static std::vector<std::string> recent_listed()
    {
        omapplication().load_recent();
        return omapplication().get_recent_files();
    }
    static std::string last_file_setting()
    {
        return omparam()->get_system_value(OmApplication::C_LastDBFile);
    }
};

TEST_F(SaveAsRecentTest, ANameThatTookNothingIsNoRecentFile)
{
    const std::string file = project_file();
    const std::string other = m_dir.filePath("Other.omp").toStdString();
    {
        Zizev copy;
        ASSERT_EQ(copy.create(other, false), OmErrC_ok) << error_text();
        ASSERT_EQ(copy.save(true, true, false), OmErrC_ok) << error_text();
        copy.unload();
    }
    RirizMainQt* w = open(file);
    ASSERT_NE(w, nullptr);
    // Another program holds the other file.
    OmLockFile held;
    ASSERT_EQ(held.lock(other, false), OmErrC_ok);
    Zizev& p = project(*w);
    ASSERT_EQ(p.add_note("bought the tickets"), OmErrC_ok);
    const std::vector<std::string> recent = omapplication().get_recent_files();
    const std::string setting = last_file_setting();
    ASSERT_FALSE(recent.empty());
    ASSERT_EQ(recent.front(), file);

    struct Case {
        const char* note;
        std::string name;
        bool full;
    };
    const Case cases[] = {{"the disk is full", m_dir.filePath("Full.omp").toStdString(), true},
                          {"the file is held elsewhere", other, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        const std::size_t told = OmErrorQt::reports().size();
        if (c.full) {
            OmDBFileIO::set_fault(OmDBFileIO::E_FaultError, 1);
        }
        omtest::confirm_error_box();
        save_as(*w, c.name);
        OmDBFileIO::clear_fault();
        ASSERT_GT(OmErrorQt::reports().size(), told) << "the failure was shown\n" << asked();
        EXPECT_EQ(p.get_filename(), file);
        EXPECT_EQ(omapplication().get_recent_files(), recent);
        EXPECT_EQ(last_file_setting(), setting);
        EXPECT_EQ(recent_listed(), recent);
    }

    // A name that takes the work comes first.
    const std::string elsewhere = m_dir.filePath("Elsewhere.omp").toStdString();
    save_as(*w, elsewhere);
    ASSERT_TRUE(omtest::wait_until([&] { return p.get_filename() == elsewhere; })) << asked();
    ASSERT_FALSE(omapplication().get_recent_files().empty());
    EXPECT_EQ(omapplication().get_recent_files().front(), elsewhere);
    EXPECT_EQ(last_file_setting().rfind(elsewhere + ";", 0), 0u) << last_file_setting();
    const std::vector<std::string> listed = recent_listed();
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front(), elsewhere);
    held.unlock();
}

} // namespace
