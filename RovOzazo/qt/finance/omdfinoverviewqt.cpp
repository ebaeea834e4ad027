/*
 * Builds a page with a button box above and another below a frame that holds two text browsers
 * over a graph. Until initialise has handed over the ZaZorad object, update_display and
 * update_graph return OmErrC_ok without asking for any figures. After that, update_display has the
 * graph drawn first and then fills the browsers with text from the finance manager. Closing is
 * left to the surroundings: close_pressed only emits widget_closed, and whoever connected to that
 * signal takes the page away.
 */
#include "omdfinoverviewqt.h"

#include "omdfingraphqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/query/omqueryresult.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibObject/object/omidlist.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/finance/omfinancequery.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <ostream>

OmDFinOverviewQt::OmDFinOverviewQt(QWidget* parent) : OmWidgetQt(parent)
{
    setObjectName("OmDFinOverviewQt");
    resize(455, 604);
    setWindowTitle("Form");
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName("verticalLayout_2");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    mButtonBox = new OmButtonBoxQt(this);
    mButtonBox->setObjectName("mButtonBox");
    mButtonBox->setFrameShape(QFrame::StyledPanel);
    mButtonBox->setFrameShadow(QFrame::Raised);
    outer->addWidget(mButtonBox);
    mainFrame = new QFrame(this);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    auto* inner = new QVBoxLayout(mainFrame);
    inner->setObjectName("verticalLayout");
    inner->setSpacing(2);
    inner->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout();
    row->setObjectName("horizontalLayout");
    row->setSpacing(2);
    browser1 = new OmTextBrowserQt(mainFrame);
    browser1->setObjectName("browser1");
    row->addWidget(browser1);
    browser2 = new OmTextBrowserQt(mainFrame);
    browser2->setObjectName("browser2");
    row->addWidget(browser2);
    inner->addLayout(row);
    graph = new OmDFinGraphQt(mainFrame);
    graph->setObjectName("graph");
    inner->addWidget(graph);
    outer->addWidget(mainFrame, 1);
    buttonBox = new OmButtonBoxQt(this);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setFrameShape(QFrame::StyledPanel);
    buttonBox->setFrameShadow(QFrame::Raised);
    outer->addWidget(buttonBox);
    // Has to come last, because it links and fills the two button boxes made above. Passing false
    // leaves the base class part alone.
    set_defaults(false);
}

std::ostream& OmDFinOverviewQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OverviewQt", os, indent);
    d.write_heading("Base Class");
    OmWidgetQt::dump(os, indent + 1);
    return os;
}

void OmDFinOverviewQt::set_defaults(bool base)
{
    if (base) {
        OmWidgetQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_close(this, &OmDFinOverviewQt::close_pressed, "Close this window.", true);
}

int OmDFinOverviewQt::initialise(ZaZorad& ririz)
{
    m_ririz = &ririz;
    // The width is looked at only here, so a page resized later keeps its number of browsers until
    // the next initialise. At the constructor's width of 455 the second browser is hidden; at 801
    // it would be used.
    browser2->setVisible(width() > 800);
    return OmErrC_ok;
}

int OmDFinOverviewQt::update_display()
{
    if (!is_container()) {
        buttonBox->hide();
        mButtonBox->hide();
    }
    if (m_ririz == nullptr) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(update_graph());
    const OmFinanceMgr& fin = m_ririz->finC();
    // Each flag of get_summary_text asks for one part of the summary. With two browsers each gets
    // one part, so nothing appears twice; a lone browser must ask for both.
    if (browser2->isVisible()) {
        browser1->set_html_text(fin.get_summary_text(false, true));
        browser2->set_html_text(fin.get_summary_text(true, false));
    } else {
        browser1->set_html_text(fin.get_summary_text(true, true));
    }
    return OmErrC_ok;
}

int OmDFinOverviewQt::update_graph()
{
    if (m_ririz == nullptr) {
        return OmErrC_ok;
    }
    const OmFinanceMgr& fin = m_ririz->finC();
    OmQueryResult result;
    OM_PROPAGATE(fin.execute_query(true, -1, OmFinanceQuery::C_AccountTotal,
                                   fin.preferred_breakdown(), result));
    OM_PROPAGATE(result.post_process(0, 0, OmLocale::C_Currency));
    OM_PROPAGATE(result.add_summary({"TOTAL"}, OmLocale::C_Currency, 0, true, m_ririz->get_id()));
    OmIdList total;
    // The graph is given the index of the TOTAL row, which is the last one because add_summary ran
    // just before: with 6 rows the index is 5. Rows added after the summary would make this point
    // at something else.
    total.add(OmId(result.get_rows() - 1, -1, -1));
    OM_PROPAGATE(graph->initialise(result, total));
    return OmErrC_ok;
}

void OmDFinOverviewQt::close_pressed()
{
    Q_EMIT widget_closed(OmErrC_ok);
}
