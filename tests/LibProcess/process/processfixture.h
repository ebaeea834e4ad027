// Shared pieces of the command runner tests: errors return instead of
// throwing, a runner that records its reports, a receiver that counts the
// runner's signals, and a wait that turns the event loop.
#pragma once

#include "LibCore/error/omerror.h"
#include "LibDate/date/omduration.h"
#include "LibProcess/process/omprocess.h"
#include "common/omtestutil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

class ProcessFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OmError* e = get_omerror();
        e->clear_all();
        e->set_stream(nullptr, 5);
        e->set_action(OmErrAct_Return, 3);
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        OmError* e = get_omerror();
        e->clear_all();
        e->set_stream(&std::cerr, 5);
        e->set_stream(nullptr, 0);
        e->set_action(OmErrAct_Throw, 3);
    }

    // A shell script in the test's folder, run as "/bin/sh path".
    std::string script(const std::string& name, const std::string& text)
    {
        const std::string path = m_dir.path().toStdString() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    // Turns the event loop until the condition holds, or for as long as a
    // test waits for an event.
    static bool wait_until(const std::function<bool()>& done)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < omtest::C_EventWaitMs) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return done();
    }

    QTemporaryDir m_dir;
};

// Records the runner's reports; answers a question with m_answer when set.
class RecordingProcess : public OmProcess
{
public:
    using OmProcess::take_output;

    void on_progress_changed(double progress, const OmDuration&, const std::string& text) override
    {
        m_progress.push_back(progress);
        m_texts.push_back(text);
    }
    int on_complete(E_ProcessStatus status) override
    {
        m_completes.push_back(status);
        return m_completeResult;
    }
    std::string on_prompt() override
    {
        ++m_prompts;
        m_askedPrompt = get_prompt();
        m_askedOptions.clear();
        for (int i = 0; i < get_nprompt_options(); ++i) {
            m_askedOptions.push_back(get_prompt_option(i));
        }
        if (!m_answer.empty()) {
            prompt_result(m_answer);
        }
        return std::string();
    }

    std::vector<double> m_progress;
    std::vector<std::string> m_texts;
    std::vector<int> m_completes;
    int m_completeResult = OmErrC_ok;
    int m_prompts = 0;
    std::string m_askedPrompt;
    std::vector<std::string> m_askedOptions;
    std::string m_answer;
};

// Counts the runner's object signals.
class SignalCounter : public OmObject
{
public:
    explicit SignalCounter(OmProcess& process)
    {
        connect_signal(&process, OmProcess::C_ProcessStatus, &SignalCounter::on_status);
        connect_signal(&process, OmProcess::C_ProcessFinished, &SignalCounter::on_finished);
    }
    int on_status(OmObject*)
    {
        ++m_status;
        return OmErrC_ok;
    }
    int on_finished(OmObject*)
    {
        ++m_finished;
        return OmErrC_ok;
    }
    int m_status = 0;
    int m_finished = 0;
};
