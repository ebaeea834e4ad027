/*
 * Provides the widgets and the steps shared by dialogs that edit and compile a source text. The
 * build box and the name fields have to exist before set_source_defaults, which wires them up and
 * loads m_text from the source. From there m_text is the working text: built_for_ok puts it into
 * the source and compiles, and edit_pressed sends it to the external editor and replaces it with
 * the answer. Build outcomes pass through m_testResults, which take_build_result sets and
 * update_results displays.
 */
#include "omsourceeditqt.h"
#include "omeditorfileqt.h"

#include "LibCore/error/omerror.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

OmSourceEditQt::OmSourceEditQt(OmDatabase& db, QWidget* parent) : OmBarDialogQt(parent), m_db(db) {}

// Hands back the label and the field through the reference parameters. The returned row has no
// parent yet, so the caller has to add it to a layout.
QHBoxLayout* OmSourceEditQt::make_name_row(QWidget* parent, QLabel*& label, const char* label_name,
                                           const char* label_text, OmLineEditQt*& field,
                                           const char* field_name, const char* tip)
{
    auto* row = new QHBoxLayout;
    label = new QLabel(label_text, parent);
    label->setObjectName(label_name);
    label->setMargin(5);
    field = new OmLineEditQt(parent);
    field->setObjectName(field_name);
    field->setToolTip(tip);
    row->addWidget(label);
    row->addWidget(field);
    return row;
}

