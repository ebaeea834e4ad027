/*
 * Builds a two-column tick list on the tree widget: an entry becomes a tree row with an empty
 * first text, while its tick goes into the inherited tick set.
 */
#include "omselectlistqt.h"

#include "LibCore/omdump.h"

OmSelectListQt::OmSelectListQt(QWidget* parent) : OmTreeWidgetQt(parent)
{
    set_defaults(false);
}

void OmSelectListQt::set_defaults(bool full)
{
    if (full) {
        OmTreeWidgetQt::set_defaults(true);
    }
    // Set after the base defaults, so that those cannot override the mode or the fill rule.
    set_mode(2, 0);
    m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
}

void OmSelectListQt::add(const OmId& id, const string& text, bool ticked)
{
    setColumnCount(2);
    if (ticked) {
        // An entry with id (7, 2, 3) is ticked as (7, -1, -1).
        m_ticked.add(OmId(id.m_id, -1, -1));
    }
    OmTreeWidgetQt::add(id, false, {std::string(), text});
}

void OmSelectListQt::set_selected(const std::vector<int>& ids)
{
    m_ticked.set_ids(ids);
    set_mode_images();
}

std::ostream& OmSelectListQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmSelectListQt", os, indent);
    d.write();
    OmDump base("Base Class", os, indent);
    base.write();
    return OmTreeWidgetQt::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmSelectListQt& list)
{
    return list.dump(os, 0);
}
