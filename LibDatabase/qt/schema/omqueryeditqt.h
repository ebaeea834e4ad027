// The query editor: the name and text of one stored query under an edit
// transaction, with a build check, an external editor, and Ok that commits
// or Cancel that reverts.
#pragma once

#include "omsourceeditqt.h"

#include <iosfwd>
#include <string>

class OmDatabase;
class OmLineEditQt;
class OmQuery;
class OmSlotQt;
class OmTextEditQt;
class QLabel;

class OmQueryEditQt : public OmSourceEditQt
{
    Q_OBJECT
public:
    // query_id >= 0 edits that query; otherwise copy_id >= 0 clones it and
    // -1, -1 adds a new one. The slot hears the query's id after Ok and -1
    // after Cancel.
    static int start_edit(OmDatabase& db, int query_id, int copy_id, const OmSlotQt& slot,
                          QWidget* parent);

    OmQueryEditQt(OmDatabase& db, OmQuery& query, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    int compile() override;

    QLabel* queryNameLabel = nullptr;
    OmLineEditQt* queryNameField = nullptr;
    OmTextEditQt* queryDetails = nullptr;

public Q_SLOTS:
    void on_queryNameField_textChanged(const QString& text);
    void on_queryDetails_textChanged();
    void ok_pressed() override;
    void cancel_pressed() override;
    void cancel_confirmed(string option);
    void build_pressed() override;

protected:
    int source_id() const override;
    const string& source_text() const override;
    void set_source_text(const string& text) override;
    OmTextEditQt* source_field() const override { return queryDetails; }

private:
    void build_form();

    OmQuery& m_query;
};
