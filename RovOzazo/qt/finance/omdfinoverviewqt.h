// The overview of all finances: the yearly and monthly spending summaries
// in one or, on a wide page, two browsers, and below them a graph of the
// running total of all accounts over time.
#pragma once

#include "LibGui/qt/framework/omwidgetqt.h"

#include <iosfwd>

class OmButtonBoxQt;
class OmDFinGraphQt;
class OmTextBrowserQt;
class QFrame;
class ZaZorad;

class OmDFinOverviewQt : public OmWidgetQt
{
    Q_OBJECT
public:
    explicit OmDFinOverviewQt(QWidget* parent = nullptr);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool base);
    int initialise(ZaZorad& ririz);
    int update_display() override;
    int update_graph();

    OmButtonBoxQt* mButtonBox = nullptr;
    QFrame* mainFrame = nullptr;
    OmTextBrowserQt* browser1 = nullptr;
    OmTextBrowserQt* browser2 = nullptr;
    OmDFinGraphQt* graph = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

public Q_SLOTS:
    void close_pressed();

private:
    ZaZorad* m_ririz = nullptr;
};
