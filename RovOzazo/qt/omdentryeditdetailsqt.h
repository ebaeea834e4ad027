// The first page of every entry editor: the entry's title, its dated and
// numeric system values, the variables of its spec, the person it is
// assigned to and its details text. Every edit goes straight into the entry;
// the end time of events and journal entries follows their start.
#pragma once

#include "omdentryeditpageqt.h"
#include "ui_omdentryeditdetailsqt.h"

#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omduration.h"
#include "LibObject/object/omid.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <string>

class OmDEntryEditDetailsQt : public OmDEntryEditPageQt
{
    Q_OBJECT
public:
    OmDEntryEditDetailsQt(ZaZorad& ririz, OmDEntry& entry, bool new_entry, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool full);
    int initialise();
    int update_display() override;
    bool validate_display() override;
    int read_display(bool final) override;
    int select_first();

    // The rule the host's repeat page would save, when there is one: an edit
    // made there counts as a changed rule, so the repeat question (whose Yes
    // reloads that page from the entry) is not asked over it.
    void set_pending_repeat(std::function<OmDateRepeat()> pending)
    {
        m_pendingRepeat = std::move(pending);
    }
    const OmDuration& get_duration() const { return m_duration; }
    // False, after saying why, while a field holds a text its entry refused
    // (a date half typed when OK was pressed), or after asking about a date
    // typed that reads as another day than the field held: the host then
    // stays open, and goes on with its OK (ok_signal) once that is answered.
    bool tell_refused();

    Ui_OmDEntryEditDetailsQt ui;

Q_SIGNALS:
    void update_repeat();

public Q_SLOTS:
    void titleform_modified(const QString& field, const QString& value);
    void on_entryDetails_textChanged();
    void on_resourceCombo_idSelected(const OmId& id);
    void confirm_repeat(std::string option);
    void confirm_date(std::string option);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit_columns();
    bool being_typed(const std::string& tag) const;
    struct Refused;
    void tell(Refused& refused);
    bool take_date(const std::string& tag, const std::string& value);
    void ask_date(const std::string& tag);
    void apply_value(const std::string& tag, const std::string& value);

    OmDuration m_duration;
    OmDateRepeat m_originalRepeat;
    bool m_repeatConfirmed = false;
    std::function<OmDateRepeat()> m_pendingRepeat;
    // The fields whose typed text the entry refused, with the reason; told
    // once the user leaves the field or presses OK, never at each key, and
    // on leaving only once for one text.
    struct Refused {
        std::string text;
        std::string reason;
        bool told = false;
    };
    std::map<std::string, Refused> m_refused;
    // A date field's date when the user began typing in it, until the
    // field is left.
    std::map<std::string, OmDate> m_heldDate;
    // A typed date that reads as another day than the field held, and does
    // not name that day: not taken until the user has seen the date it
    // reads as and said yes (a time typed over a whole due date read as
    // today's end, moving the due without a word).
    struct Unconfirmed {
        std::string text;
        OmDate reading;
        OmDate held;
        bool asked = false;
    };
    std::map<std::string, Unconfirmed> m_unconfirmed;
    std::string m_askedDate;
    bool m_okAfterDate = false;
};

std::ostream& operator<<(std::ostream& os, const OmDEntryEditDetailsQt& page);
