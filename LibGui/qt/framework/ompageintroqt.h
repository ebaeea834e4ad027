// The quick tour of a screen: a translucent layer over the window with a
// panel that describes the screen and then, one "Next Tip" at a time, shows
// the tooltip of each visible control at its own place; it also offers the
// open database's last undo and redo and the screen's manual page.
#pragma once

#include "omwindowqt.h"

#include <QPointer>
#include <QWidget>

#include <iosfwd>
#include <string>

class OmDatabase;
class OmDBWindowQt;
class QFrame;
class QLabel;
class QPushButton;

class OmPageIntroQt : public QWidget, public OmWindowQt
{
    Q_OBJECT
public:
    OmPageIntroQt(QWidget* parent, QWidget* screen);

    static int start(QWidget* screen, const std::string& slot);
    // The tour asks the database window that shows the screen for its
    // database when it opens, so a database told here is not used: one
    // pointer for the whole program could name another window's database,
    // or one already closed. Kept for the windows that still tell it.
    static void set_database(OmDatabase*) {}

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults() {}
    void next_widget();
    static void child_objects(QObject* object, std::vector<QObject*>& list);
    QWidget* get_current() const { return m_current; }

    QFrame* frame = nullptr;
    QPushButton* undoButton = nullptr;
    QPushButton* redoButton = nullptr;
    QLabel* tourLabel = nullptr;
    QPushButton* nextButton = nullptr;
    QPushButton* manualButton = nullptr;
    QPushButton* closeButton = nullptr;

Q_SIGNALS:
    void do_parent_update();

public Q_SLOTS:
    void on_closeButton_pressed();
    void on_nextButton_pressed();
    void on_manualButton_pressed();
    void on_undoButton_pressed();
    void on_redoButton_pressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setup_ui();
    void undo_redo(bool undo);
    // The tour's database while its window still shows it, else null.
    OmDatabase* current_database() const;

    QWidget* m_current = nullptr;
    QWidget* m_widget = nullptr;
    std::string m_manual;
    std::string m_summary;
    // The database window that shows the screen, and its database when the
    // tour opened; undo and redo run only while the window still shows it.
    QPointer<OmDBWindowQt> m_dbWindow;
    OmDatabase* m_database = nullptr;
};
