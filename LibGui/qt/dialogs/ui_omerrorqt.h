// The form of the error report dialog: the application's name and logo, the
// user's text with a details pane, and a page for a note to send by e-mail.
#pragma once

#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

// Builds the dialog's widget tree and keeps its parts in public fields for the dialog's code to
// fill and connect; no signal is connected here. setupUi lays a header band over a stack of two
// pages, the message at index 0 and the note at index 1, and ends with retranslateUi, which sets
// the texts. retranslateUi uses the widgets, so it cannot run before setupUi. The fields own
// nothing: once the layouts are joined, the widgets belong to the dialog through Qt's parent chain
// and are deleted with it.
class Ui_OmErrorQt
{
public:
    QVBoxLayout* verticalLayout_3 = nullptr;
    QFrame* frame = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QLabel* appIcon = nullptr;
    QLabel* appLabel = nullptr;
    QStackedWidget* stack = nullptr;
    QWidget* mainPage = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* iconLabel = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    OmLabelQt* errorField = nullptr;
    OmTextBrowserQt* detailsField = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* reportButton = nullptr;
    QPushButton* detailsButton = nullptr;
    QPushButton* okButton = nullptr;
    QWidget* reportPage = nullptr;
    QVBoxLayout* verticalLayout_5 = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QLabel* reportLabel = nullptr;
    OmTextEditQt* reportField = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QPushButton* sendButton = nullptr;
    // Shown only when the mail program could not take the report.
    QPushButton* copyButton = nullptr;
    QPushButton* reportCancelButton = nullptr;

    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName("OmErrorQt");
        dialog->resize(527, 289);
        verticalLayout_3 = new QVBoxLayout(dialog);
        verticalLayout_3->setSpacing(0);
        verticalLayout_3->setContentsMargins(5, 5, 5, 5);

