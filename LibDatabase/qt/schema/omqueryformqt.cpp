#include "omqueryformqt.h"
#include "omschemaimages.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/query/omquery.h"
#include "LibDatabase/db/query/omqueryprompt.h"
#include "LibGui/qt/framework/omformitemqt.h"
#include "LibGui/qt/framework/omformqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"

#include <QVBoxLayout>

#include <ostream>

int OmQueryFormQt::start(const OmSlotQt& done, OmQuery& query, QWidget* parent)
{
    int supplied = 0;
    for (int i = 0; i < query.get_nprompts(); ++i) {
        if (query.get_prompt_no(i)->pop_supplied()) {
            ++supplied;
        }
    }
    if (query.get_nprompts() == 0 || supplied == query.get_nprompts()) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(exec_connected(new OmQueryFormQt(query, parent), done, "2finished_closing(int)"));
    return OmErrC_okNotFinished;
}

OmQueryFormQt::OmQueryFormQt(OmQuery& query, QWidget* parent)
    : OmBarDialogQt(parent), m_query(query)
{
    om_schema_images();
    QVBoxLayout* layout = begin_bars("OmQueryFormQt", 420, 200, "Query Values");
    setWindowIcon(QIcon(":/images/omspecedit.png"));
    queryForm = new OmFormQt(this);
    queryForm->setObjectName("queryForm");
    queryForm->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(queryForm);
    // The form is as tall as its fields; the space left stays below them.
    layout->addStretch(1);
    end_bars(layout);
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

std::ostream& OmQueryFormQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmQueryFormQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmQueryFormQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    add_okcancel(this);
    connect(this, &OmDialogQt::reject_dialog, this, &OmQueryFormQt::cancel_pressed,
            Qt::UniqueConnection);
    connect(queryForm, &OmFormQt::value_changed, this, &OmQueryFormQt::form_changed,
            Qt::UniqueConnection);
}

int OmQueryFormQt::update_display()
{
    for (int i = 0; i < m_query.get_nprompts(); ++i) {
        const OmQueryPrompt* prompt = m_query.get_prompt_no(i);
        OmFormItemQt* item = queryForm->get_item_by_tag(prompt->get_title());
        if (item == nullptr) {
            item = new OmFormItemQt(prompt->get_title(), "", false);
            OM_PROPAGATE(queryForm->add_item(item, -1));
        }
        item->set_value(prompt->get_value());
    }
    OM_PROPAGATE(queryForm->update_display());
    return OmErrC_ok;
}

void OmQueryFormQt::form_changed(const QString& field, const QString& value)
{
    OmQueryPrompt* prompt = m_query.get_prompt_by_name(field.toStdString());
    if (prompt != nullptr) {
        prompt->set_value(value.toStdString());
    }
}

void OmQueryFormQt::ok_pressed()
{
    if (is_closing()) {
        return;
    }
    if (omhandle_error(m_query.expand_prompts(), 2) < 2) {
        dialog_done(OmErrC_ok, false);
    }
}

void OmQueryFormQt::cancel_pressed()
{
    if (is_closing()) {
        return;
    }
    dialog_done(OmErrC_okCancel, false);
}
