/*
 * Keeps one form field's value as text and shows it through a label and a widget chosen by data
 * type. A set_..._type call just stores data; update() then creates or refreshes the widgets, so
 * it has to run again after a change of label, type or value. User edits come back through the
 * on_... slots into report(), which stores the text in m_value before it signals the owner.
 * Numbers are held in plain form and grouped by the locale for display, so the two conversions
 * have to undo each other. Date and location choosers are shared by all items, while the widgets
 * sit in QPointers because their parent may destroy them first.
 */
#include "omformitemqt.h"
#include "LibGui/qt/dialogs/omfileselectqt.h"
#include "LibGui/qt/framework/omqtutils.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "omslotqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"
#include "LibCore/omgeopoint.h"
#include "LibCore/textstr/asciichar.h"
#include "LibCore/textstr/numbertext.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/base/omwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <climits>

namespace
{

// The widget kinds an item can show.
enum E_Kind { E_KindLine, E_KindCombo, E_KindCheck, E_KindReadOnly };

// Holds the one date chooser for all items. The function-local static is built on first use, so
// installing a chooser during static initialisation works; it is empty until then. The reference
// lets set_date_chooser assign to it.
OmFormItemQt::Chooser& date_chooser()
{
    static OmFormItemQt::Chooser chooser;
    return chooser;
}

OmFormItemQt::Chooser& location_chooser()
{
    static OmFormItemQt::Chooser chooser;
    return chooser;
}

bool is_number_type(OmFormItemQt::E_DataType type)
{
    return type == OmFormItemQt::E_Int || type == OmFormItemQt::E_Float;
}

// Whether the text is a plain decimal number: an optional sign and digits,
// where fractions are allowed with a fraction after a full stop and an
// exponent. Hexadecimal and words are not numbers here.
bool is_plain_number(const std::string& s, bool whole)
{
    // The conditional applies to the whole && expression, so a leading sign is skipped and an
    // empty string starts at 0.
    std::size_t i = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    std::size_t digits = 0;
    bool dot = false;
    for (; i < s.size(); ++i) {
        if (om_ascii_is_digit(s[i])) {
            ++digits;
        } else if (s[i] == '.' && !whole && !dot) {
            dot = true;
        } else {
            break;
        }
    }
    // Digits on both sides of the stop count together, so ".5" and "5." pass while "", "-" and "."
    // fail.
    if (digits == 0) {
        return false;
    }
    if (i < s.size() && !whole && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < s.size() && om_ascii_is_digit(s[i])) {
            ++i;
        }
        // An exponent mark needs at least one digit after it: "1e5" passes, "1e" and "1e-" do not.
        if (i == start) {
            return false;
        }
    }
    // Text left over after the number makes it fail, so "12abc" is not taken as 12.
    return i == s.size();
}

// A number as typed or shown through the locale ("1,500", "2,5") in its
// plain form ("1500", "2.5"); any other text stays as it is.
std::string to_plain(const std::string& text, bool whole)
{
    const std::string s = omlocale()->clean_number(text);
    return is_plain_number(s, whole) ? s : text;
}

// A plain number as the locale shows it, its digits grouped; any other
// text is shown as it is.
std::string to_shown(const std::string& value, bool whole)
{
    // Grouping would garble an exponent form such as "1e5", so it is returned untouched, as is
    // text that is not a number.
    if (!is_plain_number(value, whole) || value.find_first_of("eE") != std::string::npos) {
        return value;
    }
    const std::size_t sign = value[0] == '-' || value[0] == '+' ? 1 : 0;
    // With no stop, find gives npos and min turns it into the length, so the whole text counts as
    // the integer part.
    const std::size_t dot = std::min(value.find('.'), value.size());
    const std::string& group = omlocale()->get_groupsep();
    std::string shown = value.substr(0, sign);
    for (std::size_t i = sign; i < dot; ++i) {
        // A separator goes in where the digits left before the stop are a multiple of three. For
        // "-1234567.5" sign is 1 and dot is 8, so separators fall at i = 2 and i = 5, giving
        // "-1,234,567.5" with a comma as separator. The test i > sign keeps "123" from becoming
        // ",123".
        if (i > sign && (dot - i) % 3 == 0) {
            shown += group;
        }
        shown += value[i];
    }
    if (dot < value.size()) {
        shown += omlocale()->get_decimal() + value.substr(dot + 1);
    }
    return shown;
}

} // namespace

// Creates no widgets; those appear at the first update(). The other constructors delegate here
// first, so their type setter starts from the defaults.
OmFormItemQt::OmFormItemQt()
{
    set_defaults(true);
}

