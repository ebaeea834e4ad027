// The small dialogs: details viewer and editor, selection box, location and
// number entry. Each has an outcome table (OK, Cancel, Escape, the close
// control, a row click) of what the caller's slot receives.
#include "LibGui/qt/editorfixture.h"

#include "LibCore/omidstring.h"
#include "LibGui/qt/dialogs/omdetailseditqt.h"
#include "LibGui/qt/dialogs/omdetailsqt.h"
#include "LibGui/qt/dialogs/omlocationqt.h"
#include "LibGui/qt/dialogs/omnumbereditqt.h"
#include "LibGui/qt/dialogs/omselectboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "common/omtestutil.h"

#include <QClipboard>
#include <QLabel>
#include <QTest>

#include <clocale>
#include <limits>

using namespace guitest;

namespace
{

// Runs the small dialogs modally through their static calls while a scripted answer plays the
// user. The script is queued first, because the call that opens the dialog returns only once the
// dialog has ended. Inside it the action fills fields and presses buttons or keys, and the outcome
// reaches a DialogReceiver through a member pointer or a slot named by text. The tables then
// compare what was received: an empty list means the receiver was not called, which differs from a
// list with one empty string. Dialogs built directly are only shown for a screenshot.
class SmallDialogTest : public EditorFixture
{
};

// Keeps answers in lists rather than just the last one, so that no call, one call and a repeated
// call can be told apart. Text answers land in m_texts whichever way the dialog was connected.
class DialogReceiver : public QWidget
{
    Q_OBJECT
public:
    void take_text(std::string s) { m_texts.push_back(s); }
    // Both lists grow together, so the same index in m_numbers and m_oks belongs to the same call.
    void take_number(double v, bool ok)
    {
        m_numbers.push_back(v);
        m_oks.push_back(ok);
    }
public Q_SLOTS:
    // These slots are looked up by a signature given as text, so renaming one still compiles and
    // shows only when the test runs. The "1" before the signature in the calls is the mark Qt's
    // SLOT macro adds.
    void details_done(std::string s) { m_texts.push_back(s); }
    void location(const QString& s) { m_texts.push_back(s.toStdString()); }
    void closed(int result) { m_results.push_back(result); }

public:
    std::vector<std::string> m_texts;
    std::vector<double> m_numbers;
    std::vector<bool> m_oks;
    std::vector<int> m_results;
};

// Queues an action for a modal dialog. D cannot be deduced from a lambda, so callers name it, and
// it must be the type of the dialog that opens next: the static_cast does not check. The action is
// captured by value because it runs after this function has returned.
template <class D> void script(std::function<void(D&)> act)
{
    OmWidgetMgrQt::Answer a;
    a.kind = OmWidgetMgrQt::E_ModalDialog;
    a.result = OmErrC_okCancel;
    a.act = [act](OmDialogQt& d) { act(static_cast<D&>(d)); };
    OmWidgetMgrQt::script(a);
}

// The outcome actions shared by the tables.
template <class D> void press_ok(D& d)
{
    d.buttonBox->get_ok()->click();
}
template <class D> void press_cancel(D& d)
{
    d.buttonBox->get_cancel()->click();
}
// Keyboard focus takes effect only in the active window, so the dialog is made active before the
// field gets the focus. The key goes to the field and not to the dialog, which tests that an
// editor passes Escape on.
template <class D> void press_escape_in(D& d, QWidget* field)
{
    d.activateWindow();
    QApplication::setActiveWindow(&d);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
}
// Closes the window without going through a button. In the tables below this outcome leaves the
// receiver uncalled, unlike Cancel.
template <class D> void close_window(D& d)
{
    d.close();
}

} // namespace

