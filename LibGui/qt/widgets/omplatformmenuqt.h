// The touch edit popup: a black bar of flat white buttons (Cut, Copy,
// Select All, Paste) shown where a text widget was tapped. It only emits
// signals; the owning text widget does the clipboard work.
#pragma once

#include <QWidget>

#include <iosfwd>

class QFrame;
class QGridLayout;
class QPushButton;
class QVBoxLayout;

class Ui_OmPlatformMenuQt
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frame = nullptr;
    QGridLayout* gridLayout = nullptr;
    QPushButton* cutButton = nullptr;
    QPushButton* copyButton = nullptr;
    QPushButton* selectAllButton = nullptr;
    QPushButton* pasteButton = nullptr;

    void setupUi(QWidget* menu);
};

class OmPlatformMenuQt : public QWidget
{
    Q_OBJECT
public:
    OmPlatformMenuQt(bool editable, QWidget* parent);
    ~OmPlatformMenuQt() override;

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    int show_at(QPoint point, bool selected);
    const Ui_OmPlatformMenuQt& form() const { return m_ui; }
    bool is_editable() const { return m_editable; }

Q_SIGNALS:
    void copy_selected();
    void cut_selected();
    void paste_selected();
    void select_all_selected();

public Q_SLOTS:
    void copy_pressed();
    void cut_pressed();
    void paste_pressed();
    void selectAll_pressed();

private:
    // x kept inside the top-level window of the popup's parent for a popup
    // of the width.
    int clamp_x(int x, int w) const;

    Ui_OmPlatformMenuQt m_ui;
    bool m_editable = false;
};
