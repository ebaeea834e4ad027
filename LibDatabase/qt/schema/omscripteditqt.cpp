/*
 * Finds the script to open, lets the user work on a copy of it and stores the result on Ok.
 * Control runs from start, which resolves a pointer to the stored script, to the dialog, which
 * copies it into m_script; update_display shows that copy in the fields, and ok_pressed gathers
 * the fields back into it before writing to the object. Building checks the text in the field and
 * changes neither the copy nor the stored script. While the external editor runs, m_externalEdit
 * makes Ok, Cancel and a second external edit return at once.
 */
#include "omscripteditqt.h"
#include "omeditorfileqt.h"
#include "omschemaimages.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/objects/omdbobject.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScriptEngine>
#include <QScriptSyntaxCheckResult>
#include <QVBoxLayout>

#include <ostream>

// Settles what the dialog works on before it is created. With own_script set, script_no 2 yields a
// pointer to the object's own script 2, while -1 leaves source null, which ok_pressed later takes
// as the order to add a new script. In the spec case a missing spec or script is an error. The
// dialog keeps the raw pointer, so the stored script must stay in place until the dialog is done.
int OmScriptEditQt::start(OmDatabase& db, OmDBObject& object, int script_no, bool own_script,
                          QWidget* parent)
{
    OmDBScript* source = nullptr;
    if (own_script) {
        if (script_no >= 0) {
            source = object.get_script_no(script_no);
            if (source == nullptr) {
                return omerror(OmErrC_NullPointer, OMLOC, "Could not locate the numbered script.");
            }
        }
    } else {
        OmObjectSpec* spec = db.get_objectspec_by_id(object.get_specid());
        if (spec == nullptr) {
            return omerror(OmErrC_NullPointer, OMLOC, "Could not locate the object spec.");
        }
        source = spec->get_script_no(script_no);
        if (source == nullptr) {
            return omerror(OmErrC_NullPointer, OMLOC, "Could not locate the numbered script.");
        }
    }
    auto* dialog = new OmScriptEditQt(db, object, source, own_script, parent);
    OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*dialog));
    return OmErrC_ok;
}

OmScriptEditQt::OmScriptEditQt(OmDatabase& db, OmDBObject& object, OmDBScript* source,
                               bool editable, QWidget* parent)
    : OmBarDialogQt(parent), m_db(db), m_object(object), m_source(source), m_editable(editable)
{
    build_form();
    // Has to follow build_form, because the read only case disables fields that build_form
    // creates.
    set_defaults(false);
    // Without a source m_script stays default constructed, so a new script starts from that.
    if (m_source != nullptr) {
        m_script = *m_source;
    }
}

void OmScriptEditQt::build_form()
{
    om_schema_images();
    QVBoxLayout* layout = begin_bars("OmScriptEditQt", 593, 634, "Script Edit");
    QFrame* mainFrame = make_panel(this, "mainFrame");
    auto* mainLayout = new QVBoxLayout(mainFrame);
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(5, 5, 5, 5);
    nameLabel = new QLabel("Name", mainFrame);
    nameLabel->setObjectName("nameLabel");
    nameLabel->setMargin(5);
    nameField = new OmLineEditQt(mainFrame);
    nameField->setObjectName("nameField");
    nameField->setToolTip("The name of the script.");
    shortcutLabel = new QLabel("Shortcut", mainFrame);
    shortcutLabel->setObjectName("shortcutLabel");
    shortcutLabel->setMargin(5);
    shortcutField = new OmLineEditQt(mainFrame);
    shortcutField->setObjectName("shortcutField");
    shortcutField->setMaximumWidth(60);
    shortcutField->setMaxLength(10);
    shortcutField->setToolTip("The shortcut to use for the script.");
    row->addWidget(nameLabel);
    row->addWidget(nameField);
    row->addWidget(shortcutLabel);
    row->addWidget(shortcutField);
    mainLayout->addLayout(row);
    scriptField = new OmTextEditQt(mainFrame);
    scriptField->setObjectName("scriptField");
    // With rich text off, pasted formatting is dropped and toPlainText gives back what the user
    // sees.
    scriptField->setAcceptRichText(false);
    scriptField->setFont(QFont("Courier"));
    scriptField->setToolTip("The actual text of the script.");
    // The stretch of 1 gives spare height to the script text, while the error pane below stays
    // within 100 pixels.
    mainLayout->addWidget(scriptField, 1);
    errorText = new OmTextBrowserQt(mainFrame);
    errorText->setObjectName("errorText");
    errorText->setMaximumHeight(100);
    errorText->setToolTip("Any errors reported about the script.");
    mainLayout->addWidget(errorText);
    layout->addWidget(mainFrame, 1);
    end_bars(layout);
}

std::ostream& OmScriptEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmScriptEditQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

