/*
 * Offers a list of texts and reports the outcome through the selected signal, where an empty text
 * means that nothing was chosen. The flag m_valueField, fixed at construction, decides the
 * buttons, whether the value field shows, and whether a click on a row answers or only fills that
 * field. An option's index in m_options serves as its row id, which is how a click finds its text
 * again. The static helpers either run this dialog or use Qt's input dialogs, and the latter take
 * scripted answers in test mode.
 */
#include "omselectboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <ostream>

OmSelectBoxQt::OmSelectBoxQt(const string& title, const string& label,
                             const std::vector<string>& options, bool value_field, QWidget* parent)
    : OmBarDialogQt(parent), m_options(options), m_valueField(value_field)
{
    QVBoxLayout* layout = begin_bars("OmSelectBoxQt", 345, 420);
    titleLabel = new QLabel("TextLabel", this);
    titleLabel->setObjectName("titleLabel");
    titleLabel->setMargin(5);
    titleLabel->setTextFormat(Qt::PlainText);
    selectList = new OmTreeWidgetQt(this);
    selectList->setObjectName("selectList");
    selectList->setColumnCount(1);
    selectList->setHeaderLabels({"1"});
    selectList->setHeaderHidden(true);
    // A flat list of options: no room for tree branches.
    selectList->setRootIsDecorated(false);
    valueField = new OmLineEditQt(this);
    valueField->setObjectName("valueField");
    layout->addWidget(titleLabel);
    layout->addWidget(selectList);
    layout->addWidget(valueField);
    end_bars(layout);
    // Reads m_valueField to pick the buttons, so the flag has to be set in the initialiser list.
    set_defaults(false);
    setWindowTitle(QString::fromUtf8(title.c_str()));
    if (label.empty()) {
        titleLabel->hide();
    } else {
        titleLabel->setText(QString::fromUtf8(label.c_str()));
    }
    valueField->setVisible(m_valueField);
}

std::ostream& OmSelectBoxQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmSelectBoxQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmSelectBoxQt::set_defaults(bool base)
{
    if (base) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    if (m_valueField) {
        add_okcancel(this);
    } else {
        buttonBox->add_close("1close_pressed()", "Close this dialog.", true, this);
    }
    // The connection is unique because set_defaults can be called again; a second connection would
    // run list_selected twice for one click.
    connect(selectList, &OmTreeWidgetQt::idSelected, this, &OmSelectBoxQt::list_selected,
            Qt::UniqueConnection);
}

int OmSelectBoxQt::update_display()
{
    selectList->clear();
    for (int i = 0; i < static_cast<int>(m_options.size()); ++i) {
        // The index is the first part of the id. With three options the rows carry 0, 1 and 2, the
        // range list_selected accepts.
        selectList->add(OmId(i, -1, -1), false, {m_options[static_cast<std::size_t>(i)]});
    }
    return OmErrC_ok;
}

void OmSelectBoxQt::ok_pressed()
{
    read_display(true);
    // Sends the field's text, which may be an option as picked, an edited one or something typed
    // freely.
    Q_EMIT selected(valueField->get_text());
    dialog_done(OmErrC_ok, false);
}

void OmSelectBoxQt::cancel_pressed()
{
    Q_EMIT selected(string());
    dialog_done(OmErrC_okCancel, false);
}

void OmSelectBoxQt::close_pressed()
{
    // Close in choice mode is a cancel: the receiver gets an empty text and the dialog ends with
    // OmErrC_okCancel.
    cancel_pressed();
}

void OmSelectBoxQt::list_selected()
{
    // A selection change that arrives while the dialog is closing must not send a second answer.
    if (is_closing()) {
        return;
    }
    const int i = selectList->m_selected.first_id();
    // An id outside the options, such as 3 when there are three, falls through to close_pressed
    // and so ends the dialog as cancelled.
    if (i >= 0 && i < static_cast<int>(m_options.size())) {
        const string& option = m_options[static_cast<std::size_t>(i)];
        // In value mode the row only fills the field; the dialog stays open until OK or Cancel.
        if (m_valueField) {
            valueField->set_text(option, false);
            return;
        }
        Q_EMIT selected(option);
        dialog_done(OmErrC_ok, false);
        return;
    }
    close_pressed();
}

bool OmSelectBoxQt::answer_escape()
{
    cancel_pressed();
    return true;
}

