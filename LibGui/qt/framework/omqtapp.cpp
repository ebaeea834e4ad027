#include "omqtapp.h"
#include "omapplicationqt.h"
#include "omswipegesture.h"
#include "omswipegesturerecognizer.h"

#include "LibCore/error/omerror.h"

#include <QFileOpenEvent>
#include <QOpenGLContext>

#include <exception>
#include <iostream>

namespace
{
const char* const C_GlIntegration = "QT_XCB_GL_INTEGRATION";
bool s_glChosenHere = false;

// The windows draw without OpenGL, so the X platform need not ready the GL
// driver for each of them: a software renderer alone puts tens of megabytes
// and a good share of the start-up into every run. A choice of the user's
// stands.
int& without_gl(int& argc)
{
    s_glChosenHere = qEnvironmentVariableIsEmpty(C_GlIntegration);
    if (s_glChosenHere) {
        qputenv(C_GlIntegration, "none");
    }
    return argc;
}
} // namespace

OmQtApp::OmQtApp(int& argc, char** argv) : QApplication(without_gl(argc), argv)
{
    if (s_glChosenHere) {
        // The X platform readies its GL integration on first use: asked now,
        // it keeps the choice above for the run, and programs started from
        // here see the user's own environment.
        if (platformName() == QLatin1String("xcb")) {
            QOpenGLContext::supportsThreadedOpenGL();
        }
        qunsetenv(C_GlIntegration);
        s_glChosenHere = false;
    }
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