// Equips the dialog for one of two modes, fixed by m_editable at construction. An editable script
// gets Ok, Cancel and Build, plus Edit when an external editor is configured; a read only one gets
// Close and disabled fields.
void OmScriptEditQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    if (m_editable) {
        add_okcancel(this);
        buttonBox->add_button(":/LibGui/images/32/Refresh.png", "Test build the spec.", true, false,
                              this, &OmScriptEditQt::build_pressed, "Ctrl+B");
        if (!OmEditorFileQt::editor().empty()) {
            buttonBox->add_button(":/LibGui/images/32/Edit.png", "Edit using the external editor.",
                                  true, false, this, &OmScriptEditQt::edit_pressed, "Ctrl+E");
        }
    } else {
        buttonBox->add_close(this, &OmScriptEditQt::cancel_pressed, "Close this window.", false);
        nameField->setEnabled(false);
        shortcutField->setEnabled(false);
        scriptField->setEnabled(false);
        // In read only mode an accept still ends in ok_pressed, which then skips the storing and
        // just closes. The unique connection keeps a repeated set_defaults from running the slot
        // twice per signal.
        connect(this, &OmDialogQt::accept_dialog, this, &OmScriptEditQt::ok_pressed,
                Qt::UniqueConnection);
    }
    buttonBox->add_help(this, "ririz_script.html", "This dialog lets edit a Javascript script.");
    connect(this, &OmDialogQt::reject_dialog, this, &OmScriptEditQt::cancel_pressed,
            Qt::UniqueConnection);
}

int OmScriptEditQt::update_display()
{
    nameField->setText(QString::fromStdString(m_script.get_name()));
    shortcutField->setText(QString::fromStdString(m_script.get_shortcut()));
    scriptField->setPlainText(QString::fromStdString(m_script.get_script()));
    if (!m_script.get_error_text().empty()) {
        errorText->setPlainText(QString::fromStdString("Line " +
                                                       std::to_string(m_script.get_error_line()) +
                                                       ", " + m_script.get_error_text()));
        errorText->show();
    } else {
        errorText->hide();
    }
    return OmErrC_ok;
}

// Parses the cleaned text without running it. The outcome is shown but not recorded, so Ok does
// not depend on an earlier build.
void OmScriptEditQt::build_pressed()
{
    const std::string text = om_clean_unicode(scriptField->toPlainText().toStdString());
    const QScriptSyntaxCheckResult check = QScriptEngine::checkSyntax(QString::fromStdString(text));
    if (check.state() == QScriptSyntaxCheckResult::Error) {
        errorText->setPlainText(check.errorMessage());
        errorText->show();
    } else {
        errorText->hide();
    }
}

void OmScriptEditQt::ok_pressed()
{
    // The is_closing test keeps a second accept from storing the script again while the dialog
    // shuts down.
    if (m_externalEdit || is_closing()) {
        return;
    }
    if (m_editable) {
        m_script.set_name(nameField->text().toStdString());
        m_script.set_shortcut(shortcutField->text().toStdString());
        // What Build approves is what is stored and run.
        m_script.set_script(om_clean_unicode(scriptField->toPlainText().toStdString()));
        // The recorded error belongs to the text being replaced.
        m_script.clear_error();
        // A null source means a new script: a heap copy is handed to the object. If the object
        // refuses it, the dialog stays open with the user's text intact.
        if (m_source == nullptr) {
            OmDBScript* added = new OmDBScript(m_script);
            if (omhandle_error(m_object.add_script(added), 2) >= 2) {
                return;
            }
        } else {
            *m_source = m_script;
        }
        // The edit must reach the next save: the object is marked changed,
        // and outside an owner's own edit of it the change is an operation.
        m_object.mark_changed(OMLOC, true);
        if (!m_object.is_edited() && m_db.is_loaded() &&
            omhandle_error(m_db.complete_operation("Edit Script"), 2) >= 2) {
            return;
        }
    }
    // For a read only script this is all that Ok does.
    dialog_done(OmErrC_ok, false);
}

// Nothing needs undoing here, since the edits live in the fields and in m_script, and ok_pressed
// is what writes to the stored script.
void OmScriptEditQt::cancel_pressed()
{
    if (m_externalEdit || is_closing()) {
        return;
    }
    dialog_done(OmErrC_okCancel, false);
}

void OmScriptEditQt::edit_pressed()
{
    if (m_externalEdit || !m_editable || OmEditorFileQt::editor().empty()) {
        return;
    }
    // Set before the run and reset after it, so that an Ok, Cancel or Edit arriving in between
    // finds the flag and returns.
    m_externalEdit = true;
    setEnabled(false);
    // The editor gets what the fields show; the fields take what comes back.
    m_script.set_name(nameField->text().toStdString());
    m_script.set_shortcut(shortcutField->text().toStdString());
    string text;
    // The result goes into a separate string, so a failed run leaves the script text in both
    // m_script and the field as it was.
    const int r = OmEditorFileQt::run(m_db, m_object.get_id(),
                                      scriptField->toPlainText().toStdString(), text);
    setEnabled(true);
    m_externalEdit = false;
    if (isomwarn(r)) {
        omhandle_error(r, 2);
        return;
    }
    // The returned text replaces the copy and is displayed, but it reaches the object when the
    // user presses Ok.
    m_script.set_script(text);
    omhandle_error(update_display(), 2);
}
