/*
 * Runs a child process and turns its merged output into changes of phase and progress or into
 * signals. start creates the process and a fresh line reader; each complete line goes through
 * handle to apply, which picks the setter or signal for its kind. The run ends only when the
 * process exits or fails to start: an error or done line leaves the state at Running. The setters
 * emit their signals on change, and m_process tells the current process from an earlier one.
 */
#include "app/setup_run.h"

#include "app/platform.h"
#include "app/qt_conversions.h"
#include "core/game/setup_protocol.h"
#include "core/text/line_reader.h"

#include <QProcess>

namespace kelvane {

SetupRun::SetupRun(QObject* parent)
    : QObject(parent)
{
}

// Defined here because the header only declares LineReader, and the unique_ptr needs the whole
// type to delete it.
SetupRun::~SetupRun() = default;

qint64 SetupRun::processId() const { return m_process ? m_process->processId() : 0; }

void SetupRun::start(const QString& program, const QStringList& arguments)
{
    if (m_state == State::Running)
        return;
    setState(State::Running);
    setStep(0);
    setProgress(0);

    // The old process may still have signals to deliver before it is deleted, which is why the
    // handlers below compare their process with m_process.
    if (m_process)
        m_process->deleteLater();
    auto* process = new QProcess(this);
    m_process = process;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::MergedChannels);
    // A tool that tries to read input gets end of file instead of waiting for an answer nobody can
    // type.
    process->setStandardInputFile(QProcess::nullDevice());
    // Runs in the child between fork and exec, so the function may make only async-signal-safe
    // calls.
    process->setChildProcessModifier(platform::enlargeOutputPipe);

    // A new reader for each run, so half a line left by the last tool cannot run into the first
    // line of this one.
    m_reader = std::make_unique<LineReader>([this](std::string_view line) { handle(line); });
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process] {
        if (process == m_process)
            m_reader->feed(toStringView(process->readAllStandardOutput()));
    });
    connect(process, &QProcess::finished, this, [this, process](int status) {
        if (process != m_process)
            return;
        setState(State::Idle);
        emit exited(status);
    });
    // Other errors, such as a crash, are followed by finished and end the run there; a failed
    // start is not.
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError failure) {
        if (failure != QProcess::FailedToStart || process != m_process)
            return;
        emit startFailed(process->errorString());
        setState(State::Idle);
    });
    process->start();
}

void SetupRun::stop(std::chrono::milliseconds grace)
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    m_process->terminate();
    if (m_process->waitForFinished(static_cast<int>(grace.count())))
        return;
    // The tool ignored the request. Quitting must still end, so it is stopped for good.
    m_process->kill();
    // Waiting delivers finished from inside stop, so exited can be emitted before it returns. With
    // a grace of 3000 ms the two waits together block for about 8 seconds at most.
    m_process->waitForFinished(5000);
}

void SetupRun::handle(std::string_view line) { apply(readSetupLine(line)); }

void SetupRun::clearStep() { setStep(-1); }

void SetupRun::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

// Each setter announces only a real change, so a flood of equal lines costs no redraws.
void SetupRun::setStep(qint64 step)
{
    if (step == m_step)
        return;
    m_step = step;
    emit stepChanged();
}

void SetupRun::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit progressChanged();
}

void SetupRun::apply(const SetupLine& line)
{
    switch (line.kind) {
    case SetupLine::Kind::Ignored:
        break;
    case SetupLine::Kind::Step:
        setStep(line.step);
        setProgress(0);
        break;
    case SetupLine::Kind::Progress:
        setProgress(line.progress);
        break;
    case SetupLine::Kind::Error:
        emit errorReported(toQString(line.text));
        break;
    case SetupLine::Kind::Warning:
        emit warningReported(toQString(line.text));
        break;
    case SetupLine::Kind::Report: {
        QUrl link(toQString(line.text), QUrl::StrictMode);
        emit reportOffered(link.isValid() ? std::optional<QUrl>(link) : std::nullopt);
        break;
    }
    case SetupLine::Kind::Edition:
        emit editionFound(toQString(line.text));
        break;
    case SetupLine::Kind::Done:
        // One past the last index: with four phases, numbered 0 to 3, the step becomes 4.
        setStep(static_cast<qint64>(steps.size()));
        emit completed();
        break;
    }
}

} // namespace kelvane