OmFormItemQt::OmFormItemQt(const string& label, const string& value, bool read_only)
    : OmFormItemQt()
{
    if (read_only) {
        set_label_type(label, value);
    } else {
        set_text_type(label, value);
    }
}

OmFormItemQt::OmFormItemQt(const string& label, const string& value,
                           const std::vector<string>& choices)
    : OmFormItemQt()
{
    set_text_type(label, value, choices);
}

OmFormItemQt::OmFormItemQt(const string& label, bool value) : OmFormItemQt()
{
    set_bool_type(label, value);
}

OmFormItemQt::OmFormItemQt(const string& label, long value, const string& format) : OmFormItemQt()
{
    set_int_type(label, value, format);
}

OmFormItemQt::OmFormItemQt(const string& label, double value, const string& format) : OmFormItemQt()
{
    set_float_type(label, value, format);
}

OmFormItemQt::OmFormItemQt(const string& label, const OmDate& value) : OmFormItemQt()
{
    set_date_type(label, value.to_string(""));
}

OmFormItemQt::OmFormItemQt(const string& label, const OmDuration& value) : OmFormItemQt()
{
    set_duration_type(label, value);
}

OmFormItemQt::OmFormItemQt(const string& label, const OmGeoPoint& value) : OmFormItemQt()
{
    set_location_type(label, value);
}

OmFormItemQt::OmFormItemQt(const string& label, const string& value, bool is_file,
                           const string& filter, const string& start_dir)
    : OmFormItemQt()
{
    set_path_type(label, value, is_file, filter, start_dir);
}

OmFormItemQt::OmFormItemQt(const string& label, const string& value,
                           const std::vector<string>& choices, bool a, bool b, bool c)
    : OmFormItemQt()
{
    set_choice_type(label, value, choices, a, b, c);
}

// A QPointer turns null when its widget is destroyed, so widgets already deleted by their parent
// are not deleted twice; deleting null does nothing.
OmFormItemQt::~OmFormItemQt()
{
    // The browse button goes with its line edit.
    delete m_labelWidget.data();
    delete m_lineEdit.data();
    delete m_comboBox.data();
    delete m_checkBox.data();
    delete m_readOnly.data();
}

// Resets the stored data but leaves m_id and existing widgets alone.
void OmFormItemQt::set_defaults(bool)
{
    m_dataType = E_Text;
    m_label.clear();
    m_value.clear();
    m_completer.set_defaults(true);
    m_isFile = true;
    m_pathFilter.clear();
    m_pathStartDir.clear();
    m_choice.clear();
    m_fieldWidth = 100;
    m_fieldHeight = -1;
    m_signalFinalEdit = false;
}

// Changes the label, type and value only. Completer choices, the choice list and path settings
// from an earlier type stay, and the screen follows at the next update().
void OmFormItemQt::set_type(const string& label, E_DataType type, const string& value)
{
    m_label = label;
    m_dataType = type;
    m_value = value;
}

void OmFormItemQt::set_label_type(const string& label, const string& value)
{
    set_type(label, E_Label, value);
}

void OmFormItemQt::set_text_type(const string& label, const string& value)
{
    set_type(label, E_Text, value);
}

void OmFormItemQt::set_text_type(const string& label, const string& value,
                                 const std::vector<string>& choices)
{
    set_type(label, E_Text, value);
    m_completer.set_choices(choices);
}

void OmFormItemQt::set_text_type(const string& label, const string& value,
                                 std::function<std::vector<string>()> choices)
{
    set_type(label, E_Text, value);
    m_completer.set_choice_source(std::move(choices));
}

void OmFormItemQt::set_bool_type(const string& label, bool value)
{
    // "1" and "0" are the same texts on_check_modified reports, so an owner reads one form whether
    // the value was set or clicked.
    set_type(label, E_Bool, value ? "1" : "0");
}

void OmFormItemQt::set_int_type(const string& label, long value, const string& format)
{
    set_type(label, E_Int, to_plain(omlocale()->to_string(value, format), true));
}

void OmFormItemQt::set_float_type(const string& label, double value, const string& format)
{
    // Only the formatted text is kept, not the double, so digits dropped by the format are gone
    // from get_value() too. If the format yields something other than a plain number, that text is
    // stored as it is.
    set_type(label, E_Float, to_plain(omlocale()->to_string(value, format), false));
}

std::string OmFormItemQt::get_shown() const
{
    return is_number_type(m_dataType) ? to_shown(m_value, m_dataType == E_Int) : m_value;
}

