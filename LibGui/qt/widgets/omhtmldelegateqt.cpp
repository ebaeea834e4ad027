#include "omhtmldelegateqt.h"

#include "LibCore/omdump.h"

#include <QPainter>
#include <QTextDocument>
#include <QTreeView>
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

// The width the cell's text wraps at. A tree asks for a row's height without
// the cell's rectangle, so its column decides (less the indentation of the
// first column), as it does when the cell is drawn.
int cell_width(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (option.rect.width() > 0) {
        return option.rect.width();
    }
    const auto* tree = qobject_cast<const QTreeView*>(option.widget);
    if (tree == nullptr) {
        return -1;
    }
    int width = tree->columnWidth(index.column());
    if (index.column() == 0) {
        int depth = tree->rootIsDecorated() ? 1 : 0;
        for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) {
            ++depth;
        }
        width -= depth * tree->indentation();
    }
    return width > 0 ? width : -1;
}

// Rich text unless the cell says it holds plain text.
bool is_rich(const QModelIndex& index, const QString& text)
{
    return !index.data(OmHtmlDelegateQt::C_PlainTextRole).toBool() && Qt::mightBeRichText(text);
}

} // namespace

const char* const OmHtmlDelegateQt::C_VariableRowHeights = "variableRowHeights";

OmHtmlDelegateQt::OmHtmlDelegateQt(QObject* parent) : QStyledItemDelegate(parent)
{
    setProperty(C_VariableRowHeights, true);
}

void OmHtmlDelegateQt::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!is_rich(index, text)) {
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
    if (!is_rich(index, text)) {
        return QStyledItemDelegate::sizeHint(option, index);
    }
    CellDocument doc(text);
    doc.setTextWidth(cell_width(option, index));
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
