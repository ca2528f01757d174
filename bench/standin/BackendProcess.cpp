#include "BackendProcess.h"

#include "BenchMemory.h"
#include "RawHttp.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace corvane::bench::standin {

std::unique_ptr<BackendProcess> BackendProcess::start(const QString& program) {
    std::unique_ptr<BackendProcess> out(new BackendProcess());
    // The usual soft limit of a desktop session, whatever this benchmark raised its own to.
    out->m_process.setChildProcessModifier([] {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = 1024;
        setrlimit(RLIMIT_NOFILE, &limit);
    });
    out->m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    out->m_process.start(program, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                                   out->m_folder.filePath(QStringLiteral("data")), QStringLiteral("--anon-key"),
                                   QString::fromLatin1(kApiKey)});
    QByteArray line;
    while (!line.contains('\n') && out->m_process.waitForReadyRead(10000))
        line += out->m_process.readAllStandardOutput();
    if (!line.startsWith("listening on ")) {
        std::fprintf(stderr, "bench_standin: %s did not start: %s\n", qPrintable(program), line.constData());
        return nullptr;
    }
    out->m_port = QUrl(QString::fromUtf8(line.mid(13).trimmed())).port();
    return out;
}

BackendProcess::~BackendProcess() {
    m_process.kill();
    m_process.waitForFinished();
}

BenchAccount BackendProcess::signUp(const std::string& email) {
    const std::string body = R"({"email":")" + email + R"(","password":")" + kPassword + R"("})";
    const HttpAnswer answer = exchange(m_port,
                                       requestHead("POST", "/auth/v1/signup", kApiKey, {}, std::int64_t(body.size()),
                                                   "Content-Type: application/json\r\n") +
                                           body,
                                       30000);
    const QJsonObject session = QJsonDocument::fromJson(QByteArray::fromStdString(answer.body)).object();
    return {session.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toString().toStdString(),
            session.value(QStringLiteral("access_token")).toString().toStdString()};
}

std::int64_t BackendProcess::residentBytes() const { return std::int64_t(statusKB(pid(), "VmRSS")) * 1024; }

double BackendProcess::cpuSeconds() const {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid()));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.readAll();
    // The fields after the command name (which may hold spaces) in parentheses.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

}  // namespace corvane::bench::standin
