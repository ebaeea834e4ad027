/*
 * Shows the prayers of one type at a time, taken from a queue of types, either as a plain list or
 * as a review. update_display rebuilds the whole window from m_type, m_review and the tree's mode,
 * so the handlers change the data or those values and then call do_refresh. fill_list does the
 * table itself and works only from its parameters, so it can fill another tree as well. In a
 * review, review_pressed opens the viewer on the prayers due, and review_finished moves on to the
 * next type or closes the window when the queue is empty.
 */
#include "omdprayerlistqt.h"

#include "omprayerformqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/number.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/omguideformqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/qt/omdentryviewdlgqt.h"
#include "RovOzazo/qt/omdentryviewqt.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/prayer/omdprayer.h"
#include "RovOzazo/ririz/prayer/omdprayerschedule.h"
#include "RovOzazo/ririz/prayer/omdprayertype.h"
#include "RovOzazo/ririz/prayer/omprayermgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <map>
#include <ostream>

namespace
{

const char* const C_PrayIcon = ":/ZiDevidOzoziv/images/32/Pray.png";
// Easily confused with C_PrayDoneIcon: this one goes with flag N, the other with flag A.
const char* const C_DonePrayIcon = ":/ZiDevidOzoziv/images/32/DonePray.png";
const char* const C_FocusIcon = ":/LibGui/images/32/Bookmark.png";
const char* const C_PrayDoneIcon = ":/ZiDevidOzoziv/images/32/PrayDone.png";
const char* const C_ReviewIcon = ":/ZiDevidOzoziv/images/32/Review.png";
const char* const C_ReviewDoneIcon = ":/ZiDevidOzoziv/images/32/ReviewDone.png";
const char* const C_ClockIcon = ":/LibGui/images/32/Clock.png";
const char* const C_ContactIcon = ":/ZiDevidOzoziv/images/32/Contact.png";

std::string number(double value, const char* format)
{
    return om_double_to_string(value, format, std::numeric_limits<double>::max());
}

// The order of the tests decides when several hold: a prayer that is in focus and was also prayed
// today gives F, not A, and one that needs prayer gives Y whatever the rest say. An empty flag
// means none applies.
const char* pray_flag(const OmDPrayer& p, const OmPrayerDay& day)
{
    if (p.needs_prayer(true, true, day)) {
        return "Y";
    }
    if (p.get_manualselected() == 2) {
        return "N";
    }
    if (p.is_focus(day)) {
        return "F";
    }
    if (p.prayed_today(day)) {
        return "A";
    }
    return "";
}

// Has to know each letter pray_flag can return. The empty flag falls through to null, which
// hide_key turns into an empty icon.
const char* pray_icon(const std::string& flag)
{
    if (flag == "Y") {
        return C_PrayIcon;
    }
    if (flag == "N") {
        return C_DonePrayIcon;
    }
    if (flag == "F") {
        return C_FocusIcon;
    }
    if (flag == "A") {
        return C_PrayDoneIcon;
    }
    return nullptr;
}

// Icons are made once: loading one per cell would dominate a long list.
const QIcon& icon_for(const char* path)
{
    // References handed out stay valid as the map grows, since std::map does not move its entries
    // and nothing is erased here.
    static std::map<std::string, QIcon> icons;
    auto it = icons.find(path);
    if (it == icons.end()) {
        it = icons.emplace(path, QIcon(path)).first;
    }
    return it->second;
}

// The flag text stays as the sort key behind the icon, too small and too
// transparent to be seen.
void hide_key(QTreeWidgetItem* row, int column, const char* icon)
{
    row->setIcon(column, icon != nullptr ? icon_for(icon) : QIcon());
    // Starts from the row's font in column 0, so only the size differs from the rest of the row.
    QFont f = row->font(0);
    f.setPointSize(2);
    row->setFont(column, f);
    row->setForeground(column, QBrush(QColor(255, 255, 255, 0)));
}

} // namespace

