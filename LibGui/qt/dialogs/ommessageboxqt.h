// The one message and question box of the system: a message, optional
// details and up to four option buttons described by option keys. The answer
// is the chosen option's whole key, returned by the synchronous forms or
// delivered (queued) to a member slot of the caller by the templates. In the
// widget manager's test mode the boxes take scripted answers: a text names
// the option (its whole key or its label), else a result of 1 to 4 its
// number; anything else closes the box unanswered.
#pragma once

#include "LibGui/qt/framework/omslottraits.h"

#include "LibGui/base/ommessagebox.h"
#include "LibObject/object/omid.h"
#include "LibObject/object/omidlist.h"

#include <QDialog>
#include <QIcon>

#include <iosfwd>
#include <string>

class QAbstractButton;
class QLabel;
class QPushButton;
class QTextBrowser;
class QWidget;

class OmMessageBoxQt : public QDialog, public OmMessageBox
{
    Q_OBJECT
public:
    using string = std::string;

    OmMessageBoxQt(const OmIdList& ids, const string& key, const string& title,
                   const string& message, const string& details, const string& option1,
                   const string& option2, const string& option3, const string& option4,
                   const QIcon& icon, QWidget* parent);
    ~OmMessageBoxQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool) {}
    int update_display() { return 0; }

    // Synchronous forms: the chosen key, or the escape answer when the box
    // was closed without a choice.
    static string start(const string& title, const string& message, const string& details,
                        const string& option1, const string& option2, const string& option3,
                        const string& option4, const QIcon& icon, QWidget* parent);
    static string question(const string& title, const string& message, const string& option1,
                           const string& option2, QWidget* parent);
    static string question(const string& title, const string& message, const string& option1,
                           const string& option2, const string& option3, QWidget* parent);
    static string question(const string& title, const string& message, const string& option1,
                           const string& option2, const string& option3, const string& option4,
                           QWidget* parent);
    static void information(const string& title, const string& message, QWidget* parent);

    // The yes/no form of the lower layers' question hook: true for Yes.
    static bool question(QWidget* parent, const string& title, const string& text);
    static int information(QWidget* parent, const string& title, const string& text);

    static string construct_key(const string& label, bool is_default, bool is_escape,
                                const string& tooltip, const string& shortcut);
    // Applies an option key to a button; hides the group (or the button)
    // for an empty key. escape is the escape answer, updated in place.
    static int setup_button(QPushButton* button, QWidget* group, const string& key, string& escape);
    bool handle_details(QAbstractButton* button);
    void do_emit();

    const string& get_result() const { return m_result; }
    QPushButton* get_button(int n) const;
    QTextBrowser* get_details_field() const { return m_detailsField; }
    QLabel* get_message_field() const { return m_messageField; }

    // Answer delivered to a member slot of the caller, after the box closed.
    template <class T>
    static void start(const OmId& id, const OmSlotClass_t<T>* receiver, T slot, const string& title,
                      const string& message, const string& details, const string& option1,
                      const string& option2, const string& option3, const string& option4,
                      const QIcon& icon, QWidget* parent)
    {
        OmIdList ids;
        ids.add(id);
        auto* box = new OmMessageBoxQt(ids, string(), title, message, details, option1, option2,
                                       option3, option4, icon, parent);
        connect(box, &OmMessageBoxQt::sig_complete_id, const_cast<OmSlotClass_t<T>*>(receiver),
                slot, Qt::QueuedConnection);
        box->run_template();
    }
    template <class T>
    static void start(const OmIdList& ids, const OmSlotClass_t<T>* receiver, T slot,
                      const string& title, const string& message, const string& details,
                      const string& option1, const string& option2, const string& option3,
                      const string& option4, const QIcon& icon, QWidget* parent)
    {
        auto* box = new OmMessageBoxQt(ids, string(), title, message, details, option1, option2,
                                       option3, option4, icon, parent);
        connect(box, &OmMessageBoxQt::sig_complete_idlist, const_cast<OmSlotClass_t<T>*>(receiver),
                slot, Qt::QueuedConnection);
        box->run_template();
    }
    template <class T>
    static void start(const string& key, const OmSlotClass_t<T>* receiver, T slot,
                      const string& title, const string& message, const string& details,
                      const string& option1, const string& option2, const string& option3,
                      const string& option4, const QIcon& icon, QWidget* parent)
    {
        auto* box = new OmMessageBoxQt(OmIdList(), key, title, message, details, option1, option2,
                                       option3, option4, icon, parent);
        connect(box, &OmMessageBoxQt::sig_complete_key, const_cast<OmSlotClass_t<T>*>(receiver),
                slot, Qt::QueuedConnection);
        box->run_template();
    }
    template <class T>
    static void question(const OmSlotClass_t<T>* receiver, T slot, const string& title,
                         const string& message, const string& option1, const string& option2,
                         QWidget* parent)
    {
        start(OmId(-1, -1, -1), receiver, slot, title, message, string(), option1, option2,
              string(), string(), question_icon(), parent);
    }
    template <class T>
    static void question(const OmSlotClass_t<T>* receiver, T slot, const string& title,
                         const string& message, const string& option1, const string& option2,
                         const string& option3, QWidget* parent)
    {
        start(OmId(-1, -1, -1), receiver, slot, title, message, string(), option1, option2, option3,
              string(), question_icon(), parent);
    }
    template <class T>
    static void question(const OmId& id, const OmSlotClass_t<T>* receiver, T slot,
                         const string& title, const string& message, const string& option1,
                         const string& option2, QWidget* parent)
    {
        start(id, receiver, slot, title, message, string(), option1, option2, string(), string(),
              question_icon(), parent);
    }
    template <class T>
    static void question(const OmIdList& ids, const OmSlotClass_t<T>* receiver, T slot,
                         const string& title, const string& message, const string& option1,
                         const string& option2, QWidget* parent)
    {
        start(ids, receiver, slot, title, message, string(), option1, option2, string(), string(),
              question_icon(), parent);
    }
    template <class T>
    static void information(const OmSlotClass_t<T>* receiver, T slot, const string& title,
                            const string& message, QWidget* parent)
    {
        start(OmId(-1, -1, -1), receiver, slot, title, message, string(), C_Ok, string(), string(),
              string(), question_icon(), parent);
    }

    static QIcon question_icon();
    static QIcon information_icon();

Q_SIGNALS:
    void sig_complete_id(string result, OmId id);
    void sig_complete_idlist(string result, OmIdList id);
    void sig_complete_key(string result, string key);

public Q_SLOTS:
    void on_button1_pressed();
    void on_button2_pressed();
    void on_button3_pressed();
    void on_button4_pressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build_form();
    void fit_to_screen(const QString& message);
    void button_pressed(int n);
    // Runs a template's box (or takes the scripted answer) and disposes of
    // it; an answer already queued still reaches the receiver.
    void run_template();
    // The box's run: modal, or the scripted answer in test mode.
    void run_box();
    // The option a scripted answer names: 1 to 4, or 0 for none.
    int scripted_option() const;

    string m_option[4];
    string m_result;
    OmIdList m_ids;
    string m_key;
    string m_message;

    QLabel* m_iconLabel = nullptr;
    QLabel* m_messageField = nullptr;
    QTextBrowser* m_detailsField = nullptr;
    QPushButton* m_button[4] = {nullptr, nullptr, nullptr, nullptr};
    QWidget* m_group[4] = {nullptr, nullptr, nullptr, nullptr};
};

std::ostream& operator<<(std::ostream& os, const OmMessageBoxQt& box);