        frame = new QFrame(dialog);
        frame->setObjectName("frame");
        QFont bold;
        bold.setWeight(75);
        // Child widgets inherit the font, so appLabel takes this weight without a setting of its
        // own.
        frame->setFont(bold);
        // With no selector the rule also reaches the two labels inside the frame.
        frame->setStyleSheet("background: white;");
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Raised);
        horizontalLayout_4 = new QHBoxLayout(frame);
        horizontalLayout_4->setSpacing(5);
        horizontalLayout_4->setContentsMargins(5, 5, 5, 5);
        appIcon = new QLabel(frame);
        appIcon->setObjectName("appIcon");
        // The fixed square keeps the icon's space the same whatever the logo: a smaller one is
        // centred and a larger one is cut off, as the label is not set to scale it.
        appIcon->setFixedSize(64, 64);
        appIcon->setAlignment(Qt::AlignCenter);
        horizontalLayout_4->addWidget(appIcon);
        appLabel = new QLabel(frame);
        appLabel->setObjectName("appLabel");
        appLabel->setAlignment(Qt::AlignCenter);
        horizontalLayout_4->addWidget(appLabel);
        verticalLayout_3->addWidget(frame);

        stack = new QStackedWidget(dialog);
        stack->setObjectName("stack");
        // The page starts without a parent; stack->addWidget below takes it over. Until then
        // nothing would delete it.
        mainPage = new QWidget();
        mainPage->setObjectName("mainPage");
        // The id selector limits the white to the page itself, so the buttons and text fields on
        // it keep their own look. It depends on the object name set above.
        mainPage->setStyleSheet("QWidget#mainPage\n{\n  background: white;\n}");
        verticalLayout_2 = new QVBoxLayout(mainPage);
        verticalLayout_2->setSpacing(5);
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);
        horizontalLayout_2 = new QHBoxLayout();
        iconLabel = new QLabel(mainPage);
        iconLabel->setObjectName("iconLabel");
        iconLabel->setFixedSize(60, 60);
        // Top alignment keeps the icon beside the first line of the message when the details pane
        // makes the row taller.
        horizontalLayout_2->addWidget(iconLabel, 0, Qt::AlignTop);
        verticalLayout = new QVBoxLayout();
        errorField = new OmLabelQt(mainPage);
        errorField->setObjectName("errorField");
        errorField->setWordWrap(true);
        verticalLayout->addWidget(errorField);
        detailsField = new OmTextBrowserQt(mainPage);
        detailsField->setObjectName("detailsField");
        verticalLayout->addWidget(detailsField);
        horizontalLayout_2->addLayout(verticalLayout);
        verticalLayout_2->addLayout(horizontalLayout_2);
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setSpacing(5);
        reportButton = new QPushButton(mainPage);
        reportButton->setObjectName("reportButton");
        horizontalLayout->addWidget(reportButton);
        // Two expanding spacers share the spare width, which leaves Report at the left, Details
        // between them and OK at the right.
        horizontalLayout->addItem(
            new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        detailsButton = new QPushButton(mainPage);
        detailsButton->setObjectName("detailsButton");
        horizontalLayout->addWidget(detailsButton);
        horizontalLayout->addItem(
            new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        okButton = new QPushButton(mainPage);
        okButton->setObjectName("okButton");
        horizontalLayout->addWidget(okButton);
        verticalLayout_2->addLayout(horizontalLayout);
        stack->addWidget(mainPage);

        reportPage = new QWidget();
        reportPage->setObjectName("reportPage");
        verticalLayout_5 = new QVBoxLayout(reportPage);
        verticalLayout_5->setSpacing(5);
        verticalLayout_5->setContentsMargins(0, 0, 0, 0);
        verticalLayout_4 = new QVBoxLayout();
        reportLabel = new QLabel(reportPage);
        reportLabel->setObjectName("reportLabel");
        reportLabel->setWordWrap(true);
        // The text is read as HTML, whatever its content looks like, so a plain text put here
        // later needs its angle brackets and ampersands escaped.
        reportLabel->setTextFormat(Qt::RichText);
        verticalLayout_4->addWidget(reportLabel);
        reportField = new OmTextEditQt(reportPage);
        reportField->setObjectName("reportField");
        verticalLayout_4->addWidget(reportField);
        horizontalLayout_3 = new QHBoxLayout();
        sendButton = new QPushButton(reportPage);
        sendButton->setObjectName("sendButton");
        horizontalLayout_3->addWidget(sendButton);
        copyButton = new QPushButton(reportPage);
        copyButton->setObjectName("copyButton");
        // A child hidden explicitly stays hidden when the dialog is shown, and its layout gives it
        // no room; it takes a show() call to bring it up.
        copyButton->hide();
        horizontalLayout_3->addWidget(copyButton);
        horizontalLayout_3->addItem(
            new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        reportCancelButton = new QPushButton(reportPage);
        reportCancelButton->setObjectName("reportCancelButton");
        horizontalLayout_3->addWidget(reportCancelButton);
        verticalLayout_4->addLayout(horizontalLayout_3);
        verticalLayout_5->addLayout(verticalLayout_4);
        stack->addWidget(reportPage);
        verticalLayout_3->addWidget(stack);
        stack->setCurrentIndex(0);

        retranslateUi(dialog);
    }

    void retranslateUi(QDialog* dialog)
    {
        // translate looks the text up under the context "OmErrorQt" and returns the English text
        // itself when there is no translation, so the context has to match the one in the
        // translation files.
        auto tr = [](const char* text) { return QCoreApplication::translate("OmErrorQt", text); };
        dialog->setWindowTitle(tr("Dialog"));
        // This label and errorField are set here too, so a name or message already shown in them
        // is lost when the method runs again and has to be set anew.
        appLabel->setText(tr("TextLabel"));
        errorField->setText(tr("TextLabel"));
        reportButton->setText(tr("Report"));
        detailsButton->setText(tr("Details"));
        okButton->setText(tr("OK"));
        reportLabel->setText(
            tr("<html><head/><body><p>Please enter any extra information (such as what you were "
               "doing when the error ocurred), then press Send to send the details as an "
               "email.</p></body></html>"));
        sendButton->setText(tr("Send"));
        copyButton->setText(tr("Copy"));
        reportCancelButton->setText(tr("Cancel"));
    }
};
