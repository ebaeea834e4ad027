/*
 * Keeps the current notifications in display order and works out what appeared and what went since
 * the last pass. A whole pass calls reset and then add for each item; a partial one calls
 * begin_partial and then refresh_range for the stretches that changed. The differences wait in two
 * queues, emptied by pop_new and pop_removed. Sorting is put off until settle, which readers of
 * the order call first. The indexes hold pointers to items owned by the lists, so each change to a
 * list must be made in its index too.
 */
#include "omnotifylist.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/param/omparam.h"
#include "LibCore/textstr/number.h"
#include "LibDate/date/omdateutils.h"

#include <algorithm>
#include <functional>
#include <ostream>

const char* const OmNotifyList::C_SystemTraySetting = "UseSystemTray";

OmNotifyList::OmNotifyList()
{
    set_defaults(true);
}

namespace
{
using NewItems = std::deque<std::unique_ptr<OmNotifyItem>>;

NewItems copy_items(const NewItems& items)
{
    // The unique_ptr elements cannot be copied, so each item is cloned.
    NewItems out;
    for (const auto& item : items) {
        out.push_back(std::make_unique<OmNotifyItem>(*item));
    }
    return out;
}

bool same_items(const NewItems& a, const NewItems& b)
{
    // Compares the items, not their addresses; passing both ends makes queues of different length
    // unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return *x == *y; });
}

// Descending priority, then the order a whole pass offers them in.
bool goes_before(const OmNotifyItem* a, const OmNotifyItem* b)
{
    if (a->get_priority() != b->get_priority()) {
        return a->get_priority() > b->get_priority();
    }
    // Strict, so no item goes before itself, as std::stable_sort and std::upper_bound require.
    return a->get_order() < b->get_order();
}
} // namespace

OmNotifyList::OmNotifyList(const OmNotifyList& other)
    : m_scheduled(other.m_scheduled), m_scheme(other.m_scheme), m_snooze(other.m_snooze),
      m_trayIcon(other.m_trayIcon), m_useTray(other.m_useTray),
      m_notification(other.m_notification), m_unsorted(other.m_unsorted),
      m_previous(other.m_previous), m_new(copy_items(other.m_new)), m_lastOrder(other.m_lastOrder),
      m_sawFuture(other.m_sawFuture)
{
    // Appending in the other list's order keeps the sequence, while push_removed numbers the
    // entries afresh and indexes them.
    for (const Gone& gone : other.m_removed) {
        push_removed(new OmNotifyItem(*gone.item));
    }
    // The indexes cannot be copied: their pointers would lead to the other list's items.
    index_lists();
}

OmNotifyList& OmNotifyList::operator=(const OmNotifyList& other)
{
    // Assigning a list to itself would otherwise destroy the withdrawn items in clear_removed
    // before they are copied.
    if (this != &other) {
        m_notification = other.m_notification;
        m_unsorted = other.m_unsorted;
        m_previous = other.m_previous;
        m_new = copy_items(other.m_new);
        m_lastOrder = other.m_lastOrder;
        clear_removed();
        for (const Gone& gone : other.m_removed) {
            push_removed(new OmNotifyItem(*gone.item));
        }
        m_scheduled = other.m_scheduled;
        m_scheme = other.m_scheme;
        m_snooze = other.m_snooze;
        m_trayIcon = other.m_trayIcon;
        m_useTray = other.m_useTray;
        m_sawFuture = other.m_sawFuture;
        // Advanced rather than copied, because the content of this object has changed.
        ++m_generation;
        index_lists();
    }
    return *this;
}

