// The small building blocks: selection list, string-id model, HTML item
// delegate, scroll area sizing, multi-column layout switch, selectable
// label, text browser (markup pages, plain data text, scroll position,
// selection and keys) and the button box's line edit.
#include "LibGui/qt/guifixture.h"
#include "LibGui/qt/modaldriver.h"
#include "common/omtestutil.h"

#include "LibCore/application/omscreenhooks.h"
#include "LibCore/omidstring.h"
#include "LibGui/qt/framework/omswipegesture.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omhtmldelegateqt.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/ommulticolumnqt.h"
#include "LibGui/qt/widgets/omscrollareaqt.h"
#include "LibGui/qt/widgets/omselectlistqt.h"
#include "LibGui/qt/widgets/omstringidmodelqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>

using guitest::GuiFixture;

namespace
{

using SmallWidgetTest = GuiFixture;

// Reduces the ticked ids to their id numbers, in stored order, so that a test can compare them
// with a plain list of ints.
std::vector<int> ticked(const OmTreeWidgetQt& tree)
{
    std::vector<int> ids;
    for (const OmId& id : tree.m_ticked) {
        ids.push_back(id.m_id);
    }
    return ids;
}

TEST_F(SmallWidgetTest, SelectionList)
{
    OmSelectListQt list;
    list.setColumnCount(4);
    list.start_refill();
    list.add(OmId(7, 1, 0), "Seven", true);
    list.add(OmId(7, 2, 0), "Seven again", true);
    list.add(OmId(8), "Eight", false);
    list.complete_refill();
    // The refill sets its own number of columns: the 4 asked for above does not survive it.
    EXPECT_EQ(list.columnCount(), 2);
    EXPECT_EQ(ticked(list), std::vector<int>{7}) << "one tick for the id number";
    // Two ticked rows share the number 7 and differ in their second number, 1 and 2. The single
    // entry kept carries -1, neither of the two, so it stands for the id number and not for one
    // row.
    EXPECT_EQ(list.m_ticked[0].m_seq, -1);
    EXPECT_EQ(list.topLevelItem(0)->text(1).toStdString(), "Seven");
    // The second row with id 7 is decorated as well, although the list of ticks holds one entry
    // for both.
    EXPECT_TRUE(list.topLevelItem(1)->data(0, Qt::DecorationRole).isValid());

    // Replaces the ticks instead of adding to them: 7 goes when 8 comes, and an empty list clears
    // them.
    list.set_selected({8});
    EXPECT_EQ(ticked(list), std::vector<int>{8});
    list.set_selected({});
    EXPECT_TRUE(ticked(list).empty());
    EXPECT_EQ(list.get_mode(), 2);
}

TEST_F(SmallWidgetTest, StringIdModel)
{
    OmStringIdModelQt model;
    model.add(4, "Four", false);
    model.add(9, "Nine", true);
    // The roles count up from Qt::UserRole + 1: the text, the id number, then whether the entry is
    // selected.
    const int roles[] = {Qt::UserRole + 1, Qt::UserRole + 2, Qt::UserRole + 3};
    EXPECT_EQ(model.data(model.index(1, 0), roles[0]).toString(), "Nine");
    EXPECT_EQ(model.data(model.index(1, 0), roles[1]).toInt(), 9);
    EXPECT_TRUE(model.data(model.index(1, 0), roles[2]).toBool());
    EXPECT_FALSE(model.data(model.index(0, 0), roles[2]).toBool());
    // The usual display role yields a null string, so a reader has to ask for the model's own text
    // role.
    EXPECT_TRUE(model.data(model.index(0, 0), Qt::DisplayRole).toString().isNull());
    EXPECT_EQ(model.roleNames().value(roles[0]), "value");
    EXPECT_EQ(model.roleNames().value(roles[2]), "selected");

    // Takes a row, not an id: row 0 holds id 4, which joins the 9 that was added as selected. A
    // second call takes it out again.
    model.toggle_selected(0);
    EXPECT_EQ(model.get_selected(), (std::vector<int>{4, 9}));
    model.toggle_selected(0);
    EXPECT_EQ(model.get_selected(), std::vector<int>{9});
    model.set_selected({9, 4});
    EXPECT_EQ(model.get_selected(), (std::vector<int>{9, 4})) << "stored as given";
    model.add(1, "One", false);
    // Row 2 is the new id 1. The selection stood as 9, 4 and comes out as 1, 4, 9: toggling leaves
    // the ids in ascending order, not in row order (4, 9, 1), while set_selected keeps the order
    // it is given.
    model.toggle_selected(2);
    EXPECT_EQ(model.get_selected(), (std::vector<int>{1, 4, 9}));

    // Row 5 and id 77 do not exist, and both lookups answer -1. Callers must check for it before
    // using the result as a row.
    EXPECT_EQ(model.get_row_id(5), -1);
    EXPECT_EQ(model.get_id_row(77), -1);
    EXPECT_EQ(model.get_id_row(9), 1);

    OmStringIdModelQt other;
    other.set_selected({2});
    other = model;
    EXPECT_EQ(other.get_selected(), std::vector<int>{2}) << "assignment keeps the selection";
    // The two are equal although one has selected 2 and the other 1, 4, 9: comparison, like
    // assignment, leaves the selection out.
    EXPECT_TRUE(other == model);
    EXPECT_EQ(other.rowCount(other.index(0, 0)), 0) << "an entry has no children";
}

TEST_F(SmallWidgetTest, HtmlDelegate)
{
    QTreeWidget view;
    view.setColumnCount(1);
    view.header()->hide();
    // The view is given as parent because setItemDelegate does not take ownership.
    auto* delegate = new OmHtmlDelegateQt(&view);
    view.setItemDelegate(delegate);
    // A lone "<" does not make a text rich, so this row must measure as the standard delegate has
    // it.
    new QTreeWidgetItem(&view, QStringList{"Plain <3 text"});
    auto* rich = new QTreeWidgetItem(&view, QStringList{"<b>Bold</b> words"});
    view.resize(200, 200);
    view.show();
    QStyleOptionViewItem option;
    option.initFrom(&view);
    // The width of 120 matters: rich text is wrapped to the option's rectangle, so the height
    // depends on it.
    option.rect = QRect(0, 0, 120, 20);
    const QModelIndex p = view.model()->index(0, 0);
    QStyledItemDelegate standard;
    EXPECT_EQ(delegate->sizeHint(option, p), standard.sizeHint(option, p));

    // Long rich text wraps at the cell width: more lines, more height.
    const QModelIndex r = view.model()->index(1, 0);
    // The height of the short text, taken before the row gets its long one. Twenty times "many
    // words " is 220 characters, far more than three lines of 120 pixels hold.
    const int one = delegate->sizeHint(option, r).height();
    rich->setText(0, "<b>Bold</b> " + QString("many words ").repeated(20));
    EXPECT_GT(delegate->sizeHint(option, r).height(), 3 * one);

    // A selected rich row shows no highlight.
    rich->setText(0, "<b>Bold</b>");
    rich->setSelected(true);
    const QImage shot = view.grab().toImage();
    const QRect cell = view.visualItemRect(rich);
    const QColor highlight = view.palette().color(QPalette::Highlight);
    // Looks three pixels inside the right edge, clear of the short text, where a highlight would
    // show. The cell's rectangle counts from the viewport but the picture from the view, hence the
    // viewport's offset in y.
    EXPECT_NE(shot.pixelColor(cell.right() - 3, cell.center().y() + view.viewport()->y()),
              highlight);
    // The picture is saved only when the variable names a directory; the result of the test does
    // not depend on it.
    if (!qgetenv("OM_SCREENSHOT_DIR").isEmpty()) {
        shot.save(QDir(QString::fromLocal8Bit(qgetenv("OM_SCREENSHOT_DIR")))
                      .filePath("htmldelegate.png"));
    }
}

// A cell marked as plain text is a user's text: whatever it holds, it is
// sized and drawn as the standard delegate does, background and text
// colour included.
TEST_F(SmallWidgetTest, HtmlDelegatePlainTextCells)
{
    QTreeWidget view;
    view.setColumnCount(1);
    view.header()->hide();
    auto* delegate = new OmHtmlDelegateQt(&view);
    view.setItemDelegate(delegate);
    const QColor back(200, 60, 60);
    // Each text resembles markup in its own way: tags, an entity, a bare ampersand, loose angle
    // brackets, a document type. The role set below must outweigh what the text looks like.
    for (const char* text :
         {"<b>Bold</b> words", "a &lt; b", "Tom & Jerry", "x < y > z", "<!doctype html>"}) {
        auto* row = new QTreeWidgetItem(&view, QStringList{QString::fromUtf8(text)});
        row->setData(0, OmHtmlDelegateQt::C_PlainTextRole, true);
        row->setBackground(0, back);
        row->setForeground(0, QColor(Qt::white));
    }
    view.resize(240, 200);
    view.show();
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = QRect(0, 0, 120, 20);
    QStyledItemDelegate standard;
    const QImage shot = view.grab().toImage();
    for (int i = 0; i < view.topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = view.topLevelItem(i);
        SCOPED_TRACE(row->text(0).toStdString());
        const QModelIndex index = view.model()->index(i, 0);
        EXPECT_EQ(delegate->sizeHint(option, index), standard.sizeHint(option, index));
        const QRect cell = view.visualItemRect(row).translated(view.viewport()->pos());
        // The sampled point lies near the right edge, beyond the text, so it shows that the
        // background fills the cell and not just the part behind the letters.
        EXPECT_EQ(shot.pixelColor(cell.right() - 3, cell.center().y()), back);
    }
    if (!qgetenv("OM_SCREENSHOT_DIR").isEmpty()) {
        shot.save(QDir(QString::fromLocal8Bit(qgetenv("OM_SCREENSHOT_DIR")))
                      .filePath("htmldelegate_plain.png"));
    }
}

TEST_F(SmallWidgetTest, ScrollAreaModes)
{
    struct Case {
        int mode;
        int min_width, min_height;
        QSize area;
        QSize content_min;
        int content_max_height;
        const char* note;
    };
    // The larger of area and least size wins: in mode 1 a least height of 600 in an area 700 high
    // gives 700, in mode 2 a least width of 1000 in 1200 gives 1200. Mode 1 leaves the height free
    // to grow; modes 2 and 3 cap it at the area's height.
    const std::vector<Case> cases = {
        {3, 0, 0, QSize(300, 200), QSize(300, 200), 200, "fits the area"},
        {1, 0, 600, QSize(300, 700), QSize(300, 700), 1000000, "taller than the least height"},
        {2, 1000, 0, QSize(1200, 300), QSize(1200, 300), 300, "wider than the least width"},
    };
    for (const Case& c : cases) {
        OmScrollAreaQt area;
        auto* content = new QWidget;
        // The scroll area takes ownership of its widget, so the content is never deleted here.
        area.setWidget(content);
        area.set_scrollmode(c.mode, c.min_width, c.min_height);
        area.resize(c.area);
        // A hidden widget gets its resize event when it is shown, so the content's limits are read
        // after this.
        area.show();
        EXPECT_EQ(content->minimumSize(), c.content_min) << c.note;
        EXPECT_EQ(content->maximumHeight(), c.content_max_height) << c.note;
    }
    // Mode 1 lower than its least height: the page scrolls.
    OmScrollAreaQt area;
    auto* content = new QWidget;
    area.setWidget(content);
    area.set_scrollmode(1, 0, 600);
    area.resize(300, 500);
    area.show();
    // The area is 500 high and the content keeps 600, so the last 100 pixels are reached by
    // scrolling. The width stays within the area's 300, which is why no horizontal bar is needed.
    EXPECT_EQ(content->minimumHeight(), 600);
    EXPECT_LE(content->maximumWidth(), 300);
    EXPECT_EQ(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Mode 0 leaves the content alone.
    OmScrollAreaQt free;
    auto* loose = new QWidget;
    free.setWidget(loose);
    free.set_scrollmode(0, 0, 0);
    free.resize(300, 300);
    free.show();
    EXPECT_EQ(loose->minimumSize(), QSize(0, 0));
}

TEST_F(SmallWidgetTest, MultiColumnSwitchesOncePerChange)
{
    OmMultiColumnQt multi;
    auto* layout = new QHBoxLayout(&multi);
    for (int i = 0; i < 3; ++i) {
        layout->addWidget(new QLabel(QString("Group %1").arg(i), &multi));
    }
    // The ideal width counts per column: three groups of 200 need 600, so a width of 600 still
    // puts them side by side and 599 stacks them.
    multi.set_idealwidth(200);
    multi.resize(600, 100);
    multi.show();
    QCoreApplication::processEvents();
    // Set up after the window is shown, so that it counts only the switches caused by the resizes
    // below.
    QSignalSpy changes(&multi, &OmMultiColumnQt::layout_changed);
    EXPECT_FALSE(multi.is_vertical());
    EXPECT_EQ(changes.count(), 0);
    multi.resize(599, 100);
    QCoreApplication::processEvents();
    EXPECT_TRUE(multi.is_vertical());
    multi.resize(580, 100);
    QCoreApplication::processEvents();
    // From 599 to 580 the layout was stacked already, so the signal came once for two resizes.
    EXPECT_EQ(changes.count(), 1);
    multi.resize(700, 100);
    QCoreApplication::processEvents();
    EXPECT_FALSE(multi.is_vertical());
    EXPECT_EQ(changes.count(), 2);
    // Switching there and back must neither lose a group nor add one.
    EXPECT_EQ(multi.layout()->count(), 3);
    multi.set_idealwidth(0);
    multi.resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_FALSE(multi.is_vertical()) << "ideal width 0: no switching";
}

TEST_F(SmallWidgetTest, LabelShowsDataAsTyped)
{
    OmLabelQt label("<b>not bold</b> & more", nullptr);
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.get_text(), "<b>not bold</b> & more");
    EXPECT_TRUE(label.textInteractionFlags() & Qt::TextSelectableByMouse);
    // Selecting all and then copying puts the tags on the clipboard as typed. The selection stays,
    // which gives the swipe below something to clear.
    label.select_all_pressed();
    label.copy_pressed();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "<b>not bold</b> & more");

