// The private part of the calorie main window: the selections of its lists,
// the toolbar fields it creates, the summary data and the pending request
// to bring a record into view.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibDate/date/omdate.h"
#include "LibGui/base/omtable.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omgraphqt.h"
#include "LibObject/object/omidlist.h"
#include "RovOzazo/qt/cal/omdrecordmgr.h"
#include "RovOzazo/ririz/cal/omdinput.h"

#include <QPointer>

#include <memory>
#include <set>
#include <vector>

class OmComboBoxQt;
class OmLabelQt;
class OmLineEditQt;
class QAction;
class QCheckBox;
class QWidget;

class OmCalMainQtImpl
{
public:
    // A request older than this is dropped at the next display.
    static constexpr int C_SelectSeconds = 10;

    QWidget* m_lastList = nullptr;
    OmIdList m_measurementIds;
    OmIdList m_foodIds;
    OmIdList m_foodDBIds;
    OmIdList m_exerciseIds;
    OmLineEditQt* m_dateEdit = nullptr;
    OmLineEditQt* m_filterEdit = nullptr;
    QCheckBox* m_showVeryGood = nullptr;
    QCheckBox* m_showGood = nullptr;
    QCheckBox* m_showNormal = nullptr;
    QCheckBox* m_showBad = nullptr;
    QCheckBox* m_showVeryBad = nullptr;
    OmComboBoxQt* m_summaryCombo = nullptr;
    OmLabelQt* m_summaryLabel = nullptr;
    OmGraphQt m_summaryGraph;
    OmIdList m_summaryIds;
    OmTable m_summaryTable;
    OmPtrArray<QAction> m_measurementActions;
    // The top bar's button of the first measurement entry (none while the
    // menu is empty); replaced when that entry changes.
    QPointer<OmButtonQt> m_measurementButton;
    int m_selectRecord = 0;
    OmDate m_selectTime;
    // The add-record flow, kept for the window's whole life.
    std::unique_ptr<OmDRecordMgr> m_recordMgr;
    // The quick note an add-record flow was started from (-1: none); it is
    // deleted only once its record exists.
    int m_noteId = -1;
    // The missing-values chain: the copies of one-off items edited in this
    // run (the last is under edit; the earlier ones outlive their closed
    // editors), its record, and the records already offered.
    std::vector<std::unique_ptr<OmDInput>> m_fixCopies;
    int m_fixRecord = -1;
    std::set<int> m_fixOffered;
};