std::size_t OmNotifyList::ItemHash::operator()(const OmNotifyItem* item) const
{
    // The fields equality compares, but the schedule: equal items hash alike.
    const OmId& id = item->get_object_id();
    // The fields used here must stay unchanged while an item is indexed, or a lookup would search
    // the wrong place for it.
    std::size_t h = std::hash<std::string>()(item->get_message());
    for (const int part : {id.m_id, id.m_seq, id.m_group, item->get_scheme()}) {
        h ^= std::hash<int>()(part) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return h;
}

void OmNotifyList::index_lists()
{
    // Run this after both arrays are in their final state, since it takes its pointers from them.
    m_notificationIndex.clear();
    m_byOrder.clear();
    for (OmNotifyItem* item : m_notification) {
        m_notificationIndex.insert(item);
        m_byOrder.emplace(item->get_order(), item);
    }
    m_previousIndex.clear();
    for (const OmNotifyItem* item : m_previous) {
        m_previousIndex.insert(item);
    }
}

void OmNotifyList::push_removed(OmNotifyItem* item)
{
    // Takes ownership of the item. The rising number records which of several equal items was
    // withdrawn first, and the index keeps an iterator so that an entry can be erased without a
    // search through the list.
    m_removed.push_back(Gone{m_removedOrder++, std::unique_ptr<OmNotifyItem>(item)});
    m_removedIndex.emplace(item, std::prev(m_removed.end()));
}

bool OmNotifyList::take_removed(const OmNotifyItem& item)
{
    // Equal items may be withdrawn more than once: the first one goes.
    const auto range = m_removedIndex.equal_range(&item);
    // The end of the range stands for "none found yet". With equal items numbered 7 and 4, the one
    // numbered 4 is chosen.
    auto first = range.second;
    for (auto it = range.first; it != range.second; ++it) {
        if (first == range.second || it->second->order < first->second->order) {
            first = it;
        }
    }
    if (first == range.second) {
        return false;
    }
    // The iterator is saved before its index entry goes, and that entry goes before the item its
    // key points to is destroyed.
    const GoneList::iterator gone = first->second;
    m_removedIndex.erase(first);
    m_removed.erase(gone);
    return true;
}

void OmNotifyList::clear_removed()
{
    // Index first, so that no key is left pointing to a destroyed item.
    m_removedIndex.clear();
    m_removed.clear();
}

OmNotifyList::~OmNotifyList() = default;

void OmNotifyList::set_defaults(bool)
{
    // The schemes and snoozes go as well, so schemes have to be registered through add_scheme
    // again afterwards.
    ++m_generation;
    m_sawFuture = false;
    m_notificationIndex.clear();
    m_previousIndex.clear();
    m_notification.clear();
    m_unsorted = false;
    m_byOrder.clear();
    m_lastOrder = 0;
    m_previous.clear();
    m_new.clear();
    clear_removed();
    m_scheduled.clear();
    m_scheme.clear();
    m_snooze.clear();
    m_trayIcon.clear();
    m_useTray = true;
}

bool OmNotifyList::operator==(const OmNotifyList& other) const
{
    const auto same_removed = [&] {
        // The size check must come first: the loop below advances a second iterator without
        // testing it for the end.
        if (m_removed.size() != other.m_removed.size()) {
            return false;
        }
        auto it = other.m_removed.begin();
        for (const Gone& gone : m_removed) {
            if (!(*gone.item == *it->item)) {
                return false;
            }
            ++it;
        }
        return true;
    };
    // Both sides are sorted first, otherwise two lists with the same items could differ merely
    // because one has not been read yet. The bookkeeping, such as generation and order numbers, is
    // not compared.
    settle();
    other.settle();
    return m_notification == other.m_notification && m_previous == other.m_previous &&
           same_items(m_new, other.m_new) && same_removed() && m_scheduled == other.m_scheduled &&
           m_scheme == other.m_scheme && m_snooze == other.m_snooze &&
           m_trayIcon == other.m_trayIcon && m_useTray == other.m_useTray;
}

void OmNotifyList::expire_snoozes()
{
    const OmDate now = OmDateUtils::now();
    // Runs backwards so that a removal does not shift entries still to be visited. A snooze that
    // ends exactly now is still kept.
    for (int i = m_snooze.size() - 1; i >= 0; --i) {
        if (m_snooze[i]->get_schedule() < now) {
            m_snooze.remove(i);
        }
    }
}

int OmNotifyList::update()
{
    expire_snoozes();
    return OmErrC_ok;
}

void OmNotifyList::add(const OmNotifyItem& item)
{
    ++m_generation;
    expire_snoozes();
    // A snooze covers a message about an object, whatever the scheme, priority or due date of the
    // offered item.
    for (const OmNotifyItem* s : m_snooze) {
        if (s->get_message() == item.get_message() && s->get_object_id() == item.get_object_id()) {
            return;
        }
    }

    const OmDate& when = item.get_schedule();
    if (when.is_ok() && when > OmDateUtils::now()) {
        // Noted before the checks below, so it also tells of future items that are not kept.
        m_sawFuture = true;
        // Just the earliest future item is held: with one due at 10:00, an item for 11:00 is
        // dropped and one for 9:00 replaces it. At equal times the first stays.
        if (!m_scheduled.empty() && !(when < m_scheduled[0]->get_schedule())) {
            return;
        }
        const OmNotifyScheme* scheme = get_scheme_id(item.get_scheme());
        // An item whose scheme is unknown, or shows neither badge nor popup, must not take the
        // place of one that will be shown.
        if (scheme == nullptr || !(scheme->get_badge() || scheme->get_popup())) {
            return;
        }
        m_scheduled.clear();
        m_scheduled.push_back(new OmNotifyItem(item));
        return;
    }

    // Equality ignores the priority, so a repeated item with another priority is dropped too and
    // the first one stays.
    if (m_notificationIndex.count(&item) > 0) {
        return;
    }
    auto* kept = new OmNotifyItem(item);
    // An item without a number goes after the last one offered: after order 7 it gets 8.
    if (kept->get_order() == 0) {
        kept->set_order(m_lastOrder + 1);
    }
    m_lastOrder = std::max(m_lastOrder, kept->get_order());
    // Appended: the pass puts the items in order once, when they are read.
    if (!m_notification.empty() && goes_before(kept, m_notification.back())) {
        m_unsorted = true;
    }
    m_notification.push_back(kept);
    m_notificationIndex.insert(kept);
    m_byOrder.emplace(kept->get_order(), kept);
    // Items known from the pass before are not announced again. The queue gets its own copy
    // because pop_new hands it away.
    if (m_previousIndex.count(&item) == 0) {
        m_new.push_back(std::make_unique<OmNotifyItem>(*kept));
    }
    // reset listed every earlier item as withdrawn; one that is offered again is struck off, so
    // what remains at the end of the pass is really gone.
    take_removed(item);
}

void OmNotifyList::settle() const
{
    if (!m_unsorted) {
        return;
    }
    std::vector<OmNotifyItem*> items;
    items.reserve(static_cast<std::size_t>(m_notification.size()));
    // Taking from the back yields the items reversed, so they are turned round before the stable
    // sort, which keeps ties in their present order. The objects stay the same ones, so the
    // indexes remain valid.
    while (!m_notification.empty()) {
        items.push_back(m_notification.take(m_notification.size() - 1));
    }
    std::reverse(items.begin(), items.end());
    // The same order as placing each where a stable re-sort puts it.
    std::stable_sort(items.begin(), items.end(), goes_before);
    for (OmNotifyItem* item : items) {
        m_notification.push_back(item);
    }
    m_unsorted = false;
}

void OmNotifyList::keep(OmNotifyItem* item)
{
    // The binary search below needs a sorted list. The list takes over the item, placed after
    // those it ties with.
    settle();
    const auto place =
        std::upper_bound(m_notification.begin(), m_notification.end(), item, goes_before);
    m_notification.insert(static_cast<int>(place - m_notification.begin()), item);
    m_notificationIndex.insert(item);
    m_byOrder.emplace(item->get_order(), item);
    m_lastOrder = std::max(m_lastOrder, item->get_order());
}

void OmNotifyList::begin_partial()
{
    ++m_generation;
    // Empties both queues but leaves the current items, so that afterwards the queues hold just
    // what the partial pass changes.
    m_new.clear();
    clear_removed();
}

bool OmNotifyList::refresh_range(std::uint64_t from, std::uint64_t to,
                                 const std::vector<const OmNotifyItem*>& items)
{
    const OmDate now = OmDateUtils::now();
    // A future item is refused before anything is changed, as this path does not maintain
    // m_scheduled; the caller has to handle false, for instance with a whole pass through add.
    for (const OmNotifyItem* item : items) {
        if (item->get_schedule().is_ok() && item->get_schedule() > now) {
            return false;
        }
    }
    ++m_generation;
    expire_snoozes();
    // What a whole pass would keep of the offered items: none snoozed, each
    // once.
    std::vector<const OmNotifyItem*> offered;
    for (const OmNotifyItem* item : items) {
        const bool snoozed = std::any_of(m_snooze.begin(), m_snooze.end(), [item](const auto* s) {
            return s->get_message() == item->get_message() &&
                   s->get_object_id() == item->get_object_id();
        });
        const bool twice = std::any_of(offered.begin(), offered.end(),
                                       [item](const OmNotifyItem* o) { return *o == *item; });
        if (!snoozed && !twice) {
            offered.push_back(item);
        }
    }
    std::vector<OmNotifyItem*> before;
    // Covers orders from "from" up to but not including "to". The items are gathered first because
    // the loop below erases from m_byOrder. With A at 12 and B at 15 in the range 10..20, offering
    // A at 12 and C at 14 leaves A alone, withdraws B and announces C.
    for (auto it = m_byOrder.lower_bound(from); it != m_byOrder.end() && it->first < to; ++it) {
        before.push_back(it->second);
    }
    std::vector<const OmNotifyItem*> moved;
    for (OmNotifyItem* old : before) {
        const auto same = std::find_if(offered.begin(), offered.end(),
                                       [old](const OmNotifyItem* o) { return *o == *old; });
        // Unchanged in place: the item stays in the list, and striking it from the offered ones
        // keeps the last loop from handling it again.
        if (same != offered.end() && (*same)->get_priority() == old->get_priority() &&
            (*same)->get_order() == old->get_order()) {
            offered.erase(same);
            continue;
        }
        // Gone, or in another place now: out of the list, back in below.
        m_notificationIndex.erase(old);
        m_byOrder.erase(old->get_order());
        settle();
        OmNotifyItem* taken = m_notification.take(m_notification.find_ptr(old));
        if (same == offered.end()) {
            push_removed(taken);
        } else {
            // Remembered so that an item that merely changed place is not announced as new when it
            // is put back.
            moved.push_back(*same);
            delete taken;
        }
    }
    for (const OmNotifyItem* item : offered) {
        // An equal item may already stand in the list outside this range; it is then kept once,
        // where it is.
        if (m_notificationIndex.count(item) > 0) {
            continue;
        }
        // The copy keeps the order it was offered with: unlike add, keep gives no number to an
        // item that has none.
        keep(new OmNotifyItem(*item));
        const bool stayed = std::find(moved.begin(), moved.end(), item) != moved.end();
        // An item withdrawn from another range earlier in this partial pass has only moved, so the
        // two changes cancel out and neither is reported.
        if (!stayed && !take_removed(*item)) {
            m_new.push_back(std::make_unique<OmNotifyItem>(*item));
        }
    }
    return true;
}

void OmNotifyList::reset()
{
    ++m_generation;
    m_sawFuture = false;
    m_previousIndex.clear();
    m_previous.clear();
    clear_removed();
    m_scheduled.clear();
    // Sorted first, so the withdrawn entries and the previous items both come in display order.
    settle();
    // Every current item counts as withdrawn until add sees it again; copies are listed because
    // the originals become the previous items.
    for (OmNotifyItem* item : m_notification) {
        push_removed(new OmNotifyItem(*item));
    }
    // The items move, so their index moves with them.
    m_previous.take_all(m_notification);
    // m_previousIndex was emptied above, so the swap also leaves the current index empty for the
    // coming pass.
    m_previousIndex.swap(m_notificationIndex);
    m_byOrder.clear();
    m_lastOrder = 0;
    m_new.clear();
}

void OmNotifyList::repeat_pass()
{
    // Leaves the state a whole pass would reach by offering the same items again: nothing new,
    // nothing withdrawn, and the current items known as previous ones. The scheduled item is not
    // touched.
    m_new.clear();
    clear_removed();
    settle();
    // After one repeat the previous items are the current ones already.
    bool same = m_previous.size() == m_notification.size();
    for (int i = 0; same && i < m_notification.size(); ++i) {
        same = *m_previous[i] == *m_notification[i];
    }
    if (same) {
        return;
    }
    m_previousIndex.clear();
    m_previous.clear();
    // Copied, not moved as in reset, because the current items stay in the list.
    for (const OmNotifyItem* item : m_notification) {
        auto* copy = new OmNotifyItem(*item);
        m_previous.push_back(copy);
        m_previousIndex.insert(copy);
    }
}

int OmNotifyList::snooze(const std::string& message, OmId object_id, const OmDate& until)
{
    ++m_generation;
    // Scheme and priority are mere fillers: snoozes are matched by message and object alone.
    m_snooze.push_back(new OmNotifyItem(message, object_id, 0, 0.0, until));
    settle();
    // Backwards, because take shifts the items behind the one it removes. Every scheme's item with
    // this message and object goes, and is reported by pop_removed.
    for (int i = m_notification.size() - 1; i >= 0; --i) {
        const OmNotifyItem* item = m_notification[i];
        if (item->get_message() == message && item->get_object_id() == object_id) {
            m_notificationIndex.erase(item);
            m_byOrder.erase(item->get_order());
            push_removed(m_notification.take(i));
        }
    }
    // If until has already passed, the new snooze is dropped here at once, but the items taken out
    // return only when they are offered again.
    OM_PROPAGATE(update());
    return OmErrC_ok;
}

OmNotifyItem* OmNotifyList::pop_new()
{
    if (m_new.empty()) {
        return nullptr;
    }
    // Ownership passes to the caller, who has to delete the item; null means the queue is empty.
    OmNotifyItem* item = m_new.front().release();
    m_new.pop_front();
    return item;
}

OmNotifyItem* OmNotifyList::pop_removed()
{
    if (m_removed.empty()) {
        return nullptr;
    }
    const GoneList::iterator first = m_removed.begin();
    const auto range = m_removedIndex.equal_range(first->item.get());
    // Several equal items share a key, so the entry is recognised by its iterator. It must go
    // before the item is handed out, as the caller may delete what its key points to.
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == first) {
            m_removedIndex.erase(it);
            break;
        }
    }
    OmNotifyItem* item = first->item.release();
    m_removed.erase(first);
    return item;
}

