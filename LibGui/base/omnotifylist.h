// The notification model of a database window. Each pass (reset, add for
// every notification, update, then pop_new and pop_removed until null) tells
// which notifications are new and which have gone; the list also keeps the
// user's snoozes, the next future notification, the schemes and the tray
// choice, saved as "System" settings. The widget layer derives its view
// from it and overrides update.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibGui/base/omnotifyitem.h"
#include "LibGui/base/omnotifyscheme.h"

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class OmNotifyList
{
public:
    static const char* const C_SystemTraySetting;

    OmNotifyList();
    OmNotifyList(const OmNotifyList& other);
    OmNotifyList& operator=(const OmNotifyList& other);
    virtual ~OmNotifyList();

    void set_defaults(bool all = true);
    bool operator==(const OmNotifyList& other) const;
    bool operator!=(const OmNotifyList& other) const { return !(*this == other); }

    // Offers one notification; the list keeps copies.
    void add(const OmNotifyItem& item);
    // Starts a pass: the current items become the previous ones.
    void reset();
    // Moves with every change of the items or the snoozes (a pass, an item
    // offered, a snooze), so the owner can tell that nobody else touched
    // the list since its last pass.
    long get_generation() const { return m_generation; }
    // Whether the last pass depended on the clock: a snooze, or an item
    // dated in the future, which a later pass may deliver.
    bool timeless() const { return !m_sawFuture && m_snooze.empty(); }
    // Leaves the list as a pass that offers the current items again would:
    // nothing new, nothing gone. Only for a list that is timeless().
    void repeat_pass();
    // Drops the snoozes that have ended. Derived views refresh after it.
    virtual int update();
    // Silences a message about an object until a time (a blank time: for
    // good) and withdraws the matching current items.
    int snooze(const std::string& message, OmId object_id, const OmDate& until);

    // A pass over the items of one part of the list only: the other items
    // stay, and what refresh_range changes is what pops as new and gone.
    // Only for a list that is timeless().
    void begin_partial();
    // Puts `items` in place of the current items whose order lies in
    // [from, to): each item carries its order, as a whole pass offers it
    // (set_order). False, with nothing changed, when an item is dated in the
    // future (a whole pass places it).
    bool refresh_range(std::uint64_t from, std::uint64_t to,
                       const std::vector<const OmNotifyItem*>& items);

    // The oldest waiting item, now the caller's; null when none wait.
    OmNotifyItem* pop_new();
    OmNotifyItem* pop_removed();
    // Whether a pass left items to pop.
    bool has_popped_items() const { return !m_new.empty() || !m_removed.empty(); }

    // The largest scheme id among the current items (-1 when none) and, in
    // text, the message of the first item with it and how many more there are.
    int get_notify_state(std::string& text) const;

    // Takes the scheme and applies the response stored for it.
    void add_scheme(OmNotifyScheme* scheme);
    int get_nschemes() const { return m_scheme.size(); }
    OmNotifyScheme* edit_scheme_no(int index);
    const OmNotifyScheme* get_scheme_no(int index) const;
    OmNotifyScheme* get_scheme_id(int id) const;

    bool systray_available() const;
    bool get_usetray() const { return m_useTray; }
    void set_usetray(bool on) { m_useTray = on; }
    const std::string& get_trayicon() const { return m_trayIcon; }
    void set_trayicon(const std::string& icon) { m_trayIcon = icon; }

    int initialise();
    int read_settings();
    int write_settings();

    // Whether entries should make future-dated reminders for later delivery.
    static bool offline_notifications() { return false; }

    int get_nnotifications() const { return m_notification.size(); }
    const OmNotifyItem* get_notification(int index) const;
    const OmNotifyItem* get_scheduled() const;

    virtual std::ostream& dump(std::ostream& os, int indent) const;

protected:
    // Drops the snoozes that have ended (the list's own step of update).
    void expire_snoozes();
    // The current items, in order.
    const OmPtrArray<OmNotifyItem>& notifications() const
    {
        settle();
        return m_notification;
    }

    OmPtrArray<OmNotifyItem> m_scheduled{true};
    OmPtrArray<OmNotifyScheme> m_scheme{true};
    OmPtrArray<OmNotifyItem> m_snooze{true};
    std::string m_trayIcon;
    bool m_useTray = true;

private:
    // Items keyed as their equality is: a pass offers every item, and a
    // search of the lists for each one grew with the square of their count.
    struct ItemHash {
        std::size_t operator()(const OmNotifyItem* item) const;
    };
    struct SameItem {
        bool operator()(const OmNotifyItem* a, const OmNotifyItem* b) const { return *a == *b; }
    };
    using ItemSet = std::unordered_set<const OmNotifyItem*, ItemHash, SameItem>;
    // A withdrawn item and its place among them.
    struct Gone {
        std::uint64_t order;
        std::unique_ptr<OmNotifyItem> item;
    };
    using GoneList = std::list<Gone>;

    void index_lists();
    // Puts the current items in their order after a pass that appended them.
    void settle() const;
    // Keeps an item offered now: where it goes, its order and its keys.
    void keep(OmNotifyItem* item);
    void push_removed(OmNotifyItem* item);
    // Drops the first withdrawn item equal to item; false when there is none.
    bool take_removed(const OmNotifyItem& item);
    void clear_removed();

    // In descending priority, equal ones by order; appended out of it
    // during a whole pass and put in it when next read.
    mutable OmPtrArray<OmNotifyItem> m_notification{true};
    mutable bool m_unsorted = false;
    OmPtrArray<OmNotifyItem> m_previous{true};
    // Popped from the front, one by one.
    std::deque<std::unique_ptr<OmNotifyItem>> m_new;
    // The current items by order, for a partial pass.
    std::map<std::uint64_t, OmNotifyItem*> m_byOrder;
    // The largest order offered in this pass: an item without one follows it.
    std::uint64_t m_lastOrder = 0;
    GoneList m_removed;
    // Each list's items by key; the lists own them.
    ItemSet m_notificationIndex;
    ItemSet m_previousIndex;
    std::unordered_multimap<const OmNotifyItem*, GoneList::iterator, ItemHash, SameItem>
        m_removedIndex;
    std::uint64_t m_removedOrder = 0;
    long m_generation = 0;
    bool m_sawFuture = false;
};

std::ostream& operator<<(std::ostream& os, const OmNotifyList& list);
