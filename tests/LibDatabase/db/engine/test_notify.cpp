// Notification items held by stored objects: owned, copied and written with
// their object.
#include "LibDatabase/db/objcoretest.h"
#include "LibGui/base/omnotifyitem.h"
#include "LibGui/base/omnotifylist.h"

#include <sstream>

namespace
{

class Notify : public ObjCoreFixture
{
protected:
    static OmNotifyItem* item(const std::string& message, int id)
    {
        return new OmNotifyItem(message, OmId(id, 0, 0), 2, 1.0, OmDate::C_Blank);
    }
    static std::string dump_of(const OmDBObject& object)
    {
        std::ostringstream out;
        object.dump(out, 0);
        return out.str();
    }
};

TEST_F(Notify, ItemsAreCopiedFreedAndWrittenWithTheirObject)
{
    ObjTestItem object;
    ASSERT_EQ(object.add_notify(item("Due today", 7)), OmErrC_ok);
    ASSERT_EQ(object.add_notify(item("Overdue", 7)), OmErrC_ok);
    EXPECT_EQ(object.get_nnotify(), 2);
    EXPECT_NE(dump_of(object).find("Due today"), std::string::npos);

    // A copy holds items of its own: clearing the original leaves them.
    ObjTestItem copy(object);
    ObjTestItem assigned;
    ASSERT_EQ(assigned.add_notify(item("Replaced", 1)), OmErrC_ok);
    assigned = object;
    object.clear_notify();
    EXPECT_EQ(object.get_nnotify(), 0);
    EXPECT_EQ(copy.get_nnotify(), 2);
    EXPECT_EQ(assigned.get_nnotify(), 2);
    EXPECT_NE(dump_of(copy).find("Overdue"), std::string::npos);
    EXPECT_EQ(dump_of(assigned).find("Replaced"), std::string::npos);

    OmNotifyList list;
    copy.get_notify(list);
    EXPECT_EQ(list.get_nnotifications(), 2);
    ASSERT_NE(list.get_notification(0), nullptr);
    EXPECT_EQ(list.get_notification(0)->get_message(), "Due today");
    // The list keeps copies: the object's items stay its own.
    copy.clear_notify();
    EXPECT_EQ(list.get_notification(1)->get_message(), "Overdue");
}

} // namespace