TEST_F(SmallDialogTest, DetailsViewer)
{
    struct Case {
        // True gives the dialog an OK and a Cancel button, false a single button, which the
        // actions find by its type.
        bool okcancel;
        bool copy;
        std::function<void(OmDetailsQt&)> act;
        int result; // -1: no callback
        bool copied;
    };
    // Copying needs both the flag and a confirmation: the last row asks for a copy, but Cancel
    // leaves the clipboard alone.
    const Case cases[] = {
        {false, true, [](OmDetailsQt& d) { d.buttonBox->findChild<OmButtonQt*>()->click(); },
         OmErrC_ok, true},
        {false, false, [](OmDetailsQt& d) { d.buttonBox->findChild<OmButtonQt*>()->click(); },
         OmErrC_ok, false},
        {true, true, press_ok<OmDetailsQt>, OmErrC_ok, true},
        {true, true, press_cancel<OmDetailsQt>, OmErrC_okCancel, false},
    };
    for (const Case& c : cases) {
        // A known text is put there for each row, so an untouched clipboard can be recognised and
        // a copy made by an earlier row cannot pass for a new one.
        QApplication::clipboard()->setText("before");
        DialogReceiver r;
        script<OmDetailsQt>([&c](OmDetailsQt& d) {
            EXPECT_EQ(d.windowTitle(), "Error Log");
            // The dialog carries two button boxes. The actions use buttonBox, and the other one
            // has to stay hidden.
            EXPECT_TRUE(d.mButtonBox->isHidden());
            c.act(d);
        });
        EXPECT_EQ(OmDetailsQt::start("Error Log", "line one\nline <two>", c.okcancel, c.copy,
                                     OmSlotQt(&r, "1closed(int)"), nullptr),
                  OmErrC_ok);
        // Comparing the whole list also catches a callback that comes twice. The clipboard text
        // keeps its line break and angle brackets, so it is copied as given and not as markup.
        EXPECT_EQ(r.m_results, std::vector<int>{c.result});
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
                  c.copied ? "line one\nline <two>" : "before");
    }
    // An empty callback still runs the dialog.
    script<OmDetailsQt>(press_ok<OmDetailsQt>);
    EXPECT_EQ(OmDetailsQt::start("Dependency Details", "x", true, false, OmSlotQt(), nullptr),
              OmErrC_ok);

    OmDetailsQt shown("Dependency Details", "Task A waits for task B.\nTask B has no plan.", false,
                      false, nullptr);
    shown.show();
    save_screenshot(shown, "details_viewer");
}

TEST_F(SmallDialogTest, DetailsEditorOutcomes)
{
    struct Case {
        const char* text;
        std::function<void(OmDetailsEditQt&)> act;
        std::vector<std::string> answer;
    };
    // Changes the text before the ending under test. Without the edit, an answer of "original"
    // after Cancel or Escape would not show that the change was dropped.
    auto edit_then = [](std::function<void(OmDetailsEditQt&)> end) {
        return [end](OmDetailsEditQt& d) {
            d.detailsField->setPlainText("edited");
            end(d);
        };
    };
    const Case cases[] = {
        {"original", edit_then(press_ok<OmDetailsEditQt>), {"edited"}},
        {"original", edit_then(press_cancel<OmDetailsEditQt>), {"original"}},
        {"original",
         edit_then([](OmDetailsEditQt& d) { press_escape_in(d, d.detailsField); }),
         {"original"}},
        {"original", edit_then(close_window<OmDetailsEditQt>), {}},
        {"original",
         [](OmDetailsEditQt& d) {
             // Confirming an emptied field is still an answer: the receiver gets one empty string,
             // whereas closing the window gives it nothing.
             d.detailsField->clear();
             press_ok(d);
         },
         {""}},
        // Shown as rich text, answered as the plain text shown.
        {"<b>bold</b> word", press_ok<OmDetailsEditQt>, {"bold word"}},
    };
    for (const Case& c : cases) {
        DialogReceiver r;
        script<OmDetailsEditQt>(c.act);
        EXPECT_EQ(OmDetailsEditQt::start(&r, &DialogReceiver::take_text, "Name of the dependency",
                                         c.text, nullptr),
                  OmErrC_ok);
        // Direct: the answer is there when start returns.
        EXPECT_EQ(r.m_texts, c.answer) << c.text;
    }
    // The slot named by text, and the placeholder only for an empty text.
    DialogReceiver r;

    // The start text is empty here, so the placeholder given to start is expected in the field.
    script<OmDetailsEditQt>([](OmDetailsEditQt& d) {
        EXPECT_EQ(d.detailsField->placeholderText(), "Search for...");
        d.detailsField->setPlainText("kitchen");
        press_ok(d);
    });
    EXPECT_EQ(OmDetailsEditQt::start("", "Search for...", nullptr, "1details_done(string)", &r),
              OmErrC_ok);
    EXPECT_EQ(r.m_texts, std::vector<std::string>{"kitchen"});
    // With a start text the placeholder is not set at all, rather than just covered by the text.
    script<OmDetailsEditQt>([](OmDetailsEditQt& d) {
        EXPECT_TRUE(d.detailsField->placeholderText().isEmpty());
        d.show();
        save_screenshot(d, "details_editor");
        press_cancel(d);
    });
    OmDetailsEditQt::start("Some text", "Search for...", nullptr, "1details_done(string)", &r);
}

