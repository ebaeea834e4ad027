// The collapsible graph panel of the finance screens: draws a query result
// as a graph, with a corner button that folds the panel to a thin strip and
// opens it again. Whether it is open is one setting shared by every finance
// graph and kept between runs.
#pragma once

#include "LibDatabase/db/query/omqueryresult.h"
#include "LibGui/qt/framework/omwidgetqt.h"
#include "LibGui/qt/widgets/omgraphqt.h"
#include "LibObject/object/omidlist.h"

#include <QSize>

#include <iosfwd>

class QFrame;
class QGraphicsView;
class QPushButton;

class OmDFinGraphQt : public OmWidgetQt
{
    Q_OBJECT
public:
    explicit OmDFinGraphQt(QWidget* parent = nullptr);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool base);
    int update_display() override;
    int initialise(OmQueryResult& result, const OmIdList& ids);
    bool is_open() const;
    const OmGraphQt& get_scene() const { return m_scene; }

    static const char* const C_GraphParam;

    QFrame* mainFrame = nullptr;
    QGraphicsView* graph = nullptr;
    QPushButton* graphButton = nullptr;

public Q_SLOTS:
    void graph_pressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_open(bool open);
    int draw();

    OmGraphQt m_scene;
    // What the graph shows, to draw it again for the view's size.
    OmQueryResult m_result;
    OmIdList m_ids;
    bool m_drawn = false;
    QSize m_drawnFor;
};