    // Swipes go to a listener; with none, up to an ancestor (none here).
    QSignalSpy lefts(&label, &OmLabelQt::swipe_left);
    OmSwipeGesture swipe;
    swipe.m_horizontal = 1;
    // The signal goes out even though the result is false, as the count shows.
    EXPECT_FALSE(label.handle_swipe(swipe));
    EXPECT_EQ(lefts.count(), 1);
    EXPECT_FALSE(label.hasSelectedText()) << "a swipe clears the selection";
}

TEST_F(SmallWidgetTest, TextBrowserPagesAndData)
{
    OmTextBrowserQt browser;
    browser.resize(300, 200);
    browser.show();
    // Data text is shown as typed, never as markup.
    browser.set_text("<a href=\"file:///etc/passwd\">click</a>");
    EXPECT_EQ(browser.get_text(), "<a href=\"file:///etc/passwd\">click</a>");
    // The point lies on the first letters; had the text been read as markup, a link would be found
    // there.
    EXPECT_TRUE(browser.anchorAt(QPoint(5, 5)).isEmpty());

    // A markup page is rendered; its data text stays text.
    OmMarkupPage page(false);
    page.add_paragraphs("First <script> & co");
    // Eighty lines are far more than a browser 200 pixels high can show, so there is something to
    // scroll.
    for (int i = 0; i < 80; ++i) {
        page.append(new OmMarkupParagraph("Line " + std::to_string(i), 0, 0));
    }
    browser.set_html(page);
    EXPECT_NE(browser.get_text().find("First <script> & co"), std::string::npos);
    QScrollBar* bar = browser.verticalScrollBar();
    // Without a scroll range the half-way value would be 0 and the comparison below would hold for
    // a page that had jumped to the top.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum() / 2);
    const int half = bar->value();
    browser.set_html(page);
    EXPECT_EQ(bar->value(), half) << "a refreshed page stays where the reader was";

    // Links go through the application's URL checks.
    std::vector<std::string> opened;
    // Stands in for the opening of a URL: the test records the address and no outside program
    // starts.
    om_screen_hooks().open_url = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    browser.link_clicked(QUrl("https://example.org/a b"));
    // The address arrives in encoded form, with the space as %20.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/a%20b"});
    // If this were on, QTextBrowser would open links by itself and pass by link_clicked.
    EXPECT_FALSE(browser.openExternalLinks());
}

