// The people of a ririz by full name, with a search field. Browsing opens a
// chosen person in the view dialog; selecting reports the chosen, added or
// (on Close) the caller's person id through person_selected and ends.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"

#include <iosfwd>
#include <string>

class OmButtonBoxQt;
class OmGuideFormQt;
class OmId;
class OmLabelQt;
class OmSlotQt;
class OmTreeWidgetQt;
class QFrame;
class QHBoxLayout;
class QVBoxLayout;
class ZaZorad;

class OmDPersonListQt : public OmDialogQt
{
    Q_OBJECT
public:
    OmDPersonListQt(ZaZorad& ririz, bool select_mode, int person_id, const std::string& search,
                    const std::string& prompt, const std::string& add_text, QWidget* parent);

    static int start(ZaZorad& ririz, const std::string& search, const std::string& prompt,
                     const std::string& add_text, QWidget* parent);
    // Skips the list (and reports nothing) when there is nobody to choose:
    // no people, or all of them in the current prayer group.
    static int select(ZaZorad& ririz, int person_id, const std::string& search, OmSlotQt slot,
                      const std::string& prompt, const std::string& add_text, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;

    int get_person_id() const { return m_personId; }
    const std::string& get_search() const { return m_search; }

    QVBoxLayout* verticalLayout = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;
    OmGuideFormQt* guideForm = nullptr;
    QFrame* selectLabelFrame = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    OmLabelQt* selectLabel = nullptr;
    OmTreeWidgetQt* personList = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

Q_SIGNALS:
    void person_selected(OmId id);

public Q_SLOTS:
    void close_pressed();
    void add_pressed();
    void on_personList_idSelected();
    void person_added();
    void delete_pressed();
    void confirm_delete(std::string option, OmId id);
    void edit_pressed();
    void search_changed(const QString& text);

private:
    void setup_form();

    ZaZorad& m_ririz;
    bool m_selectMode;
    int m_personId;
    std::string m_addText;
    std::string m_search;
};

std::ostream& operator<<(std::ostream& os, const OmDPersonListQt& dialog);
