// A form: an ordered list of form items laid out in a grid of one or two
// columns, sized to exactly the height they need, passing every item's
// edits on to its owner as its own signals.
#pragma once

#include <QWidget>

#include <iosfwd>
#include <string>
#include <vector>

class OmFormItemQt;
class QGridLayout;

class OmFormQt : public QWidget
{
    Q_OBJECT
public:
    explicit OmFormQt(QWidget* parent = nullptr);
    ~OmFormQt() override;

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults(bool all);

    // The form takes the item; a negative position appends.
    int add_item(OmFormItemQt* item, int position);
    void remove_items();
    int get_nitems() const { return static_cast<int>(m_item.size()); }
    OmFormItemQt* get_item_no(int n) const;
    OmFormItemQt* get_item_by_tag(const std::string& tag) const;
    OmFormItemQt* get_item_id(int id) const;
    QWidget* get_last_edit_item() const;
    void select_first_field();
    void set_fieldwidth(int width) { m_fieldWidth = width; }
    int get_fieldwidth() const { return m_fieldWidth; }
    // 1: labels above fields; 2 or more: beside them; 0 or less: chosen by width.
    void set_columns(int columns) { m_columns = columns; }
    int get_columns() const { return m_columns; }
    void set_parent(QWidget* window) { m_parentWindow = window; }
    QGridLayout* get_grid() const { return m_grid; }
    int update_display();

Q_SIGNALS:
    void value_changed(const QString& field, const QString& value);
    void id_changed(int id, const QString& value);

private:
    void place_items(int columns);

    QWidget* m_parentWindow = nullptr;
    std::vector<OmFormItemQt*> m_item;
    int m_fieldWidth = 100;
    int m_columns = -1;
    QGridLayout* m_grid = nullptr;
    // The arrangement the fields stand in (1: labels above, 2: beside). The
    // grid cannot tell: its column count never shrinks.
    int m_placed = 2;
};

std::ostream& operator<<(std::ostream& os, const OmFormQt& form);