TEST_F(SmallWidgetTest, TextBrowserSelectionTakesTheKeys)
{
    OmTextBrowserQt browser;
    browser.set_text("Some text to select");
    browser.show();
    ASSERT_TRUE(browser.isReadOnly());
    QTextCursor cursor = browser.textCursor();
    cursor.setPosition(0);
    // Moving the position while the anchor stays at 0 selects the first four letters, "Some". The
    // cursor is a copy, so the browser changes only with setTextCursor.
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    browser.setTextCursor(cursor);
    // The read-only flag follows the selection and is off while there is one, so it does not tell
    // whether the user may change the text.
    EXPECT_FALSE(browser.isReadOnly());
    cursor.clearSelection();
    browser.setTextCursor(cursor);
    EXPECT_TRUE(browser.isReadOnly()) << "read-only again once the selection goes";
}

// While text is selected, keys typed elsewhere in the browser's window reach
// the browser; other windows keep their keys, and nothing grabs the keyboard.
TEST_F(SmallWidgetTest, SelectedTextTakesTheKeysOfItsWindowOnly)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* browser = new OmTextBrowserQt(&window);
    auto* field = new QLineEdit(&window);
    layout->addWidget(browser);
    layout->addWidget(field);
    browser->set_text("Some text to select");
    QWidget other;
    auto* otherField = new QLineEdit(&other);
    window.show();
    other.show();

    QTextCursor cursor = browser->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    browser->setTextCursor(cursor);
    // Emptied first, so that "Some" can only have come from the copy made below.
    QApplication::clipboard()->clear();
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr) << "no keyboard grab";

    struct Case {
        QLineEdit* target;
        bool selected;
        const char* typed;
        const char* note;
    };
    // The order counts: the last case clears the selection and nothing restores it, so the cases
    // that need one come first.
    const Case cases[] = {
        {field, true, "", "same window, selection: Ctrl+C copies from the browser"},
        {otherField, true, "z", "another window keeps its keys"},
        {field, false, "y", "no selection: the field types again"},
    };
    for (const Case& c : cases) {
        if (!c.selected) {
            cursor.clearSelection();
            browser->setTextCursor(cursor);
        }
        c.target->clear();
        // A copy leaves no text in the field, so this case is judged by the clipboard and by the
        // field staying empty; the others by what was typed.
        if (c.selected && c.target == field) {
            QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
            EXPECT_EQ(QApplication::clipboard()->text(), "Some") << c.note;
            EXPECT_EQ(field->text(), "") << c.note;
        } else {
            QTest::keyClicks(c.target, c.typed);
            EXPECT_EQ(c.target->text(), c.typed) << c.note;
        }
    }
    EXPECT_EQ(browser->get_text(), "Some text to select");
    // The last case dropped the selection, so the flag is back on.
    EXPECT_TRUE(browser->isReadOnly());
}

