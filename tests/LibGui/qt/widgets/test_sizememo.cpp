// The tree's size-remembering delegate: every cell measures as the standard
// delegate measures it, whether the size is worked out or remembered, and
// after the view's font changes.
#include "LibGui/qt/widgets/omsizememodelegateqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

// The tree as the toolkit measures it: the style option the view hands its
// delegate.
class MemoProbeTree : public OmTreeWidgetQt
{
public:
    // viewOptions() is protected in the item view, so the probe republishes it. Each call builds
    // the option from the view's present state; an option taken before setFont keeps the old font.
    QStyleOptionViewItem options() const { return viewOptions(); }
};

// Starts from the application's font, so the family stays the same and a difference in measured
// size comes from the points or the weight.
QFont sized_font(int points, bool bold)
{
    QFont f = QApplication::font();
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

// Sizes read as "142x21" when a comparison fails.
std::string size_text(const QSize& s)
{
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

// One row of the table: set fills a bare item, and the cell's place in the list is also its row in
// the tree.
struct MemoCell {
    const char* note;
    std::function<void(QTreeWidgetItem&)> set;
};

TEST(SizeMemoDelegate, EveryCellMeasuresAsTheStandardDelegate)
{
    QIcon small(QPixmap(16, 16));
    QIcon large(QPixmap(40, 40));
    const QString long_title = QString("A long title of a task that goes on ").repeated(8);
    // Rows 0, 11 and 12 are picked by number further down (plain text, small font, large font), so
    // a new case belongs at the end.
    const std::vector<MemoCell> cells = {
        {"plain text", [](QTreeWidgetItem& r) { r.setText(0, "Write the report"); }},
        {"text with an icon",
         [&](QTreeWidgetItem& r) {
             r.setText(0, "Write the report");
             r.setIcon(0, small);
         }},
        {"an icon larger than the decoration",
         [&](QTreeWidgetItem& r) {
             r.setText(0, "Write the report");
             r.setIcon(0, large);
         }},
        {"bold",
         [](QTreeWidgetItem& r) {
             r.setText(0, "Write the report");
             QFont bold = r.font(0);
             bold.setWeight(QFont::Bold);
             r.setFont(0, bold);
         }},
        {"right-aligned",
         [](QTreeWidgetItem& r) {
             r.setText(0, "12.5d");
             r.setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
         }},
        {"checked",
         [](QTreeWidgetItem& r) {
             r.setText(0, "12.5d");
             r.setCheckState(0, Qt::Checked);
         }},
        {"unchecked",
         [](QTreeWidgetItem& r) {
             r.setText(0, "12.5d");
             // Unchecked is still a stored check state: the box is drawn and takes room, unlike in
             // a row where no state was set.
             r.setCheckState(0, Qt::Unchecked);
         }},
        {"empty text", [](QTreeWidgetItem& r) { r.setText(0, ""); }},
        {"no text at all", [](QTreeWidgetItem&) {}},
        {"a number", [](QTreeWidgetItem& r) { r.setData(0, Qt::DisplayRole, 1234.5); }},
        {"a long title", [&](QTreeWidgetItem& r) { r.setText(0, long_title); }},
        {"small font",
         [](QTreeWidgetItem& r) {
             r.setText(0, "Same text");
             r.setFont(0, sized_font(8, false));
         }},
        {"large font, same text",
         [](QTreeWidgetItem& r) {
             r.setText(0, "Same text");
             r.setFont(0, sized_font(20, false));
         }},
        {"a given size",
         [](QTreeWidgetItem& r) {
             r.setText(0, "Same text");
             // The standard delegate returns an item's own size hint before it measures anything,
             // so this row is 77x33 whatever its font.
             r.setSizeHint(0, QSize(77, 33));
         }},
    };
    MemoProbeTree tree;
    tree.setColumnCount(1);
    tree.header()->hide();
    for (const MemoCell& cell : cells) {
        // The constructor appends the item to the tree, which owns it from then on.
        cell.set(*new QTreeWidgetItem(&tree));
    }
    tree.resize(400, 600);
    auto* memo = qobject_cast<OmSizeMemoDelegateQt*>(tree.itemDelegate());
    ASSERT_NE(memo, nullptr) << "the tree's own delegate";
    QStyledItemDelegate standard;

    // Takes the option anew on each call, so a pass after setFont measures in the new font. The
    // two traces name the pass and the cell when a size differs.
    const auto compare = [&](const char* pass) {
        SCOPED_TRACE(pass);
        const QStyleOptionViewItem option = tree.options();
        for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
            SCOPED_TRACE(cells[static_cast<std::size_t>(i)].note);
            const QModelIndex index = tree.model()->index(i, 0);
            EXPECT_EQ(size_text(memo->sizeHint(option, index)),
                      size_text(standard.sizeHint(option, index)));
        }
    };
    compare("measured");
    // Shows that the first pass left sizes behind; otherwise the second could be measuring afresh
    // and would prove nothing about remembered ones.
    EXPECT_GT(memo->kept(), 0);
    compare("remembered");

    // The case of two fonts is only a case if they measure apart.
    const QStyleOptionViewItem option = tree.options();
    // Both rows hold "Same text", at 8 and at 20 points. If they measured alike, a memo that
    // overlooked the font would pass.
    EXPECT_NE(standard.sizeHint(option, tree.model()->index(11, 0)),
              standard.sizeHint(option, tree.model()->index(12, 0)));
    const QSize before = standard.sizeHint(option, tree.model()->index(0, 0));

    tree.setFont(sized_font(16, true));
    // Read before the next sizeHint call, which may fill the memo again.
    EXPECT_EQ(memo->kept(), 0) << "a font change empties the memo";
    EXPECT_NE(standard.sizeHint(tree.options(), tree.model()->index(0, 0)), before);
    compare("the view's font changed");
    compare("remembered in the new font");

    // The memo keeps a bounded number of sizes and still measures right.
    QTreeWidgetItem* first = tree.topLevelItem(0);
    const QModelIndex index = tree.model()->index(0, 0);
    // Runs one time more than the limit, each with a new text: a limit of 100 would give "0" to
    // "100", 101 texts. The option still holds the earlier font, which does no harm as both
    // delegates get the same one.
    for (int i = 0; i <= OmSizeMemoDelegateQt::C_KeptSizes; ++i) {
        first->setText(0, QString::number(i));
        memo->sizeHint(option, index);
    }
    EXPECT_LE(memo->kept(), OmSizeMemoDelegateQt::C_KeptSizes);
    EXPECT_EQ(size_text(memo->sizeHint(option, index)),
              size_text(standard.sizeHint(option, index)));
}

// The memo watches the view for changes, yet the view's keys and focus stay
// the view's: they never close an editor.
TEST(SizeMemoDelegate, TheViewsKeysAreNotAnEditors)
{
    OmTreeWidgetQt tree;
    tree.setColumnCount(1);
    new QTreeWidgetItem(&tree, QStringList{"One"});
    int closed = 0;
    QObject::connect(tree.itemDelegate(), &QAbstractItemDelegate::closeEditor,
                     [&closed] { ++closed; });
    // On these keys the standard delegate's event filter closes the editor it watches. The view is
    // watched too, so it must not be taken for one.
    for (const int key : {Qt::Key_Tab, Qt::Key_Escape, Qt::Key_Return}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&tree, &press);
    }
    // Losing the focus is the other way in which an editor gets closed.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&tree, &out);
    EXPECT_EQ(closed, 0);
}

} // namespace
