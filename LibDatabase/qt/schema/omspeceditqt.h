// The object-spec editor: the name and source text of one spec under an
// edit transaction, with a build check, an external editor, and Ok that
// renames and commits or Cancel that reverts.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"

#include <iosfwd>
#include <string>

class OmDatabase;
class OmLineEditQt;
class OmObjectSpec;
class OmSlotQt;
class OmTextBrowserQt;
class OmTextEditQt;
class QGroupBox;
class QLabel;
class QPushButton;

class OmSpecEditQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    using string = std::string;

    // spec_id >= 0 edits that spec; otherwise copy_id >= 0 clones that spec
    // and -1, -1 adds a new one. The slot hears the spec's id after Ok and
    // -1 after Cancel.
    static int start_edit(OmDatabase& db, int spec_id, int copy_id, const OmSlotQt& slot,
                          QWidget* parent);

    OmSpecEditQt(OmDatabase& db, OmObjectSpec& spec, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    int compile();
    int update_results();

    const string& get_name() const { return m_name; }
    const string& get_text() const { return m_text; }
    const string& get_test_results() const { return m_testResults; }
    bool is_changed() const { return m_changed; }

    QLabel* specNameLabel = nullptr;
    OmLineEditQt* specNameField = nullptr;
    OmTextEditQt* specDetails = nullptr;
    QGroupBox* buildBox = nullptr;
    OmTextBrowserQt* buildText = nullptr;
    QPushButton* buildCloseButton = nullptr;

public Q_SLOTS:
    void on_specNameField_textChanged(const QString& text);
    void on_specDetails_textChanged();
    void build_pressed();
    void build_close_pressed();
    void ok_pressed();
    void cancel_pressed();
    void confirm_cancel(string option);
    void edit_pressed();

private:
    void build_form();

    OmDatabase& m_db;
    OmObjectSpec& m_spec;
    string m_name;
    string m_text;
    string m_testResults;
    bool m_changed = false;
    // While the external editor runs the dialog takes no answer.
    bool m_externalEdit = false;
};
