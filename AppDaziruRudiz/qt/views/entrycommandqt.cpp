#include "entrycommandqt.h"

#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QHBoxLayout>
#include <QHeaderView>

#include <algorithm>

EntryCommandQt::EntryCommandQt(QWidget* parent) : OmWidgetQt(parent)
{
    setObjectName(QStringLiteral("EntryCommandQt"));
    resize(838, 74);
    setMaximumSize(16777215, 10000);
    setStyleSheet(QStringLiteral("background: white"));
    setAttribute(Qt::WA_StyledBackground, true);
    setWindowTitle(QStringLiteral("Form"));
    m_layout = new QHBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("horizontalLayout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_commandList = new OmTreeWidgetQt(this);
    m_commandList->setObjectName(QStringLiteral("commandList"));
    m_commandList->setColumnCount(1);
    m_commandList->setHeaderLabels({QStringLiteral("1")});
    m_commandList->header()->setVisible(false);
    m_commandList->setMaximumSize(16777215, 10000);
    m_commandList->setToolTip(QStringLiteral("The list of URLs for this task."));
    m_commandList->setRootIsDecorated(false);
    m_layout->addWidget(m_commandList, 1);
    m_buttonBox = new OmButtonBoxQt(this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_buttonBox->setFrameShape(QFrame::StyledPanel);
    m_buttonBox->setFrameShadow(QFrame::Raised);
    m_layout->addWidget(m_buttonBox);
    set_defaults(false);
    hide();
}

EntryCommandQt::~EntryCommandQt() = default;

void EntryCommandQt::set_defaults(bool base)
{
    if (base) {
        OmWidgetQt::set_defaults(true);
    }
    connect(m_commandList, &OmTreeWidgetQt::idSelected, this, &EntryCommandQt::command_selected,
            Qt::UniqueConnection);
}

std::ostream& EntryCommandQt::dump(std::ostream& os, int indent) const
{
    OmDump d("EntryCommandQt", os, indent);
    d.write_heading("Base Class");
    return OmWidgetQt::dump(os, indent + 1);
}

void EntryCommandQt::set_entry(Zizev& ririz, int entry)
{
    m_ririz = &ririz;
    m_entry = entry;
}

void EntryCommandQt::do_show(int entry)
{
    m_shownEntry = entry;
    setVisible(entry >= 0);
}

OmIdList& EntryCommandQt::get_selected_cmds()
{
    return m_commandList->m_selected;
}

int EntryCommandQt::update_display()
{
    if (m_ririz == nullptr) {
        return OmErrC_ok;
    }
    const RirizEntry* entry = m_ririz->get_entry_id(m_entry);
    if (entry == nullptr || entry->get_command().get_commands().empty()) {
        m_commandList->clear();
        hide();
        m_buttonBox->update();
        return OmErrC_ok;
    }
    show();
    const std::vector<RirizCommand>& commands = entry->get_command().get_commands();
    const int n = static_cast<int>(commands.size());
    OmIdList& selected = m_commandList->m_selected;
    if (selected.size() == 0) {
        int first = 0;
        for (int i = 0; i < n; ++i) {
            if (!commands[static_cast<std::size_t>(i)].is_executed()) {
                first = i;
                break;
            }
        }
        selected.add(first, -1, -1);
    }
    bool pending = false;
    OM_PROPAGATE(m_commandList->start_refill());
    for (int i = 0; i < n; ++i) {
        const RirizCommand& command = commands[static_cast<std::size_t>(i)];
        QTreeWidgetItem* row = m_commandList->add(OmId(i, -1, -1), {command.get_title()});
        row->setToolTip(0, QString::fromStdString(command.get_command()));
        if (command.is_executed()) {
            row->setIcon(0, QIcon(QStringLiteral(":/LibGui/images/32/Tick.png")));
        } else {
            pending = true;
        }
    }
    OM_PROPAGATE(m_commandList->complete_refill());
    const int height =
        std::max(C_MinListHeight, std::min(C_MaxListHeight, m_commandList->contents_height()));
    m_commandList->setMaximumHeight(height);
    // The strip is as tall as its list, so the page above keeps the room.
    setMaximumHeight(std::max(height, m_buttonBox->sizeHint().height()));
    m_buttonBox->update();
    if (!pending && m_shownEntry != m_entry) {
        hide();
    }
    m_buttonBox->update();
    return OmErrC_ok;
}

void EntryCommandQt::command_selected()
{
    Q_EMIT update_display_needed();
}
