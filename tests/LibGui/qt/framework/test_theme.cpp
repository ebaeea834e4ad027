// Combo boxes, background style sheets, the image-size cache, themes down a
// widget tree, ending the event loop after an error, and forced layouts.
#include "LibGui/qt/guifixture.h"
#include "LibGui/qt/testdialogs.h"

#include "LibCore/omidstring.h"
#include "LibGui/qt/framework/omimageinformation.h"
#include "LibGui/qt/framework/omwindowqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"

#include <QComboBox>
#include <QImage>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

using namespace guitest;

namespace
{

// Adds nothing to GuiFixture, which gives each test a fresh TestApp, an empty error list and the
// widget manager's test mode.
class ThemeTest : public GuiFixture
{
};

} // namespace

TEST_F(ThemeTest, LoadCombo)
{
    OmIdString table;
    table.add(OmId(4, 1, 1), "Four");
    table.add(OmId(9, 1, 1), "Nine");
    table.add(OmId(9, 2, 1), "Nine again");
    QComboBox combo;
    // The spy is connected before the load, so a count of 0 shows that filling the box and
    // selecting a row emit no change signal.
    QSignalSpy changed(&combo, QOverload<int>::of(&QComboBox::currentIndexChanged));
    EXPECT_EQ(OmWindowQt::load_combo(&combo, table, 9), OmErrC_ok);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentIndex(), 2); // the last row with the id
    EXPECT_EQ(combo.itemData(0).toInt(), 4);
    // No row has id 77, so the first row is selected rather than none or the earlier row 2.
    EXPECT_EQ(OmWindowQt::load_combo(&combo, table, 77), OmErrC_ok);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(OmWindowQt::load_combo(nullptr, table, 1), OmErrC_ok);
}

TEST_F(ThemeTest, BackgroundRules)
{
    QWidget pane;
    pane.setObjectName("Pane");
    // The rule is tied to the object name by the "#Pane" selector, so child widgets do not take
    // the colour. The widget needs its name before this call.
    OmWindowQt::set_background_colour(pane, "red");
    EXPECT_EQ(pane.styleSheet(), "#Pane\n{\nbackground-color: red;\n}\n");

    QTemporaryDir dir;
    const QString path = dir.filePath("theme.png");
    // The size lies between the two cases below: a 1024 by 768 window is larger than the picture
    // and stretches it, a 640 by 480 one is smaller and shows it unscaled.
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(path));
    const std::string p = path.toStdString();
    struct Case {
        int w, h;
        const char* rule;
    };
    const Case cases[] = {
        {1024, 768, "border-image: url(\"%1\") 0 0 0 0 stretch stretch;\n"},
        {640, 480, "background-image: url(\"%1\");\n"},
    };
    for (const Case& c : cases) {
        // Only the top window is resized. The inner widget keeps the same default size in both
        // cases, so the differing rules must come from the size of its window.
        QWidget top;
        top.resize(c.w, c.h);
        auto* inner = new QWidget(&top);
        inner->setObjectName("Inner");
        OmWindowQt::set_background_image(*inner, p);
        EXPECT_EQ(inner->styleSheet(), "#Inner\n{\n" + QString(c.rule).arg(path) + "}\n") << c.w;
    }
    // Measured once: replacing the file does not change the cached size.
    const int cached = OmImageInformation::cache_size();
    // The file now measures 10 by 10, yet the lookup still answers 800, and the unchanged cache
    // size shows that a known path adds no second entry.
    QImage(10, 10, QImage::Format_RGB32).save(path);
    EXPECT_EQ(OmImageInformation::lookup(p).m_width, 800);
    EXPECT_EQ(OmImageInformation::cache_size(), cached);
    // A missing image measures 0 by 0, so it always stretches.
    QWidget top;
    // Even a window this small is larger than 0 by 0.
    top.resize(10, 10);
    OmWindowQt::set_background_image(top, "/no/such/image.png");
    EXPECT_TRUE(top.styleSheet().contains("border-image"));
    // A quote in a path cannot end the style sheet's string.
    OmWindowQt::set_background_image(top, "/tmp/a\"b.png");
    EXPECT_TRUE(top.styleSheet().contains("url(\"/tmp/a\\\"b.png\")"));
}

TEST_F(ThemeTest, ThemeDownTheTree)
{
    TestDialog dialog;
    // The dialog lives on the stack, so it must not delete itself when it closes.
    dialog.set_delete_close(false);
    auto* tree = new QTreeWidget(&dialog);
    tree->setObjectName("tree");
    auto* text = new QTextEdit(&dialog);
    text->setObjectName("text");
    auto* box = new OmButtonBoxQt(&dialog);
    box->setObjectName("buttons");
    auto* area = new QScrollArea(&dialog);
    auto* content = new QWidget();
    content->setObjectName("content");
    // The scroll area takes ownership of the content widget, which is why that was created without
    // a parent.
    area->setWidget(content);
    auto* plain = new QWidget(&dialog);
    plain->setObjectName("plain");
    dialog.set_window_theme(":/no/theme.png");
    // The panel colour is white at alpha 150 of 255, about 59 percent opaque, so the picture
    // behind still shows through.
    const QString colour = "#%1\n{\nbackground-color: rgba(255,255,255,150);\n}\n";
    EXPECT_EQ(tree->styleSheet(), colour.arg("tree"));
    EXPECT_EQ(text->styleSheet(), colour.arg("text"));
    EXPECT_EQ(box->styleSheet(), colour.arg("buttons"));
    EXPECT_TRUE(content->styleSheet().contains("url(\":/no/theme.png\")"));
    // An ordinary child gets no rule of its own.
    EXPECT_EQ(plain->styleSheet(), "");
    EXPECT_TRUE(dialog.styleSheet().startsWith("#TestDialog\n{\n"));
}

TEST_F(ThemeTest, OnErrorEndsTheLoop)
{
    struct Case {
        int value;
        bool error_pending;
        int exit;
    };
    const int warning = omwarning(OmErrC_InvalidValue, OMLOC, "pending");
    get_omerror()->clear_all();
    // Each case gives the value passed in, whether an error is pending, and the code expected both
    // from the event loop and from on_error.
    for (const Case& c : {Case{0, false, 0}, Case{-1, true, 0}, Case{5, false, 5}}) {
        if (c.error_pending) {
            omwarning(OmErrC_InvalidValue, OMLOC, "pending");
        }
        // None of the cases expects -99, so a callback that did not run would show up.
        int returned = -99;
        // The timer fires once the loop below runs, because ending a loop that has not started has
        // no effect. If on_error did not end it, exec would not return and the test would hang.
        QTimer::singleShot(0, [&] { returned = OmWindowQt::on_error(c.value); });
        const int code = QCoreApplication::exec();
        // Pending errors are cleared first, so -1 ends with the cleared value.
        EXPECT_EQ(code, c.exit) << c.value;
        EXPECT_EQ(returned, c.exit) << c.value;
        EXPECT_FALSE(get_omerror()->is_error());
    }
    (void)warning;
}

TEST_F(ThemeTest, ForceLayoutKeepsTheLimits)
{
    QWidget w;
    // The size set next, 300 by 200, lies below these limits, so a layout that fixed the widget at
    // its current size and left it so would be caught.
    w.setMaximumSize(500, 400);
    w.resize(300, 200);
    OmWindowQt::force_layout(w);
    EXPECT_EQ(w.maximumWidth(), 500);
    EXPECT_EQ(w.maximumHeight(), 400);
}
