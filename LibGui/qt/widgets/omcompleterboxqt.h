// The choice box a line edit's completer button opens: a filter field and
// the matching choices; a row, OK or Cancel sends one text back.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"
#include "omcompleterqt.h"

#include <memory>
#include <string>
#include <vector>

class OmLabelQt;
class OmLineEditQt;
class OmTreeWidgetQt;
class QFrame;

class OmCompleterBoxQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    // Shown without being modal; the answer goes to the receiver's slot.
    static int start(const std::string& title, const std::string& text,
                     const OmCompleterQt& completer, const std::string& slot, QWidget* receiver);
    OmCompleterBoxQt(const std::string& title, const std::string& text,
                     const OmCompleterQt& completer, const std::string& slot, QWidget* receiver);

    std::ostream& dump(std::ostream& os, int indent) const override;
    int update_display() override;
    void set_defaults(bool full);

    OmLineEditQt* textField = nullptr;
    OmTreeWidgetQt* list = nullptr;
    OmLabelQt* titleLabel = nullptr;
    const std::vector<std::string>& shown() const { return m_shown; }

Q_SIGNALS:
    void selected(const std::string& result);

public Q_SLOTS:
    void list_selected();
    void ok_pressed();
    void cancel_pressed();
    void text_changed(const QString& text);

private:
    std::string m_initial;
    OmCompleterQt m_completer;
    std::vector<std::string> m_shown;
    QFrame* m_mainFrame = nullptr;
};