OmTextEditQt* OmSourceEditQt::make_source_field(QWidget* parent, const char* name, const char* tip)
{
    auto* details = new OmTextEditQt(parent);
    details->setObjectName(name);
    details->setFont(QFont("Courier"));
    details->setAcceptRichText(false);
    details->setToolTip(tip);
    QSizePolicy grow(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Against neighbours with a stretch of 0, this gives the source text the spare height. The
    // caller places the field in its layout.
    grow.setVerticalStretch(1);
    details->setSizePolicy(grow);
    return details;
}

// Creates buildBox, buildText and buildCloseButton, which set_source_defaults and update_results
// use without a null check, so it has to be called before them.
void OmSourceEditQt::add_build_box(QVBoxLayout* layout, const char* tip, int spacer_width,
                                   bool flat_close)
{
    buildBox = new QGroupBox("Build Results", this);
    buildBox->setObjectName("buildBox");
    buildBox->setMaximumHeight(120);
    auto* buildRow = new QHBoxLayout(buildBox);
    buildText = new OmTextBrowserQt(buildBox);
    buildText->setObjectName("buildText");
    buildText->setMaximumHeight(100);
    buildText->setToolTip(tip);
    buildRow->addWidget(buildText);
    auto* closeColumn = new QVBoxLayout;
    closeColumn->addItem(
        new QSpacerItem(spacer_width, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    buildCloseButton = new QPushButton(buildBox);
    buildCloseButton->setObjectName("buildCloseButton");
    if (flat_close) {
        buildCloseButton->setFlat(true);
    }
    buildCloseButton->setMaximumSize(24, 24);
    buildCloseButton->setIcon(QIcon(":/LibGui/images/32/Close.png"));
    buildCloseButton->setToolTip("Close the build results window.");
    closeColumn->addWidget(buildCloseButton);
    buildRow->addLayout(closeColumn);
    layout->addWidget(buildBox);
}

void OmSourceEditQt::set_source_defaults(const char* help_page, const char* help_text)
{
    m_testResults.clear();
    m_changed = false;
    buttonBox->set_link(mButtonBox);
    add_okcancel(this);
    buttonBox->add_help(this, help_page, help_text);
    QPushButton* build =
        buttonBox->add_button(":/LibGui/images/32/Refresh.png", "Test build the spec.", true, false,
                              this, &OmSourceEditQt::build_pressed, "Ctrl+B");
    // Build is asked for from the name field too, not only from the text.
    for (OmLineEditQt* field : findChildren<OmLineEditQt*>()) {
        field->pass_shortcut(build->shortcut());
    }
    if (!OmEditorFileQt::editor().empty()) {
        buttonBox->add_button(":/LibGui/images/32/Edit.png", "Edit using the external editor.",
                              true, false, this, &OmSourceEditQt::edit_pressed, "Ctrl+E");
    }
    connect(buildCloseButton, &QPushButton::clicked, this, &OmSourceEditQt::build_close_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::reject_dialog, this, &OmSourceEditQt::cancel_pressed,
            Qt::UniqueConnection);
    buildBox->hide();
    // Taken from the source, not from the field, so the working text is right even before
    // show_source_text has run.
    m_text = source_text();
}

int OmSourceEditQt::update_results()
{
    buildText->setPlainText(QString::fromStdString(m_testResults));
    return OmErrC_ok;
}

void OmSourceEditQt::show_source_text()
{
    OmTextEditQt* details = source_field();
    // Filling the field by program must not look like typing, so its signals are held back until
    // the function returns.
    const QSignalBlocker block(details);
    details->setAcceptRichText(false);
    details->setPlainText(QString::fromStdString(source_text()));
}

// Sorts a result code into three outcomes. An error returns at once and leaves m_testResults as it
// was; a warning becomes the text of the build results, with the cursor moved to the given line;
// anything else reads "Passed".
int OmSourceEditQt::take_build_result(int r, int line)
{
    if (isomerr(r)) {
        return r;
    }
    if (isomwarn(r)) {
        // The message is fetched before the last error is cleared. Clearing it marks the failure
        // as dealt with, since the build results now carry it.
        m_testResults = omuserinfo_get();
        get_omerror()->clear_last_error();
        OmEditorFileQt::move_to_line(*source_field(), line);
        return r;
    }
    m_testResults = "Passed";
    return r;
}

void OmSourceEditQt::build_close_pressed()
{
    buildBox->hide();
}

// Returns true when the dialog may go on to accept. On false it stays open, so the user can
// correct the source.
bool OmSourceEditQt::built_for_ok(const char* failed_message)
{
    if (m_externalEdit || is_closing()) {
        return false;
    }
    // Has to precede compile, so that the current working text is what gets built.
    set_source_text(m_text);
    const int r = compile();
    // The limit of 3, not 2 as elsewhere in this class, lets lesser results through to the warning
    // test below, which reports them as a build error.
    if (omhandle_error(r, 3) >= 3) {
        return false;
    }
    if (isomwarn(r)) {
        update_results();
        OmMessageBoxQt::information("Build Error", failed_message, this);
        return false;
    }
    return true;
}

// Takes the answer to a question; anything but Yes changes nothing. The dialog closes with -1 once
// the object is reverted, and stays open if that fails.
void OmSourceEditQt::revert_on_yes(const string& option)
{
    if (option != OmMessageBox::C_Yes || is_closing()) {
        return;
    }
    if (omhandle_error(m_db.revert_object(source_id()), 2) < 2) {
        dialog_done(-1, false);
    }
}

void OmSourceEditQt::edit_pressed()
{
    if (m_externalEdit || OmEditorFileQt::editor().empty()) {
        return;
    }
    m_externalEdit = true;
    setEnabled(false);
    string text;
    // The editor gets what the user sees, built or not.
    const int r = OmEditorFileQt::run(m_db, source_id(), m_text, text);
    setEnabled(true);
    m_externalEdit = false;
    // A failed run leaves the source, m_text and the field untouched.
    if (isomwarn(r)) {
        omhandle_error(r, 2);
        return;
    }
    // The source, m_text and the field are brought into step here. The source comes first because
    // show_source_text reads from it.
    set_source_text(text);
    m_text = text;
    show_source_text();
    // Set by hand, because show_source_text blocks the signals that would tell a listener of the
    // change.
    m_changed = true;
}
