// The object-spec editor: the name and source text of one spec under an
// edit transaction, with a build check, an external editor, and Ok that
// renames and commits or Cancel that reverts.
#pragma once

#include "omsourceeditqt.h"

#include <iosfwd>
#include <string>

class OmDatabase;
class OmLineEditQt;
class OmObjectSpec;
class OmSlotQt;
class OmTextEditQt;
class QLabel;

class OmSpecEditQt : public OmSourceEditQt
{
    Q_OBJECT
public:
    // spec_id >= 0 edits that spec; otherwise copy_id >= 0 clones that spec
    // and -1, -1 adds a new one. The slot hears the spec's id after Ok and
    // -1 after Cancel.
    static int start_edit(OmDatabase& db, int spec_id, int copy_id, const OmSlotQt& slot,
                          QWidget* parent);

    OmSpecEditQt(OmDatabase& db, OmObjectSpec& spec, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    int compile() override;

    const string& get_name() const { return m_name; }

    QLabel* specNameLabel = nullptr;
    OmLineEditQt* specNameField = nullptr;
    OmTextEditQt* specDetails = nullptr;

public Q_SLOTS:
    void on_specNameField_textChanged(const QString& text);
    void on_specDetails_textChanged();
    void build_pressed() override;
    void ok_pressed() override;
    void cancel_pressed() override;
    void confirm_cancel(string option);

protected:
    int source_id() const override;
    const string& source_text() const override;
    void set_source_text(const string& text) override;
    OmTextEditQt* source_field() const override { return specDetails; }

private:
    void build_form();

    OmObjectSpec& m_spec;
    string m_name;
};
