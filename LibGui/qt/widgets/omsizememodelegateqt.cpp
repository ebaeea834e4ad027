/*
 * Answers size requests from a memo: sizeHint() gathers what the cell's size depends on into a
 * key, returns the size kept under it, or measures with the standard delegate and keeps the
 * result. The event filter on the view empties the memo when a change there could make kept sizes
 * wrong. The memo is mutable because sizeHint() is const, yet has to fill it.
 */
#include "omsizememodelegateqt.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QStyle>
#include <QWidget>

OmSizeMemoDelegateQt::OmSizeMemoDelegateQt(QWidget* view) : QStyledItemDelegate(view), m_view(view)
{
    // Without a view nothing is watched, and the memo empties only through clear() or when it is
    // full.
    if (view != nullptr) {
        view->installEventFilter(this);
    }
}

// Looks at the event's type only; the caller has to check first that the event belongs to the
// view, as eventFilter() does.
bool OmSizeMemoDelegateQt::changes_sizes(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::ScreenChangeInternal:
    case QEvent::LayoutDirectionChange:
        return true;
    default:
        return false;
    }
}

bool OmSizeMemoDelegateQt::eventFilter(QObject* watched, QEvent* event)
{
    // The standard filter takes every widget it watches for an editor (it
    // would swallow the view's Tab and Escape): it sees only editors.
    if (watched != m_view) {
        return QStyledItemDelegate::eventFilter(watched, event);
    }
    if (changes_sizes(*event)) {
        m_sizes.clear();
    }
    // False lets the view handle the event itself as well.
    return false;
}

// Every field of the key has to be compared here, or a cell could get the size of a different one.
// Numbers and pointers come first, so that most work on texts and fonts is skipped when they
// differ.
bool OmSizeMemoDelegateQt::Key::operator==(const Key& o) const
{
    return icon == o.icon && style == o.style && widget == o.widget && ratio == o.ratio &&
           dpi == o.dpi && features == o.features && state == o.state && align == o.align &&
           decorationAlign == o.decorationAlign && position == o.position && check == o.check &&
           elide == o.elide && direction == o.direction && itemPosition == o.itemPosition &&
           decoration == o.decoration && rect == o.rect && text == o.text && font == o.font;
}

std::size_t OmSizeMemoDelegateQt::KeyHash::operator()(const Key& k) const
{
    uint h = qHash(k.text);
    h = h * 31 + qHash(k.font);
    h = h * 31 + qHash(k.icon);
    // The shifts keep the small numbers apart: features 0x0c, align 0x84 and check 2 give 0x2840c.
    // Fields left out of the hash, such as the rect, only cost a collision, which operator==
    // settles.
    h = h * 31 + static_cast<uint>(k.features ^ (k.align << 8) ^ (k.check << 16));
    return h;
}

QSize OmSizeMemoDelegateQt::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    const auto given = [&index](int role, QVariant& value) {
        // Overwrites value even when it returns false, so a role's value has to be used before the
        // next call.
        value = index.data(role);
        return value.isValid() && !value.isNull();
    };
    QVariant value = index.data(Qt::SizeHintRole);
    // A size set by the model wins and is not kept, so a change to it shows at once.
    if (value.isValid()) {
        return qvariant_cast<QSize>(value);
    }
    // The roles read as the standard delegate fills the cell's option
    // (colours and background do not change a size); only icons are kept
    // by their cache key, any other decoration is measured each time.
    Key key;
    key.text = option.text;
    key.icon = option.icon.cacheKey();
    int features = static_cast<int>(option.features);
    if (given(Qt::DecorationRole, value)) {
        if (value.userType() != QMetaType::QIcon) {
            return QStyledItemDelegate::sizeHint(option, index);
        }
        features |= QStyleOptionViewItem::HasDecoration;
        key.icon = qvariant_cast<QIcon>(value).cacheKey();
    }
    if (given(Qt::FontRole, value)) {
        // Attributes the cell's font leaves unset come from the option's font: a font that only
        // sets bold keeps the view's family and size.
        key.font = qvariant_cast<QFont>(value).resolve(option.font);
        key.dpi = QFontMetrics(key.font).fontDpi();
    } else {
        key.font = option.font;
        key.dpi = option.fontMetrics.fontDpi();
    }
    key.align = static_cast<int>(option.displayAlignment);
    if (given(Qt::TextAlignmentRole, value)) {
        key.align = value.toInt();
    }
    key.check = static_cast<int>(option.checkState);
    if (given(Qt::CheckStateRole, value)) {
        features |= QStyleOptionViewItem::HasCheckIndicator;
        key.check = value.toInt();
    }
    if (given(Qt::DisplayRole, value)) {
        features |= QStyleOptionViewItem::HasDisplay;
        key.text = displayText(value, option.locale);
    }
    key.features = features;
    key.decoration = option.decorationSize;
    // Wrapped text takes its height from the width available, so the rect belongs to the key.
    key.rect = option.rect;
    key.widget = option.widget;
    key.style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    // Icons pick their pixmap by the application's pixel ratio.
    key.ratio = qApp->devicePixelRatio();
    key.state = static_cast<int>(option.state);
    key.decorationAlign = static_cast<int>(option.decorationAlignment);
    key.position = static_cast<int>(option.decorationPosition);
    key.elide = static_cast<int>(option.textElideMode);
    key.direction = static_cast<int>(option.direction);
    key.itemPosition = static_cast<int>(option.viewItemPosition);
    const auto found = m_sizes.find(key);
    if (found != m_sizes.end()) {
        return found->second;
    }
    // Emptied before the insertion, so the memo never holds more than 8192 sizes. This invalidates
    // found, which is not used again.
    if (static_cast<int>(m_sizes.size()) >= C_KeptSizes) {
        m_sizes.clear();
    }
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The key is moved into the memo and must not be read afterwards.
    m_sizes.emplace(std::move(key), size);
    return size;
}
