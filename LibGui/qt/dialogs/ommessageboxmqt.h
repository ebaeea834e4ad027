// The message box as a page laid over the whole window, for touch platforms:
// the same option keys, escape answer and completion signals as the dialog,
// without a title.
#pragma once

#include "LibGui/qt/framework/omwindowqt.h"

#include "LibObject/object/omid.h"
#include "LibObject/object/omidlist.h"

#include <QIcon>
#include <QWidget>

#include <iosfwd>
#include <string>

class QAbstractButton;
class QLabel;
class QPushButton;
class QTextBrowser;

class OmMessageBoxMQt : public QWidget, public OmWindowQt
{
    Q_OBJECT
public:
    using string = std::string;

    OmMessageBoxMQt(const OmIdList& ids, const string& key, const string& message,
                    const string& details, const string& option1, const string& option2,
                    const string& option3, const string& option4, const QIcon& icon,
                    QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool) {}
    int update_display();

    // Shows the page and returns its escape answer at once; the choice
    // reaches only callers connected to the page's signals.
    static string start(const string& message, const string& details, const string& option1,
                        const string& option2, const string& option3, const string& option4,
                        const QIcon& icon, QWidget* parent);

    bool handle_details(QAbstractButton* button);
    void do_emit();
    const string& get_result() const { return m_result; }
    QPushButton* get_button(int n) const;

Q_SIGNALS:
    void sig_complete_id(string result, OmId id);
    void sig_complete_idlist(string result, OmIdList id);
    void sig_complete_key(string result, string key);

public Q_SLOTS:
    void button1_pressed();
    void button2_pressed();
    void button3_pressed();
    void button4_pressed();

private:
    void button_pressed(int n);

    string m_option[4];
    string m_result;
    OmIdList m_ids;
    string m_key;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_messageField = nullptr;
    QTextBrowser* m_detailsField = nullptr;
    QPushButton* m_button[4] = {nullptr, nullptr, nullptr, nullptr};
};
