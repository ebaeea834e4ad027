/*
 * Runs a modal or embedded dialog around a repeat-rule form and turns its buttons into result
 * codes. The constructor builds the form between begin_bars and end_bars, then set_defaults loads
 * it with the rule, config and date. Both button slots hide the form and finish through
 * dialog_done; only ok_pressed touches the rule.
 */
#include "omdaterepeatqt.h"

#include "omdaterepeatformqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"

#include <QVBoxLayout>

#include <ostream>

OmDateRepeatQt::OmDateRepeatQt(OmDateRepeat& repeat, const OmRepeatConfig* config,
                               const OmDate& date, bool allowSequence, QWidget* parent)
    : OmBarDialogQt(parent), m_repeat(repeat), m_config(config), m_date(date),
      m_allowSequence(allowSequence), m_owner(parent), m_hasOwner(parent != nullptr)
{
    QVBoxLayout* layout = begin_bars("OmDateRepeatQt", 286, 421, "Repeat Information");
    setStyleSheet("QDialog\n{\nbackground: white\n}");
    repeatForm = new OmDateRepeatFormQt(this);
    repeatForm->setObjectName("repeatForm");
    layout->addWidget(repeatForm, 1);
    end_bars(layout);
    // A rejected dialog takes the Cancel path, so it also ends with OmErrC_okCancel and leaves the
    // rule as it was.
    connect(this, &OmDialogQt::reject_dialog, this, &OmDateRepeatQt::cancel_pressed);
    // Comes after the form is created, because set_defaults calls into repeatForm, which is null
    // until then.
    set_defaults(false);
}

int OmDateRepeatQt::start(OmDateRepeat& repeat, const OmRepeatConfig* config, const OmDate& date,
                          bool allowSequence, QWidget* parent)
{
    auto* dialog = new OmDateRepeatQt(repeat, config, date, allowSequence, parent);
    OM_PROPAGATE(OmWidgetMgrQt::embed(*dialog, false, false));
    return OmErrC_ok;
}

std::ostream& OmDateRepeatQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDateRepeatQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmDateRepeatQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    add_okcancel(this);
    omhandle_error(repeatForm->initialise(m_repeat, m_config, OmDateSlot(m_date), m_allowSequence),
                   2);
}

int OmDateRepeatQt::update_display()
{
    repeatForm->update_display();
    return OmErrC_ok;
}

void OmDateRepeatQt::ok_pressed()
{
    // A null m_owner alone is ambiguous: started without a parent, the dialog still writes;
    // started with one since destroyed, it doesn't.
    if (!m_hasOwner || !m_owner.isNull()) {
        m_repeat = repeatForm->get_repeat();
    }
    repeatForm->hide();
    dialog_done(OmErrC_ok, false);
}

void OmDateRepeatQt::cancel_pressed()
{
    repeatForm->hide();
    dialog_done(OmErrC_okCancel, false);
}
