/*
 * Presents an id-to-text list as a one-column Qt model. Views address entries by row, while
 * callers and the selection use the int id, with get_row_id() and get_id_row() translating between
 * the two. The selection is a separate list of ids, so data() looks up a row's id there to answer
 * the selected role. Changes to the selection are announced as a reset of the whole model, which
 * makes views read everything again.
 */
#include "omstringidmodelqt.h"

#include "LibCore/omdump.h"

#include <algorithm>

OmStringIdModelQt::OmStringIdModelQt(const OmIdString& entries) : m_entry(entries) {}

// A QObject base cannot be copied, so it is built anew without a parent. The copy starts with no
// selection.
OmStringIdModelQt::OmStringIdModelQt(const OmStringIdModelQt& other)
    : QAbstractItemModel(nullptr), m_entry(other.m_entry)
{
}

OmStringIdModelQt& OmStringIdModelQt::operator=(const OmStringIdModelQt& other)
{
    // Self-assignment sends no reset to the views.
    if (this != &other) {
        beginResetModel();
        m_entry = other.m_entry;
        endResetModel();
    }
    return *this;
}

void OmStringIdModelQt::set_defaults(bool)
{
    beginResetModel();
    m_entry.set_defaults(true);
    m_selectedIds.clear();
    endResetModel();
}

void OmStringIdModelQt::add(int id, const std::string& text, bool selected)
{
    m_entry.add(OmId(id, -1, -1), text);
    if (selected) {
        m_selectedIds.push_back(id);
    }
}

// Scans from the top and returns the first match, or -1. The id is compared in the (id, -1, -1)
// form that add() stores.
int OmStringIdModelQt::get_id_row(int id) const
{
    for (int row = 0; row < m_entry.size(); ++row) {
        if (m_entry.get_row_id(row) == OmId(id, -1, -1)) {
            return row;
        }
    }
    return -1;
}

int OmStringIdModelQt::get_row_id(int row) const
{
    return row >= 0 && row < m_entry.size() ? m_entry.get_row_id(row).m_id : -1;
}

void OmStringIdModelQt::set_selected(const std::vector<int>& ids)
{
    beginResetModel();
    // Replaces the selection as a whole. An id without an entry is kept but matches no row.
    m_selectedIds = ids;
    endResetModel();
}

void OmStringIdModelQt::toggle_selected(int row)
{
    beginResetModel();
    const int id = get_row_id(row);
    // With ids 2 and 9 selected, toggling the row of id 5 gives 2, 5, 9; toggling it again gives
    // 2, 9.
    const auto it = std::find(m_selectedIds.begin(), m_selectedIds.end(), id);
    if (it != m_selectedIds.end()) {
        m_selectedIds.erase(it);
    } else {
        m_selectedIds.push_back(id);
    }
    std::sort(m_selectedIds.begin(), m_selectedIds.end());
    endResetModel();
}

QModelIndex OmStringIdModelQt::index(int row, int column, const QModelIndex&) const
{
    // The cast through qintptr extends the sign, so an id of -1 survives the trip through the
    // index's internal id.
    return createIndex(row, column, static_cast<quintptr>(static_cast<qintptr>(get_row_id(row))));
}

QModelIndex OmStringIdModelQt::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int OmStringIdModelQt::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_entry.size();
}

int OmStringIdModelQt::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant OmStringIdModelQt::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    // An invalid index has row -1 and ends here too, with an empty string rather than an invalid
    // variant.
    if (row < 0 || row >= m_entry.size()) {
        return QVariant(QString());
    }
    switch (role) {
    case E_ValueRole:
        return QString::fromUtf8(m_entry.get_row_name(row).c_str());
    case E_IdRole:
        return get_row_id(row);
    case E_SelectedRole:
        return std::find(m_selectedIds.begin(), m_selectedIds.end(), get_row_id(row)) !=
               m_selectedIds.end();
    default:
        return QVariant(QString());
    }
}

QHash<int, QByteArray> OmStringIdModelQt::roleNames() const
{
    return {{E_ValueRole, "value"}, {E_IdRole, "id"}, {E_SelectedRole, "selected"}};
}

std::ostream& OmStringIdModelQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmStringIdModelQt", os, indent);
    d.write();
    OmDump sub("m_entry", os, indent);
    sub.write();
    return m_entry.dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmStringIdModelQt& model)
{
    return model.dump(os, 0);
}