int OmNotifyList::get_notify_state(std::string& text) const
{
    text.clear();
    if (m_notification.empty()) {
        return -1;
    }
    settle();
    int top = -1;
    for (const OmNotifyItem* item : m_notification) {
        // Strictly greater, so among items of the highest scheme the first in display order gives
        // the text. Schemes 2, 5 and 5 return 5, with the message of the first 5 followed by "And
        // 2 more warnings."
        if (item->get_scheme() > top) {
            top = item->get_scheme();
            text = item->get_message();
        }
    }
    if (m_notification.size() >= 2) {
        text += "\nAnd " + std::to_string(m_notification.size() - 1) + " more warnings.";
    }
    return top;
}

void OmNotifyList::add_scheme(OmNotifyScheme* scheme)
{
    if (scheme == nullptr) {
        omerror(OmErrC_Assert, OMLOC, "Assertion Failed: nentry != nullptr");
        return;
    }
    m_scheme.push_back(scheme);
    const std::string stored = omparam()->get_system_value(scheme->scheme_name());
    // A stored response replaces the scheme's own; without one the scheme keeps what it came with.
    // The scheme's name is the key write_settings uses as well, so renaming a scheme loses its
    // stored response.
    if (!stored.empty()) {
        scheme->set_response(om_string_to_int(stored, 0));
    }
}

