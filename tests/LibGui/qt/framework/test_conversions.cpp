// Callback slots, date and colour conversions both ways, and the override
// cursor stack.
#include "LibDate/date/datetestutil.h"
#include "LibGui/qt/guifixture.h"

#include "LibDate/date/omdate.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/base/omcolour.h"
#include "LibGui/qt/framework/omqtutils.h"
#include "LibGui/qt/framework/omsetcursorqt.h"
#include "LibGui/qt/framework/omslotqt.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTimeZone>

using namespace guitest;

namespace
{

// Each slot stores its argument, so a test can tell which slot ran and with what. Q_OBJECT is
// needed because the slots are looked up by their signature text at run time.
class Receiver : public QObject
{
    Q_OBJECT
public:
    int m_value = -1;
    std::string m_text;
    QString m_qtext;
public Q_SLOTS:
    void edit_completed(int v) { m_value = v; }
    void file_chosen(const std::string& s) { m_text = s; }
    void name_chosen(const QString& s) { m_qtext = s; }
};

class Sender : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void finished_closing(int result);
};

class ConversionTest : public GuiFixture
{
protected:
    // Written for UTC, whatever zone the suite runs in (OM_TEST_TZ).
    omdatetest::UtcHold m_zone;
};

// Formats a date in GMT whatever zone it carries, so that dates from different zones compare as
// text. Month and day count from 0 in the details and get 1 added: month 2, day 13 prints as
// "03-14".
std::string text(const OmDate& d)
{
    const OmDateDetails b(d, OmDate::C_GMT);
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", b.m_year, b.m_month + 1,
                             b.m_dayMonth + 1, b.m_hour, b.m_minute, b.m_second)
        .toStdString();
}

} // namespace

TEST_F(ConversionTest, SlotConnections)
{
    Receiver r;
    Sender s;
    struct Case {
        QObject* receiver;
        const char* slot;
        const char* signal;
        bool ok;
    };
    // The leading digits are the ones Qt's SLOT (1) and SIGNAL (2) macros put before a signature.
    // A null receiver or an empty slot counts as success with nothing to connect, and blanks
    // inside the signal's brackets do no harm. The last row names an existing slot and signal, but
    // an int cannot feed a string argument.
    const Case cases[] = {
        {nullptr, "", "2finished_closing(int)", true},
        {&r, "", "2finished_closing(int)", true},
        {&r, "1edit_completed(int)", "2finished_closing( int )", true},
        {&r, "1no_such_slot(int)", "2finished_closing(int)", false},
        {&r, "1edit_completed(int)", "2no_such_signal(int)", false},
        {&r, "1file_chosen(std::string)", "2finished_closing(int)", false},
    };
    for (const Case& c : cases) {
        // Emptied for each case so that last_error below can only come from this connection.
        get_omerror()->clear_all();
        const OmSlotQt slot(c.receiver, c.slot);
        const int v = slot.connect(&s, c.signal, Qt::AutoConnection);
        EXPECT_EQ(v == OmErrC_ok, c.ok) << c.slot << " " << c.signal;
        if (!c.ok) {
            EXPECT_EQ(last_error(), std::string("Could not connect ") + c.signal + " to " + c.slot);
        }
    }
    // Just one row of the table made a connection, so this one signal shows that it really works
    // and was not merely reported as made.
    Q_EMIT s.finished_closing(42);
    EXPECT_EQ(r.m_value, 42);
}

