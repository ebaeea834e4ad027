/*
 * Shows modal boxes, or in test mode takes an answer filed under the box's title instead of
 * opening a window. Texts are set as plain text, so markup in them is displayed and not
 * interpreted.
 */
#include "ommessageboxqt.h"
#include "omwidgetmgrqt.h"

#include "LibCore/error/omerrorcodes.h"

#include <QMessageBox>

bool OmMessageBoxQt::question(QWidget* parent, const std::string& title, const std::string& text)
{
    if (OmWidgetMgrQt::is_test_mode()) {
        OmWidgetMgrQt::Answer answer;
        // With no scripted answer the result is false, the same as "No".
        return OmWidgetMgrQt::take_answer(OmWidgetMgrQt::E_ModalMessage, title, answer) &&
               answer.result != 0;
    }
    // Plain text: the question may quote a link or a name from outside.
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(title.c_str()),
                    QString::fromUtf8(text.c_str()), QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    // Return alone picks No, so going ahead takes a deliberate Yes.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

int OmMessageBoxQt::information(QWidget* parent, const std::string& title, const std::string& text)
{
    if (OmWidgetMgrQt::is_test_mode()) {
        OmWidgetMgrQt::Answer answer;
        // The answer is taken but its content is ignored: there is nothing to choose.
        OmWidgetMgrQt::take_answer(OmWidgetMgrQt::E_ModalMessage, title, answer);
        return OmErrC_ok;
    }
    QMessageBox box(QMessageBox::Information, QString::fromUtf8(title.c_str()),
                    QString::fromUtf8(text.c_str()), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return OmErrC_ok;
}
