// A list of choices the user ticks: a tree in tick-list mode whose first
// column shows the tick and whose second the entry's text. Ticks hold the id
// number alone, so they match every row of that number.
#pragma once

#include "omtreewidgetqt.h"

#include <vector>

class OmSelectListQt : public OmTreeWidgetQt
{
    Q_OBJECT
public:
    explicit OmSelectListQt(QWidget* parent = nullptr);

    std::ostream& dump(std::ostream& os, int indent) const override;

    void set_defaults(bool full);
    void add(const OmId& id, const string& text, bool ticked);
    void set_selected(const std::vector<int>& ids);
};

std::ostream& operator<<(std::ostream& os, const OmSelectListQt& list);
