// The form of the process dialog: elapsed time, output, input line, progress
// bar and the Hide and Cancel buttons. Slots named on_<object>_<signal> of
// the dialog are connected by name.
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QVBoxLayout>

// Holds plain pointers to the widgets and never deletes them: they become children of the dialog
// passed to setupUi() and go with it. The pointers are null until setupUi() has run.
class Ui_OmProcessQt
{
public:
    QVBoxLayout* vboxLayout = nullptr;
    QLabel* elapsedTime = nullptr;
    QTextBrowser* logField = nullptr;
    QLineEdit* inputField = nullptr;
    QProgressBar* progressBar = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QPushButton* hideButton = nullptr;
    QSpacerItem* spacerItem = nullptr;
    QPushButton* cancelButton = nullptr;

    void setupUi(QDialog* dialog)
    {
        // A name given by the caller beforehand is kept.
        if (dialog->objectName().isEmpty()) {
            dialog->setObjectName("OmProcessQt");
        }
        dialog->resize(466, 388);
        dialog->setWindowIcon(QIcon(":/images/128/Command.png"));
        vboxLayout = new QVBoxLayout(dialog);
        vboxLayout->setObjectName("vboxLayout");
        elapsedTime = new QLabel(dialog);
        elapsedTime->setObjectName("elapsedTime");
        vboxLayout->addWidget(elapsedTime);
        logField = new QTextBrowser(dialog);
        logField->setObjectName("logField");
        // A fixed-width font keeps columns in the command's output aligned.
        QFont font;
        font.setFamily("Courier");
        logField->setFont(font);
        logField->setReadOnly(true);
        // A click on a link in the output must not make the browser load another page in place of
        // the log.
        logField->setOpenLinks(false);
        vboxLayout->addWidget(logField);
        inputField = new QLineEdit(dialog);
        inputField->setObjectName("inputField");
        vboxLayout->addWidget(inputField);
        progressBar = new QProgressBar(dialog);
        progressBar->setObjectName("progressBar");
        progressBar->setValue(0);
        vboxLayout->addWidget(progressBar);
        // Created without a parent; addLayout() below hands it to vboxLayout.
        hboxLayout = new QHBoxLayout();
        hboxLayout->setObjectName("hboxLayout");
        hideButton = new QPushButton(dialog);
        hideButton->setObjectName("hideButton");
        hboxLayout->addWidget(hideButton);
        // Takes up the spare width, which keeps Hide at the left edge and Cancel at the right.
        spacerItem = new QSpacerItem(161, 30, QSizePolicy::Expanding, QSizePolicy::Minimum);
        hboxLayout->addItem(spacerItem);
        cancelButton = new QPushButton(dialog);
        cancelButton->setObjectName("cancelButton");
        hboxLayout->addWidget(cancelButton);
        vboxLayout->addLayout(hboxLayout);
        QWidget::setTabOrder(hideButton, cancelButton);
        QWidget::setTabOrder(cancelButton, logField);
        retranslateUi(dialog);
        // Has to come last, because it finds the widgets by object name. The slot
        // on_cancelButton_pressed(), for example, is connected only if a child called
        // "cancelButton" exists by now; renaming one without the other breaks the link silently.
        QMetaObject::connectSlotsByName(dialog);
    }

    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("OmProcessQt", "Dialog"));
        // The ampersand marks the shortcut letter, here Alt+H on most platforms. Calling this
        // again also puts back a button text changed meanwhile, such as "Close".
        hideButton->setText(QCoreApplication::translate("OmProcessQt", "&Hide"));
        cancelButton->setText(QCoreApplication::translate("OmProcessQt", "&Cancel"));
    }
};