// Typing into another field of the window while the browser holds a
// selection: the field gets every key, the browser only the copy keys (and
// only while the field has no selection of its own), and the browser's own
// text never changes under the keys.
TEST_F(SmallWidgetTest, SelectedTextTakesOnlyTheKeysMeantForIt)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* browser = new OmTextBrowserQt(&window);
    auto* field = new QLineEdit(&window);
    auto* note = new QTextEdit(&window);
    layout->addWidget(browser);
    layout->addWidget(field);
    layout->addWidget(note);
    browser->set_text("Some text to select");
    window.show();
    // The test moves the focus between widgets, which needs a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, omtest::C_EventWaitMs));
    QTextCursor cursor = browser->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    browser->setTextCursor(cursor);

    struct Case {
        QWidget* target;
        const char* note;
    };
    const Case cases[] = {{field, "a line field"}, {note, "a multi-line field"}};
    for (const Case& c : cases) {
        c.target->setFocus();
        QTest::keyClicks(c.target, "note");
        // The two field classes have no common way to read their text.
        const QString typed = c.target == field ? field->text() : note->toPlainText();
        EXPECT_EQ(typed.toStdString(), "note") << c.note;
        EXPECT_EQ(browser->get_text(), "Some text to select") << c.note;
        // The selection has to outlast the change of focus and the typing, as the copy from the
        // field further down relies on it.
        EXPECT_TRUE(browser->textCursor().hasSelection()) << c.note;
    }
    // Copy from a field without a selection takes the browser's text; a
    // field's own selection is copied from the field.
    QApplication::clipboard()->clear();
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    // The field holds "note" but has nothing selected, so the copy falls through to the browser.
    // Once the field selects its own text, the same keys copy "note".
    EXPECT_EQ(QApplication::clipboard()->text(), "Some");
    field->selectAll();
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "note");
    // The browser itself: copying and selecting work, typing changes nothing.
    browser->setFocus();
    // With a selection the browser is not read-only, and an ordinary text edit would now replace
    // "Some" with "x". These keys must be stopped by the browser's own key handling.
    QTest::keyClicks(browser, "xy");
    QTest::keyClick(browser, Qt::Key_Backspace);
    QTest::keyClick(browser, Qt::Key_Return);
    EXPECT_EQ(browser->get_text(), "Some text to select");
    // Extends the selection to the end of the line. The clipboard is emptied afterwards, so that
    // the "note" left from before cannot pass for a new copy.
    QTest::keyClick(browser, Qt::Key_End, Qt::ShiftModifier);
    QApplication::clipboard()->clear();
    QTest::keyClick(browser, Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(QApplication::clipboard()->text().isEmpty());
}

