// The release notes: the heading names the application and release, each
// line of the notes file is a paragraph (plain after a dash, bold
// otherwise), and the file's text is shown as written, never as markup.
#include "LibGui/qt/guifixture.h"
#include "LibGui/qt/modaldriver.h"

#include "LibCore/application/omapplication.h"
#include "LibGui/qt/dialogs/omreleasenoteqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

using guitest::GuiFixture;

namespace
{

class ReleaseNoteTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // The documentation folder lies beside the program's folder; the
        // tests' program is named without a folder, so it follows the
        // working folder, which is moved into a temporary one.
        // Each test has a folder of its own, as the tests run side by side.
        m_root = m_tmp.path() + "/relnotes";
        QDir().mkpath(m_root + "/work");
        m_oldDir = QDir::currentPath();
        QDir::setCurrent(m_root + "/work");
        QDir().mkpath(QString::fromStdString(omapplication().get_doc_dir()));
    }
    void TearDown() override
    {
        QDir::setCurrent(m_oldDir);
        GuiFixture::TearDown();
    }
    void write_notes(const char* text)
    {
        QFile f(QString::fromStdString(omapplication().get_doc_dir() + "/LatestChanges.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Each paragraph's text and whether it is bold.
    static std::vector<std::pair<std::string, bool>> paragraphs(OmReleaseNoteQt& d)
    {
        std::vector<std::pair<std::string, bool>> out;
        for (QTextBlock b = d.textBrowser->document()->begin(); b.isValid(); b = b.next()) {
            const QString text = b.text().trimmed();
            if (text.isEmpty() && !b.next().isValid()) {
                break;
            }
            const bool bold = b.begin() != b.end() &&
                              b.begin().fragment().charFormat().fontWeight() > QFont::Normal;
            out.emplace_back(text.toStdString(), bold);
        }
        return out;
    }

    QTemporaryDir m_tmp;
    QString m_root;
    QString m_oldDir;
};

TEST_F(ReleaseNoteTest, LinesBecomeParagraphs)
{
    write_notes("Version 1.2\r\n- Faster refills\r\n\t  - Indented dash\nA <b>tag</b> & more\n"
                "----\n");
    OmReleaseNoteQt dialog;
    ASSERT_EQ(dialog.update_display(), OmErrC_ok);
    EXPECT_EQ(dialog.releaseLabel->text().toStdString(), "New Features in GuiTest 1.0.");
    const auto p = paragraphs(dialog);
    ASSERT_GE(p.size(), 5u);
    EXPECT_EQ(p[0], std::make_pair(std::string("Version 1.2"), true));
    EXPECT_EQ(p[1], std::make_pair(std::string("- Faster refills"), false));
    EXPECT_EQ(p[2], std::make_pair(std::string("- Indented dash"), false));
    EXPECT_EQ(p[3], std::make_pair(std::string("A <b>tag</b> & more"), true));
    EXPECT_EQ(p[4], std::make_pair(std::string("----"), false));
    dialog.show();
    guitest::save_screenshot(dialog, "releasenote");
}

// Until its first display the heading is the form's own; without a notes
// file the display writes the heading and nothing else.
TEST_F(ReleaseNoteTest, MissingFileShowsTheHeadingOnly)
{
    OmReleaseNoteQt dialog;
    EXPECT_EQ(dialog.releaseLabel->text().toStdString(), "New in Orvane App 1.1.1");
    ASSERT_EQ(dialog.update_display(), OmErrC_ok);
    EXPECT_EQ(dialog.releaseLabel->text().toStdString(), "New Features in GuiTest 1.0.");
    EXPECT_TRUE(dialog.textBrowser->get_text().empty());
}

TEST_F(ReleaseNoteTest, CloseEndsTheDialog)
{
    write_notes("Version 1.2\n");
    OmWidgetMgrQt::Answer answer;
    answer.act = [](OmDialogQt& d) {
        auto& r = static_cast<OmReleaseNoteQt&>(d);
        EXPECT_FALSE(r.textBrowser->get_text().empty()) << "filled as it opens";
        r.buttonBox->findChild<OmButtonQt*>()->click();
    };
    OmWidgetMgrQt::script(answer);
    EXPECT_EQ(OmReleaseNoteQt::start(nullptr), OmErrC_ok);
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
}

} // namespace
