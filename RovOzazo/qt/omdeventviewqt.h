// The entry viewer's page for events: the event as rich text (title, time,
// repeat rule, person, parent and details, the person and the parent as
// links), with convert to journal, acknowledge, complete, delete, edit and
// help besides the navigation of the page base.
#pragma once

#include "omdentryviewbaseqt.h"

#include <QUrl>

#include <iosfwd>
#include <string>
#include <vector>

class OmDEvent;
class OmMarkupPage;
class OmTextBrowserQt;
class QFrame;
class QVBoxLayout;

class OmDEventViewQt : public OmDEntryViewBaseQt
{
    Q_OBJECT
public:
    explicit OmDEventViewQt(QWidget* parent = nullptr);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool reset);
    int initialise(ZaZorad& ririz, OmDEvent& event, int position, int count,
                   OmDEntryViewQt* viewer);
    int update_display() override;

    // The text of an entry page: title, time, the repeat rule when asked
    // for, person and parent as links, details. The journal page shares it.
    static void entry_markup(const ZaZorad& ririz, const OmDEntry& entry, bool with_repeat,
                             OmMarkupPage& page);
    // The page's own views of a browser: its links go to the viewer only.
    static void setup_browser(OmTextBrowserQt& browser);
    static void build_form(QWidget& page, QVBoxLayout*& layout, OmButtonBoxQt*& top, QFrame*& frame,
                           QVBoxLayout*& frame_layout, OmTextBrowserQt*& browser,
                           OmButtonBoxQt*& bottom, int frame_stretch);

    QVBoxLayout* verticalLayout = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;
    QFrame* mainFrame = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    OmTextBrowserQt* textBrowser = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

public Q_SLOTS:
    void event_to_journal();
    void confirm_event(std::string option);
    void acknowledge();
    void complete();
    void anchor_clicked(QUrl url);

private:
    OmDEvent* m_event = nullptr;
    std::vector<QWidget*> m_actions;
};

std::ostream& operator<<(std::ostream& os, const OmDEventViewQt& page);
