// corvane-backend: runs the local stand-in for the hosted backend until it is stopped.
#include "core/BackendServer.h"
#include "core/CommandLine.h"

#include <QCoreApplication>

#include <cstdio>

// Exits with 2 when the command line is refused, 1 when the server cannot start and 0 after
// printing help; otherwise with the event loop's result.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvane-backend"));

    const auto options =
        corvane::backend::parseCommandLine(QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment());
    if (!options) {
        std::fprintf(stderr, "corvane-backend: %s\n", qPrintable(options.error()));
        return 2;
    }
    if (!options->helpText.isEmpty()) {
        std::fputs(qPrintable(options->helpText), stdout);
        return 0;
    }
    auto server = corvane::backend::BackendServer::start(options->config, options->port);
    if (!server) {
        std::fprintf(stderr, "corvane-backend: %s\n", qPrintable(server.error()));
        return 1;
    }
    std::printf("listening on %s\n", qPrintable((*server)->baseUrl()));
    // Output to a pipe is normally block-buffered, so without the flush a process waiting for this
    // line might not see it while the server runs.
    std::fflush(stdout);
    return app.exec();
}
