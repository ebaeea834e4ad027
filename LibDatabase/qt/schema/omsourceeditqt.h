// The base of the editors of one named source text that the database builds
// (an object spec, a stored query): the build results pane, the build and
// external editor buttons, the question before changes are thrown away, and
// Ok's build check.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"

#include <string>

class OmDatabase;
class OmLineEditQt;
class OmTextBrowserQt;
class OmTextEditQt;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

class OmSourceEditQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    using string = std::string;

    OmSourceEditQt(OmDatabase& db, QWidget* parent);

    virtual int compile() = 0;
    int update_results();

    const string& get_text() const { return m_text; }
    const string& get_test_results() const { return m_testResults; }
    bool is_changed() const { return m_changed; }

    QGroupBox* buildBox = nullptr;
    OmTextBrowserQt* buildText = nullptr;
    QPushButton* buildCloseButton = nullptr;

public Q_SLOTS:
    virtual void ok_pressed() = 0;
    virtual void cancel_pressed() = 0;
    virtual void build_pressed() = 0;
    void build_close_pressed();
    void edit_pressed();

protected:
    // The edited object: its id and its stored text, and the field that
    // shows that text.
    virtual int source_id() const = 0;
    virtual const string& source_text() const = 0;
    virtual void set_source_text(const string& text) = 0;
    virtual OmTextEditQt* source_field() const = 0;

    // The name row and the text field below it, in the fixed-width font.
    static QHBoxLayout* make_name_row(QWidget* parent, QLabel*& label, const char* label_name,
                                      const char* label_text, OmLineEditQt*& field,
                                      const char* field_name, const char* tip);
    static OmTextEditQt* make_source_field(QWidget* parent, const char* name, const char* tip);
    // The results pane below the text, with its close button at the right.
    void add_build_box(QVBoxLayout* layout, const char* tip, int spacer_width, bool flat_close);
    // A fresh start: no results, no change, the stored text taken; OK,
    // Cancel, the help page, test build and the external editor when one is
    // set on the bar; the results pane hidden.
    void set_source_defaults(const char* help_page, const char* help_text);
    // Shows the stored text without counting it as a change.
    void show_source_text();
    // Keeps the results of a parse; a failed one moves the cursor to its line.
    int take_build_result(int r, int line);
    // Stores the text and builds it: false while the build fails, after the
    // results and a message were shown.
    bool built_for_ok(const char* failed_message);

    // Cancel asks first when anything was changed; the answer reaches slot.
    template <class T> void ask_cancel(T* self, void (T::*slot)(string))
    {
        if (m_externalEdit || is_closing()) {
            return;
        }
        if (m_changed) {
            OmMessageBoxQt::question(
                self, slot, "Cancel Edit",
                "If you Cancel, you will lose your changes. Are you sure you want to cancel?",
                OmMessageBox::C_Yes, OmMessageBox::C_No, this);
            return;
        }
        (self->*slot)(OmMessageBox::C_Yes);
    }
    // Yes reverts the edit (removing a new object) and ends the dialog.
    void revert_on_yes(const string& option);

    OmDatabase& m_db;
    string m_testResults;
    string m_text;
    bool m_changed = false;
    // While the external editor runs the dialog takes no answer.
    bool m_externalEdit = false;
};
