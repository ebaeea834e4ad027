// The toolkit's application object: created first by the program entry; it
// registers the swipe recogniser and passes the desktop's file-open events to
// the application object.
#pragma once

#include <QApplication>

class OmApplicationQt;

class OmQtApp : public QApplication
{
    Q_OBJECT
public:
    OmQtApp(int& argc, char** argv);
    ~OmQtApp() override;

    void set_app(OmApplicationQt* app) { m_app = app; }
    OmApplicationQt* get_app() const { return m_app; }
    // Set by the program entry when it found no display and chose the
    // offscreen platform itself: nobody could answer a dialog then.
    void set_no_screen(bool none) { m_noScreen = none; }
    bool has_screen() const { return !m_noScreen; }
    // A start that would only show windows nobody sees ends at once; the
    // program entry then ends with a failure status.
    void refuse_start() { m_startRefused = true; }
    bool start_refused() const { return m_startRefused; }

    bool event(QEvent* e) override;
    // Slots and event handlers must not let an exception out into the event
    // loop: one is reported here and the event counts as handled.
    bool notify(QObject* receiver, QEvent* e) override;

private:
    OmApplicationQt* m_app = nullptr;
    bool m_noScreen = false;
    bool m_startRefused = false;
};