// Builds the widgets and takes the first type from the queue, but leaves the list empty until
// update_display runs. The types are copied, so the caller's vector is not needed afterwards.
OmDPrayerListQt::OmDPrayerListQt(ZaZorad& ririz, const std::vector<int>& types, bool review,
                                 QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_types(types.begin(), types.end()), m_review(review)
{
    setObjectName("OmDPrayerListQt");
    resize(279, 367);
    setWindowTitle("Prayer List");
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = prayerform::button_box(this, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    guideForm = new OmGuideFormQt(this);
    guideForm->setObjectName("guideForm");
    verticalLayout->addWidget(guideForm);
    reviewFrame = new QFrame(this);
    reviewFrame->setObjectName("reviewFrame");
    reviewFrame->setFrameShape(QFrame::StyledPanel);
    reviewFrame->setFrameShadow(QFrame::Raised);
    reviewFrame->setToolTip(
        "<html><head/><body><p>Shows what you are reviewing, or how many prayers of this type "
        "will be prayed each day.</p><p>The app tries to even out the number of prayers to "
        "pray, so if there are lots of a particular type of prayer, then it will pray more of "
        "them each day.</p></body></html>");
    auto* frameLayout = new QVBoxLayout(reviewFrame);
    frameLayout->setObjectName("verticalLayout_2");
    reviewLabel = new OmLabelQt(reviewFrame);
    reviewLabel->setObjectName("reviewLabel");
    reviewLabel->setWordWrap(true);
    reviewLabel->setText("Reviewing...");
    frameLayout->addWidget(reviewLabel);
    verticalLayout->addWidget(reviewFrame);
    prayerList = new OmTreeWidgetQt(this);
    prayerList->setObjectName("prayerList");
    prayerList->setRootIsDecorated(false);
    prayerList->setSortingEnabled(true);
    prayerList->setAllColumnsShowFocus(true);
    prayerList->setWordWrap(false);
    prayerList->header()->setVisible(false);
    prayerList->header()->setProperty("showSortIndicator", false);
    // Six columns and their letters only hold until the first fill, when fill_list sets its own
    // count and labels.
    prayerList->setColumnCount(6);
    prayerList->setHeaderLabels({"A", "B", "C", "D", "E", "F"});
    prayerList->setToolTip(
        "<html><head/><body><p>A list of all of this type of prayer.</p></body></html>");
    verticalLayout->addWidget(prayerList, 1);
    buttonBox = prayerform::button_box(this, "buttonBox");
    verticalLayout->addWidget(buttonBox);
    // Qt matches slots by name here, in the form on_OBJECT_SIGNAL, so the children must already
    // exist and carry their object names. Renaming prayerList would detach
    // on_prayerList_idSelected.
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
    // Sets m_type before the first update_display, which filters the list by it.
    grab_next_type();
}

// An empty list of types counts as success and opens no window, so the constructor finds a type to
// take.
int OmDPrayerListQt::start(ZaZorad& ririz, const std::vector<int>& types, bool review,
                           QWidget* parent)
{
    if (types.empty()) {
        return OmErrC_ok;
    }
    auto* window = new OmDPrayerListQt(ririz, types, review, parent);
    OM_PROPAGATE(OmWidgetMgrQt::embed(*window, false, false));
    return OmErrC_ok;
}

// Wraps the one type in a queue of length one, so a review of it ends by closing the window.
int OmDPrayerListQt::start(ZaZorad& ririz, int type, bool review, QWidget* parent)
{
    OM_PROPAGATE(start(ririz, std::vector<int>{type}, review, parent));
    return OmErrC_ok;
}

std::ostream& OmDPrayerListQt::dump(std::ostream& os, int indent) const
{
    OmDump d("PrayerListQt", os, indent);
    d.add("m_type", m_type);
    d.add("m_review", m_review);
    d.write();
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

// Run by the constructor with false, which leaves out the base class defaults. The signal
// connections use Qt::UniqueConnection, so running it again does not make one signal call its
// handler twice.
void OmDPrayerListQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    if (OmButtonBoxQt* row = buttonBox->set_link(mButtonBox)) {
        prayerList->multiselect_buttons(*row);
    }
    buttonBox->add_close(this, &OmDPrayerListQt::close_pressed, "", true);
    m_startReviewButton =
        buttonBox->add_button("Start Review", "Start reviewing the prayers.", true, true, this,
                              &OmDPrayerListQt::review_pressed, "Shift+R");
    // Its label reads whole at any font: the row's common minimum would let
    // the narrow window squeeze it below its text; the window grows instead.
    m_startReviewButton->setMinimumWidth(0);
    m_reviewButton =
        buttonBox->add_button(C_ReviewIcon, "Review the selected prayers.", true, false, this,
                              &OmDPrayerListQt::mark_review, "Ctrl+Shift+R");
    m_prayButton = buttonBox->add_button(C_PrayIcon, "Pray for the selected prayers.", true, false,
                                         this, &OmDPrayerListQt::mark_pray, "Ctrl+Shift+Y");
    m_addButton = buttonBox->add_button(":/LibGui/images/32/Add.png", "Add a new prayer.", true,
                                        false, this, &OmDPrayerListQt::add_pressed, "Ctrl+I");
    m_deleteButton =
        buttonBox->add_button(":/LibGui/images/32/Delete.png", "Delete the selected prayer.", true,
                              false, this, &OmDPrayerListQt::delete_multi, "Del");
    buttonBox->add_help(this, "prayer_list.html",
                        "This page shows a list of prayers for a prayer type.");
    // These are the positions fill_list gives the columns: 2 is Rev in a review, 4 is the title in
    // the plain list. Once a fill finds rows, it sorts by a column of its own choice.
    if (m_review) {
        prayerList->sortItems(2, Qt::DescendingOrder);
    } else {
        prayerList->sortItems(4, Qt::AscendingOrder);
    }
    prayerList->m_colSpec.set_widget(true, false, false, 0, 10000, false, false, 0, 10000);
    prayerList->m_colSpec.clear();
    // The state columns keep the widths the filler gives them and the title
    // (column 4 in both modes) takes the rest: sized to their hidden sort
    // keys they left the title no width at all in a narrow window.
    for (int i = 0; i < 6; ++i) {
        prayerList->m_colSpec.add(i >= 4, false, i >= 4 ? 60 : 0, 10000);
    }
    prayerList->add_menu(true, true, false);
    connect(prayerList, &OmTreeWidgetQt::delete_item, this, &OmDPrayerListQt::delete_pressed,
            Qt::UniqueConnection);
    connect(prayerList, &OmTreeWidgetQt::edit_item, this, &OmDPrayerListQt::edit_pressed,
            Qt::UniqueConnection);
    // update_display picks the visible buttons by the tree's mode, so a change of mode needs a
    // full refresh.
    connect(prayerList, &OmTreeWidgetQt::mode_changed, this, &OmDPrayerListQt::do_refresh,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::swipe_right, this, &OmDPrayerListQt::close_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::reject_dialog, this, &OmDPrayerListQt::close_pressed,
            Qt::UniqueConnection);
}

// Fills any tree with the prayers that match person and type; a negative value for either means no
// filter on it. The flags choose the optional columns, and the title always comes last. The labels
// are gathered here in the same order in which the texts are pushed for each row below, so a new
// column must go into both sequences at the same place.
int OmDPrayerListQt::fill_list(OmTreeWidgetQt& tree, const ZaZorad& ririz, int person, int type,
                               bool tick, bool withPerson, bool typeColumn, bool reviewColumn,
                               bool prayColumn, bool scoreColumn, bool baseColumn)
{
    tree.start_refill();
    const OmPrayerMgr& mgr = ririz.prayerC();
    QStringList labels;
    if (tick) {
        labels << "";
    }
    // The position is read before the label is added, so it is the index the column is about to
    // get. An absent column has -1, which the code for each row tests before setting an icon or
    // colour.
    const int baseCol = baseColumn ? labels.size() : -1;
    if (baseColumn) {
        labels << "Base";
    }
    const int scoreCol = scoreColumn ? labels.size() : -1;
    if (scoreColumn) {
        labels << "Score";
    }
    const int revCol = reviewColumn ? labels.size() : -1;
    if (reviewColumn) {
        labels << "Rev";
    }
    const int prayCol = prayColumn ? labels.size() : -1;
    if (prayColumn) {
        labels << "Pray";
    }
    const int typeCol = typeColumn ? labels.size() : -1;
    if (typeColumn) {
        labels << "Type";
    }
    // From update_display a review gives Base, Score, Rev, Pray and title, and the plain list
    // gives tick, Base, Score, Pray and title. The title is at index 4 both times, which
    // set_defaults counts on.
    const int titleCol = labels.size();
    labels << QString::fromStdString(mgr.type_name_for_id(type));
    tree.setColumnCount(labels.size());
    tree.setHeaderLabels(labels);
    tree.header()->setVisible(true);
    // The state columns get their widths below and the title column
    // stretches, so sizing the columns to their contents need only look at
    // the rows in view, not at a thousand rows of each column.
    tree.header()->setResizeContentsPrecision(0);

    const OmPersonMgr& people = ririz.personC();
    // One reading of the clock for the whole list.
    const OmPrayerDay day = OmPrayerDay::current();
    // Stays at -1 when no prayer matches, and the tree is then not sorted again.
    int sortColumn = -1;
    const int n = mgr.get_nprayers();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        const OmDPrayer* p = mgr.get_prayer_no(i);
        if (p == nullptr || (person >= 0 && p->get_person() != person) ||
            (type >= 0 && p->get_type() != type)) {
            continue;
        }
        // A prayer on a repeating schedule shows no urgency or score; its cells stay blank and get
        // a clock icon further down.
        const bool repeating = p->get_schedule().get_repeat().is_repeating();
        std::vector<std::string> texts;
        if (tick) {
            texts.emplace_back();
        }
        if (baseColumn) {
            texts.push_back(repeating ? std::string()
                                      : number(p->get_schedule().get_urgency(), "%5.0f"));
        }
        if (scoreColumn) {
            texts.push_back(repeating ? std::string() : number(p->get_score(day), "%5.0f"));
        }
        const char* revIcon = nullptr;
        if (reviewColumn) {
            // Rows sort as text, so the score is padded with zeros: 3.25 becomes 003.25000 and
            // 12.5 becomes 012.50000, which compare as the numbers do. That holds for scores from
            // 0 to below 1000. The R or D put in front groups the rows: sorted descending, prayers
            // due for review come first, then those reviewed today, then the rest.
            const std::string key = number(p->get_score(day), "%09.5f");
            if (p->needs_review(day)) {
                texts.push_back("R" + key);
                revIcon = C_ReviewIcon;
            } else if (p->reviewed_today(day)) {
                texts.push_back("D" + key);
                revIcon = C_ReviewDoneIcon;
            } else {
                texts.push_back(key);
            }
        }
        const std::string flag = prayColumn ? pray_flag(*p, day) : "";
        if (prayColumn) {
            texts.push_back(flag);
        }
        if (typeColumn) {
            texts.push_back(mgr.type_name_for_id(p->get_type()));
        }
        texts.push_back(withPerson
                            ? people.person_name_for_id(p->get_person()) + ": " + p->get_summary()
                            : p->get_summary());
        while (texts.size() < 7) {
            texts.emplace_back();
        }
        texts.emplace_back();
        // Rows are filled before they join the tree: a row in the tree tells
        // the view of every cell set, which dominated filling a long list.
        auto* row = new QTreeWidgetItem();
        tree.fill_item(row, p->get_ids(-1), false, texts);
        rows.append(row);
        // The texts in these two columns are keys, so they are hidden behind icons; the prayer's
        // own text in the title column is left alone.
        if (revCol >= 0) {
            hide_key(row, revCol, revIcon);
        }
        if (prayCol >= 0) {
            hide_key(row, prayCol, pray_icon(flag));
        }
        if (repeating && baseCol >= 0) {
            row->setIcon(baseCol, icon_for(C_ClockIcon));
        }
        if (scoreCol >= 0) {
            if (repeating) {
                row->setIcon(scoreCol, icon_for(C_ClockIcon));
            }
            // Yellow marks an urgent prayer, and it shows only when the score column is present.
            if (p->get_urgent()) {
                row->setBackground(scoreCol, QBrush(QColor(255, 255, 0)));
            }
        }
        if (p->get_contact()) {
            row->setIcon(titleCol, icon_for(C_ContactIcon));
        }
        if (revCol >= 0) {
            sortColumn = revCol;
        } else if (baseCol >= 0 && repeating) {
            sortColumn = baseCol;
        } else if (scoreCol >= 0) {
            sortColumn = scoreCol;
        } else if (typeCol >= 0) {
            sortColumn = typeCol;
        }
    }
    // Adds all rows in one call, and from here the tree owns them.
    tree.addTopLevelItems(rows);
    // Only while the tree has no mode column yet, so a later refill does not throw the user out of
    // the mode chosen since.
    if (tick && tree.get_mode_column() < 0) {
        tree.set_mode(0, 0);
    }
    if (sortColumn >= 0) {
        tree.sortItems(sortColumn, Qt::DescendingOrder);
    }
    tree.complete_refill();
    // The state columns take what their icons and numbers need, so the
    // title stays in sight in a narrow window.
    const QFontMetrics metrics(tree.font());
    // Starts at 1 when there is a tick column, leaving that column's width alone, and stops before
    // the title. A label 15 pixels wide would give 31 and is raised to 36; one of 40 gives 56.
    for (int c = tick ? 1 : 0; c < titleCol; ++c) {
        const int label = metrics.horizontalAdvance(labels[c]) + 16;
        tree.setColumnWidth(c, std::max(label, 36));
    }
    return OmErrC_ok;
}

// The count for the type selects the sentence: above zero it is a daily number, zero means not
// prayed daily, and below zero leaves only the fixed schedules. For a type named Friend, 3 gives
// "Will pray 3 Friends each day." and 1 gives "Will pray 1 Friend each day."; a name that already
// ends in s gets no second one.
std::string OmDPrayerListQt::review_text() const
{
    const std::string name = m_ririz.prayerC().type_name_for_id(m_type);
    if (m_review) {
        return "Reviewing " + name;
    }
    const int n = m_ririz.prayerC().number_to_pray(m_type);
    if (n > 0) {
        std::string text = "Will pray " + std::to_string(n) + " " + name;
        const bool ends_s = !text.empty() && text.back() == 's';
        if (!ends_s && n != 1) {
            text += "s";
        }
        return text + " each day.";
    }
    if (n == 0) {
        return "The " + name + " prayers are not prayed each day.";
    }
    return "Only " + name + " prayers that have a fixed schedule will be prayed.";
}

int OmDPrayerListQt::update_display()
{
    // Fixing the viewport to the tree's width before the window is laid
    // out would leave a sliver of list, so it is left to the layout.
    OM_PROPAGATE(fill_list(*prayerList, m_ririz, -1, m_type, !m_review, true, false, m_review, true,
                           true, true));
    // Read after the fill, because fill_list may set the mode itself. Outside mode 0 the buttons
    // that act on ticked prayers replace the Add button.
    const bool plain = prayerList->get_mode() == 0;
    m_prayButton->setVisible(!plain);
    m_reviewButton->setVisible(!plain);
    m_deleteButton->setVisible(!plain);
    m_addButton->setVisible(plain);
    if (guideForm->is_shown("prayer_guide_list.html")) {
        guideForm->hide();
    } else {
        guideForm->initialise("prayer_guide_list.html", true);
        guideForm->setMinimumHeight(260);
        // The guide's height comes on top of what the list needs: at the
        // starting size it would leave two rows of list.
        constexpr int C_RoomForGuide = 567;
        // isHidden is false for a child that merely waits for its window to be shown, whereas
        // isVisible would also be false then and the window would not grow. A window at the
        // starting height of 367 goes to 567; a taller one keeps its size.
        if (!guideForm->isHidden() && height() < C_RoomForGuide) {
            resize(width(), C_RoomForGuide);
        }
    }
    // Set on each refresh, since mark_review can turn an open plain list into a review.
    m_startReviewButton->setVisible(m_review);
    reviewFrame->show();
    reviewLabel->setText(QString::fromStdString(review_text()));
    return OmErrC_ok;
}

// Moves the front of the queue into m_type; with an empty queue the current type stays. In a
// review the type is marked when it comes up, not when its prayers have been gone through, so
// closing early leaves it marked.
int OmDPrayerListQt::grab_next_type()
{
    if (m_types.empty()) {
        return OmErrC_ok;
    }
    m_type = m_types.front();
    m_types.pop_front();
    if (m_review) {
        if (OmDPrayerType* t = m_ririz.prayer().edit_type_id(m_type)) {
            t->mark_review();
        }
    }
    return OmErrC_ok;
}

void OmDPrayerListQt::close_pressed()
{
    if (!is_closing()) {
        dialog_done(OmErrC_okCancel, false);
    }
}

void OmDPrayerListQt::do_refresh()
{
    omhandle_error(update_display(), 2);
}

// Hands the viewer the ids of the whole list and the position of the chosen one, not just a single
// prayer.
void OmDPrayerListQt::on_prayerList_idSelected()
{
    const OmId id = prayerList->m_selected.first();
    OmIdList ids = prayerList->get_ids();
    const int value =
        OmDEntryViewDlgQt::start(m_ririz, ids, ids.index_of(id), true, OmSlotQt(), this);
    if (omhandle_error(value, 2) <= 1) {
        do_refresh();
    }
}

void OmDPrayerListQt::edit_pressed()
{
    const int value =
        OmDEntryEditQt::start(m_ririz, prayerList->m_selected.first_id(), true, OmSlotQt(), this);
    if (omhandle_error(value, 2) < 2) {
        do_refresh();
    }
}

void OmDPrayerListQt::add_pressed()
{
    // The 1 is the code Qt's SLOT macro puts before a signature. The slot is named in a string, so
    // the compiler will not notice if do_refresh is renamed.
    const int value = OmDEntryEditQt::start_prayer(m_ririz, -1, m_type, -1, true,
                                                   OmSlotQt(this, "1do_refresh()"), this);
    if (omhandle_error(value, 2) < 2) {
        do_refresh();
    }
}

// Deletes nothing itself: the question carries the prayer's id, and confirm_delete acts on the
// answer.
void OmDPrayerListQt::delete_pressed()
{
    const OmDPrayer* p = m_ririz.prayerC().get_prayer_id(prayerList->m_selected.first_id());
    if (p == nullptr) {
        return;
    }
    OmMessageBoxQt::question(p->get_ids(-1), this, &OmDPrayerListQt::confirm_delete,
                             "Delete Prayer",
                             "Are you sure you want to delete \"" + p->get_summary() + "\"?",
                             OmMessageBox::C_Yes, OmMessageBox::C_No, this);
}

void OmDPrayerListQt::confirm_delete(std::string option, OmId id)
{
    if (option != OmMessageBox::C_Yes) {
        return;
    }
    // Looked up afresh by id, since the prayer may have gone while the question was open; in that
    // case there is nothing to do.
    const OmDPrayer* p = m_ririz.prayerC().get_prayer_id(id.m_id);
    if (p == nullptr) {
        return;
    }
    if (omhandle_error(m_ririz.prayer().delete_prayer(*p), 2) < 2) {
        do_refresh();
    }
}

void OmDPrayerListQt::delete_multi()
{
    // Takes the ticked ids as they are now, so the number in the question matches the list that
    // goes with it to confirm_delete_prayer.
    const OmIdList ids = prayerList->m_ticked;
    OmMessageBoxQt::question(ids, this, &OmDPrayerListQt::confirm_delete_prayer, "Delete Prayer",
                             "Are you sure you want to delete " + std::to_string(ids.size()) +
                                 " prayers?",
                             OmMessageBox::C_Yes, OmMessageBox::C_No, this);
}

// Works from the ids it is given and not from the tree's ticks, as the tree is refilled after each
// deletion. Any answer other than Yes deletes nothing but still returns the list to mode 0.
void OmDPrayerListQt::confirm_delete_prayer(std::string option, OmIdList ids)
{
    if (option == OmMessageBox::C_Yes) {
        for (const OmId& id : ids) {
            const OmDPrayer* p = m_ririz.prayerC().get_prayer_id(id.m_id);
            if (p == nullptr) {
                continue;
            }
            // Stops at the first result above 1. If the second of three deletions fails, the first
            // prayer is gone, the third is untouched, and the list stays in its current mode
            // because the lines after the loop are skipped.
            if (omhandle_error(m_ririz.prayer().delete_prayer(*p), 2) > 1) {
                return;
            }
            if (omhandle_error(update_display(), 2) > 1) {
                return;
            }
        }
    }
    prayerList->set_mode(0, 0);
    do_refresh();
}

// Marks each ticked prayer as needing review and also selects it by hand, then turns this window
// into a review. Ids whose prayer no longer exists are passed over.
void OmDPrayerListQt::mark_review()
{
    OmPrayerMgr& mgr = m_ririz.prayer();
    for (const OmId& id : prayerList->m_ticked) {
        if (OmDPrayer* p = mgr.edit_prayer_id(id.m_id)) {
            p->mark_needs_review();
            mgr.set_manualselected(1, *p);
        }
    }
    // Has to be set before the refresh, which reads it to choose the columns, the Start Review
    // button and the text above the list. Types taken from the queue after this are marked as
    // reviewed too.
    m_review = true;
    prayerList->set_mode(0, 0);
    do_refresh();
}

// Like mark_review, but it only sets the manual selection to 1 and leaves the window as it is. The
// value 2 is the one pray_flag reports as N.
void OmDPrayerListQt::mark_pray()
{
    OmPrayerMgr& mgr = m_ririz.prayer();
    for (const OmId& id : prayerList->m_ticked) {
        if (OmDPrayer* p = mgr.edit_prayer_id(id.m_id)) {
            mgr.set_manualselected(1, *p);
        }
    }
    prayerList->set_mode(0, 0);
    do_refresh();
}

// Goes through the prayers due for review in the current type. With none due it carries on at once
// as if the viewer had finished, so the user is not shown an empty one.
void OmDPrayerListQt::review_pressed()
{
    OmIdList ids = m_ririz.prayerC().review_list(m_type);
    if (ids.size() == 0) {
        review_finished();
        return;
    }
    // An extra entry that is no prayer but an option for the viewer. It is added after the size
    // test, which would otherwise never find the list empty.
    ids.add(OmDEntryViewQt::C_AlwaysArrows);
    omhandle_error(
        OmDEntryViewDlgQt::start(m_ririz, ids, 0, true, OmSlotQt(this, "1review_finished()"), this),
        2);
}

// For a window opened on types 4 and 9, the constructor takes 4, the first call here moves on to
// 9, and the second finds the queue empty and closes the window.
void OmDPrayerListQt::review_finished()
{
    // The viewer may report back when this window is already closing, and it must not be closed
    // twice or refilled then.
    if (is_closing()) {
        return;
    }
    if (m_types.empty()) {
        dialog_done(OmErrC_ok, false);
        return;
    }
    grab_next_type();
    do_refresh();
}

std::ostream& operator<<(std::ostream& os, const OmDPrayerListQt& dialog)
{
    return dialog.dump(os, 0);
}