TEST_F(SmallDialogTest, SelectBoxOutcomes)
{
    // "Drink" stands at rows 1 and 3 on purpose: equal texts must keep separate rows, and a click
    // on the later one must still answer.
    const std::vector<std::string> options = {"Food", "Drink", "Exercise", "Drink"};
    // Builds an action that presses the given row. A failed ASSERT_NE leaves only the inner
    // function, not the test, but it keeps a null item from being pressed.
    auto click_row = [](int row) {
        return [row](OmSelectBoxQt& d) {
            QTreeWidgetItem* item = d.selectList->topLevelItem(row);
            ASSERT_NE(item, nullptr);
            // A row press: the list selects the row and names its id.
            guitest::press_row(d.selectList, item);
        };
    };
    struct Case {
        // False means a row click answers at once. True means the click only fills the value
        // field, and OK sends what the field holds.
        bool value_mode;
        std::function<void(OmSelectBoxQt&)> act;
        std::vector<std::string> answer;
        const char* note;
    };
    const Case cases[] = {
        {false, click_row(2), {"Exercise"}, "row click answers"},
        {false, click_row(3), {"Drink"}, "same text twice"},
        {false,
         [](OmSelectBoxQt& d) { d.buttonBox->findChild<OmButtonQt*>()->click(); },
         {""},
         "Close"},
        {false, close_window<OmSelectBoxQt>, {}, "close control"},
        {true,
         [click_row](OmSelectBoxQt& d) {
             // The dialog has to survive the click so that the text can be changed. "Drinks" is
             // not among the options, which shows that value mode accepts free text.
             click_row(1)(d);
             EXPECT_TRUE(d.isVisible());
             EXPECT_EQ(d.valueField->get_text(), "Drink");
             d.valueField->set_text("Drinks", false);
             press_ok(d);
         },
         {"Drinks"},
         "value mode"},
        {true, press_cancel<OmSelectBoxQt>, {""}, "Cancel"},
        {true,
         [](OmSelectBoxQt& d) { press_escape_in(d, d.valueField); },
         {""},
         "Escape in the field"},
        {true, close_window<OmSelectBoxQt>, {}, "value close control"},
    };
    for (const Case& c : cases) {
        DialogReceiver r;
        script<OmSelectBoxQt>(c.act);
        EXPECT_EQ(OmSelectBoxQt::start(&r, &DialogReceiver::take_text, "Category",
                                       "Select a category", options, c.value_mode, nullptr),
                  OmErrC_ok);
        EXPECT_EQ(r.m_texts, c.answer) << c.note;
    }
    // Empty options and an empty prompt.
    script<OmSelectBoxQt>([](OmSelectBoxQt& d) {
        // An empty prompt hides its label instead of leaving a gap, and outside value mode the
        // field is hidden too.
        EXPECT_EQ(d.selectList->topLevelItemCount(), 0);
        EXPECT_TRUE(d.titleLabel->isHidden());
        EXPECT_TRUE(d.valueField->isHidden());
        d.close_pressed();
    });
    DialogReceiver r;
    OmSelectBoxQt::start(&r, &DialogReceiver::take_text, "Units", "", {}, false, nullptr);
    // Even with nothing to choose from, closing through close_pressed answers with one empty
    // string.
    EXPECT_EQ(r.m_texts, std::vector<std::string>{""});

    OmSelectBoxQt shown("Change Units", "Select the new units", {"g", "kg", "oz", "lb"}, true,
                        nullptr);
    // This dialog does not run through start, so the test calls update_display itself before
    // showing it.
    shown.update_display();
    shown.show();
    save_screenshot(shown, "selectbox_value");
}

