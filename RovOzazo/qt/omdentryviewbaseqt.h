// The base of the read-only pages of the entry viewer: it binds a page to
// its entry and viewer, puts Previous, Next, Back and Close into the page's
// button row, and carries close, edit, delete with confirmation and the
// navigation, which it hands to the viewer.
#pragma once

#include "LibGui/qt/framework/omwidgetqt.h"
#include "LibObject/object/omid.h"

#include <iosfwd>
#include <string>

class OmButtonBoxQt;
class OmButtonQt;
class OmDEntry;
class OmDEntryViewQt;
class ZaZorad;

class OmDEntryViewBaseQt : public OmWidgetQt
{
    Q_OBJECT
public:
    explicit OmDEntryViewBaseQt(QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool reset);
    int update_display() override;
    virtual void dialog_opened() {}
    virtual int perform_action(int) { return 0; }

    int initialise(ZaZorad& ririz, OmDEntry& entry, int position, int count, OmDEntryViewQt* viewer,
                   OmButtonBoxQt* box);
    bool is_initialised(const void* entry) const
    {
        return entry != nullptr && m_ririz != nullptr && m_entry != nullptr;
    }
    int update_all_display();

    OmDEntry* get_entry() const { return m_entry; }
    OmDEntryViewQt* get_viewer() const { return m_viewer; }
    OmButtonQt* get_previous_button() const { return m_previousButton; }
    OmButtonQt* get_next_button() const { return m_nextButton; }
    OmButtonQt* get_back_button() const { return m_backButton; }
    OmButtonQt* get_close_button() const { return m_closeButton; }

Q_SIGNALS:
    void go_id(OmId id, bool edit);
    void do_add_entry(OmId id);
    void do_update_display();
    void do_go_next();
    void do_go_previous();
    void do_go_back();
    void do_delete();

public Q_SLOTS:
    void close_pressed();
    void edit_pressed();
    void delete_pressed();
    void confirm_delete(std::string option);
    void back_pressed();
    void next_pressed();
    void previous_pressed();

protected:
    ZaZorad* m_ririz = nullptr;
    OmDEntry* m_entry = nullptr;
    int m_position = 0;
    int m_count = 0;
    OmDEntryViewQt* m_viewer = nullptr;
    OmButtonQt* m_closeButton = nullptr;
    OmButtonQt* m_backButton = nullptr;
    OmButtonQt* m_nextButton = nullptr;
    OmButtonQt* m_previousButton = nullptr;
};

std::ostream& operator<<(std::ostream& os, const OmDEntryViewBaseQt& page);