OmNotifyScheme* OmNotifyList::edit_scheme_no(int index)
{
    if (index < 0 || index >= m_scheme.size()) {
        return nullptr;
    }
    return m_scheme[index];
}

const OmNotifyScheme* OmNotifyList::get_scheme_no(int index) const
{
    if (index < 0 || index >= m_scheme.size()) {
        return nullptr;
    }
    return m_scheme[index];
}

OmNotifyScheme* OmNotifyList::get_scheme_id(int id) const
{
    // Should two schemes share an id, the one registered first is found.
    for (OmNotifyScheme* scheme : m_scheme) {
        if (scheme->get_id() == id) {
            return scheme;
        }
    }
    return nullptr;
}

bool OmNotifyList::systray_available() const
{
    // One icon is enough, the list's own or any scheme's. The user's m_useTray setting is not
    // considered here.
    if (!m_trayIcon.empty()) {
        return true;
    }
    for (const OmNotifyScheme* scheme : m_scheme) {
        if (!scheme->get_icon().empty()) {
            return true;
        }
    }
    return false;
}

int OmNotifyList::initialise()
{
    return read_settings();
}

int OmNotifyList::read_settings()
{
    const std::string stored = omparam()->get_system_value(C_SystemTraySetting);
    // With nothing stored the tray is used. The schemes' responses are not read here but in
    // add_scheme, as each is registered.
    m_useTray = stored.empty() ? true : om_string_to_bool(stored, true);
    return OmErrC_ok;
}

