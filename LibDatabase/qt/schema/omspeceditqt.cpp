/*
 * Runs the edit of one object spec from start_edit to Ok or Cancel. start_edit finds, clones or
 * creates the spec, opens an edit on it in the database and hands it to the dialog. Typing changes
 * only m_name and m_text; the build and Ok move the text into the spec, and compile() parses what
 * the spec holds. Ok ends with a commit and Cancel with a revert, so the edit must be open before
 * the dialog is shown.
 */
#include "omspeceditqt.h"
#include "omeditorfileqt.h"
#include "omschemaimages.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <ostream>

int OmSpecEditQt::start_edit(OmDatabase& db, int spec_id, int copy_id, const OmSlotQt& slot,
                             QWidget* parent)
{
    // Stays null when the wanted spec or the source of the clone is not found; both cases end in
    // the assertion below.
    OmObjectSpec* spec = nullptr;
    bool created = false;
    if (spec_id >= 0) {
        spec = db.get_objectspec_by_id(spec_id);
    } else if (copy_id >= 0) {
        const OmObjectSpec* source = db.get_objectspec_by_id(copy_id);
        if (source != nullptr) {
            spec = new OmObjectSpec(*source);
            // Cloning "Menu" gives "MenuCopy". The name is not checked here, only when Ok is
            // pressed.
            spec->set_name(source->get_name() + "Copy");
            OM_PROPAGATE(db.add_objectspec(spec));
            created = true;
        }
    } else {
        spec = new OmObjectSpec;
        spec->set_name("");
        OM_PROPAGATE(db.add_objectspec(spec));
        created = true;
    }
    if (spec == nullptr) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: spec != nullptr");
    }
    const int id = spec->get_id();
    OM_PROPAGATE(db.edit_object(id, created, -1));
    if (isomwarn(
            exec_connected(new OmSpecEditQt(db, *spec, parent), slot, "2finished_closing(int)"))) {
        // No dialog took the edit: it is undone, a new spec removed.
        const int failed = omerrorvalue();
        // The spec is looked up again by id, and reverted only while its edit is still open, as
        // the dialog may have ended the edit before the failure came back.
        if (db.get_objectspec_by_id(id) != nullptr && db.get_objectspec_by_id(id)->is_edited()) {
            db.revert_object(id);
        }
        omsysinfo_append(OMLOC);
        return failed;
    }
    return OmErrC_ok;
}

OmSpecEditQt::OmSpecEditQt(OmDatabase& db, OmObjectSpec& spec, QWidget* parent)
    : OmSourceEditQt(db, parent), m_spec(spec)
{
    // The widgets must exist before the defaults are set on them. Both calls belong in this
    // constructor, since the source_* overrides are not reachable while the base is being
    // constructed.
    build_form();
    set_defaults(false);
}

void OmSpecEditQt::build_form()
{
    om_schema_images();
    QVBoxLayout* layout = begin_bars("OmSpecEditQt", 601, 668, "Edit Object Spec");
    setWindowIcon(QIcon(":/images/omspecedit.png"));
    QFrame* editFrame = make_panel(this, "editFrame");
    auto* editLayout = new QVBoxLayout(editFrame);
    editLayout->setSpacing(0);
    editLayout->setContentsMargins(0, 0, 0, 0);
    editLayout->addLayout(make_name_row(editFrame, specNameLabel, "specNameLabel", "Spec Name",
                                        specNameField, "specNameField",
                                        "The name to give to the new spec."));
    specDetails = make_source_field(editFrame, "specDetails", "The actual details of the spec.");
    editLayout->addWidget(specDetails, 1);
    layout->addWidget(editFrame, 1);
    add_build_box(layout, "The results of the build of the script.", 20, true);
    end_bars(layout);
    // Connects the on_<object name>_<signal> slots, so the names given to specNameField and
    // specDetails must match the slot names and the widgets must already exist.
    QMetaObject::connectSlotsByName(this);
}

std::ostream& OmSpecEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmSpecEditQt", os, indent);
    d.add("m_testResults", m_testResults);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmSpecEditQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    set_source_defaults("ririz_spec.html", "This dialog lets you edit an object spec.");
    m_name = m_spec.get_name();
}

int OmSpecEditQt::update_display()
{
    {
        // Without the block setText would run on_specNameField_textChanged, which marks the dialog
        // as changed and makes Cancel ask for nothing.
        const QSignalBlocker block(specNameField);
        specNameField->setText(QString::fromStdString(m_spec.get_name()));
    }
    show_source_text();
    return update_results();
}

int OmSpecEditQt::source_id() const
{
    return m_spec.get_id();
}

const OmSourceEditQt::string& OmSpecEditQt::source_text() const
{
    return m_spec.get_text();
}

void OmSpecEditQt::set_source_text(const string& text)
{
    m_spec.set_text(text);
}

void OmSpecEditQt::on_specNameField_textChanged(const QString& text)
{
    m_name = text.toStdString();
    m_changed = true;
}

void OmSpecEditQt::on_specDetails_textChanged()
{
    m_text = om_clean_unicode(specDetails->toPlainText().toStdString());
    m_changed = true;
}

// Parses the text stored in m_spec, not m_text, so the caller has to store the typed text first.
int OmSpecEditQt::compile()
{
    int line = -1;
    const int r = m_db.parse_objectspec(m_spec, &line);
    return take_build_result(r, line);
}

void OmSpecEditQt::build_pressed()
{
    m_spec.set_text(m_text);
    buildBox->show();
    // A failed parse below severity 3 still goes on to update_results, so that its message gets
    // shown.
    if (omhandle_error(compile(), 3) < 3) {
        omhandle_error(update_results(), 3);
    }
}

void OmSpecEditQt::ok_pressed()
{
    if (!built_for_ok("There is an error in this spec (see build results).")) {
        return;
    }
    // A name other specs cannot refer to, or one that would make two specs
    // answer to it, is refused before anything is renamed or added.
    if (m_name != m_spec.get_name() || m_spec.get_created()) {
        const int check = OmEditorFileQt::check_spec_name(m_db, m_name, m_spec.get_id());
        if (isomwarn(check)) {
            omhandle_error(check, 2);
            specNameField->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (m_name != m_spec.get_name()) {
        if (omhandle_error(m_db.rename_spec(m_spec.get_name(), m_name), 2) > 1) {
            return;
        }
        // Set only after rename_spec, which needs the old name. If the commit then fails, the
        // dialog stays open and a second Ok finds the names equal and skips the rename.
        m_spec.set_name(m_name);
    }
    if (omhandle_error(m_db.commit_object(m_spec.get_id(), "Edit objectspec"), 2) < 2) {
        dialog_done(m_spec.get_id(), false);
    }
}

void OmSpecEditQt::cancel_pressed()
{
    ask_cancel(this, &OmSpecEditQt::confirm_cancel);
}

// Takes its string by value because ask_cancel expects a slot of exactly that signature. It is
// called at once with Yes when nothing was changed.
void OmSpecEditQt::confirm_cancel(string option)
{
    revert_on_yes(option);
}
