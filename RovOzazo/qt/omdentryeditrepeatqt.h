// The repeat tab of the entry editor: the repeat-rule form on a scrolling
// page. The form keeps the rule being edited; the entry gets it only when the
// editor saves, and the rule's seed follows the entry's time.
#pragma once

#include "omdentryeditpageqt.h"

#include <iosfwd>

class OmDateRepeatFormQt;
class OmDateSlot;
class OmRepeatConfig;
class QScrollArea;
class QVBoxLayout;

class OmDEntryEditRepeatQt : public OmDEntryEditPageQt
{
    Q_OBJECT
public:
    OmDEntryEditRepeatQt(ZaZorad& ririz, OmDEntry& entry, bool new_entry, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool full);
    int initialise(const OmRepeatConfig* config, const OmDateSlot& slot, bool allow_sequence);
    int update_display() override;
    int read_display(bool final) override;
    bool validate_display() override;
    OmDateRepeatFormQt* get_form() const { return repeatForm; }

    QVBoxLayout* verticalLayout = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    OmDateRepeatFormQt* repeatForm = nullptr;

Q_SIGNALS:
    void create_sequence_sig(int count);

public Q_SLOTS:
    void reset_seed();
    void create_sequence(int count);
    void reload_repeat();
};

std::ostream& operator<<(std::ostream& os, const OmDEntryEditRepeatQt& page);
