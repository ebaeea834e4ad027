// A small dialog that edits one time slot as its start, end and duration,
// keeping the three consistent in the order the user touches them. The entry
// editor opens it for spent sessions and planned slots; the slot returns
// through a callback, invalid after Cancel.
#pragma once

#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omduration.h"
#include "LibGui/qt/dialogs/ombardialogqt.h"
#include "LibObject/object/omid.h"

#include <iosfwd>
#include <string>

class OmLineEditQt;
class OmSlotQt;
class QGridLayout;
class QLabel;

class OmSlotEditQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    using string = std::string;

    OmSlotEditQt(const OmDateSlot& slot, const OmDuration& duration, const OmId& id,
                 QWidget* parent);

    static int start(const OmDateSlot& slot, const OmDuration& duration, const OmId& id,
                     const OmSlotQt& callback, QWidget* parent);
    static int start(const OmDateSlot& slot, const OmDuration& duration, const OmSlotQt& callback,
                     QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;

    const OmDateSlot& get_slot() const { return m_slot; }

    QGridLayout* gridLayout = nullptr;
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    OmLineEditQt* startField = nullptr;
    OmLineEditQt* endField = nullptr;
    OmLineEditQt* durationField = nullptr;

Q_SIGNALS:
    void sig_complete(OmDateSlot dateSlot);
    void sig_complete_id(OmDateSlot dateSlot, OmId id);

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void start_edited(const QString& text);
    void start_browsed();
    void start_browse_complete(string text);
    void end_edited(const QString& text);
    void end_browsed();
    void end_browse_complete(string text);
    void duration_edited(const QString& text);

private:
    static int run(OmSlotEditQt* dialog, const OmSlotQt& callback, const char* signal);
    void touched(OmLineEditQt* field);
    OmDuration span() const { return m_slot.m_end - m_slot.m_start; }

    OmDateSlot m_slot;
    OmDuration m_duration;
    OmId m_id;
    OmLineEditQt* m_last_edited = nullptr;
    OmLineEditQt* m_prev_edited = nullptr;
};