TEST_F(SmallDialogTest, LocationOutcomes)
{
    struct Case {
        OmGeoPoint start;
        std::function<void(OmLocationQt&)> act;
        std::vector<std::string> answer;
        const char* note;
    };
    // Expected answers are built with to_string from points like these, so the table does not
    // depend on how a point is written as text.
    const OmGeoPoint london(51.5, -0.12, 0);
    const OmGeoPoint typed(10.25, 20.5, 0);
    // A blank point and the point 0, 0 look the same in the fields, but the ending separates them:
    // OK answers with 0, 0 and Cancel with an empty text. From a real start point, Escape returns
    // that point unchanged.
    const Case cases[] = {
        {OmGeoPoint(), press_ok<OmLocationQt>, {OmGeoPoint(0, 0, 0).to_string()}, "blank OK"},
        {OmGeoPoint(), press_cancel<OmLocationQt>, {""}, "blank Cancel"},
        {london, press_ok<OmLocationQt>, {london.to_string()}, "unchanged OK"},
        {london,
         [](OmLocationQt& d) {
             d.latField->setText("10.25");
             d.lonField->setText("20.5");
             press_ok(d);
         },
         {typed.to_string()},
         "typed"},
        {london,
         [](OmLocationQt& d) {
             // Only the latitude falls to 0. The longitude keeps its -0.12, so one unreadable
             // field does not discard the other.
             d.latField->setText("north");
             press_ok(d);
         },
         {OmGeoPoint(0, -0.12, 0).to_string()},
         "letters read as 0"},
        {london,
         [](OmLocationQt& d) {
             d.latField->setText("10");
             press_escape_in(d, d.latField);
         },
         {london.to_string()},
         "Escape"},
        {london, close_window<OmLocationQt>, {}, "close control"},
    };
    for (const Case& c : cases) {
        DialogReceiver r;
        script<OmLocationQt>([&c](OmLocationQt& d) {
            // A blank start is shown as zero with six decimals and not as an empty field.
            if (c.start.is_blank()) {
                EXPECT_EQ(d.latField->get_text(), "0.000000");
            }
            c.act(d);
        });
        EXPECT_EQ(
            OmLocationQt::get_location(OmSlotQt(&r, "1location(const QString&)"), c.start, nullptr),
            OmErrC_ok);
        EXPECT_EQ(r.m_texts, c.answer) << c.note;
    }
    // A slot that does not exist: the warning, and no dialog.
    DialogReceiver r;
    // No answer is scripted here, because the call has to return its warning before it opens a
    // dialog.
    EXPECT_TRUE(isomwarn(
        OmLocationQt::get_location(OmSlotQt(&r, "1nothing(const QString&)"), london, nullptr)));
    // The warning was expected, so it is cleared rather than left for whatever looks at the error
    // state next.
    get_omerror()->clear_all();
}

TEST_F(SmallDialogTest, LocationReadsBackUnderADecimalCommaLocale)
{
    // Stays in force until the test ends, so the fields are both written and read back under the
    // comma locale.
    omtest::ScopedCommaLocale comma(LC_NUMERIC);
    // Environment: no German locale installed and none could be built.
    if (!comma.ok()) {
        GTEST_SKIP() << "no decimal-comma locale";
    }
    // Six decimals are as many as the field shows, so rounding cannot change the value. Reading by
    // the process locale would stop at the point and turn 51.123456 into 51.
    const OmGeoPoint start(51.123456, -0.5, 35);
    DialogReceiver r;
    script<OmLocationQt>([](OmLocationQt& d) {
        EXPECT_EQ(d.latField->get_text(), "51.123456");
        d.show();
        save_screenshot(d, "location");
        press_ok(d);
    });
    OmLocationQt::get_location(OmSlotQt(&r, "1location(const QString&)"), start, nullptr);
    // Checked with ASSERT because the next line reads the first entry, which does not exist if no
    // answer came.
    ASSERT_EQ(r.m_texts.size(), 1u);
    EXPECT_EQ(r.m_texts[0], start.to_string());
}

