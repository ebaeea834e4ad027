// The "Preferences" dialog: a tab of fields for named "System" settings and
// further tabs of settings pages. OK writes the settings back (numbers in
// plain form, whatever the locale showed), Cancel writes nothing. Secret
// settings are never offered.
#pragma once

#include "LibGui/qt/framework/omformitemqt.h"
#include "ombardialogqt.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmFormQt;
class OmNotifyList;
class OmSettingsFormQt;
class QTabWidget;

struct OmSettingsQtEntry {
    std::string tag;
    std::string label;
    std::string value;
    // The text read from the store, and the value its field started with:
    // a field reporting that value again leaves the stored text as it was.
    std::string stored;
    std::string initial;
    OmFormItemQt::E_DataType type = OmFormItemQt::E_Text;
    std::vector<std::string> choices;
};

class OmSettingsQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    explicit OmSettingsQt(QWidget* parent = nullptr);
    ~OmSettingsQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    int update_display() override;
    void set_defaults(bool all);

    // A secret setting (a token or client secret) is not added.
    void add_param(const std::string& tag, const std::string& label, OmFormItemQt::E_DataType type);
    void add_param(const std::string& tag, const std::string& label,
                   const std::vector<std::string>& choices);
    int add_form(OmSettingsFormQt* page, const std::string& title);
    int add_notify(OmNotifyList& list);
    int set_help(const std::string& page);
    int start(int columns);
    const std::vector<OmSettingsQtEntry>& get_entries() const { return m_entries; }

    QTabWidget* tabWidget = nullptr;
    QWidget* settingsTab = nullptr;
    OmFormQt* form = nullptr;

public Q_SLOTS:
    void form_modified(const QString& tag, const QString& value);
    void ok_pressed();
    void cancel_pressed();
    void help_pressed();

private:
    void setup_ui();

    std::vector<OmSettingsQtEntry> m_entries;
    bool m_itemsBuilt = false;
    std::vector<OmSettingsFormQt*> m_form;
    std::string m_help;
};

std::ostream& operator<<(std::ostream& os, const OmSettingsQt& dialog);
