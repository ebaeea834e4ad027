// Refreshing the details pane: a refresh that brings the same page leaves
// the field as it is, while a change of the entry, of the shown entry or of
// the field itself always shows the page anew.
#include "AppDaziruRudiz/qt/viewsfixture.h"

#include "AppDaziruRudiz/qt/views/entrydetailsqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"

#include <QTextDocument>

#include <functional>

namespace
{

// Each check compares the revision of the pane's document before and after update_display(), which
// tells a page left alone from one set again with the same text. The pane is declared after the
// display, so it is destroyed before it.
class DetailsRefreshTest : public ViewsFixture
{
protected:
    void SetUp() override
    {
        ViewsFixture::SetUp();
        build_project();
        m_display = std::make_unique<RirizDisplay>(*m_project);
        m_pane = std::make_unique<EntryDetailsQt>();
        m_pane->resize(480, 560);
    }
    // Replacing the document's content moves this number even when the new text equals the old,
    // which a comparison of text() could not notice.
    int revision() const { return m_pane->get_browser()->document()->revision(); }
    QString text() const { return m_pane->get_browser()->toPlainText(); }
    std::unique_ptr<RirizDisplay> m_display;
    std::unique_ptr<EntryDetailsQt> m_pane;
};

TEST_F(DetailsRefreshTest, TheSamePageIsNotLaidOutAgain)
{
    m_pane->set_entry(*m_project, *m_display, m_alpha->get_id());
    ASSERT_EQ(m_pane->update_display(), OmErrC_ok);
    ASSERT_TRUE(text().contains("Alpha"));

    struct Step {
        const char* what;
        std::function<void()> change;
        bool redrawn;
        const char* shows;
    };
    // The steps run in order on one pane and build on each other: the renamed title is still
    // expected after the clear and in the last step, so a step cannot be moved or dropped alone.
    const Step steps[] = {
        {"nothing changed", [] {}, false, "Alpha"},
        {"the entry renamed",
         [this] {
             m_alpha->set_summary("Alpha renamed");
             m_alpha->mark_changed("test", true);
         },
         true, "Alpha renamed"},
        {"nothing changed again", [] {}, false, "Alpha renamed"},
        {"the field cleared by someone else", [this] { m_pane->get_browser()->clear(); }, true,
         "Alpha renamed"},
        {"another entry shown",
         [this] { m_pane->set_entry(*m_project, *m_display, m_beta->get_id()); }, true, "Beta"},
        {"no entry shown", [this] { m_pane->set_entry(*m_project, *m_display, -1); }, true, ""},
        {"the first entry again",
         [this] { m_pane->set_entry(*m_project, *m_display, m_alpha->get_id()); }, true,
         "Alpha renamed"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Read after the step's change, because clear() edits the document itself and only what
        // update_display() does may count.
        const int changed = revision();
        ASSERT_EQ(m_pane->update_display(), OmErrC_ok);
        EXPECT_EQ(revision() != changed, step.redrawn);
        // Every text contains the empty string, so the page without an entry needs its own check.
        if (*step.shows != '\0') {
            EXPECT_TRUE(text().contains(step.shows)) << text().toStdString();
        } else {
            EXPECT_TRUE(text().isEmpty()) << text().toStdString();
        }
    }
}

} // namespace
