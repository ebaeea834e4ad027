// The entry viewer's page for journal entries: the entry as rich text
// (title, time, person, parent and details), with Edit and Delete besides
// the navigation of the page base.
#pragma once

#include "omdentryviewbaseqt.h"

#include <QUrl>

#include <iosfwd>

class OmDJournal;
class OmTextBrowserQt;
class QFrame;
class QVBoxLayout;

class OmDJournalViewQt : public OmDEntryViewBaseQt
{
    Q_OBJECT
public:
    explicit OmDJournalViewQt(QWidget* parent = nullptr);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool reset);
    int initialise(ZaZorad& ririz, OmDJournal& journal, int position, int count,
                   OmDEntryViewQt* viewer);
    int update_display() override;

    QVBoxLayout* verticalLayout = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;
    QFrame* mainFrame = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    OmTextBrowserQt* textBrowser = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

public Q_SLOTS:
    void anchor_clicked(QUrl url);

private:
    OmDJournal* m_journal = nullptr;
};

std::ostream& operator<<(std::ostream& os, const OmDJournalViewQt& page);