TEST_F(ConversionTest, SlotCallsWithText)
{
    Receiver r;
    // The slot is declared with std::string and is found under the shorter spelling "string" too.
    EXPECT_EQ(OmSlotQt(&r, "1file_chosen(string)").call("/tmp/a b.omp"), OmErrC_ok);
    EXPECT_EQ(r.m_text, "/tmp/a b.omp");
    // The two bytes c3 a9 are one character in UTF-8; a conversion byte by byte would give two.
    EXPECT_EQ(OmSlotQt(&r, "1name_chosen(QString)").call("Caf\xc3\xa9"), OmErrC_ok);
    EXPECT_EQ(r.m_qtext, QString::fromUtf8("Caf\xc3\xa9"));
    EXPECT_EQ(OmSlotQt(&r, "1edit_completed(int)").call(7), OmErrC_ok);
    EXPECT_EQ(r.m_value, 7);
    // A slot that does not exist is a warning, while an empty OmSlotQt has nothing to call and
    // reports success.
    EXPECT_TRUE(isomwarn(OmSlotQt(&r, "1missing(int)").call(7)));
    EXPECT_EQ(OmSlotQt().call(3), OmErrC_ok);
}

TEST_F(ConversionTest, ColoursBothWays)
{
    struct Case {
        double r, g, b, a;
        bool valid;
        int qr, qg, qb, qa;
    };
    // OmColour counts each channel in percent and QColor from 0 to 255, and fractions are cut off:
    // 50 percent is 127.5 and becomes 127. A channel outside 0 to 100 makes the whole colour
    // invalid instead of being clamped.
    const Case to_qt[] = {
        {100, 100, 100, 100, true, 255, 255, 255, 255},
        {50, 50, 50, 100, true, 127, 127, 127, 255},
        {0, 0, 0, 0, true, 0, 0, 0, 0},
        {101, 0, 0, 100, false, 0, 0, 0, 0},
        {0, -1, 0, 100, false, 0, 0, 0, 0},
    };
    for (const Case& c : to_qt) {
        const QColor q = OmQtUtils::to_qcolor(OmColour(c.r, c.g, c.b, c.a));
        EXPECT_EQ(q.isValid(), c.valid) << c.r << "," << c.g;
        if (c.valid) {
            EXPECT_EQ(q, QColor(c.qr, c.qg, c.qb, c.qa)) << c.r;
        }
    }
    struct Back {
        int r, g, b, a;
        double er, eg, eb, ea;
    };
    // Fractions are cut off in this direction as well: 128 * 100 / 255 is 50.2 and gives 50, 2
    // gives 0.8 and so 0, 3 gives 1.2 and so 1, and 127 gives 49.8 and so 49.
    const Back to_om[] = {
        {128, 255, 0, 255, 50, 100, 0, 100},
        {1, 2, 3, 255, 0, 0, 1, 100},
        {127, 127, 127, 127, 49, 49, 49, 49},
    };
    for (const Back& c : to_om) {
        EXPECT_EQ(OmQtUtils::to_omcolour(QColor(c.r, c.g, c.b, c.a)),
                  OmColour(c.er, c.eg, c.eb, c.ea))
            << c.r;
    }
    // A round trip may lose one percent per channel.
    EXPECT_EQ(OmQtUtils::to_omcolour(OmQtUtils::to_qcolor(OmColour(50, 50, 50, 100))),
              OmColour(49, 49, 49, 100));
    // The foreground is picked for contrast with the background: black on white and white on
    // black.
    EXPECT_EQ(OmQtUtils::get_foreground(QColor(255, 255, 255)), QColor(0, 0, 0));
    EXPECT_EQ(OmQtUtils::get_foreground(QColor(0, 0, 0)), QColor(255, 255, 255));
}

TEST_F(ConversionTest, DatesToTheToolkit)
{
    // Month and day count from 0 here, so 1 and 28 mean 29 February. The microseconds are there to
    // show that the toolkit time comes out in whole seconds.
    const OmDate leap(2024, 1, 28, 23, 59, 30, 123456, OmDate::C_GMT);
    EXPECT_EQ(OmQtUtils::to_qdate(leap), QDate(2024, 2, 29));
    const QDateTime t = OmQtUtils::to_qdatetime(leap);
    EXPECT_EQ(t.date(), QDate(2024, 2, 29));
    EXPECT_EQ(t.time(), QTime(23, 59, 30));
    EXPECT_EQ(t.offsetFromUtc(), 0);

    // A zone of +01:00 with the daylight-saving bit carries +02:00.
    const int cest = OmDateUtils::seconds_to_zone(3600, true, false);
    const OmDate summer(2027, 6, 1, 10, 0, 0, 0, cest);
    const QDateTime s = OmQtUtils::to_qdatetime(summer);
    // 3600 seconds of zone plus 3600 of daylight saving make 7200, and 10:00 on that clock is
    // 08:00 in UTC.
    EXPECT_EQ(s.offsetFromUtc(), 7200);
    EXPECT_EQ(s.time(), QTime(10, 0, 0));
    EXPECT_EQ(s.toUTC().time(), QTime(8, 0, 0));
}

