/*
 * Filters a copy of a completer's choices by the typed text and sends exactly one string through
 * the selected signal when a row, OK or Cancel ends the box. Each edit of the text rebuilds
 * m_shown and then the list from it, and a row's id is its index in m_shown, so the two must
 * change together.
 */
#include "omcompleterboxqt.h"

#include "ombuttonboxqt.h"
#include "omlabelqt.h"
#include "omlineeditqt.h"
#include "omtreewidgetqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"

#include <QHeaderView>
#include <QVBoxLayout>

// Returns as soon as the box is on screen; the answer arrives later through the slot. The box is
// created on the heap and deletes itself on closing, so no pointer to it is handed out.
int OmCompleterBoxQt::start(const std::string& title, const std::string& text,
                            const OmCompleterQt& completer, const std::string& slot,
                            QWidget* receiver)
{
    auto* box = new OmCompleterBoxQt(title, text, completer, slot, receiver);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    box->update_display();
    return OmErrC_ok;
}

// The completer is copied along with a choice source still waiting, so the first lookup here asks
// the source for this copy alone and leaves the caller's completer as it was.
OmCompleterBoxQt::OmCompleterBoxQt(const std::string& title, const std::string& text,
                                   const OmCompleterQt& completer, const std::string& slot,
                                   QWidget* receiver)
    : OmBarDialogQt(OmWindowQt::parent_dialog(receiver)), m_initial(text), m_completer(completer)
{
    QVBoxLayout* outer = begin_bars("OmCompleterBoxQt", 400, 420);
    m_mainFrame = make_panel(this, "mainFrame");
    auto* inner = new QVBoxLayout(m_mainFrame);
    titleLabel = new OmLabelQt(m_mainFrame);
    titleLabel->setObjectName("titleLabel");
    inner->addWidget(titleLabel);
    textField = new OmLineEditQt(m_mainFrame);
    textField->setObjectName("textField");
    // The box's own list shows the matches: no pop-up over it.
    textField->setCompleter(nullptr);
    inner->addWidget(textField);
    list = new OmTreeWidgetQt(m_mainFrame);
    list->setObjectName("list");
    list->setColumnCount(1);
    list->setHeaderLabels({"1"});
    list->header()->hide();
    list->setRootIsDecorated(false);
    inner->addWidget(list);
    outer->addWidget(m_mainFrame);
    end_bars(outer);

    // Connects signals of textField, list and the button box, so it has to follow the building of
    // the form.
    set_defaults(false);
    if (!title.empty()) {
        titleLabel->set_text(title);
    } else {
        titleLabel->hide();
    }
    // The slot is a string in the form Qt's SLOT macro yields. Without a slot or receiver the box
    // still works, and the selected signal can be connected by other means.
    if (!slot.empty() && receiver != nullptr) {
        connect(this, SIGNAL(selected(const std::string&)), receiver, slot.c_str());
    }
    textField->set_text(text, false);
    textField->set_focusselect(true);
    textField->setFocus(Qt::OtherFocusReason);
}

void OmCompleterBoxQt::set_defaults(bool full)
{
    if (full) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_okcancel(this, &OmCompleterBoxQt::ok_pressed, this,
                            &OmCompleterBoxQt::cancel_pressed);
    // A press on a row and Return on the current row both select it.
    connect(list, &OmTreeWidgetQt::idSelected, this, &OmCompleterBoxQt::list_selected,
            Qt::UniqueConnection);
    // Escape and the window's close button answer as Cancel does, so the
    // caller always hears back.
    connect(this, &OmDialogQt::reject_dialog, this, &OmCompleterBoxQt::cancel_pressed,
            Qt::UniqueConnection);
    connect(textField, &QLineEdit::textChanged, this, &OmCompleterBoxQt::text_changed);
}

int OmCompleterBoxQt::update_display()
{
    const std::string text = textField->get_text();
    // With show-all on, typing does not narrow the list. Otherwise an empty field or a single
    // blank shows nothing, because get_choices would answer an empty text with every choice.
    if (m_completer.get_showall()) {
        m_shown = m_completer.get_choices("");
    } else if (!text.empty() && text != " ") {
        m_shown = m_completer.get_choices(text);
    } else {
        m_shown.clear();
    }
    list->start_refill();
    for (int i = 0; i < static_cast<int>(m_shown.size()); ++i) {
        // Typing "an" over Anna, Bob, Hanna leaves Anna with id 0 and Hanna with id 1, the indexes
        // list_selected looks up.
        list->add(OmId(i, -1, -1), {m_shown[i]});
    }
    OM_PROPAGATE(list->complete_refill());
    return OmErrC_ok;
}

void OmCompleterBoxQt::text_changed(const QString&)
{
    omhandle_error(update_display(), 2);
}

void OmCompleterBoxQt::list_selected()
{
    const QTreeWidgetItem* row = list->currentItem();
    const int id = row != nullptr ? list->get_item_id(row).m_id : -1;
    // With no current row the id is -1, and the typed text is sent as if OK had been pressed.
    if (id < 0 || id >= static_cast<int>(m_shown.size())) {
        ok_pressed();
        return;
    }
    Q_EMIT selected(m_shown[id]);
    dialog_done(OmErrC_ok, false);
}

void OmCompleterBoxQt::ok_pressed()
{
    // The text goes out as typed; it need not be one of the choices.
    Q_EMIT selected(textField->get_text());
    dialog_done(OmErrC_ok, false);
}

void OmCompleterBoxQt::cancel_pressed()
{
    // Sends back the text the box was opened with, so a receiver that simply stores the answer
    // ends up with its old value.
    Q_EMIT selected(m_initial);
    dialog_done(OmErrC_okCancel, false);
}

std::ostream& OmCompleterBoxQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmCompleterBoxQt", os, indent);
    d.write();
    return OmDialogQt::dump(os, indent + 1);
}
