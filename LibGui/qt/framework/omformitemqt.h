// One labelled field of a form: a label and an editing widget chosen by the
// item's data type, with the value kept as text. The item never converts or
// checks what the user types; its owner decides what the text means.
#pragma once

#include "LibGui/qt/widgets/omcompleterqt.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class OmDate;
class OmDuration;
class OmGeoPoint;
class OmLineEditQt;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;

class OmFormItemQt : public QObject
{
    Q_OBJECT
public:
    using string = std::string;
    enum E_DataType {
        E_Label = 0,
        E_Text = 1,
        E_Bool = 2,
        E_Int = 3,
        E_Float = 4,
        E_Date = 5,
        E_Duration = 6,
        E_Location = 7,
        E_Path = 8,
        E_Choice = 9
    };

    OmFormItemQt();
    OmFormItemQt(const string& label, const string& value, bool read_only);
    OmFormItemQt(const string& label, const string& value, const std::vector<string>& choices);
    OmFormItemQt(const string& label, bool value);
    OmFormItemQt(const string& label, long value, const string& format);
    OmFormItemQt(const string& label, int value, const string& format)
        : OmFormItemQt(label, static_cast<long>(value), format)
    {
    }
    OmFormItemQt(const string& label, double value, const string& format);
    OmFormItemQt(const string& label, const OmDate& value);
    OmFormItemQt(const string& label, const OmDuration& value);
    OmFormItemQt(const string& label, const OmGeoPoint& value);
    OmFormItemQt(const string& label, const string& value, bool is_file, const string& filter,
                 const string& start_dir);
    OmFormItemQt(const string& label, const string& value, const std::vector<string>& choices, bool,
                 bool, bool);
    ~OmFormItemQt() override;

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults(bool all);

    void set_label_type(const string& label, const string& value);
    void set_text_type(const string& label, const string& value);
    void set_text_type(const string& label, const string& value,
                       const std::vector<string>& choices);
    // The choices asked of `choices` when the user first edits the field.
    void set_text_type(const string& label, const string& value,
                       std::function<std::vector<string>()> choices);
    void set_bool_type(const string& label, bool value);
    void set_int_type(const string& label, long value, const string& format);
    void set_float_type(const string& label, double value, const string& format);
    void set_date_type(const string& label, const string& text);
    void set_duration_type(const string& label, const OmDuration& value);
    void set_location_type(const string& label, const OmGeoPoint& value);
    void set_path_type(const string& label, const string& value, bool is_file, const string& filter,
                       const string& start_dir);
    void set_choice_type(const string& label, const string& value,
                         const std::vector<string>& choices, bool, bool, bool);

    E_DataType get_type() const { return m_dataType; }
    void set_label(const string& label) { m_label = label; }
    const string& get_label() const { return m_label; }
    void set_value(const string& value) { m_value = value; }
    // The value as text; numbers in plain form ("1500", "2.5").
    const string& get_value() const { return m_value; }
    // The value as the field shows it: numbers through the locale ("1,500").
    string get_shown() const;
    void set_id(int id) { m_id = id; }
    int get_id() const { return m_id; }
    const std::vector<string>& get_choices() const { return m_choice; }
    void set_fieldwidth(int width) { m_fieldWidth = width; }
    int get_fieldwidth() const { return m_fieldWidth; }
    void set_fieldheight(int height) { m_fieldHeight = height; }
    int get_fieldheight() const { return m_fieldHeight; }
    void set_signal_final_edit(bool on) { m_signalFinalEdit = on; }
    // The line edit, else the combo box, else the check box; null otherwise.
    QWidget* get_widget() const;
    QLabel* get_label_widget() const;
    // The widget in the field's place: get_widget, or the read-only text.
    QWidget* get_field_widget() const;
    QPushButton* get_browse_button() const;

    int update(QWidget* parent, QWidget* window, QGridLayout* grid, int row, int columns);
    int get_total_width() const;
    int get_total_height(int columns, int spacing) const;
    bool set_focus();
    void set_tooltip(const string& text);

    // The date and location choosers, installed by the toolkit application
    // (a form without them has no browse action for those types); they
    // answer through browse_finished.
    using Chooser = std::function<int(OmFormItemQt& item, const string& text, QWidget* window)>;
    static void set_date_chooser(Chooser chooser);
    static void set_location_chooser(Chooser chooser);
    static bool has_date_chooser();
    static bool has_location_chooser();

Q_SIGNALS:
    void value_changed(const QString& field, const QString& value);
    void id_changed(int id, const QString& value);

public Q_SLOTS:
    void on_field_modified(const QString& text);
    void on_field_finished();
    void on_combo_modified(int selectedIndex);
    void on_check_modified(int state);
    void on_browse();
    void browse_finished(const string& result);
    // The location dialog answers its text in this form.
    void browse_finished(const QString& result);
    void confirm_filename(const string& fileName);

private:
    void set_type(const string& label, E_DataType type, const string& value);
    void report(const string& text);
    void drop_other_widgets(int kind);

    E_DataType m_dataType = E_Text;
    string m_label;
    string m_value;
    int m_id = 0;
    OmCompleterQt m_completer;
    bool m_isFile = true;
    string m_pathFilter;
    string m_pathStartDir;
    std::vector<string> m_choice;
    int m_fieldWidth = 100;
    int m_fieldHeight = -1;
    bool m_signalFinalEdit = false;
    QPointer<QLabel> m_labelWidget;
    QPointer<OmLineEditQt> m_lineEdit;
    QPointer<QComboBox> m_comboBox;
    QPointer<QCheckBox> m_checkBox;
    QPointer<QPushButton> m_browseButton;
    QPointer<QLabel> m_readOnly;
    QPointer<QWidget> m_window;
};

std::ostream& operator<<(std::ostream& os, const OmFormItemQt& item);
