/*
 * Shows the release notes as a styled heading above a text browser, with a Close button. The
 * constructor builds the widgets with a provisional heading; update_display then puts in the
 * application's name and release and reads the notes file afresh on each call. Every line of the
 * file becomes a paragraph of a markup page, which is handed to the browser as a whole.
 */
#include "omreleasenoteqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/whitespace.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include <fstream>

const char* const OmReleaseNoteQt::C_ReleaseNote = "LatestChanges.txt";

OmReleaseNoteQt::OmReleaseNoteQt(QWidget* parent) : OmBarDialogQt(parent)
{
    QVBoxLayout* layout = begin_bars("OmReleaseNoteQt", 394, 515, "New Features");
    mainFrame = make_panel(this, "mainFrame");
    auto* inner = new QVBoxLayout(mainFrame);
    inner->setObjectName("verticalLayout_2");
    inner->setSpacing(0);
    // Without margins or spacing the coloured heading and the browser fill the panel to its edges
    // and meet each other.
    inner->setContentsMargins(0, 0, 0, 0);
    releaseLabel = new QLabel(mainFrame);
    releaseLabel->setObjectName("releaseLabel");
    QFont font = releaseLabel->font();
    font.setPointSize(15);
    font.setItalic(true);
    releaseLabel->setFont(font);
    releaseLabel->setStyleSheet("background: lightgreen;");
    releaseLabel->setAlignment(Qt::AlignCenter);
    releaseLabel->setWordWrap(false);
    releaseLabel->setMargin(8);
    // The heading is data of the application: shown as typed.
    releaseLabel->setTextFormat(Qt::PlainText);
    // The form's heading, until the first display names this application.
    releaseLabel->setText("New in Orvane App 1.1.1");
    inner->addWidget(releaseLabel);
    textBrowser = new OmTextBrowserQt(mainFrame);
    textBrowser->setObjectName("textBrowser");
    inner->addWidget(textBrowser);
    layout->addWidget(mainFrame);
    end_bars(layout);
    set_defaults(false);
}

// Links the button box before adding Close to it. The constructor passes false, so the base class
// defaults are applied only when a caller asks for all of them.
void OmReleaseNoteQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_close(this, &OmReleaseNoteQt::close_pressed, "Close this dialog.", true);
}

int OmReleaseNoteQt::start(QWidget* parent)
{
    auto* dialog = new OmReleaseNoteQt(parent);
    OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*dialog));
    return OmErrC_ok;
}

int OmReleaseNoteQt::update_display()
{
    const OmApplication& app = omapplication();
    // An application "Demo" with release "2.0" gives "New Features in Demo 2.0."
    releaseLabel->setText(QString::fromUtf8(
        ("New Features in " + app.get_application() + " " + app.get_release() + ".").c_str()));
    OmMarkupPage page(false);
    // If the file cannot be opened, the stream tests false and the loop is skipped: the browser
    // gets a page without paragraphs and the call still returns OK.
    std::ifstream in(app.get_doc_dir() + "/" + C_ReleaseNote, std::ios::binary);
    std::string line;
    while (in && std::getline(in, line)) {
        const std::string clean = om_clean_string(line, true, true, true, true);
        auto* paragraph = new OmMarkupParagraph(clean, 0, 0);
        // The test looks at the cleaned line: "- Faster search" stays plain, while "Search" turns
        // bold. An empty line counts as a heading too and keeps its place as an empty paragraph.
        if (clean.empty() || clean[0] != '-') {
            paragraph->set_bold(true);
        }
        page.append(paragraph);
    }
    // The renderer escapes the file's text: it is shown as written.
    textBrowser->set_html(page);
    return OmErrC_ok;
}

int OmReleaseNoteQt::close_pressed()
{
    // Closing is the normal end of this dialog, so it reports OK and not a cancel.
    return dialog_done(OmErrC_ok, false);
}

std::ostream& OmReleaseNoteQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmReleaseNoteQt", os, indent);
    d.write();
    OmDump base("Base Class", os, indent);
    base.write();
    return OmDialogQt::dump(os, indent + 1);
}
