// The warning strip of a database main window: a warning icon, the current
// notifications as a list one row high, and a button that shows them all.
// The window's notification list fills the tree; the bar hides itself while
// the tree is empty.
#pragma once

#include <QWidget>

#include <iosfwd>

class OmTreeWidgetQt;
class QHBoxLayout;
class QPushButton;

class OmNotifyBarQt : public QWidget
{
    Q_OBJECT
public:
    explicit OmNotifyBarQt(QWidget* parent = nullptr);

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults(bool all);
    OmTreeWidgetQt* get_tree() const { return notifyList; }
    bool is_expanded() const { return m_expanded; }

    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* warningIcon = nullptr;
    OmTreeWidgetQt* notifyList = nullptr;
    QPushButton* expandButton = nullptr;

public Q_SLOTS:
    void update_display();
    void collapsed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_expanded = false;
};

std::ostream& operator<<(std::ostream& os, const OmNotifyBarQt& bar);
