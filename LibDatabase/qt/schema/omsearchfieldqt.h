// The search bar of a database window: a phrase becomes a query over the
// objects of one type (an exact spec, an exact variable value, or a pattern
// over all values); each press shows the next hit, or hands the whole
// result to the window for a results page.
#pragma once

#include "LibDatabase/db/query/omqueryresult.h"
#include "LibGui/qt/framework/omwindowqt.h"
#include "LibObject/object/omid.h"

#include <QWidget>

#include <iosfwd>
#include <string>

class OmDatabase;
class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;

class OmSearchFieldQt : public QWidget, public OmWindowQt
{
    Q_OBJECT
public:
    using string = std::string;

    static const char* const C_SpecSearch;
    static const char* const C_VarSearchOpen;
    static const char* const C_VarSearchClose;

    explicit OmSearchFieldQt(QWidget* parent = nullptr);
    ~OmSearchFieldQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    int start(const OmDatabase& database, const string& object_type, const string& show_field,
              const string& phrase);
    void fill_results(OmQueryResult& result) const;
    string get_search_text() const;
    int get_selected() const { return m_selected; }
    bool is_new_search() const { return m_newSearch; }

    QFrame* mainFrame = nullptr;
    QLineEdit* searchField = nullptr;
    QPushButton* searchButton = nullptr;
    QCheckBox* tabCheckBox = nullptr;
    QPushButton* closeButton = nullptr;

Q_SIGNALS:
    void select_id(OmId id);
    void search_done();

public Q_SLOTS:
    void on_searchField_textChanged(const QString& text);
    void on_searchField_returnPressed();
    void on_searchButton_pressed();
    void on_closeButton_pressed();

private:
    const OmDatabase* m_db = nullptr;
    string m_objectType;
    string m_showField;
    OmQueryResult m_result;
    bool m_newSearch = true;
    int m_selected = 0;
};
