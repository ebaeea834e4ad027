#include "omdprayerprayqt.h"

#include "omprayerformqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDatabase/qt/omdbmanagerqt.h"
#include "LibDatabase/qt/omnotestoolbarqt.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/framework/omapplicationqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/qt/omdentryviewdlgqt.h"
#include "RovOzazo/ririz/prayer/omdprayer.h"
#include "RovOzazo/ririz/prayer/omdprayertype.h"
#include "RovOzazo/ririz/prayer/omprayerdelay.h"
#include "RovOzazo/ririz/prayer/omprayermgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QCursor>
#include <QFrame>
#include <QToolTip>
#include <QVBoxLayout>

#include <ostream>

namespace
{

const char* const C_PrevIcon = ":/LibGui/images/32/Previous.png";
const char* const C_PrevTip = "Go back to the last prayer.";
const char* const C_CloseTip = "Close and finish praying later.";
const char* const C_Checked = "QPushButton:Checked { background: lightgreen; border: none; }";

} // namespace

OmDPrayerPrayQt::OmDPrayerPrayQt(ZaZorad& ririz, OmIdList& ids, int index, bool immediate,
                                 int maxCount, QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_ids(ids)
{
    setObjectName("OmDPrayerPrayQt");
    resize(426, 572);
    setWindowTitle("Prayer View");
    verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName("verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    mButtonBox = prayerform::button_box(this, "mButtonBox");
    verticalLayout_2->addWidget(mButtonBox);
    mainFrame = new QFrame(this);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    mainFrame->setStyleSheet("QFrame { background: white; }");
    verticalLayout = new QVBoxLayout(mainFrame);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(2);
    verticalLayout->setContentsMargins(20, 20, 20, 20);
    prayerField = new OmTextBrowserQt(mainFrame);
    prayerField->setObjectName("prayerField");
    prayerField->setFocusPolicy(Qt::NoFocus);
    prayerField->setToolTip(
        "<html><head/><body><p>The details (and history) of the prayer.</p></body></html>");
    verticalLayout->addWidget(prayerField);
    createdLabel = new OmLabelQt(mainFrame);
    createdLabel->setObjectName("createdLabel");
    QFont small = createdLabel->font();
    small.setPointSize(10);
    createdLabel->setFont(small);
    createdLabel->setText("Created:");
    verticalLayout->addWidget(createdLabel);
    verticalLayout_2->addWidget(mainFrame);
    xButtonBox = prayerform::button_box(this, "xButtonBox");
    verticalLayout_2->addWidget(xButtonBox);
    buttonBox = prayerform::button_box(this, "buttonBox");
    verticalLayout_2->addWidget(buttonBox);
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
    m_immediate = immediate;
    m_maxCount = maxCount;
    m_index = index;
    if (m_ids.size() < m_maxCount) {
        m_maxCount = m_ids.size();
    }
    if (immediate) {
        allow_timer_expired();
    }
    reset_allow_timer();
}

int OmDPrayerPrayQt::start(ZaZorad& ririz, OmIdList& ids, int index, bool immediate, int maxCount,
                           QWidget* parent)
{
    if (ids.size() == 0) {
        return OmErrC_ok;
    }
    auto* window = new OmDPrayerPrayQt(ririz, ids, index, immediate, maxCount, parent);
    if (index >= 1) {
        if (auto* below = qobject_cast<OmDPrayerPrayQt*>(parent)) {
            connect(window, &OmDialogQt::finished_closing, below, &OmDPrayerPrayQt::recent_closed);
        }
    }
    OM_PROPAGATE(OmWidgetMgrQt::embed(*window, true, index >= 1));
    return OmErrC_ok;
}

int OmDPrayerPrayQt::start_type(ZaZorad& ririz, int type, bool immediate, int maxCount,
                                QWidget* parent)
{
    OmIdList ids = ririz.prayerC().prayer_list(type);
    OM_PROPAGATE(start(ririz, ids, 0, immediate, maxCount, parent));
    return OmErrC_ok;
}

int OmDPrayerPrayQt::start_types(ZaZorad& ririz, const std::vector<int>& types, bool immediate,
                                 int maxCount, QWidget* parent)
{
    OmIdList ids = ririz.prayerC().prayer_list(types);
    OM_PROPAGATE(start(ririz, ids, 0, immediate, maxCount, parent));
    return OmErrC_ok;
}

std::ostream& OmDPrayerPrayQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDPrayerPrayQt", os, indent);
    d.add("m_immediate", m_immediate);
    d.add("m_maxCount", m_maxCount);
    d.write();
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmDPrayerPrayQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    m_index = 0;
    m_immediate = false;
    m_maxCount = -1;
    buttonBox->set_link(mButtonBox);
    buttonBox->set_button_width(60);
    connect(this, &OmDialogQt::swipe_left, this, &OmDPrayerPrayQt::next_pressed,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    connect(this, &OmDialogQt::swipe_right, this, &OmDPrayerPrayQt::prev_pressed,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    connect(this, &OmDialogQt::reject_dialog, this, &OmDPrayerPrayQt::back_pressed,
            Qt::UniqueConnection);
    m_focusTimer.setSingleShot(true);
    connect(&m_focusTimer, &QTimer::timeout, this, &OmDPrayerPrayQt::focus_timer,
            Qt::UniqueConnection);
    m_allowTimer.setSingleShot(true);
    connect(&m_allowTimer, &QTimer::timeout, this, &OmDPrayerPrayQt::allow_timer_expired,
            Qt::UniqueConnection);
    OmWindowQt::set_background_image(*this, ":/ZiDevidOzoziv/images/original/Clouds.png");
    OmWindowQt::set_background_colour(*mainFrame, "rgba(255,255,255,0)");
    OmWindowQt::set_background_colour(*buttonBox, "rgba(255,255,255,150)");
    OmWindowQt::set_background_colour(*mButtonBox, "rgba(255,255,255,150)");
    OmWindowQt::set_background_colour(*prayerField, "rgba(255,255,255,150)");
}

OmDPrayer* OmDPrayerPrayQt::prayer() const
{
    if (m_index < 0 || m_index >= m_ids.size()) {
        return nullptr;
    }
    return m_ririz.prayer().edit_prayer_id(m_ids[m_index].m_id);
}

int OmDPrayerPrayQt::limit() const
{
    const int n = m_ids.size();
    return (m_maxCount > 0 && m_maxCount < n) ? m_maxCount : n;
}

void OmDPrayerPrayQt::reset_allow_timer()
{
    if (m_immediate) {
        m_allowed = !m_recordFailed;
        return;
    }
    m_allowed = false;
    m_allowTimer.start(om_clamp_prayer_delay(m_ririz.prayerC().get_delay()) * 1000);
}

void OmDPrayerPrayQt::allow_timer_expired()
{
    // The prayer counts as prayed only once it is recorded: a failed
    // recording is shown and the window keeps waiting.
    if (omhandle_error(mark_prayer(), 2) > 1) {
        m_recordFailed = true;
        m_allowed = false;
        omhandle_error(update_display(), 2);
        return;
    }
    m_recordFailed = false;
    m_allowed = true;
    omhandle_error(update_display(), 2);
}

int OmDPrayerPrayQt::mark_prayer()
{
    OmDPrayer* p = prayer();
    if (p == nullptr) {
        return OmErrC_ok;
    }
    const OmDPrayerType* type = m_ririz.prayerC().get_type_id(p->get_type());
    if (type == nullptr) {
        return OmErrC_ok;
    }
    const int id = p->get_id();
    OM_PROPAGATE(m_ririz.edit_object(id, false, -1));
    m_ririz.prayer().mark_prayed(type->get_maxscore(), *p);
    const int c = m_ririz.commit_object(id, "Prayed");
    if (isomwarn(c)) {
        // Leave no edit open behind a failed commit.
        const int kept = omerrorvalue();
        omsysinfo_append(OMLOC);
        m_ririz.revert_object(id);
        return kept;
    }
    return OmErrC_ok;
}

void OmDPrayerPrayQt::add_action_buttons(OmButtonBoxQt* row, bool wide)
{
    OmDPrayer* p = prayer();
    reprayButton = row->add_button(":/ZiDevidOzoziv/images/32/Pray.png",
                                   "Mark this prayer to pray again later.", false, false, this,
                                   &OmDPrayerPrayQt::repray_pressed, "Shift+Y");
    if (p != nullptr && p->needs_prayer(false, true)) {
        reprayButton->setStyleSheet("QPushButton { background: lightgreen; border: none; }");
    }
    focusButton = row->add_button(m_focusTimer.isActive() ? ":/LibGui/images/32/Clock.png"
                                                          : ":/LibGui/images/32/Bookmark.png",
                                  "Enable/disable focus for this prayer.", false, false, this,
                                  &OmDPrayerPrayQt::focus_pressed, "Shift+F");
    contactButton = row->add_button(":/ZiDevidOzoziv/images/32/Contact.png",
                                    "Enable/disable person contact for this prayer.", false, false,
                                    this, &OmDPrayerPrayQt::contact_pressed, "Shift+E");
    for (OmButtonQt* b : {focusButton, contactButton}) {
        b->setCheckable(true);
        b->setStyleSheet(C_Checked);
    }
    focusButton->setChecked(p != nullptr && p->is_focus());
    contactButton->setChecked(p != nullptr && p->get_contact());
    reviewButton = row->add_button(":/ZiDevidOzoziv/images/32/Review.png",
                                   "Review this prayer after you have finished praying.", true,
                                   wide, this, &OmDPrayerPrayQt::review_pressed, "Shift+R");
    row->add_button(":/LibGui/images/32/Edit.png", "Edit this prayer.", true, false, this,
                    &OmDPrayerPrayQt::edit_pressed, "Ctrl+E");
    row->add_button(":/LibGui/images/32/Forward.png", "Expand the details of this prayer.", true,
                    false, this, &OmDPrayerPrayQt::expand_pressed, "Shift+X");
    row->add_button(":/LibGui/images/32/Jot.png", "Add a quick note.", true, false, this,
                    &OmDPrayerPrayQt::quick_note, "J");
}

int OmDPrayerPrayQt::update_display()
{
    OmDPrayer* p = prayer();
    if (p == nullptr) {
        return OmErrC_ok;
    }
    prayerField->setHtml(QString::fromStdString(m_ririz.prayerC().get_text(*p, true)));
    buttonBox->clear();
    xButtonBox->clear();
    nextButton = prevButton = reprayButton = focusButton = contactButton = reviewButton = nullptr;
    if (!m_allowed) {
        xButtonBox->hide();
        prevButton = buttonBox->add_button(C_PrevIcon, C_PrevTip, false, true, this,
                                           &OmDPrayerPrayQt::prev_pressed, "Left");
        buttonBox->add_close(this, &OmDPrayerPrayQt::back_pressed, C_CloseTip, true);
    } else {
        const bool wide = buttonBox->width() > 500;
        OmButtonBoxQt* actions = wide ? buttonBox : xButtonBox;
        xButtonBox->setVisible(!wide);
        nextButton =
            buttonBox->add_button(":/LibGui/images/32/Next.png", "Go to the next prayer.", true,
                                  true, this, &OmDPrayerPrayQt::next_pressed, "Right");
        prevButton = buttonBox->add_button(C_PrevIcon, C_PrevTip, true, false, this,
                                           &OmDPrayerPrayQt::prev_pressed, "Left");
        add_action_buttons(actions, wide);
        if (!wide) {
            buttonBox->add_spacer(true);
        }
        buttonBox->add_close(this, &OmDPrayerPrayQt::back_pressed, C_CloseTip, false);
    }
    buttonBox->add_help(this, "prayer_view.html", "This page views a prayer in prayer mode.");
    const int total = m_maxCount < 1 ? m_ids.size() : m_maxCount;
    std::string created = std::to_string(m_index + 1) + "/" + std::to_string(total);
    const OmDate& stamp = p->get_create_time();
    if (stamp.is_ok()) {
        created += "  Created: " + stamp.to_string("%c");
    }
    createdLabel->setText(QString::fromStdString(created));
    return OmErrC_ok;
}

void OmDPrayerPrayQt::next_pressed()
{
    if (!m_allowed || is_closing()) {
        return;
    }
    if (m_index < limit() - 1) {
        omhandle_error(start(m_ririz, m_ids, m_index + 1, m_immediate, m_maxCount, this), 2);
    } else {
        back_pressed();
    }
}

void OmDPrayerPrayQt::prev_pressed()
{
    if (!is_closing()) {
        dialog_done(OmErrC_ok, false);
    }
}

void OmDPrayerPrayQt::back_pressed()
{
    if (is_closing()) {
        return;
    }
    if (omhandle_error(m_ririz.complete_operation("Prayed Prayer"), 2) <= 1) {
        dialog_done(OmErrC_okFinished, false);
    }
}

void OmDPrayerPrayQt::recent_closed(int result)
{
    if (result == OmErrC_ok || is_closing()) {
        return;
    }
    if (signal_receivers(SIGNAL(finished_closing(int))) == 0) {
        dialog_done(OmErrC_okCancel, true);
    } else {
        Q_EMIT finished_closing(result);
    }
}

void OmDPrayerPrayQt::repray_pressed()
{
    if (OmDPrayer* p = prayer()) {
        p->set_manualselected(1, 1, false);
    }
    next_pressed();
}

void OmDPrayerPrayQt::focus_pressed()
{
    OmDPrayer* p = prayer();
    if (p == nullptr) {
        return;
    }
    if (!p->is_focus()) {
        p->set_focus(m_ririz.prayerC().get_focus_end(), false);
        m_focusTimer.start(1500);
    } else if (m_focusTimer.isActive()) {
        m_focusTimer.stop();
        const OmDate start = OmDateUtils::read_date("Now +6Hours 23:59", nullptr, nullptr);
        OmDateTimeSelectQt::find_date(this, &OmDPrayerPrayQt::focus_set, true, start, this);
    } else {
        p->clear_focus();
        next_pressed();
    }
    update_display();
}

void OmDPrayerPrayQt::focus_timer()
{
    update_display();
    next_pressed();
}

void OmDPrayerPrayQt::focus_set(OmDate date)
{
    OmDPrayer* p = prayer();
    if (p == nullptr || !date.is_ok()) {
        return;
    }
    p->set_focus(date, false);
    update_display();
    next_pressed();
}

void OmDPrayerPrayQt::contact_pressed()
{
    if (OmDPrayer* p = prayer()) {
        m_ririz.prayer().set_contact(!p->get_contact(), *p);
    }
    update_display();
}

void OmDPrayerPrayQt::review_pressed()
{
    if (OmDPrayer* p = prayer()) {
        const int id = p->get_id();
        if (omhandle_error(m_ririz.edit_object(id, false, -1), 2) > 1) {
            return;
        }
        p->mark_needs_review();
        if (omhandle_error(m_ririz.commit_object(id, "Mark Review"), 2) > 1) {
            m_ririz.revert_object(id);
            return;
        }
        if (qobject_cast<QWidget*>(sender()) != nullptr) {
            QToolTip::showText(QCursor::pos(), "Marked for review", nullptr, QRect(), 2000);
        }
    }
    next_pressed();
    update_display();
}

void OmDPrayerPrayQt::edit_pressed()
{
    if (OmDPrayer* p = prayer()) {
        OmDEntryEditQt::start(m_ririz, p->get_id(), true, OmSlotQt(), this);
    }
}

void OmDPrayerPrayQt::expand_pressed()
{
    if (OmDPrayer* p = prayer()) {
        OmDEntryViewDlgQt::start(m_ririz, OmId(p->get_id(), -1, -1), true, OmSlotQt(), this);
    }
}

void OmDPrayerPrayQt::quick_note()
{
    if (!has_omapplicationqt()) {
        return;
    }
    auto* window = dynamic_cast<OmDBManagerQt*>(omapplicationqt()->get_window_db(m_ririz));
    if (window != nullptr && window->get_notes_toolbar() != nullptr) {
        window->get_notes_toolbar()->add_note(parentWidget() != nullptr ? parentWidget()->window()
                                                                        : nullptr);
    }
}

void OmDPrayerPrayQt::cancel_pressed()
{
    OmDPrayer* p = prayer();
    if (p == nullptr) {
        return;
    }
    const int id = p->get_id();
    if (omhandle_error(m_ririz.edit_object(id, false, -1), 2) > 1) {
        return;
    }
    m_ririz.prayer().set_manualselected(1, *p);
    if (omhandle_error(m_ririz.commit_object(id, "Prayed"), 2) <= 1) {
        back_pressed();
    }
}

std::ostream& operator<<(std::ostream& os, const OmDPrayerPrayQt& dialog)
{
    return dialog.dump(os, 0);
}
