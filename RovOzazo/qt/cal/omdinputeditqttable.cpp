// The values table of the food and exercise editor: the serving, one row per
// target that applies to the item, one column per recipe component and the
// recipe's totals.
#include "omdinputeditqt.h"

#include "omdinputselectqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omunits.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtablewidgetqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdcalvalue.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/cal/omdinputlink.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidgetItem>

#include <set>
#include <vector>

namespace
{

// Rows 0 and 1 hold the serving and the targets start at row 2. Column 0 holds the item's own
// values, then comes one column per component, and Total is last. The filling, reading and
// focusing methods share this layout, so a new fixed row means moving C_FirstTargetRow too.
constexpr int C_AmountRow = 0;
constexpr int C_UnitsRow = 1;
constexpr int C_FirstTargetRow = 2;
constexpr int C_MinColumnWidth = 120;
// The link a delete button removes.
const char* const C_LinkProp = "linkIndex";

const QColor C_Grey(220, 220, 220);
const QColor C_Mismatch(255, 0, 0);
const QColor C_TotalColour(220, 255, 255);

// E_Editable keeps Qt's default item flags, which allow typing. E_Fixed can be selected but not
// typed into, and E_Inert has no flags at all, so Qt treats the cell as disabled.
enum E_Cell { E_Editable, E_Fixed, E_Inert };

QTableWidgetItem* make_cell(const std::string& text, E_Cell kind, const QColor* background,
                            bool right, const QVariant& data)
{
    auto* cell = new QTableWidgetItem(QString::fromUtf8(text.c_str()));
    if (kind == E_Fixed) {
        cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    } else if (kind == E_Inert) {
        cell->setFlags(Qt::NoItemFlags);
    }
    if (background != nullptr) {
        cell->setBackground(*background);
    }
    if (right) {
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // An invalid QVariant, passed as {}, leaves the user role unset. Component cells carry their
    // link index there, which read_table compares for the amount.
    if (data.isValid()) {
        cell->setData(Qt::UserRole, data);
    }
    return cell;
}

QTableWidgetItem* header(const std::string& text, const QVariant& data)
{
    auto* h = new QTableWidgetItem(QString::fromUtf8(text.c_str()));
    if (data.isValid()) {
        h->setData(Qt::UserRole, data);
    }
    return h;
}

// Shown and read through the locale, so "2,5" typed where the decimal mark
// is a comma is two and a half, not nothing.
std::string number_text(double value)
{
    // With %g six significant digits are kept, so an amount of 0.3333333 shows as 0.333333. The
    // text therefore can't stand in for the stored number, and readers compare texts before they
    // store anything.
    return omlocale()->to_string(value, "%g");
}

QPushButton* edit_button(QWidget* parent, const char* icon, const char* tip)
{
    auto* b = new QPushButton(parent);
    QIcon image(icon);
    // The library's own edit image where the small one is not built in.
    if (image.availableSizes().isEmpty()) {
        image = QIcon(":/LibGui/images/32/Edit.png");
    }
    b->setIcon(image);
    b->setToolTip(tip);
    b->setFixedWidth(30);
    // A push button in a dialog is auto-default unless told otherwise, and Enter could then click
    // it instead of serving the table.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Rebuilds the table from the item: column 0 is made here with signals blocked, then fill_totals
// adds the component and Total columns. Typed text that read_table hasn't stored yet is lost,
// because the cells and the remembered texts are both replaced.
int OmDInputEditQt::fill_table()
{
    const OmCalMgr& cal = m_ririz.calC();
    {
        // Setting cells makes the table emit itemChanged. Without the block, on_table_itemChanged
        // could read a half-built table back into the item.
        const QSignalBlocker block(table);
        table->clear();
        table->setRowCount(0);
        if (table->columnCount() == 0) {
            table->insertColumn(0);
        }
        table->setColumnCount(1);
        m_shown.clear();
        std::vector<const OmDCalTarget*> rows;
        // The targets are gathered first because the row count must be set before cells can be
        // placed. Derived target kinds get no row, nor do targets that don't apply to the item's
        // kind and category. Five remaining targets give seven rows.
        for (const OmDCalTarget* target : cal.get_sorted_targets()) {
            if (target != nullptr && target->is_relevant(m_food, !m_food, m_input.get_category()) &&
                !OmDCalValue::is_derived(target->get_value())) {
                rows.push_back(target);
            }
        }
        table->setRowCount(C_FirstTargetRow + static_cast<int>(rows.size()));
        table->setVerticalHeaderItem(C_AmountRow, header("Amount", -2));
        table->setVerticalHeaderItem(C_UnitsRow, header("Units", -1));
        // Remembered in the same form as the cell shows it, so read_table sees a difference only
        // after the text was changed.
        m_shownSize = number_text(m_input.get_servingsize());
        // An existing item shows its serving as fixed cells with buttons, since a new size or unit
        // also raises the question of what happens to the other values. An item being created
        // takes both directly.
        if (!m_create) {
            table->setItem(C_AmountRow, 0, make_cell(m_shownSize, E_Fixed, &C_Grey, true, {}));
            QPushButton* size =
                edit_button(table, ":images/16/Edit.png",
                            "Adjust the serving size and other values at the same time.");
            size->setObjectName("sizeButton");
            connect(size, &QPushButton::clicked, this, &OmDInputEditQt::change_size);
            table->setCellWidget(C_AmountRow, 0, size);
            table->setItem(C_UnitsRow, 0,
                           make_cell(m_input.get_servingunits(), E_Fixed, &C_Grey, true, {}));
            QPushButton* units =
                edit_button(table, ":images/16/Edit.png",
                            "Adjust the serving units without changing the actual value.");
            units->setObjectName("unitsButton");
            connect(units, &QPushButton::clicked, this, &OmDInputEditQt::change_units);
            table->setCellWidget(C_UnitsRow, 0, units);
        } else {
            table->setItem(C_AmountRow, 0, make_cell(m_shownSize, E_Editable, nullptr, true, {}));
            table->setItem(C_UnitsRow, 0, make_cell("", E_Fixed, nullptr, false, {}));
            auto* units = new QComboBox(table);
            units->setObjectName("unitsCombo");
            units->setEditable(true);
            for (const std::string& u : cal.get_serving_units()) {
                units->addItem(QString::fromUtf8(u.c_str()));
            }
            units->setEditText(QString::fromUtf8(m_input.get_servingunits().c_str()));
            units->lineEdit()->selectAll();
            // Connected only after the combo is filled. The first entry added to an empty combo
            // becomes current and changes the edit text, so an earlier connection would let
            // set_units overwrite the item's units with that entry. The block on the table doesn't
            // cover the combo's own signals.
            connect(units, &QComboBox::editTextChanged, this, &OmDInputEditQt::set_units);
            table->setCellWidget(C_UnitsRow, 0, units);
        }
        int row = C_FirstTargetRow;
        for (const OmDCalTarget* target : rows) {
            const int id = target->get_id();
            table->setVerticalHeaderItem(
                row, header(target->get_name() + " (" +
                                OmUnits::get_unit_name(target->get_units()) + ")",
                            id));
            // A value worked out from the METs is shown, never typed over.
            const bool derived = m_input.target_is_derived(id, cal);
            // The target id travels in the cell's OmId. Later loops get it back with get_id(row,
            // 0), so they don't depend on the order of the targets.
            table->set_field(row, 0, OmId(id, -1, -1),
                             m_input.format_target(id, target->get_units(), 1.0, 0.0), derived);
            // Read back from the table instead of keeping the formatted text, so that read_table
            // later compares two texts obtained in the same way.
            m_shown[id] = table->get_value(row, 0);
            ++row;
        }
    }
    OM_PROPAGATE(fill_totals());
    size_columns();
    return OmErrC_ok;
}

void OmDInputEditQt::size_columns()
{
    // Sizes to the contents first and then widens whatever came out below the minimum, so long
    // names keep their room.
    table->resizeColumnsToContents();
    for (int c = 0; c < table->columnCount(); ++c) {
        if (table->columnWidth(c) < C_MinColumnWidth) {
            table->setColumnWidth(c, C_MinColumnWidth);
        }
    }
}

// Recalculates the item and rebuilds the columns to the right of column 0. Column 0 isn't touched,
// so its typed text, its buttons and the units combo stay in place while the user works there.
int OmDInputEditQt::fill_totals()
{
    // Fewer than three rows means there is no target row, so there is nothing to total and no
    // component columns are made.
    if (table->rowCount() < 3 || table->columnCount() < 1) {
        return OmErrC_ok;
    }
    OmCalMgr& cal = m_ririz.cal();
    OM_PROPAGATE(m_input.recalculate(cal, 50));
    const QSignalBlocker block(table);
    // Drops the component and Total columns of the previous fill. They are made anew below, so
    // each cell and delete button carries the current index of its link.
    table->setColumnCount(1);
    table->setHorizontalHeaderItem(0, header(m_input.get_name(), m_input.get_id()));
    const int links = m_input.get_nlinked();
    for (int i = 0; i < links; ++i) {
        const OmDInputLink* link = m_input.get_linked_no(i);
        const OmDInput* part = link != nullptr ? cal.get_input_id(link->get_id()) : nullptr;
        // A link whose item can't be found gets no column. Columns and link indexes can then
        // differ, which is why the index i is stored with the cells and the button.
        if (part == nullptr) {
            continue;
        }
        const int column = table->columnCount();
        table->insertColumn(column);
        table->setItem(C_AmountRow, column,
                       make_cell(number_text(link->get_amount()), E_Editable, nullptr, true, i));
        std::string units = link->get_units();
        // The factor further down divides one amount by the other without converting units.
        // Differing units are therefore made visible: a link in "g" to an item served in "cup"
        // shows "g/cup" on the mismatch colour.
        const bool mismatch = units != part->get_servingunits();
        if (mismatch) {
            units += "/" + part->get_servingunits();
        }
        table->setItem(C_UnitsRow, column,
                       make_cell(units, E_Inert, mismatch ? &C_Mismatch : &C_Grey, true, i));
        auto* remove = new QPushButton(table);
        remove->setIcon(QIcon(":/LibGui/images/32/Delete.png"));
        remove->setFixedWidth(30);
        remove->setAutoDefault(false);
        remove->setToolTip(m_food ? "Remove this food from the recipe"
                                  : "Remove this exercise from the session");
        remove->setProperty(C_LinkProp, i);
        connect(remove, &QPushButton::clicked, this, &OmDInputEditQt::delete_recipe);
        table->setCellWidget(C_UnitsRow, column, remove);
        table->setHorizontalHeaderItem(column, header(part->get_name(), i));
        const double size = part->get_servingsize();
        // Scales the component's totals from its own serving to the amount used. With a serving of
        // 100 and a linked amount of 150 the factor is 1.5, so a total of 80 shows as 120. A
        // serving size of zero or less can't be divided by, and the totals are then shown
        // unscaled.
        const double factor = size > 0.0 ? link->get_amount() / size : 1.0;
        for (int row = C_FirstTargetRow; row < table->rowCount(); ++row) {
            const int id = table->get_id(row, 0).m_id;
            const double total = part->get_input_total(id);
            // A negative total counts as no value and leaves the cell empty, while zero is shown
            // as a real value.
            const std::string text =
                total < 0.0 ? std::string()
                            : OmUnits::to_text(total * factor, cal.get_unit_for_target(id), -1,
                                               true, false);
            table->setItem(row, column, make_cell(text, E_Inert, &C_Grey, false, i));
        }
    }
    // An item without components gets no Total column, as it would only repeat column 0.
    if (links > 0) {
        const int column = table->columnCount();
        table->insertColumn(column);
        table->setHorizontalHeaderItem(column, header("Total", {}));
        table->setItem(
            C_AmountRow, column,
            make_cell(number_text(m_input.get_servingsize()), E_Inert, &C_TotalColour, true, {}));
        table->setItem(C_UnitsRow, column,
                       make_cell(m_input.get_servingunits(), E_Inert, &C_TotalColour, true, {}));
        for (int row = C_FirstTargetRow; row < table->rowCount(); ++row) {
            const int id = table->get_id(row, 0).m_id;
            table->setItem(row, column,
                           make_cell(m_input.format_total(id, cal.get_unit_for_target(id)), E_Inert,
                                     &C_TotalColour, false, id));
        }
    }
    size_columns();
    return OmErrC_ok;
}

// Moves changed texts from the table into the item: the serving size, the targets in column 0 and
// the component amounts. The totals aren't refreshed here; callers run fill_totals afterwards.
int OmDInputEditQt::read_table()
{
    OmCalMgr& cal = m_ririz.cal();
    // Only what was typed is stored: the texts as shown are rounded.
    if (const QTableWidgetItem* size = table->item(C_AmountRow, 0)) {
        const std::string text = size->text().toUtf8().toStdString();
        if (text != m_shownSize) {
            m_input.set_servingsize(omlocale()->to_double(text), false);
            m_shownSize = text;
        }
    }
    for (int row = C_FirstTargetRow; row < table->rowCount(); ++row) {
        const int id = table->get_id(row, 0).m_id;
        // Derived values are left out so that a displayed result is never stored as if it had been
        // entered.
        if (id < 0 || m_input.target_is_derived(id, cal)) {
            continue;
        }
        const std::string text = table->get_value(row, 0);
        auto shown = m_shown.find(id);
        if (shown != m_shown.end() && shown->second == text) {
            continue;
        }
        m_input.set_input_target(id, OmUnits::from_text(text, cal.get_unit_for_target(id), true),
                                 cal, true);
        // The stored text becomes the new reference, so a second read without further typing
        // stores nothing.
        m_shown[id] = text;
    }
    for (int i = 0; i < m_input.get_nlinked(); ++i) {
        OmDInputLink* link = m_input.get_linked_no(i);
        const QTableWidgetItem* amount = table->item(C_AmountRow, i + 1);
        // A skipped component shifts later columns to the left, so the link index kept in the
        // amount cell is compared before its text is used.
        if (link == nullptr || amount == nullptr || amount->data(Qt::UserRole).toInt() != i) {
            continue;
        }
        // No remembered text is needed here: the stored amount is formatted again and compared. An
        // untouched 0.333333 thus leaves 0.3333333 as it is.
        if (amount->text().toStdString() != number_text(link->get_amount())) {
            link->set_amount(omlocale()->to_double(amount->text().toStdString()));
        }
    }
    return OmErrC_ok;
}

// Puts the item's values back into column 0 in their standard format and remembers them as shown,
// so the reformatted text isn't taken for typing. The block keeps these changes from starting
// another reread.
void OmDInputEditQt::amend_values()
{
    const OmCalMgr& cal = m_ririz.calC();
    const QSignalBlocker block(table);
    for (int row = C_FirstTargetRow; row < table->rowCount(); ++row) {
        const int id = table->get_id(row, 0).m_id;
        if (id < 0) {
            continue;
        }
        table->amend_value(row, 0,
                           m_input.format_target(id, cal.get_unit_for_target(id), 1.0, 0.0));
        m_shown[id] = table->get_value(row, 0);
    }
}

void OmDInputEditQt::reread()
{
    // Reading must come first, because amend_values overwrites the typed texts with the item's
    // values. A result of 2 or more stops here and leaves the typed text in its cell.
    if (omhandle_error(read_table(), 2) < 2) {
        amend_values();
        omhandle_error(fill_totals(), 2);
    }
}

void OmDInputEditQt::refresh_pressed()
{
    // Typed text goes into the item before update_display runs, and each step runs only if the one
    // before returned less than 2.
    if (omhandle_error(read_table(), 2) < 2 && omhandle_error(update_display(), 2) < 2) {
        omhandle_error(fill_totals(), 2);
    }
}

void OmDInputEditQt::text_changed(int /*row*/, int /*column*/, const OmId& /*id*/,
                                  const string& /*text*/)
{
    reread();
}

void OmDInputEditQt::on_table_itemChanged(QTableWidgetItem* /*item*/)
{
    reread();
}

void OmDInputEditQt::enter_pressed(int row, int column)
{
    // Enter may still arrive while the dialog is closing; nothing may be stored or confirmed a
    // second time then.
    if (is_closing()) {
        return;
    }
    reread();
    // Enter in column 0 of the last row confirms the dialog, so with seven rows that is row 6. For
    // an item being created it only stores the text.
    if (row == table->rowCount() - 1 && column == 0 && !m_create) {
        ok_pressed();
    }
}

// Picks the first row with an empty value, else the first one whose value isn't derived, else the
// first target row. Each loop stops once a row is found, and without target rows the current cell
// stays unchanged.
void OmDInputEditQt::focus_targets()
{
    const OmCalMgr& cal = m_ririz.calC();
    table->setFocus(Qt::OtherFocusReason);
    int found = -1;
    for (int row = C_FirstTargetRow; row < table->rowCount() && found < 0; ++row) {
        if (table->get_value(row, 0).empty()) {
            found = row;
        }
    }
    for (int row = C_FirstTargetRow; row < table->rowCount() && found < 0; ++row) {
        if (!m_input.target_is_derived(table->get_id(row, 0).m_id, cal)) {
            found = row;
        }
    }
    if (found < 0) {
        found = C_FirstTargetRow;
    }
    if (found < table->rowCount()) {
        table->go_cell(found, 0);
    }
}

void OmDInputEditQt::set_units(const QString& text)
{
    // Runs for each change of the combo's text, so partly typed units are stored as well. Only the
    // columns right of the combo are rebuilt, and typing can go on.
    m_input.set_servingunits(text.toUtf8().toStdString());
    omhandle_error(fill_totals(), 2);
}

// --- Recipe components ---------------------------------------------------------

void OmDInputEditQt::add_recipe()
{
    // Allows one open selection at a time. The flag is cleared in recipe_added, or below when the
    // selection could not be started.
    if (m_adding) {
        return;
    }
    m_adding = true;
    const int r = OmDInputSelectQt::start_select(m_ririz, m_food, false, true, "", "", nullptr,
                                                 OmSlotQt(this, "1recipe_added(int)"), this);
    if (isomwarn(r)) {
        m_adding = false;
        omhandle_error(r, 2);
    }
}

bool OmDInputEditQt::contains(const OmDInput& item, int other, int depth) const
{
    const OmCalMgr& cal = m_ririz.calC();
    // Items already expanded are not expanded again, which ends the walk on circular links and
    // saves work when several components share an ingredient.
    std::set<int> seen;
    std::vector<std::pair<const OmDInput*, int>> open{{&item, depth}};
    while (!open.empty()) {
        // Copied out before pop_back, which destroys the element.
        const auto [at, left] = open.back();
        open.pop_back();
        // Compared before the depth check, so the starting item counts as holding itself and items
        // at the depth limit are still compared, though their components are not visited.
        if (at->get_id() == other) {
            return true;
        }
        if (left <= 0 || !seen.insert(at->get_id()).second) {
            continue;
        }
        for (int i = 0; i < at->get_nlinked(); ++i) {
            const OmDInputLink* link = at->get_linked_no(i);
            if (const OmDInput* next =
                    link != nullptr ? cal.get_input_id(link->get_id()) : nullptr) {
                open.emplace_back(next, left - 1);
            }
        }
    }
    return false;
}

void OmDInputEditQt::recipe_added(int inputID)
{
    // Cleared before the id is looked at, so an answer without a usable item also lets the user
    // add again.
    m_adding = false;
    const OmDInput* part = inputID > 0 ? m_ririz.calC().get_input_id(inputID) : nullptr;
    if (part == nullptr) {
        return;
    }
    // A recipe that held itself would be counted into its own totals.
    if (contains(*part, m_input.get_id(), 50)) {
        OmMessageBoxQt::information(this, "Add to Recipe",
                                    part == &m_input
                                        ? "A recipe cannot contain itself."
                                        : part->get_name() + " already contains " +
                                              m_input.get_name() + ", so it cannot be part of it.");
        return;
    }
    if (omhandle_error(m_input.add_link(*part), 2) < 2) {
        omhandle_error(fill_totals(), 2);
    }
}

void OmDInputEditQt::delete_recipe()
{
    // The clicked button tells which link is meant, so the slot does nothing when it is called
    // directly instead of by a button's signal.
    auto* button = qobject_cast<QPushButton*>(sender());
    if (button == nullptr) {
        return;
    }
    const int index = button->property(C_LinkProp).toInt();
    if (omhandle_error(m_input.remove_link(index), 2) < 2) {
        // Rebuilding the columns gives the remaining delete buttons fresh link indexes; the old
        // ones could point at the wrong link after a removal.
        omhandle_error(fill_totals(), 2);
    }
}
