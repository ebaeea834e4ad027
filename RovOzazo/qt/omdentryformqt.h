// Small helpers shared by the entry view pages' hand-built forms: labels,
// frames and button rows made the same way, and errors handed on with their
// location.
#pragma once

#include "LibCore/error/omerror.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <string>

namespace entryform
{

template <class L> L* make_label(QWidget* parent, const char* name, const char* text)
{
    auto* label = new L(parent);
    label->setObjectName(name);
    label->setText(text);
    return label;
}

// A label put into a form's grid, by default in the first column.
inline QLabel* grid_label(QGridLayout* grid, QWidget* parent, const char* name, const char* text,
                          int row, int column = 0)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    grid->addWidget(label, row, column);
    return label;
}

// A styled, raised row of buttons (the bars above and below a page).
inline OmButtonBoxQt* button_row(QWidget* parent, const char* name)
{
    auto* row = new OmButtonBoxQt(parent);
    row->setObjectName(name);
    row->setFrameShape(QFrame::StyledPanel);
    row->setFrameShadow(QFrame::Raised);
    return row;
}

// The raised "mainFrame" that fills an edit page, with no margin around it.
inline QFrame* page_frame(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(page);
    frame->setObjectName("mainFrame");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    layout->addWidget(frame);
    return frame;
}

// A frame that only holds a row of widgets.
inline QFrame* plain_frame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

// A warning or worse gets the caller's location appended.
inline int appended(int value, const std::string& location)
{
    if (isomwarn(value)) {
        omsysinfo_append(location);
        return omerrorvalue();
    }
    return value;
}

} // namespace entryform