TEST_F(SmallDialogTest, NumberOutcomes)
{
    struct Case {
        double start;
        std::function<void(OmNumberEditQt&)> act;
        double value;
        bool ok;
        bool answered;
        const char* note;
    };
    // Builds an action that replaces the field's text and confirms it.
    auto type = [](const char* text) {
        return [text](OmNumberEditQt& d) {
            d.numberField->setText(text);
            press_ok(d);
        };
    };
    // The answer is read from the field's text: leading blanks are skipped, reading stops at the
    // first letter, and an empty field counts as 0. So 0.1234567, shown as 0.123457, comes back
    // rounded even when nobody touched it. The largest double stands for no start value and gives
    // 0. Cancel and Escape also give 0, so only the flag tells them from a real zero.
    const Case cases[] = {
        {1.0, press_ok<OmNumberEditQt>, 1.0, true, true, "unchanged"},
        {1.0, type(""), 0.0, true, true, "cleared"},
        {1.0, type("12abc"), 12.0, true, true, "trailing letters"},
        {1.0, type("  2.5"), 2.5, true, true, "leading blanks"},
        {0.1234567, press_ok<OmNumberEditQt>, 0.123457, true, true, "six decimals"},
        {std::numeric_limits<double>::max(), press_ok<OmNumberEditQt>, 0.0, true, true,
         "no start value"},
        {7.0, press_cancel<OmNumberEditQt>, 0.0, false, true, "Cancel"},
        {7.0, [](OmNumberEditQt& d) { press_escape_in(d, d.numberField); }, 0.0, false, true,
         "Escape"},
        {7.0, close_window<OmNumberEditQt>, 0.0, false, false, "close control"},
    };
    for (const Case& c : cases) {
        DialogReceiver r;
        script<OmNumberEditQt>([&c](OmNumberEditQt& d) {
            // The start values are copied literals, so an exact comparison picks out the rows that
            // begin at 1.0.
            if (c.start == 1.0) {
                EXPECT_EQ(d.numberField->get_text(), "1.000000");
            }
            c.act(d);
        });
        EXPECT_EQ(OmNumberEditQt::start(&r, &DialogReceiver::take_number, "Serving Size", "Size",
                                        c.start, nullptr),
                  OmErrC_ok);
        // In the close control row no call is expected, so its value and flag are not compared.
        ASSERT_EQ(r.m_numbers.size(), c.answered ? 1u : 0u) << c.note;
        if (c.answered) {
            EXPECT_DOUBLE_EQ(r.m_numbers[0], c.value) << c.note;
            EXPECT_EQ(r.m_oks[0], c.ok) << c.note;
        }
    }
    OmNumberEditQt shown("Change Serving Size", "Adjust the serving size and all the other values.",
                         2.5, nullptr);
    shown.show();
    save_screenshot(shown, "number_entry");
}

TEST_F(SmallDialogTest, ScriptedOkAndCtrlReturnConfirm)
{
    // A scripted OK without actions confirms as the OK button does.
    DialogReceiver r;
    // Sets a result and no action, unlike the script helper, so the dialog is confirmed by the
    // scripted result alone.
    OmWidgetMgrQt::Answer a;
    a.kind = OmWidgetMgrQt::E_ModalDialog;
    a.result = OmErrC_ok;
    OmWidgetMgrQt::script(a);
    OmNumberEditQt::start(&r, &DialogReceiver::take_number, "Serving Size", "Size", 3.0, nullptr);
    ASSERT_EQ(r.m_numbers.size(), 1u);
    EXPECT_EQ(r.m_numbers[0], 3.0);
    EXPECT_TRUE(r.m_oks[0]);
    // Ctrl+Return from inside the field.
    script<OmNumberEditQt>([](OmNumberEditQt& d) {
        // The start value is 3, so an answer of 4 proves that the shortcut takes the typed text
        // and not the number the dialog opened with.
        d.numberField->setText("4");
        QApplication::setActiveWindow(&d);
        d.numberField->setFocus();
        QTest::keyClick(d.numberField, Qt::Key_Return, Qt::ControlModifier);
    });
    OmNumberEditQt::start(&r, &DialogReceiver::take_number, "Serving Size", "Size", 3.0, nullptr);
    // The receiver still holds the first answer, so the second one is at index 1.
    ASSERT_EQ(r.m_numbers.size(), 2u);
    EXPECT_EQ(r.m_numbers[1], 4.0);
}

#include "test_smalldialogs.moc"
