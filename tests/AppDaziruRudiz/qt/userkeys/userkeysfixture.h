// Fixture of the tests that drive the program's fields and windows with a
// user's own clicks and keys: the screens' fixture, with the resource's
// start date, the task's length and the default working week filled in, and
// helpers to make a window the active one and to aim at a field's text.
#pragma once

#include "AppDaziruRudiz/qt/screensfixture.h"

#include "common/omtestutil.h"

#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "LibGui/qt/framework/omdialogqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace userkeys
{

// Runs the check on a window the case has opened.
using Check = std::function<void(QWidget& window)>;
// The field of a window the user clicks into.
using FindField = std::function<QLineEdit*(QWidget& window)>;

// The shown field of that object name.
inline FindField named(const char* name)
{
    return [name](QWidget& window) {
        for (QLineEdit* f : window.findChildren<QLineEdit*>(name)) {
            if (f->isVisible()) {
                return f;
            }
        }
        return static_cast<QLineEdit*>(nullptr);
    };
}

class UserKeysFixture : public ScreensFixture
{
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        m_ann->set_startdate(local(2027, 2, 1, 2, 35, 5));
        m_task->edit_due().set_duration_orig(OmDuration(7200));
        // The working week the program gives a new resource, so that the
        // planning screens have free time to offer.
        ASSERT_EQ(m_project->setup_default_calendar(), OmErrC_ok) << last_error();
    }

    // The window shown and active, as the one the user works in.
    static bool activate(QWidget& window)
    {
        if (auto* d = qobject_cast<OmDialogQt*>(&window); d != nullptr && !d->isVisible()) {
            EXPECT_EQ(d->show_dialog(), OmErrC_ok) << last_error();
        }
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window, omtest::C_EventWaitMs);
    }

    // Where the middle of the field's text is drawn: a click there lands
    // in the text, as a user aims at what the field shows.
    static QPoint on_text(const QLineEdit& field)
    {
        const QRect box = text_box(field);
        const int half = QFontMetrics(field.font()).horizontalAdvance(field.text()) / 2;
        return QPoint(std::min(box.left() + 2 + half, box.right() - 1), box.center().y());
    }
    // Where the middle of a part of the field's text (its first showing)
    // is drawn, as a user aims at the hour or the month of a date.
    static QPoint on_part(const QLineEdit& field, const QString& part)
    {
        const QRect box = text_box(field);
        const QFontMetrics metrics(field.font());
        const int at = field.text().indexOf(part);
        EXPECT_GE(at, 0) << part.toStdString() << " in " << field.text().toStdString();
        const int x = box.left() + 2 + metrics.horizontalAdvance(field.text().left(at)) +
                      metrics.horizontalAdvance(part) / 2;
        return QPoint(std::min(x, box.right() - 1), box.center().y());
    }
    // Where the gap before the character at that index is drawn.
    static QPoint before_char(const QLineEdit& field, int index)
    {
        const QRect box = text_box(field);
        const int x =
            box.left() + 2 + QFontMetrics(field.font()).horizontalAdvance(field.text().left(index));
        return QPoint(x, box.center().y());
    }

private:
    // The field's text area, inside its frame and margins.
    static QRect text_box(const QLineEdit& field)
    {
        QStyleOptionFrame option;
        option.initFrom(&field);
        option.rect = field.rect();
        option.lineWidth =
            field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        return field.style()
            ->subElementRect(QStyle::SE_LineEditContents, &option, &field)
            .marginsRemoved(field.textMargins());
    }
};

} // namespace userkeys
