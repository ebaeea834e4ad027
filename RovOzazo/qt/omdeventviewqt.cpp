#include "omdeventviewqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkuptextelement.h"
#include "RovOzazo/qt/omdentryformqt.h"
#include "RovOzazo/ririz/omdevent.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/omjournalmgr.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QFrame>
#include <QVBoxLayout>

#include <algorithm>
#include <ostream>

namespace
{

void add_link_paragraph(OmMarkupPage& page, const std::string& label, const std::string& text,
                        int id)
{
    auto* p = new OmMarkupParagraph(label, 3, 0);
    // The anchor is an entry id, which the renderer's link check (made for
    // addresses with a scheme) would drop: the tags are written here, each
    // markup character passed through by the escape character, while the
    // name is escaped by the renderer as any text.
    const char esc = '\x1b';
    std::string name = text;
    name.erase(std::remove(name.begin(), name.end(), esc), name.end());
    const std::string open = std::string{esc, '<'} + "a href=" + std::string{esc, '"'} +
                             std::to_string(id) + std::string{esc, '"', esc, '>'};
    auto* link =
        new OmMarkupTextElement(open + name + std::string{esc, '<'} + "/a" + std::string{esc, '>'});
    link->set_raw_html(true);
    link->set_anchor(std::to_string(id));
    p->add_element(link);
    page.append(p);
}

} // namespace

OmDEventViewQt::OmDEventViewQt(QWidget* parent) : OmDEntryViewBaseQt(parent)
{
    if (objectName().isEmpty()) {
        setObjectName("OmDEventViewQt");
    }
    setWindowTitle("Form");
    resize(488, 496);
    build_form(*this, verticalLayout, mButtonBox, mainFrame, verticalLayout_2, textBrowser,
               buttonBox, 1);
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

void OmDEventViewQt::build_form(QWidget& page, QVBoxLayout*& layout, OmButtonBoxQt*& top,
                                QFrame*& frame, QVBoxLayout*& frame_layout,
                                OmTextBrowserQt*& browser, OmButtonBoxQt*& bottom,
                                int frame_stretch)
{
    layout = new QVBoxLayout(&page);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    top = entryform::button_row(&page, "mButtonBox");
    layout->addWidget(top);
    frame = new QFrame(&page);
    frame->setObjectName("mainFrame");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame_layout = new QVBoxLayout(frame);
    frame_layout->setObjectName("verticalLayout_2");
    frame_layout->setSpacing(0);
    frame_layout->setContentsMargins(0, 0, 0, 0);
    browser = new OmTextBrowserQt(frame);
    browser->setObjectName("textBrowser");
    frame_layout->addWidget(browser);
    layout->addWidget(frame, frame_stretch);
    bottom = entryform::button_row(&page, "buttonBox");
    layout->addWidget(bottom);
    setup_browser(*browser);
}

void OmDEventViewQt::setup_browser(OmTextBrowserQt& browser)
{
    // The anchors are entry ids: the viewer shows them. The browser's own
    // handler would hand "12" to the desktop as a web address.
    QObject::disconnect(&browser, &QTextBrowser::anchorClicked, &browser,
                        &OmTextBrowserQt::link_clicked);
}

std::ostream& OmDEventViewQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDEventViewQt", os, indent);
    d.write_heading("Base Class");
    OmDEntryViewBaseQt::dump(os, indent + 1);
    return os;
}

void OmDEventViewQt::set_defaults(bool reset)
{
    if (reset) {
        OmDEntryViewBaseQt::set_defaults(true);
    }
    connect(textBrowser, &QTextBrowser::anchorClicked, this, &OmDEventViewQt::anchor_clicked,
            Qt::UniqueConnection);
}

int OmDEventViewQt::initialise(ZaZorad& ririz, OmDEvent& event, int position, int count,
                               OmDEntryViewQt* viewer)
{
    m_event = &event;
    buttonBox->set_link(mButtonBox);
    OM_PROPAGATE(OmDEntryViewBaseQt::initialise(ririz, event, position, count, viewer, buttonBox));
    // The actions suit the event shown: those of an earlier event go.
    for (QWidget* w : m_actions) {
        delete w;
    }
    m_actions.clear();
    m_actions.push_back(buttonBox->add_button("", ":/ZiDevidOzoziv/images/32/ToJournal.png",
                                              "Convert this entry to a journal.", true, false,
                                              "1event_to_journal()", "", this));
    if (!event.is_acknowleged() && !event.has_passed()) {
        m_actions.push_back(buttonBox->add_button("", ":/ZiDevidOzoziv/images/32/Acknowledge.png",
                                                  "Dismiss this warning for the event.", true,
                                                  false, "1acknowledge()", "Ctrl+K", this));
    }
    if (!event.is_complete()) {
        m_actions.push_back(buttonBox->add_button(
            "", ":/ZiDevidOzoziv/images/32/AppointComplete.png", "Mark this event as complete.",
            true, false, "1complete()", "Shift+C", this));
    }
    m_actions.push_back(buttonBox->add_button("", ":/LibGui/images/32/Delete.png",
                                              "Delete this entry.", true, false,
                                              "1delete_pressed()", "Del", this));
    m_actions.push_back(buttonBox->add_button("", ":/LibGui/images/32/Edit.png", "Edit this entry",
                                              true, false, "1edit_pressed()", "Ctrl+E", this));
    if (buttonBox->get_help() == nullptr) {
        buttonBox->add_help(this, "prayer_eventview.html",
                            "This page lets you view the details of an event.");
    } else {
        // The help button stays first in the row.
        buttonBox->get_button_layout()->removeWidget(buttonBox->get_help());
        buttonBox->get_button_layout()->insertWidget(0, buttonBox->get_help());
    }
    return OmErrC_ok;
}

