// The entry detail page: golden HTML pages, the toggles and titles that try
// to inject markup. Set OM_WRITE_GOLDEN to a folder to write the pages there
// when they change on purpose.
#include "LibMarkup/html/omhtmlrenderer.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "displaytest.h"

#include <cstdlib>
#include <fstream>
#include <memory>

namespace
{
class DetailTest : public DisplayFixture
{
protected:
    std::unique_ptr<Zizev> m_project;
    Resource* m_me = nullptr;
    void SetUp() override
    {
        DisplayFixture::SetUp();
        m_project = open_project();
        m_me = add_resource(*m_project, "Me");
    }
    std::string html(int id, bool details = false, bool related = false, bool all = false,
                     bool heading = false) const
    {
        RirizDisplay display(*m_project);
        return OmHtmlRenderer::to_string(
            display.dump_markup(id, -1, details, related, all, heading));
    }
    static void golden(const std::string& name, const std::string& page)
    {
        if (const char* folder = std::getenv("OM_WRITE_GOLDEN")) {
            std::ofstream(std::string(folder) + "/" + name) << page;
        }
        EXPECT_EQ(page, omtest::read_data(("planner/" + name).c_str())) << name;
    }
};
} // namespace

TEST_F(DetailTest, GoldenPages)
{
    RirizEntry* parent = add_entry(*m_project, nullptr, 'O', "Release 2.0");
    RirizEntry* task = add_entry(*m_project, parent, 'T', "Write notes");
    task->person_pair().calc = m_me->get_id();
    task->edit_priority().set_priority(50);
    task->priority_pair().calc = 52.7;
    task->edit_due().set_duration_orig(hours(4));
    task->edit_due().recalculate_duration(true);
    task->edit_due().set_due_calc(pdate(2027, 1, 8, 17));
    task->edit_etime().set_calc_date(OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 6, 11)));
    for (int d = 5; d <= 9; ++d) {
        task->edit_plan().edit_planned().add(
            OmDateSlot(pdate(2027, 1, d, 9), pdate(2027, 1, d, 10)), m_me->get_id());
    }
    task->set_text("First line\nSecond line");
    RirizEntry* meeting = add_entry(*m_project, nullptr, 'A', "Team meeting");
    meeting->person_pair().calc = m_me->get_id();
    meeting->edit_etime().set_orig_date(OmDateSlot(pdate(2027, 1, 5, 14), pdate(2027, 1, 5, 15)));
    RirizEntry* note = add_entry(*m_project, nullptr, 'J', "Diary");
    note->edit_etime().set_orig_date(OmDateSlot(pdate(2027, 1, 4, 8), pdate(2027, 1, 4, 8)));

    golden("detail_task.html", html(task->get_id()));
    golden("detail_appointment.html", html(meeting->get_id()));
    golden("detail_note.html", html(note->get_id()));
    golden("detail_parent.html", html(parent->get_id(), true));
}

TEST_F(DetailTest, SectionsAndToggles)
{
    RirizEntry* task = add_entry(*m_project, nullptr, 'T', "Task");
    task->person_pair().calc = m_me->get_id();
    EXPECT_EQ(html(99999).find("<table"), std::string::npos);
    const std::string heading = html(task->get_id(), false, false, false, true);
    EXPECT_EQ(heading.find("<table"), std::string::npos);
    EXPECT_EQ(heading.find(RirizDisplay::C_ShowDetails), std::string::npos);
    EXPECT_NE(html(task->get_id()).find(RirizDisplay::C_ShowDetails), std::string::npos);
    EXPECT_NE(html(task->get_id(), true).find(RirizDisplay::C_HideDetails), std::string::npos);
    EXPECT_NE(html(task->get_id()).find(RirizDisplay::C_ShowRelated), std::string::npos);
    EXPECT_NE(html(task->get_id(), false, true).find(RirizDisplay::C_HideRelated),
              std::string::npos);
    EXPECT_NE(html(task->get_id(), false, true).find("Related Tasks"), std::string::npos);

    // 25 links: 20 and the toggle; all 25 on request.
    for (int i = 0; i < 25; ++i) {
        RirizEntry* other = add_entry(*m_project, nullptr, 'J', "Linked " + std::to_string(i));
        task->add_tag(*m_project, other->get_id());
    }
    const std::string few = html(task->get_id());
    EXPECT_NE(few.find(RirizDisplay::C_ShowAllLinks), std::string::npos);
    EXPECT_EQ(few.find("Linked 24"), std::string::npos);
    const std::string all = html(task->get_id(), false, false, true);
    EXPECT_NE(all.find(RirizDisplay::C_ShowFewLinks), std::string::npos);
    EXPECT_NE(all.find("Linked 24"), std::string::npos);
}

TEST_F(DetailTest, InjectedTextStaysText)
{
    const std::string evil = "<img src=x onerror=alert(1)>\x1b<\x1b/\x1b"
                             "a\x1b>";
    RirizEntry* task = add_entry(*m_project, nullptr, 'T', evil);
    RirizEntry* other = add_entry(*m_project, nullptr, 'T', "Other\x1b<u>");
    task->add_tag(*m_project, other->get_id());
    task->set_text(evil);
    const std::string page = html(task->get_id(), true);
    EXPECT_EQ(page.find("<img src=x"), std::string::npos);
    EXPECT_EQ(page.find("<u>"), std::string::npos);
    EXPECT_EQ(page.find('\x1b'), std::string::npos);
    EXPECT_NE(page.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
}
