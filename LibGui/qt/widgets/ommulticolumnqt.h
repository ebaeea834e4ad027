// A container of form groups that stands its children side by side when
// each can have its ideal width, and stacks them otherwise.
#pragma once

#include <QWidget>

#include <iosfwd>

class OmMultiColumnQt : public QWidget
{
    Q_OBJECT
public:
    explicit OmMultiColumnQt(QWidget* parent = nullptr);

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    void set_idealwidth(int width) { m_idealWidth = width; }
    int get_idealwidth() const { return m_idealWidth; }
    bool is_vertical() const;
    int check_layout();

Q_SIGNALS:
    void layout_changed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_idealWidth = 0;
};

std::ostream& operator<<(std::ostream& os, const OmMultiColumnQt& widget);