void OmDEventViewQt::entry_markup(const ZaZorad& ririz, const OmDEntry& entry, bool with_repeat,
                                  OmMarkupPage& page)
{
    page.append(new OmMarkupParagraph(entry.get_summary(), 1, 0));
    page.append(new OmMarkupParagraph(entry.get_time().to_string("%C"), 3, 0));
    const OmDateRepeat& rule = entry.get_repeat();
    if (with_repeat && rule.is_repeating()) {
        std::string text = "Repeating: " + rule.to_natural(&entry);
        const std::string offset = rule.offset_to_natural();
        if (!offset.empty()) {
            text += ", End: " + offset;
        }
        page.append(new OmMarkupParagraph(text, 0, 0));
        const std::string range = rule.range_to_string(true);
        if (!range.empty()) {
            page.append(new OmMarkupParagraph("Range: " + range, 0, 0));
        }
    }
    if (const OmDPerson* person = ririz.personC().get_person_id(entry.get_person())) {
        add_link_paragraph(page, "Person: ", person->get_name(), person->get_id());
    }
    if (const OmDEntry* parent = ririz.get_dentry_id(entry.get_parent_id())) {
        add_link_paragraph(page, "Parent: ", parent->get_summary(), parent->get_id());
    }
    page.append(new OmMarkupParagraph(entry.get_text(), 0, 0));
}

int OmDEventViewQt::update_display()
{
    OM_PROPAGATE(OmDEntryViewBaseQt::update_display());
    if (m_ririz == nullptr || m_event == nullptr || m_entry == nullptr) {
        return OmErrC_ok;
    }
    OmMarkupPage page(false);
    entry_markup(*m_ririz, *m_entry, true, page);
    textBrowser->set_html(page);
    return OmErrC_ok;
}

void OmDEventViewQt::event_to_journal()
{
    if (m_event == nullptr) {
        return;
    }
    OmMessageBoxQt::question(this, &OmDEventViewQt::confirm_event, "Event to Journal",
                             "Are you sure you want to convert \"" + m_event->get_summary() +
                                 "\" to a journal?",
                             OmMessageBox::C_Yes, OmMessageBox::C_No, this);
}

void OmDEventViewQt::confirm_event(std::string option)
{
    if (m_event == nullptr || m_ririz == nullptr || option != OmMessageBox::C_Yes) {
        return;
    }
    const OmId id(m_event->get_id(), -1, -1);
    int r = m_ririz->journal().event_to_journal(id.m_id);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        r = omerrorvalue();
    }
    if (omhandle_error(r, 2) < 2) {
        // The event object is gone: this page must not show it again.
        m_event = nullptr;
        m_entry = nullptr;
        Q_EMIT go_id(id, true);
    }
}

void OmDEventViewQt::acknowledge()
{
    if (m_event == nullptr) {
        return;
    }
    m_event->acknowledge();
    // Stamped, so the acknowledgement is saved with the file.
    m_event->mark_changed(OMLOC, true);
    Q_EMIT widget_closed(OmErrC_ok);
}

void OmDEventViewQt::complete()
{
    if (m_event == nullptr) {
        return;
    }
    int r = m_event->mark_complete(OmDateUtils::now());
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        r = omerrorvalue();
    }
    if (omhandle_error(r, 2) < 2) {
        Q_EMIT widget_closed(OmErrC_ok);
    }
}

void OmDEventViewQt::anchor_clicked(QUrl url)
{
    bool ok = false;
    const int number = url.toString().toInt(&ok, 10);
    const int id = ok ? number : 0;
    if (id < 0) {
        return;
    }
    Q_EMIT go_id(OmId(id, -1, -1), false);
}

std::ostream& operator<<(std::ostream& os, const OmDEventViewQt& page)
{
    return page.dump(os, 0);
}