TEST_F(SmallWidgetTest, ButtonBoxLineEdit)
{
    // The receiver is a plain line edit: its own slots show what arrived.
    QLineEdit receiver;
    OmButtonBoxQt top(&receiver);
    OmButtonBoxQt box(&receiver);
    // Linked before the edit is added, since adding to this row is what puts a twin in the other.
    box.set_link(&top);
    // The leading "1" is what Qt's SLOT() macro puts before a slot's signature. The first slot
    // gets the text whenever it changes, the second is called on Return.
    OmLineEditQt* edit = box.add_line_edit("Find", false, true, "start", "1setText(const QString&)",
                                           "1clear()", &receiver);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->get_text(), "start");
    EXPECT_EQ(edit->toolTip().toStdString(), "Find");
    EXPECT_EQ(box.findChildren<OmLineEditQt*>().size(), 1);
    EXPECT_EQ(top.findChildren<OmLineEditQt*>().size(), 1) << "the linked row gets a twin";
    QTest::keyClicks(edit, "x");
    // The receiver gets the whole text, "start" plus the typed "x", and not just the new letter.
    EXPECT_EQ(receiver.text().toStdString(), "startx");
    OmLineEditQt* twin = top.findChildren<OmLineEditQt*>().at(0);
    EXPECT_NE(twin, edit);
    // A text set by code reaches the receiver too, and the twin reports to the same one as the
    // original.
    twin->setText("other");
    EXPECT_EQ(receiver.text().toStdString(), "other");
    QTest::keyClick(edit, Qt::Key_Return);
    // The receiver held "other" until Return called its clear().
    EXPECT_TRUE(receiver.text().isEmpty());
}

} // namespace