int OmSelectBoxQt::start(const string& title, const OmIdString& choices, int selected,
                         const OmSlotQt& slot, QWidget* parent)
{
    // In test mode no window opens. The scripted result is passed to the slot as the chosen id,
    // and with no answer waiting the slot is not called.
    if (OmWidgetMgrQt::is_test_mode()) {
        OmWidgetMgrQt::Answer answer;
        if (OmWidgetMgrQt::take_answer(OmWidgetMgrQt::E_ModalSelect, title, answer)) {
            OM_PROPAGATE(slot.call(answer.result));
        }
        return OmErrC_ok;
    }
    QStringList items;
    // Stays at the first row when no choice has the id in selected. With ids 4, 7 and 9 and
    // selected 7, the loop sets it to 1.
    int current = 0;
    for (int i = 0; i < choices.size(); ++i) {
        items << QString::fromUtf8(choices.get_row_name(i).c_str());
        if (choices.get_row_id(i).m_id == selected) {
            current = i;
        }
    }
    bool ok = false;
    const QString t = QString::fromUtf8(title.c_str());
    const QString chosen = QInputDialog::getItem(parent, t, t, items, current, false, &ok);
    if (ok) {
        // Qt returns the chosen text, not its position, so the row is looked up by name to get
        // back to its id.
        const int row = items.indexOf(chosen);
        if (row >= 0) {
            OM_PROPAGATE(slot.call(choices.get_row_id(row).m_id));
        }
    }
    return OmErrC_ok;
}

int OmSelectBoxQt::choose(const string& title, const string& label,
                          const std::vector<string>& options, QWidget* parent,
                          std::function<void(const string& choice)> answer)
{
    auto* dialog = new OmSelectBoxQt(title, label, options, false, parent);
    // The dialog is also the context object, so the connection ends with it. The function is
    // captured by copy and does not depend on the caller's parameter staying alive.
    connect(dialog, &OmSelectBoxQt::selected, dialog, [answer](const string& choice) {
        // Close and Cancel answer with an empty text: no choice was made.
        if (!choice.empty() && answer) {
            answer(choice);
        }
    });
    OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*dialog));
    return OmErrC_ok;
}

namespace
{

// The scripted answer of a prompt in test mode; false outside it.
bool scripted_prompt(const std::string& title, std::string& text, bool& ok)
{
    if (!OmWidgetMgrQt::is_test_mode()) {
        return false;
    }
    OmWidgetMgrQt::Answer answer;
    // The order of the && matters: the result is looked at only if an answer was taken. A missing
    // answer therefore counts as a cancelled prompt.
    ok = OmWidgetMgrQt::take_answer(OmWidgetMgrQt::E_ModalSelect, title, answer) &&
         answer.result == OmErrC_ok;
    text = ok ? answer.text : std::string();
    return true;
}

} // namespace

std::string OmSelectBoxQt::ask_text(const string& title, const string& label, const string& text,
                                    QWidget* parent, bool& ok)
{
    ok = false;
    string typed;
    // True means that test mode has settled the prompt, even as a cancel, so the real input dialog
    // must not open.
    if (scripted_prompt(title, typed, ok)) {
        return typed;
    }
    const QString answer = QInputDialog::getText(
        parent, QString::fromUtf8(title.c_str()), QString::fromUtf8(label.c_str()),
        QLineEdit::Normal, QString::fromUtf8(text.c_str()), &ok);
    // Callers need ok to tell a cancelled prompt from an empty text that was confirmed, as both
    // return an empty string.
    return ok ? answer.toUtf8().toStdString() : string();
}

std::string OmSelectBoxQt::ask_item(const string& title, const string& label,
                                    const std::vector<string>& items, int current, bool editable,
                                    QWidget* parent, bool& ok)
{
    ok = false;
    string chosen;
    if (scripted_prompt(title, chosen, ok)) {
        return chosen;
    }
    QStringList list;
    for (const string& item : items) {
        list << QString::fromUtf8(item.c_str());
    }
    // With editable set, the returned text need not be one of the items, so it is passed on
    // without a lookup.
    const QString answer =
        QInputDialog::getItem(parent, QString::fromUtf8(title.c_str()),
                              QString::fromUtf8(label.c_str()), list, current, editable, &ok);
    return ok ? answer.toUtf8().toStdString() : string();
}