int OmNotifyList::write_settings()
{
    OmParam* param = omparam();
    for (const OmNotifyScheme* scheme : m_scheme) {
        param->set_system_value(scheme->scheme_name(), om_sprintf("%d", scheme->get_response()));
    }
    param->set_system_value(C_SystemTraySetting, m_useTray ? "1" : "0");
    return OmErrC_ok;
}

const OmNotifyItem* OmNotifyList::get_notification(int index) const
{
    // The index refers to display order, so pending items are sorted in first. The item still
    // belongs to the list.
    settle();
    if (index < 0 || index >= m_notification.size()) {
        return nullptr;
    }
    return m_notification[index];
}

const OmNotifyItem* OmNotifyList::get_scheduled() const
{
    // add keeps at most one scheduled item, the earliest, so the first entry is all there is.
    return m_scheduled.empty() ? nullptr : m_scheduled[0];
}

std::ostream& OmNotifyList::dump(std::ostream& os, int indent) const
{
    OmDump d("OmNotifyList", os, indent);
    d.add("m_trayIcon", m_trayIcon);
    d.add("m_useTray", m_useTray);
    const auto items = [&](const char* name, const OmPtrArray<OmNotifyItem>& list) {
        for (int i = 0; i < list.size(); ++i) {
            d.write_heading(name, i);
            list[i]->dump(os, indent + 1);
        }
    };
    // Sorts first, so the dump shows the items in the order readers get them.
    settle();
    items("m_notification", m_notification);
    items("m_previous", m_previous);
    for (std::size_t i = 0; i < m_new.size(); ++i) {
        d.write_heading("m_new", static_cast<int>(i));
        m_new[i]->dump(os, indent + 1);
    }
    int gone = 0;
    for (const Gone& g : m_removed) {
        d.write_heading("m_removed", gone++);
        g.item->dump(os, indent + 1);
    }
    items("m_scheduled", m_scheduled);
    items("m_snooze", m_snooze);
    for (int i = 0; i < m_scheme.size(); ++i) {
        d.write_heading("m_scheme", i);
        m_scheme[i]->dump(os, indent + 1);
    }
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmNotifyList& list)
{
    return list.dump(os, 0);
}
