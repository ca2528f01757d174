/*
 * Runs one child program and talks to it in lines: a command goes to its standard input behind a
 * serial number, and its standard output brings back a ready line, event lines and answers that
 * begin with the serial. QProcess signals lead to readLines, which files answers by serial and
 * hands events to onEvent, so waiting for an answer means pumping the event loop. A run begins
 * with start and is cleared away by kill, which quit, a restart and the destructor also go
 * through.
 */
#include "ComputerProcess.h"

#include "SoakPrograms.h"
#include "support/EventWaits.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace corvane::test::soak {

bool pumpUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    // Wakes the loop now and then, so the time limit holds when nothing else happens.
    QTimer tick;
    tick.start(20);
    // The condition is tested before the clock, so one that holds already gives true even with a
    // limit of 0.
    while (!done()) {
        if (elapsed.elapsed() >= timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void pumpFor(int ms) {
    QElapsedTimer elapsed;
    elapsed.start();
    // The spare second keeps the limit from beating the condition: for 200 ms the condition holds
    // at 200, the limit at 1200.
    pumpUntil([&] { return elapsed.elapsed() >= ms; }, ms + 1000);
}

ComputerProcess::ComputerProcess(Setup setup) : m_setup(std::move(setup)) {}

ComputerProcess::~ComputerProcess() { kill(); }

std::expected<void, QString> ComputerProcess::start() {
    kill();
    QDir().mkpath(m_setup.dataRoot);
    m_process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CORVANE_DATA_ROOT"), m_setup.dataRoot);
    environment.insert(QStringLiteral("CORVANE_SOAK_TOKEN"), QString::fromUtf8(m_setup.token));
    environment.remove(QStringLiteral("CORVANE_NO_SYNC"));
    m_process->setProcessEnvironment(environment);
    // Append keeps the log of earlier runs across a restart.
    m_process->setStandardErrorFile(m_setup.dataRoot + QStringLiteral("-log.txt"), QIODevice::Append);
    QObject::connect(m_process.get(), &QProcess::readyReadStandardOutput, m_process.get(), [this] { readLines(); });
    // A program that ended by itself leaves its last lines to be read.
    QObject::connect(m_process.get(), &QProcess::finished, m_process.get(), [this] { readLines(); });
    // Answers of the last run go, but m_serial counts on, so an old serial never matches a new
    // answer.
    m_answers.clear();
    m_ready = false;
    m_process->start(
        computerProgramPath(),
        {QStringLiteral("--prefs"), m_setup.dataRoot + QStringLiteral("-prefs.ini"), QStringLiteral("--backend"),
         m_setup.config.baseUrl, QStringLiteral("--key"), QString::fromUtf8(m_setup.config.publishableKey),
         QStringLiteral("--row"), m_setup.rowID, QStringLiteral("--name"), m_setup.name,
         QStringLiteral("--push-delay-ms"), QString::number(m_setup.pushDelayMs), QStringLiteral("--clock-off-ms"),
         QString::number(m_setup.clockOffMs)});
    if (!m_process->waitForStarted(kPatienceMs))
        return std::unexpected(m_setup.name + QStringLiteral(" did not start: ") + m_process->errorString());
    // An early exit also ends the wait; m_ready then tells it from success.
    if (!pumpUntil([this] { return m_ready || m_process->state() == QProcess::NotRunning; }, kPatienceMs) || !m_ready)
        return std::unexpected(m_setup.name + QStringLiteral(" did not get ready (see its log)"));
    return {};
}

void ComputerProcess::kill() {
    if (!m_process) return;
    // Its last lines are dropped with it: what a killed computer was doing is unknown.
    QObject::disconnect(m_process.get(), nullptr, nullptr, nullptr);
    // With the signals cut, output that arrives during this wait stays in the process's buffer for
    // the loop below instead of going to readLines.
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(kPatienceMs);
    }
    // Its events are kept aside for whoever asks what it had done before it went.
    for (const QByteArray& line : m_process->readAllStandardOutput().split('\n'))
        if (line.startsWith("event ")) m_unreadEvents << QString::fromUtf8(line.mid(6)).trimmed();
    m_process.reset();
}

bool ComputerProcess::running() const { return m_process && m_process->state() != QProcess::NotRunning; }

std::optional<QString> ComputerProcess::quit() {
    if (!m_process) return std::nullopt;
    std::optional<QString> bye = ask(QStringLiteral("quit"), kPatienceMs);
    // After an answer the program gets time to exit by itself; without one, kill ends it at once.
    if (bye) m_process->waitForFinished(kPatienceMs);
    kill();
    return bye;
}

int ComputerProcess::send(const QString& command) {
    const int serial = ++m_serial;
    // The fourth command, "quit", is written as "4 quit" and a newline. With no process the serial
    // is still used up, but no answer follows.
    if (m_process) m_process->write(QByteArray::number(serial) + ' ' + command.toUtf8() + '\n');
    return serial;
}

std::optional<QString> ComputerProcess::takeAnswer(int serial) {
    const auto found = m_answers.find(serial);
    if (found == m_answers.end()) return std::nullopt;
    QString answer = std::move(found->second);
    m_answers.erase(found);
    return answer;
}

std::optional<QString> ComputerProcess::peekAnswer(int serial) const {
    const auto found = m_answers.find(serial);
    if (found == m_answers.end()) return std::nullopt;
    return found->second;
}

std::optional<QString> ComputerProcess::ask(const QString& command, int timeoutMs) {
    const int serial = send(command);
    std::optional<QString> answer;
    // The answer is looked for before running(), so one read just as the program ended still
    // counts. One that comes after the time limit stays in m_answers.
    pumpUntil([&] { return (answer = takeAnswer(serial)).has_value() || !running(); }, timeoutMs);
    return answer;
}

void ComputerProcess::readLines() {
    // A line still without its newline stays buffered until the rest arrives.
    while (m_process && m_process->canReadLine()) {
        const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
        if (line == QLatin1String("ready")) {
            m_ready = true;
            continue;
        }
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        const QString head = line.left(space);
        // "7 ok 12" gives head "7" and rest "ok 12"; a bare "7" has no space, so left(-1) keeps it
        // whole and the answer is empty, not missing.
        const QString rest = space < 0 ? QString() : line.mid(space + 1);
        if (head == QLatin1String("event")) {
            // Without a handler the event is dropped here; m_unreadEvents is filled by kill alone.
            if (onEvent) onEvent(rest.split(QLatin1Char(' ')));
            continue;
        }
        bool isSerial = false;
        const int serial = head.toInt(&isSerial);
        // Lines that begin with neither a known word nor a number are ignored.
        if (isSerial) m_answers[serial] = rest;
    }
}

}  // namespace corvane::test::soak
