// The standard item delegate of the lists and trees, remembering the size of
// each cell it measured: a refill sizes its columns to their contents and
// asks again for cells whose texts, icons and fonts mostly repeat, so a cell
// measured before costs a lookup, not a text layout. Drawing and editing are
// the standard delegate's; the key reads the roles as the standard delegate
// fills a cell's option, so a delegate filling it otherwise needs its own.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>

#include <cstddef>
#include <unordered_map>

class QEvent;
class QStyle;

class OmSizeMemoDelegateQt : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The view's changes of style, font, palette and screen empty the memo.
    explicit OmSizeMemoDelegateQt(QWidget* view);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Whether the view's event may change the size of its cells (style,
    // font, palette, screen, direction), for memos of other delegates too.
    static bool changes_sizes(const QEvent& event);

    void clear() { m_sizes.clear(); }
    int kept() const { return static_cast<int>(m_sizes.size()); }
    // Past this many sizes the memo starts afresh.
    static constexpr int C_KeptSizes = 8192;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Everything the standard delegate's size follows from: the cell's
    // roles and the view's option for it, as they fill the option measured.
    struct Key {
        QString text;
        QFont font;
        qint64 icon = 0;
        QSize decoration;
        QRect rect;
        const QStyle* style = nullptr;
        const QWidget* widget = nullptr;
        qreal ratio = 0;
        int dpi = 0;
        int features = 0;
        int state = 0;
        int align = 0;
        int decorationAlign = 0;
        int position = 0;
        int check = 0;
        int elide = 0;
        int direction = 0;
        int itemPosition = 0;
        bool operator==(const Key& o) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    const QObject* m_view;
    mutable std::unordered_map<Key, QSize, KeyHash> m_sizes;
};
