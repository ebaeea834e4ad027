#include "omqtapp.h"
#include "omapplicationqt.h"
#include "omswipegesture.h"
#include "omswipegesturerecognizer.h"

#include "LibCore/error/omerror.h"

#include <QFileOpenEvent>

#include <exception>
#include <iostream>

OmQtApp::OmQtApp(int& argc, char** argv) : QApplication(argc, argv)
{
    m_app = nullptr;
    OmSwipeGesture::C_OmSwipeGestureID =
        QGestureRecognizer::registerRecognizer(new OmSwipeGestureRecognizer());
}

OmQtApp::~OmQtApp() = default;

bool OmQtApp::event(QEvent* e)
{
    if (e->type() != QEvent::FileOpen) {
        return QApplication::event(e);
    }
    auto* open = dynamic_cast<QFileOpenEvent*>(e);
    if (open == nullptr || m_app == nullptr) {
        return true;
    }
    if (!open->file().isEmpty()) {
        int v = m_app->load_file(open->file().toUtf8().toStdString());
        if (isomwarn(v)) {
            omsysinfo_append(OMLOC);
            v = omerrorvalue();
        }
        omhandle_error(v, 2);
    } else if (!open->url().isEmpty()) {
        // A URL from the desktop is a request from outside the program.
        m_app->url_external(open->url());
    }
    return true;
}

bool OmQtApp::notify(QObject* receiver, QEvent* e)
{
    try {
        return QApplication::notify(receiver, e);
    } catch (const OmErrDetails&) {
        omsysinfo_append(OMLOC);
        omhandle_error(omerrorvalue(), 2);
    } catch (const std::exception& ex) {
        std::cerr << "Unexpected failure: " << ex.what() << std::endl;
    }
    return true;
}
