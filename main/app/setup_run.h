#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>

class QProcess;

namespace kelvane {

class LineReader;
struct SetupLine;

// One run of the setup tool at a time: the child process, its output read line by line as the setup
// protocol, and the phase and progress it reports. What the lines say beyond those is announced for the
// launcher to show.
class SetupRun final : public QObject {
    Q_OBJECT

public:
    enum class State { Idle, Running };
    Q_ENUM(State)

    explicit SetupRun(QObject* parent = nullptr);
    ~SetupRun() override;

    State state() const { return m_state; }
    // The phase reached, as an index into the setup phases (their count once done), or -1 for none.
    qint64 step() const { return m_step; }
    // The tool's fraction of the phase, as it reported it.
    double progress() const { return m_progress; }
    // The running tool's process id, or 0 while none runs.
    qint64 processId() const;

    // Starts program with arguments from the first phase, with standard error merged into the output.
    // Refused while a run is under way.
    void start(const QString& program, const QStringList& arguments);
    // Takes one line of the protocol as if the tool had written it.
    void handle(std::string_view line);
    // Back to no phase, as before any run.
    void clearStep();
    // What quitting does with a tool still running: ask it to terminate and wait for it. A tool that
    // ignores the request is killed once grace has passed, so quitting never hangs.
    void stop(std::chrono::milliseconds grace);

signals:
    void stateChanged(kelvane::SetupRun::State state);
    void stepChanged();
    void progressChanged();
    void errorReported(const QString& message);
    void warningReported(const QString& message);
    // The link of the tool's report, or nothing when what it sent is not a valid link.
    void reportOffered(const std::optional<QUrl>& link);
    void editionFound(const QString& edition);
    // The tool said the game is installed.
    void completed();
    // The tool could not be started at all; the run is over.
    void startFailed(const QString& reason);
    // The tool's process ended with status (a signal's number when it was killed); the run is over.
    void exited(int status);

private:
    void setState(State state);
    void setStep(qint64 step);
    void setProgress(double progress);
    void apply(const SetupLine& line);

    State m_state = State::Idle;
    qint64 m_step = -1;
    double m_progress = 0;
    QProcess* m_process = nullptr;
    std::unique_ptr<LineReader> m_reader;
};

} // namespace kelvane