TEST_F(ConversionTest, DatesFromTheToolkit)
{
    // A day gives midnight of that day on the user's clock.
    EXPECT_EQ(OmQtUtils::from_qdate(QDate(2027, 3, 14)).get_time_t(),
              QDateTime(QDate(2027, 3, 14), QTime(0, 0)).toSecsSinceEpoch());
    // With a base, its time of day and zone stay.
    const OmDate base(2020, 0, 0, 14, 30, 0, 0, OmDate::C_GMT);
    // Year, month and day come from the toolkit date, and 14:30 GMT comes from the base.
    EXPECT_EQ(text(OmQtUtils::from_qdate(QDate(2027, 3, 14), base)), "2027-03-14 14:30:00");

    struct Case {
        const char* note;
        QDateTime in;
        const char* utc;
    };
    // The expected text is the local time less the offset: 09:00 at +05:30 is 03:30, and 09:00 at
    // -08:00 is 17:00. Berlin is one hour ahead of UTC in January, giving 08:00, and New York four
    // hours behind in July, giving 13:00.
    const Case cases[] = {
        {"UTC", QDateTime(QDate(2027, 1, 4), QTime(9, 0, 0), Qt::UTC), "2027-01-04 09:00:00"},
        {"fixed +05:30",
         QDateTime(QDate(2027, 1, 4), QTime(9, 0, 0), Qt::OffsetFromUTC, 5 * 3600 + 1800),
         "2027-01-04 03:30:00"},
        {"fixed -08:00", QDateTime(QDate(2027, 1, 4), QTime(9, 0, 0), Qt::OffsetFromUTC, -8 * 3600),
         "2027-01-04 17:00:00"},
        // A named zone converts to its instant, not to the same wall clock in GMT.
        {"named zone, winter",
         QDateTime(QDate(2027, 1, 4), QTime(9, 0, 0), QTimeZone("Europe/Berlin")),
         "2027-01-04 08:00:00"},
        {"named zone, summer",
         QDateTime(QDate(2027, 7, 4), QTime(9, 0, 0), QTimeZone("America/New_York")),
         "2027-07-04 13:00:00"},
        {"milliseconds dropped", QDateTime(QDate(2027, 1, 4), QTime(9, 0, 0, 999), Qt::UTC),
         "2027-01-04 09:00:00"},
    };
    for (const Case& c : cases) {
        // A named zone the system has no data for makes an invalid date-time, so the test stops
        // here instead of comparing nonsense.
        ASSERT_TRUE(c.in.isValid()) << c.note;
        const OmDate d = OmQtUtils::from_qdatetime(c.in);
        EXPECT_EQ(text(d), c.utc) << c.note;
        // And back to the same instant.
        EXPECT_EQ(OmQtUtils::to_qdatetime(d).toUTC(), c.in.toUTC().addMSecs(-c.in.time().msec()))
            << c.note;
    }
}

TEST_F(ConversionTest, NestedCursors)
{
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        // The cursor is pushed by the constructor and popped at the end of the scope, so the
        // braces decide how long each one lasts. The inner object must take away its own cursor
        // only and leave this one showing.
        OmSetCursorQt wait{QCursor(Qt::WaitCursor)};
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            OmSetCursorQt arrow{QCursor(Qt::ArrowCursor)};
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        }
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

#include "test_conversions.moc"
