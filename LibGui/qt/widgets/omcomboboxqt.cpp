/*
 * Keeps an object id as a text line in each entry's item data and turns it back into an id
 * whenever a choice is read or announced. Filling and selecting from code block the signals, so
 * idSelected reports changes made by the user or by direct calls to the Qt setters.
 */
#include "omcomboboxqt.h"

#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"

namespace
{

OmId id_of(const QVariant& data)
{
    // No current entry, or an entry without data, gives the id (0, 0, 0).
    return data.isValid() ? OmId::from_qline(data.toLine()) : OmId(0, 0, 0);
}

} // namespace

OmComboBoxQt::OmComboBoxQt(QWidget* parent) : QComboBox(parent)
{
    set_defaults(true);
}

void OmComboBoxQt::set_defaults(bool)
{
    connect(this, SIGNAL(currentIndexChanged(int)), this, SLOT(item_selected(int)));
}

void OmComboBoxQt::add(const OmId& id, const std::string& text)
{
    addItem(QString::fromUtf8(text.c_str()), id.to_qline());
}

int OmComboBoxQt::load(const OmIdString& rows, const OmId& select)
{
    // The earlier state is kept and put back, so a caller that had already blocked the signals
    // still has them blocked afterwards.
    const bool was = blockSignals(true);
    clear();
    for (int r = 0; r < rows.size(); ++r) {
        add(rows.get_row_id(r), rows.get_row_name(r));
        // If several rows carry the wanted id, the last one ends up selected.
        if (rows.get_row_id(r) == select) {
            setCurrentIndex(count() - 1);
        }
    }
    blockSignals(was);
    return OmErrC_ok;
}

int OmComboBoxQt::load(const std::vector<std::string>& texts, const std::string& select)
{
    const bool was = blockSignals(true);
    clear();
    bool found = false;
    for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
        // The position serves as the id: for "A", "B" the second entry gets (1, -1, -1).
        add(OmId(i, -1, -1), texts[i]);
        // The first of equal texts wins; without a match the first entry is selected.
        if (!found && texts[i] == select) {
            setCurrentIndex(i);
            found = true;
        }
    }
    if (!found) {
        setCurrentIndex(0);
    }
    blockSignals(was);
    return OmErrC_ok;
}

OmId OmComboBoxQt::get_current_id() const
{
    return id_of(currentData());
}

void OmComboBoxQt::set_current_id(const OmId& id)
{
    // Selects the first entry with this id, silently; an unknown id leaves the selection as it
    // was.
    for (int i = 0; i < count(); ++i) {
        if (id_of(itemData(i)) == id) {
            const bool was = blockSignals(true);
            setCurrentIndex(i);
            blockSignals(was);
            return;
        }
    }
}

std::string OmComboBoxQt::get_text() const
{
    return currentText().toUtf8().toStdString();
}

void OmComboBoxQt::item_selected(int index)
{
    Q_EMIT idSelected(id_of(itemData(index)));
}

std::ostream& OmComboBoxQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmComboBoxQt", os, indent);
    return d.write();
}