void OmFormItemQt::set_date_type(const string& label, const string& text)
{
    set_type(label, E_Date, text);
}

void OmFormItemQt::set_duration_type(const string& label, const OmDuration& value)
{
    set_type(label, E_Duration, value.to_string(false));
}

void OmFormItemQt::set_location_type(const string& label, const OmGeoPoint& value)
{
    set_type(label, E_Location, value.to_string());
}

void OmFormItemQt::set_path_type(const string& label, const string& value, bool is_file,
                                 const string& filter, const string& start_dir)
{
    set_type(label, E_Path, value);
    m_isFile = is_file;
    m_pathFilter = filter;
    m_pathStartDir = start_dir;
}

void OmFormItemQt::set_choice_type(const string& label, const string& value,
                                   const std::vector<string>& choices, bool, bool, bool)
{
    set_type(label, E_Choice, value);
    m_choice = choices;
}

QWidget* OmFormItemQt::get_widget() const
{
    if (m_lineEdit) {
        return m_lineEdit;
    }
    if (m_comboBox) {
        return m_comboBox;
    }
    if (m_checkBox) {
        return m_checkBox;
    }
    return nullptr;
}

QLabel* OmFormItemQt::get_label_widget() const
{
    return m_labelWidget;
}

QPushButton* OmFormItemQt::get_browse_button() const
{
    return m_browseButton;
}

QWidget* OmFormItemQt::get_field_widget() const
{
    if (QWidget* w = get_widget()) {
        return w;
    }
    return m_readOnly;
}

// Leaves at most the one field widget that fits the kind, which get_widget() relies on. Deletion
// clears the QPointer, so update() sees a missing widget and builds it. The delete is immediate,
// so an update() after a change of kind must not run from within a signal of the old widget, and
// value_changed is emitted within such signals.
void OmFormItemQt::drop_other_widgets(int kind)
{
    if (kind != E_KindLine && m_lineEdit) {
        delete m_lineEdit.data();
    }
    if (kind != E_KindCombo && m_comboBox) {
        delete m_comboBox.data();
    }
    if (kind != E_KindCheck && m_checkBox) {
        delete m_checkBox.data();
    }
    if (kind != E_KindReadOnly && m_readOnly) {
        delete m_readOnly.data();
    }
}

