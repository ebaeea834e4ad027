// The one-line strip of a database's quick notes: the current note in a
// field that edits it in place, and buttons to step through the notes, mark
// one done, send it to a notes URL or delete it. Hidden while the database
// has no notes.
#pragma once

#include "LibGui/qt/framework/omwidgetqt.h"

#include <iosfwd>
#include <string>

class OmDatabase;
class OmLineEditQt;
class QFrame;
class QPushButton;

class OmNotesToolbarQt : public OmWidgetQt
{
    Q_OBJECT
public:
    using string = std::string;

    explicit OmNotesToolbarQt(QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    int initialise(OmDatabase& db);
    int update_display() override;
    int go_note(int position);
    string get_current() const;
    int get_position() const { return m_current; }

    QFrame* mainFrame = nullptr;
    OmLineEditQt* noteField = nullptr;
    QPushButton* downButton = nullptr;
    QPushButton* upButton = nullptr;
    QPushButton* doneButton = nullptr;
    QPushButton* urlButton = nullptr;
    QPushButton* deleteButton = nullptr;

Q_SIGNALS:
    void do_update_display();
    void do_go_note(int id);

public Q_SLOTS:
    void add_note(QWidget* parent);
    void add_completed(string text);
    void note_changed(const QString& text);
    void note_focused();
    void up_pressed();
    void down_pressed();
    void done_pressed();
    void url_pressed();
    void delete_pressed();
    void url_selected(string url);

private:
    void setup_ui();
    QPushButton* make_button(const char* name, const char* icon, const char* tip);
    bool has_current() const;
    void copy_field();
    void delete_current();

    OmDatabase* m_db = nullptr;
    int m_current = 0;
};
