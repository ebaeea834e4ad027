// A flat item model of entries (an int id and a text) and a set of selected
// ids, for list views that address roles by name: "value", "id", "selected".
#pragma once

#include "LibCore/omidstring.h"

#include <QAbstractItemModel>

#include <iosfwd>
#include <string>
#include <vector>

class OmStringIdModelQt : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum E_Role { E_ValueRole = Qt::UserRole + 1, E_IdRole, E_SelectedRole };

    OmStringIdModelQt() = default;
    explicit OmStringIdModelQt(const OmIdString& entries);
    OmStringIdModelQt(const OmStringIdModelQt& other);
    // Copies the entries only; the model keeps its own selection.
    OmStringIdModelQt& operator=(const OmStringIdModelQt& other);
    bool operator==(const OmStringIdModelQt& other) const { return m_entry == other.m_entry; }

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    void set_defaults(bool all);
    void add(int id, const std::string& text, bool selected);
    int get_id_row(int id) const;
    int get_row_id(int row) const;
    void set_selected(const std::vector<int>& ids);
    void toggle_selected(int row);
    const std::vector<int>& get_selected() const { return m_selectedIds; }

    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    // The list is flat: an entry has no children.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    OmIdString m_entry;
    std::vector<int> m_selectedIds;
};

std::ostream& operator<<(std::ostream& os, const OmStringIdModelQt& model);