// Can be called repeatedly: missing widgets are created and existing ones refreshed. Grid places
// are taken only at creation, so a later call with another row or column count does not move
// widgets that already exist.
int OmFormItemQt::update(QWidget* parent, QWidget* window, QGridLayout* grid, int row, int columns)
{
    int kind = E_KindLine;
    if (m_dataType == E_Label) {
        kind = E_KindReadOnly;
    } else if (m_dataType == E_Bool) {
        kind = E_KindCheck;
    } else if (m_dataType == E_Choice) {
        kind = E_KindCombo;
    }
    const bool browse = m_dataType == E_Date || m_dataType == E_Location || m_dataType == E_Path;
    // In one column the label stands above its field: row 3 puts the label in grid row 6 and the
    // field in row 7. Otherwise both share the row, in columns 0 and 1.
    const int label_row = columns == 1 ? 2 * row : row;
    const int field_row = columns == 1 ? 2 * row + 1 : row;
    const int field_column = columns == 1 ? 0 : 1;

    // Underscores become blanks on screen only; value_changed still carries m_label unchanged, so
    // owners can match on it.
    QString shown = om_qs(m_label);
    shown.replace('_', ' ');
    if (!m_labelWidget) {
        m_labelWidget = new QLabel(shown, parent);
        if (grid != nullptr) {
            grid->addWidget(m_labelWidget, label_row, 0);
        }
    } else if (m_labelWidget->text() != shown) {
        m_labelWidget->setText(shown);
    }
    drop_other_widgets(kind);

    QWidget* created = nullptr;
    // Remembers a block set by the caller, so the restores below do not lift it.
    const bool blocked = signalsBlocked();
    switch (kind) {
    case E_KindLine:
        if (!m_lineEdit) {
            // The completer is assigned only at creation, so choices should be set before the
            // update() that creates the edit.
            m_lineEdit = new OmLineEditQt(parent);
            m_lineEdit->setMinimumWidth(m_fieldWidth);
            connect(m_lineEdit, &QLineEdit::textChanged, this, &OmFormItemQt::on_field_modified);
            connect(m_lineEdit, &QLineEdit::editingFinished, this,
                    &OmFormItemQt::on_field_finished);
            *m_lineEdit->get_completer() = m_completer;
            m_lineEdit->set_focusselect(true);
            created = m_lineEdit;
        }
        // A date's click picks the day, the month or the hour under it, to
        // be typed over.
        m_lineEdit->set_partselect(m_dataType == E_Date);
        // A field being typed in is not rewritten, or "1500" would turn into "1,500" under the
        // cursor. The block is on this item, not on the edit: setText still runs
        // on_field_modified, which turns "1,500" back into "1500" in m_value, but the owner gets
        // no signal for a change it made itself.
        if (!m_lineEdit->hasFocus()) {
            blockSignals(true);
            m_lineEdit->setText(om_qs(get_shown()));
            blockSignals(blocked);
        }
        m_lineEdit->refresh_field();
        break;
    case E_KindCombo:
        if (!m_comboBox) {
            m_comboBox = new QComboBox(parent);
            m_comboBox->setMinimumWidth(m_fieldWidth);
            // The box is filled only when created; a choice list changed later does not reach it.
            for (const string& c : m_choice) {
                m_comboBox->addItem(om_qs(c));
            }
            m_comboBox->setEditable(false);
            // Connected after filling, because the first addItem selects entry 0 and would
            // otherwise overwrite m_value with the first choice.
            connect(m_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                    &OmFormItemQt::on_combo_modified);
            created = m_comboBox;
        }
        if (!m_comboBox->hasFocus()) {
            blockSignals(true);
            // With duplicate entries the last match ends up selected. A value that matches none
            // leaves the selection as it was and m_value unchanged.
            for (int i = 0; i < m_comboBox->count(); ++i) {
                if (m_comboBox->itemText(i) == om_qs(m_value)) {
                    m_comboBox->setCurrentIndex(i);
                }
            }
            blockSignals(blocked);
        }
        break;
    case E_KindCheck:
        if (!m_checkBox) {
            m_checkBox = new QCheckBox(parent);
            connect(m_checkBox, &QCheckBox::stateChanged, this, &OmFormItemQt::on_check_modified);
            created = m_checkBox;
        }
        if (!m_checkBox->hasFocus()) {
            blockSignals(true);
            // Any non-zero integer ticks the box. Ticking runs on_check_modified, so a stored "2"
            // becomes "1" in m_value without a signal to the owner.
            m_checkBox->setChecked(om_read_integer(m_value, LONG_MIN, LONG_MAX) != 0);
            blockSignals(blocked);
        }
        break;
    default:
        if (!m_readOnly) {
            m_readOnly = new QLabel(parent);
            m_readOnly->setStyleSheet("background: white;");
            m_readOnly->setMinimumWidth(m_fieldWidth);
            created = m_readOnly;
        }
        m_readOnly->setText(om_qs(m_value));
        break;
    }
    // Set only when a widget was built in this call, so a refresh does not add it to the grid
    // again. Without a grid, placing the widgets is left to the caller.
    if (created != nullptr && grid != nullptr) {
        grid->addWidget(created, field_row, field_column);
    }
    if (browse && m_lineEdit && !m_browseButton) {
        m_browseButton = m_lineEdit->add_expand_button(this, &OmFormItemQt::on_browse);
        m_lineEdit->refresh_field();
    }
    // Kept as the window handed to the file dialog and choosers; the QPointer yields null once
    // that window is gone.
    m_window = window;
    return OmErrC_ok;
}

int OmFormItemQt::get_total_width() const
{
    int w = m_labelWidget ? m_labelWidget->sizeHint().width() : 0;
    if (QWidget* f = get_field_widget()) {
        w += f->sizeHint().width();
    }
    return w;
}

// Stacked, the heights add up: label 16, field 24 and spacing 6 give 16 + 24 + 12 = 52. Side by
// side the taller one counts: 6 + 24 = 30. Widgets not yet created count as 0.
int OmFormItemQt::get_total_height(int columns, int spacing) const
{
    const int label = m_labelWidget ? m_labelWidget->sizeHint().height() : 0;
    QWidget* f = get_field_widget();
    if (columns == 1) {
        return label + (f != nullptr ? f->sizeHint().height() : 0) + 2 * spacing;
    }
    return spacing + std::max(label, f != nullptr ? f->sizeHint().height() : 0);
}

