// The "New Features" dialog: the release-notes file of the documentation
// folder, one paragraph a line, under a heading naming the application and
// its release. Lines starting with "-" are plain, all others bold.
#pragma once

#include "ombardialogqt.h"

#include <iosfwd>

class OmTextBrowserQt;
class QFrame;
class QLabel;

class OmReleaseNoteQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    static const char* const C_ReleaseNote;

    explicit OmReleaseNoteQt(QWidget* parent = nullptr);

    static int start(QWidget* parent);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int update_display() override;
    void set_defaults(bool all);

    QFrame* mainFrame = nullptr;
    QLabel* releaseLabel = nullptr;
    OmTextBrowserQt* textBrowser = nullptr;

public Q_SLOTS:
    int close_pressed();
};
