// The widgets of the entry details page.
#pragma once

#include "LibGui/qt/framework/omformqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omscrollareaqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

// Builds the page as one nested chain: the page holds a scroll area, which holds detailsWidget,
// which holds detailsFrame, where the variable form, the person row and the text editor stand one
// above the other. The pointers are null until setupUi has run, so it has to be called before any
// of them is used. The class deletes nothing: the widgets belong to their Qt parents and go when
// the page goes, after which the pointers must not be used.
class Ui_OmDEntryEditDetailsQt
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    OmScrollAreaQt* detailsScroll = nullptr;
    QWidget* detailsWidget = nullptr;
    QVBoxLayout* verticalLayout_10 = nullptr;
    QFrame* detailsFrame = nullptr;
    QVBoxLayout* verticalLayout_11 = nullptr;
    OmFormQt* variableForm = nullptr;
    QFrame* resourceFrame = nullptr;
    QHBoxLayout* horizontalLayout_6 = nullptr;
    QLabel* resourceLabel = nullptr;
    OmComboBoxQt* resourceCombo = nullptr;
    OmTextEditQt* entryDetails = nullptr;

    void setupUi(QWidget* page)
    {
        // A name the caller has already given the page is kept, so style rules or lookups that use
        // it still match.
        if (page->objectName().isEmpty()) {
            page->setObjectName("OmDEntryEditDetailsQt");
        }
        // Only a starting size; a layout that the page is put into will override it.
        page->resize(766, 681);
        page->setWindowTitle("Form");
        verticalLayout = new QVBoxLayout(page);
        verticalLayout->setObjectName("verticalLayout");
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        detailsScroll = new OmScrollAreaQt(page);
        detailsScroll->setObjectName("detailsScroll");
        // The scroll area takes no focus itself, so Tab goes to the fields inside it without an
        // extra stop.
        detailsScroll->setFocusPolicy(Qt::NoFocus);
        detailsScroll->setFrameShape(QFrame::NoFrame);
        detailsScroll->setFrameShadow(QFrame::Plain);
        detailsScroll->setLineWidth(0);
        detailsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        detailsScroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        // The form is not stretched to the viewport. It keeps its own size, and scroll bars appear
        // when the viewport is smaller.
        detailsScroll->setWidgetResizable(false);

        // Made without a parent; setWidget below hands it to the scroll area, which then owns it.
        detailsWidget = new QWidget();
        detailsWidget->setObjectName("detailsWidget");
        // An explicit size matters here: QScrollArea's setWidget resizes a widget that has never
        // been sized to its size hint, and this one keeps 529 by 609 instead.
        detailsWidget->setGeometry(0, 0, 529, 609);
        verticalLayout_10 = new QVBoxLayout(detailsWidget);
        verticalLayout_10->setObjectName("verticalLayout_10");
        verticalLayout_10->setSpacing(0);
        verticalLayout_10->setContentsMargins(0, 0, 0, 0);

        detailsFrame = new QFrame(detailsWidget);
        detailsFrame->setObjectName("detailsFrame");
        detailsFrame->setFrameShape(QFrame::NoFrame);
        detailsFrame->setFrameShadow(QFrame::Plain);
        verticalLayout_11 = new QVBoxLayout(detailsFrame);
        verticalLayout_11->setObjectName("verticalLayout_11");
        verticalLayout_11->setSpacing(2);
        verticalLayout_11->setContentsMargins(3, 3, 3, 3);

        variableForm = new OmFormQt(detailsFrame);
        variableForm->setObjectName("variableForm");
        variableForm->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        // Keeps a strip of the form in place even when it holds no fields.
        variableForm->setMinimumSize(16, 41);
        variableForm->setFocusPolicy(Qt::StrongFocus);
        verticalLayout_11->addWidget(variableForm);

        resourceFrame = new QFrame(detailsFrame);
        resourceFrame->setObjectName("resourceFrame");
        resourceFrame->setMinimumSize(0, 0);
        resourceFrame->setFrameShape(QFrame::StyledPanel);
        resourceFrame->setFrameShadow(QFrame::Raised);
        horizontalLayout_6 = new QHBoxLayout(resourceFrame);
        horizontalLayout_6->setObjectName("horizontalLayout_6");
        horizontalLayout_6->setSpacing(0);
        horizontalLayout_6->setContentsMargins(0, 0, 0, 0);
        resourceLabel = new QLabel("Person", resourceFrame);
        resourceLabel->setObjectName("resourceLabel");
        horizontalLayout_6->addWidget(resourceLabel);
        resourceCombo = new OmComboBoxQt(resourceFrame);
        resourceCombo->setObjectName("resourceCombo");
        resourceCombo->setToolTip("The name of the resource to assign to this task.");
        horizontalLayout_6->addWidget(resourceCombo);
        verticalLayout_11->addWidget(resourceFrame);

        entryDetails = new OmTextEditQt(detailsFrame);
        entryDetails->setObjectName("entryDetails");
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The other rows have a stretch of 0, so the editor takes the spare height although
        // variableForm is Expanding too: with 100 pixels left over, all 100 go to the editor.
        policy.setVerticalStretch(1);
        entryDetails->setSizePolicy(policy);
        QFont font;
        font.setPointSize(10);
        entryDetails->setFont(font);
        entryDetails->setStyleSheet("");
        entryDetails->setInputMethodHints(Qt::ImhMultiLine);
        // Tab leaves the editor instead of being typed into the text, so keyboard users are not
        // caught in it.
        entryDetails->setTabChangesFocus(true);
        // Pasted formatted text arrives as plain text.
        entryDetails->setAcceptRichText(false);
        verticalLayout_11->addWidget(entryDetails);

        verticalLayout_10->addWidget(detailsFrame);
        // Comes after detailsWidget has its layout, since QScrollArea does not show a widget whose
        // layout is added later.
        detailsScroll->setWidget(detailsWidget);
        verticalLayout->addWidget(detailsScroll);
        QWidget::setTabOrder(resourceCombo, entryDetails);
    }
};