namespace
{

TEST_F(SmallWidgetTest, TextEditCornerButtonAndReturnedText)
{
    QWidget receiver;
    OmTextEditQt edit;
    edit.resize(200, 100);
    edit.show();
    QPushButton* first = edit.add_button(":/LibGui/images/32/Expand.png", "1close()", &receiver);
    // A QPointer turns null when its object is deleted. No events run before the check, so the old
    // button has to be deleted at once and not by deleteLater(); first must not be used after
    // that.
    QPointer<QPushButton> gone(first);
    QPushButton* second = edit.add_button(":/LibGui/images/32/Edit.png", "", nullptr);
    EXPECT_TRUE(gone.isNull()) << "a second button replaces the first";
    EXPECT_EQ(edit.get_button(), second);
    EXPECT_LE(second->width(), 24);
    // QRect::right() is the last pixel inside, left + width - 1. A gap of 2 in a width of 200
    // therefore gives 197, and in a height of 100 the bottom is 97.
    EXPECT_EQ(second->geometry().right(), 200 - 2 - 1);
    EXPECT_EQ(second->geometry().bottom(), 100 - 2 - 1);

    // A text edited elsewhere comes back: replaced, and the focus dropped.
    edit.setFocus();
    edit.details_finished("Ünïcode text\nsecond line");
    EXPECT_EQ(edit.get_text(), "Ünïcode text\nsecond line");
    // The edit was given the focus just before, so the call itself must have let it go.
    EXPECT_FALSE(edit.hasFocus());

    // Ctrl+Shift+M cleans; Ctrl+M does not.
    edit.set_text("one\ntwo\n\n\nthree");
    QTest::keyClick(&edit, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(edit.get_text(), "one\ntwo\n\n\nthree");
    QTest::keyClick(&edit, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    // A single break becomes a space, so "one" and "two" share a line. The three breaks shrink to
    // two, which keeps the paragraphs apart, and each joined line ends in a space, "three "
    // included.
    EXPECT_EQ(edit.get_text(), "one two \n\nthree ");
}

} // namespace