// Selects a line edit's text so that typing replaces it. Returns false for read-only items and
// before the first update().
bool OmFormItemQt::set_focus()
{
    if (m_lineEdit) {
        m_lineEdit->setFocus(Qt::OtherFocusReason);
        m_lineEdit->selectAll();
        return true;
    }
    if (QWidget* w = get_widget()) {
        w->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

// Has no effect before update() has created the field, and a widget rebuilt for another kind does
// not inherit the tooltip.
void OmFormItemQt::set_tooltip(const string& text)
{
    if (QWidget* f = get_field_widget()) {
        f->setToolTip(om_qs(text));
    }
}

// Stores the value before emitting, so a slot calling get_value() sees the new one. Number fields
// holding text that is not a number, such as "12abc", report it as typed.
void OmFormItemQt::report(const string& text)
{
    // Numbers travel in plain form, so an owner never reads "1,500" as 1.
    m_value = is_number_type(m_dataType) ? to_plain(text, m_dataType == E_Int) : text;
    const QString value = om_qs(m_value);
    Q_EMIT value_changed(om_qs(m_label), value);
    Q_EMIT id_changed(m_id, value);
}

void OmFormItemQt::on_field_modified(const QString& text)
{
    report(text.toUtf8().toStdString());
}

// Reports again when editing ends, even if the last keystroke already reported the same text, so
// owners must tolerate repeats.
void OmFormItemQt::on_field_finished()
{
    if (m_lineEdit) {
        report(m_lineEdit->text().toUtf8().toStdString());
    }
}

void OmFormItemQt::on_combo_modified(int selectedIndex)
{
    // Qt sends index -1 when a box loses its selection; that is not a choice and leaves m_value as
    // it was.
    if (!m_comboBox || selectedIndex < 0 || selectedIndex >= m_comboBox->count()) {
        return;
    }
    report(m_comboBox->itemText(selectedIndex).toUtf8().toStdString());
}

void OmFormItemQt::on_check_modified(int state)
{
    if (!m_checkBox) {
        return;
    }
    report(state == Qt::Checked ? "1" : "0");
}

void OmFormItemQt::on_browse()
{
    // Passes on what the field shows at this moment, including text still being typed.
    const string text = m_lineEdit ? m_lineEdit->text().toUtf8().toStdString() : m_value;
    int v = OmErrC_ok;
    if (m_dataType == E_Path) {
        // The answer arrives in confirm_filename. The slot is named in a string, so the compiler
        // does not notice if its name or argument type changes.
        v = OmFileSelectQt::get_open_file(m_label, m_pathStartDir, m_pathFilter, !m_isFile,
                                          OmWindow::is_mobile(),
                                          OmSlotQt(this, "1confirm_filename( string )"), m_window);
    } else if (m_dataType == E_Date && date_chooser()) {
        // Without an installed chooser nothing opens and v stays OmErrC_ok.
        v = date_chooser()(*this, text, m_window);
    } else if (m_dataType == E_Location && location_chooser()) {
        v = location_chooser()(*this, text, m_window);
    }
    omhandle_error(v, 2);
}

void OmFormItemQt::browse_finished(const string& result)
{
    if (m_lineEdit) {
        // No report() is needed here: setText emits textChanged, which leads to on_field_modified.
        // If the result equals the present text, nothing is emitted.
        m_lineEdit->setText(om_qs(result));
    }
}

void OmFormItemQt::browse_finished(const QString& result)
{
    browse_finished(result.toUtf8().toStdString());
}

void OmFormItemQt::confirm_filename(const string& fileName)
{
    // An empty name leaves the present value in place.
    if (fileName.empty()) {
        return;
    }
    if (m_lineEdit) {
        m_lineEdit->setText(om_qs(fileName));
        // Reports explicitly because setText stays silent when the same file is picked again; for
        // a different file the owner hears twice.
        report(m_lineEdit->text().toUtf8().toStdString());
    } else {
        report(fileName);
    }
}

// Replaces the chooser for all items, existing ones included; an empty Chooser removes it.
void OmFormItemQt::set_date_chooser(Chooser chooser)
{
    date_chooser() = std::move(chooser);
}

void OmFormItemQt::set_location_chooser(Chooser chooser)
{
    location_chooser() = std::move(chooser);
}

bool OmFormItemQt::has_date_chooser()
{
    // The cast is needed because the bool conversion of std::function is explicit.
    return static_cast<bool>(date_chooser());
}

bool OmFormItemQt::has_location_chooser()
{
    return static_cast<bool>(location_chooser());
}

std::ostream& OmFormItemQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmFormItemQt", os, indent);
    d.add("m_dataType", static_cast<int>(m_dataType));
    d.add("m_label", m_label);
    d.add("m_value", m_value);
    d.add("m_fieldWidth", m_fieldWidth);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmFormItemQt& item)
{
    // dump is virtual, so a derived item prints its own form here.
    return item.dump(os, 0);
}
