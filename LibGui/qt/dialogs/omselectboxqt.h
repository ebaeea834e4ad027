// A small dialog that offers a list of text options and hands the choice to
// a member slot of the caller: in choice mode a row click answers at once;
// in value mode a row fills an editable value that OK confirms. Cancel,
// Close and Escape answer with an empty text; the close control answers
// nothing.
#pragma once

#include "LibGui/qt/framework/omslottraits.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "ombardialogqt.h"

#include "LibCore/error/omerror.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class OmIdString;
class OmLineEditQt;
class OmSlotQt;
class OmTreeWidgetQt;
class QLabel;

class OmSelectBoxQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    using string = std::string;

    OmSelectBoxQt(const string& title, const string& label, const std::vector<string>& options,
                  bool value_field, QWidget* parent);

    template <class T>
    static int start(const OmSlotClass_t<T>* receiver, T slot, const string& title,
                     const string& label, const std::vector<string>& options, bool value_field,
                     QWidget* parent)
    {
        auto* dialog = new OmSelectBoxQt(title, label, options, value_field, parent);
        connect(dialog, &OmSelectBoxQt::selected, const_cast<OmSlotClass_t<T>*>(receiver), slot);
        OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*dialog));
        return OmErrC_ok;
    }

    // The id chooser of the window framework: the chosen row's id number
    // goes to the slot ("1choice_made(int)"); nothing on cancel.
    static int start(const string& title, const OmIdString& choices, int selected,
                     const OmSlotQt& slot, QWidget* parent);
    // A choice box whose chosen option goes to the function; nothing when
    // the box is dismissed.
    static int choose(const string& title, const string& label, const std::vector<string>& options,
                      QWidget* parent, std::function<void(const string& choice)> answer);

    // Prompts that answer at once: a line of text, or one of the items (or,
    // when editable, any text typed). ok is false when cancelled. In test mode
    // each takes the next scripted select answer: a result of OK gives its
    // text, anything else cancels.
    static string ask_text(const string& title, const string& label, const string& text,
                           QWidget* parent, bool& ok);
    static string ask_item(const string& title, const string& label,
                           const std::vector<string>& items, int current, bool editable,
                           QWidget* parent, bool& ok);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool base);
    int update_display() override;

    QLabel* titleLabel = nullptr;
    OmTreeWidgetQt* selectList = nullptr;
    OmLineEditQt* valueField = nullptr;

Q_SIGNALS:
    void selected(string result);

public Q_SLOTS:
    void list_selected();
    void close_pressed();
    void ok_pressed();
    void cancel_pressed();

protected:
    // Escape answers as Cancel.
    bool answer_escape() override;

private:
    std::vector<string> m_options;
    bool m_valueField = false;
};
