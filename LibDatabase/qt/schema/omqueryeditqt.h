// The query editor: the name and text of one stored query under an edit
// transaction, with a build check, an external editor, and Ok that commits
// or Cancel that reverts.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"

#include <iosfwd>
#include <string>

class OmDatabase;
class OmLineEditQt;
class OmQuery;
class OmSlotQt;
class OmTextBrowserQt;
class OmTextEditQt;
class QGroupBox;
class QLabel;
class QPushButton;

class OmQueryEditQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    using string = std::string;

    // query_id >= 0 edits that query; otherwise copy_id >= 0 clones it and
    // -1, -1 adds a new one. The slot hears the query's id after Ok and -1
    // after Cancel.
    static int start_edit(OmDatabase& db, int query_id, int copy_id, const OmSlotQt& slot,
                          QWidget* parent);

    OmQueryEditQt(OmDatabase& db, OmQuery& query, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    int compile();
    int update_results();

    const string& get_text() const { return m_text; }
    const string& get_test_results() const { return m_testResults; }
    bool is_changed() const { return m_changed; }

    QLabel* queryNameLabel = nullptr;
    OmLineEditQt* queryNameField = nullptr;
    OmTextEditQt* queryDetails = nullptr;
    QGroupBox* buildBox = nullptr;
    OmTextBrowserQt* buildText = nullptr;
    QPushButton* buildCloseButton = nullptr;

public Q_SLOTS:
    void on_queryNameField_textChanged(const QString& text);
    void on_queryDetails_textChanged();
    void ok_pressed();
    void cancel_pressed();
    void cancel_confirmed(string option);
    void build_pressed();
    void build_close_pressed();
    void edit_pressed();

private:
    void build_form();

    OmDatabase& m_db;
    OmQuery& m_query;
    string m_testResults;
    string m_text;
    bool m_changed = false;
    bool m_externalEdit = false;
};
