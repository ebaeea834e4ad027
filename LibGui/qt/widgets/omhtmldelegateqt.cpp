#include "omhtmldelegateqt.h"

#include "LibCore/omdump.h"

#include <QPainter>
#include <QTextDocument>
#include <QUrl>

namespace
{

// A cell's document: resources (images, style sheets) load only from the
// program's own resources, never from files or the network a cell names.
class CellDocument : public QTextDocument
{
public:
    explicit CellDocument(const QString& html) { setHtml(html); }

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (name.scheme() == "qrc" || name.toString().startsWith(':')) {
            return QTextDocument::loadResource(type, name);
        }
        return QVariant();
    }
};

} // namespace

OmHtmlDelegateQt::OmHtmlDelegateQt(QObject* parent) : QStyledItemDelegate(parent) {}

void OmHtmlDelegateQt::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!Qt::mightBeRichText(text)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    painter->translate(option.rect.topLeft());
    CellDocument doc(text);
    doc.setTextWidth(option.rect.width());
    doc.drawContents(painter, QRectF(0, 0, option.rect.width(), option.rect.height()));
    painter->restore();
}

QSize OmHtmlDelegateQt::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!Qt::mightBeRichText(text)) {
        return QStyledItemDelegate::sizeHint(option, index);
    }
    CellDocument doc(text);
    doc.setTextWidth(option.rect.width());
    return QSize(static_cast<int>(doc.idealWidth()), static_cast<int>(doc.size().height()));
}

std::ostream& OmHtmlDelegateQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmHtmlDelegateQt", os, indent);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmHtmlDelegateQt& delegate)
{
    return delegate.dump(os, 0);
}
