// The date and time picker: a month calendar, an hour-then-minute keypad and
// a time field. Screens open it through find_date (the chosen date reaches
// their slot at once) or find_datestr (the date's text arrives queued).
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"
#include "LibGui/qt/framework/omslottraits.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"

#include "LibCore/error/omerror.h"
#include "LibDate/date/omdate.h"

#include <iosfwd>
#include <string>
#include <type_traits>

class OmTimeSelectQt;
class QCalendarWidget;
class QGroupBox;
class QPushButton;

class OmDateTimeSelectQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    using string = std::string;

    OmDateTimeSelectQt(OmDate date, bool edit_time, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    int update_display() override;
    void set_defaults(bool all);
    int update_time_selector();

    // The chosen date goes to the slot directly, before the picker closes.
    template <class T>
    static int find_date(const OmSlotClass_t<T>* receiver, T slot, bool edit_time, OmDate date,
                         QWidget* parent)
    {
        auto* dialog = new OmDateTimeSelectQt(date, edit_time, parent);
        connect(dialog, &OmDateTimeSelectQt::date_selected, const_cast<OmSlotClass_t<T>*>(receiver),
                slot);
        OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*dialog));
        return OmErrC_ok;
    }
    // The date's text goes to the slot from the event loop, after the
    // picker's handler has returned; a slot taking a date reads the text.
    template <class T>
    static int find_datestr(const OmSlotClass_t<T>* receiver, T slot, bool edit_time, OmDate date,
                            QWidget* parent)
    {
        auto* dialog = new OmDateTimeSelectQt(date, edit_time, parent);
        auto* r = const_cast<OmSlotClass_t<T>*>(receiver);
        connect(
            dialog, &OmDateTimeSelectQt::datestr_selected, r,
            [r, slot](const string& text) { (r->*slot)(text_arg(text, slot)); },
            Qt::QueuedConnection);
        OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*dialog));
        return OmErrC_ok;
    }

    const OmDate& get_date() const { return m_date; }
    bool is_hour_chosen() const { return m_hourChosen; }

    QCalendarWidget* calendarWidget = nullptr;
    QGroupBox* timeGroup = nullptr;
    QPushButton* button[12] = {};
    QPushButton* amButton = nullptr;
    QPushButton* pmButton = nullptr;
    QPushButton* backButton = nullptr;
    OmTimeSelectQt* timeEdit = nullptr;
    QPushButton* nowButton = nullptr;

Q_SIGNALS:
    void datestr_selected(string result);
    void date_selected(OmDate result);

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void go_today();
    void now_pressed();
    void blank_date();
    void do_update();
    void ampm_pressed();
    void back_pressed();
    void number_pressed();

private:
    // By value: a slot taking a reference gets the converted copy.
    template <class R, class A> static std::decay_t<A> text_arg(const string& text, void (R::*)(A))
    {
        return text_to<std::decay_t<A>>(text);
    }
    template <class V> static V text_to(const string& text) { return V(text); }
    void build_form();
    void set_time(int hour, int minute, int second);

    OmDate m_date;
    bool m_editTime = false;
    bool m_hourChosen = false;
};

// A slot taking a date receives the text read by the date's text reader.
template <> inline OmDate OmDateTimeSelectQt::text_to<OmDate>(const string& text)
{
    return OmDate(text, nullptr, nullptr);
}

std::ostream& operator<<(std::ostream& os, const OmDateTimeSelectQt& dialog);
