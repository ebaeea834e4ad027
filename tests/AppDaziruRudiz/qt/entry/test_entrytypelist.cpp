// The entry editor's Entry Type list: each type but "Object" shows its icon,
// and picking a type renames the window at once.
#include "entrydlgfixture.h"

#include "AppDaziruRudiz/qt/entry/ririzentryqt.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/framework/omslotqt.h"

#include <QComboBox>
#include <QImage>

namespace
{

using entrydlgtest::EntryDlgFixture;

// Opens the editor on a journal entry, reads the type list row by row, then switches through
// several types and notes the window title after each. All of this is gathered in the
// answer_dialog callback and compared once the recorder has a result. The editor is cancelled at
// the end, so the entry itself must keep its type.
class EntryTypeListTest : public EntryDlgFixture
{
protected:
    int edit(const RirizEntry* entry)
    {
        return RirizEntryQt::start_edit(*m_project, RirizQtData::instance(), *m_display,
                                        entry->get_id(), -1, false,
                                        OmSlotQt(&m_recorder, "1finished(int)"), nullptr);
    }
    // Waits for the recorder's slot to be called, so the checks do not rely on edit returning only
    // after the editor is done.
    bool finished()
    {
        return wait_until([this] { return !m_recorder.m_results.empty(); });
    }
};

// QIcon has no equality operator, so icons are compared as images of one size. A null icon gives a
// null image, which differs from any drawn one.
QImage image_of(const QIcon& icon)
{
    return icon.isNull() ? QImage() : icon.pixmap(16, 16).toImage();
}

TEST_F(EntryTypeListTest, TypesShowTheirIconsAndTheTitleFollowsTheChoice)
{
    RirizEntry* note = add_entry(nullptr, 'J', "Note");
    const std::string id = std::to_string(note->get_id());
    std::vector<std::string> texts;
    std::vector<bool> iconed;
    std::vector<QImage> images;
    std::vector<std::string> titles;
    answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
        for (int i = 0; i < ed.typeCombo->count(); ++i) {
            texts.push_back(ed.typeCombo->itemText(i).toStdString());
            iconed.push_back(!ed.typeCombo->itemIcon(i).isNull());
            images.push_back(image_of(ed.typeCombo->itemIcon(i)));
        }
        titles.push_back(ed.windowTitle().toStdString());
        const QImage noteIcon = image_of(ed.windowIcon());
        // Positions in the list: 5 is Task, 6 Event, 0 Object and 1 Journal. The walk ends on the
        // entry's own type, so the icon must match noteIcon again; with the title taken before, it
        // makes five titles.
        for (int index : {5, 6, 0, 1}) {
            ed.typeCombo->setCurrentIndex(index);
            // Qt does not treat setCurrentIndex as a choice by the user (activated is not
            // emitted), so the slot is called by hand.
            ed.type_selected(index);
            titles.push_back(ed.windowTitle().toStdString());
        }
        EXPECT_EQ(image_of(ed.windowIcon()), noteIcon) << "back to a journal entry";
        ed.typeCombo->setCurrentIndex(5);
        ed.type_selected(5);
        EXPECT_NE(image_of(ed.windowIcon()), noteIcon) << "the window icon follows the type";
        shoot(ed, "entry_editor_type_list");
    });
    // The callback leaves the type on Task, so Cancel has a change to ask about; Yes discards it.
    answer_message(OmMessageBox::C_Yes);
    edit(note);
    ASSERT_TRUE(finished());
    EXPECT_EQ(texts, (std::vector<std::string>{"Object", "Journal", "Person", "Address", "Place",
                                               "Task", "Event"}));
    EXPECT_EQ(iconed, (std::vector<bool>{false, true, true, true, true, true, true}));
    // Fatal, because the next line indexes up to images[5].
    ASSERT_EQ(images.size(), 7u);
    EXPECT_NE(images[1], images[5]) << "a journal entry and a task look different";
    EXPECT_EQ(titles, (std::vector<std::string>{"Journal: Note, ID " + id, "Task: Note, ID " + id,
                                                "Event: Note, ID " + id, "Object: Note, ID " + id,
                                                "Journal: Note, ID " + id}));
    EXPECT_EQ(note->get_entrytype(), 'J') << "cancelled";
}

} // namespace
