// Item delegate that draws a list or tree cell holding rich text as HTML
// and every other cell the toolkit's standard way. Screens that put data
// text into such a cell escape it; images come only from the program's
// own resources.
#pragma once

#include <QStyledItemDelegate>

#include <iosfwd>

class OmHtmlDelegateQt : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit OmHtmlDelegateQt(QObject* parent = nullptr);

    // The property by which a delegate asks its view for rows as tall as
    // their cells; this one sets it, as rich text wraps.
    static const char* const C_VariableRowHeights;
    // A cell whose data in this role is true holds plain text (a user's
    // title, say): it is drawn and sized the standard way whatever
    // characters it holds, so it never turns into markup.
    static constexpr int C_PlainTextRole = Qt::UserRole + 32;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    virtual std::ostream& dump(std::ostream& os, int indent) const;
};

std::ostream& operator<<(std::ostream& os, const OmHtmlDelegateQt& delegate);
