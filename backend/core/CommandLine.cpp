/*
 * Turns the arguments and the environment into launch options, or into a sentence about the first
 * thing that is wrong. A request for help ends the work early; otherwise the port, the data folder
 * and the key are checked in turn. For the key and the faults file, an option that is given wins
 * over its environment variable.
 */
#include "core/CommandLine.h"

#include <QCommandLineParser>

namespace corvane::backend {

std::expected<LaunchOptions, QString> parseCommandLine(const QStringList& arguments,
                                                       const QProcessEnvironment& environment) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in for the Corvane View hosted backend."));
    // The default "0" lets a missing --port run through the same number check below as a given
    // one.
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1; 0 picks a free one."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Folder for the database and the outbox."),
                                  QStringLiteral("dir"));
    const QCommandLineOption key(QStringLiteral("anon-key"),
                                 QStringLiteral("Publishable API key (else CORVANE_BACKEND_ANON_KEY)."),
                                 QStringLiteral("key"));
    const QCommandLineOption confirm(QStringLiteral("confirm-signups"),
                                     QStringLiteral("New accounts must confirm their e-mail address."));
    const QCommandLineOption faults(
        QStringLiteral("faults"),
        QStringLiteral("Answer a share of chosen requests with faults (error statuses, cut answers, time-outs, "
                       "resets) as the JSON file FILE says, for tests and demonstrations; the file is read again "
                       "whenever it changes and need not exist (else CORVANE_BACKEND_FAULTS)."),
        QStringLiteral("file"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows these options."));
    parser.addOptions({port, data, key, confirm, faults, help});
    // parse() reports errors to the caller, whereas process() would print them and end the
    // program.
    if (!parser.parse(arguments)) return std::unexpected(parser.errorText());
    LaunchOptions out;
    // Handled before the required options are checked, so --help works on its own; the other
    // fields then keep their defaults.
    if (parser.isSet(help)) {
        out.helpText = parser.helpText();
        return out;
    }
    if (!parser.positionalArguments().isEmpty())
        return std::unexpected(QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first()));

    bool ok = false;
    const uint number = parser.value(port).toUInt(&ok);
    // The range is checked before narrowing to 16 bits: 65535 passes, while 65536 would turn into
    // 0, the value for a free port. Text such as "abc" or "-1" already clears `ok`.
    if (!ok || number > 65535) return std::unexpected(QStringLiteral("--port needs a number from 0 to 65535."));
    out.port = quint16(number);
    out.config.dataDir = parser.value(data);
    // Testing the value and not isSet() also refuses an empty --data.
    if (out.config.dataDir.isEmpty()) return std::unexpected(QStringLiteral("--data DIR is required."));
    // An empty --anon-key still counts as set, so it does not fall back to the variable and is
    // refused below.
    out.config.anonKey = parser.isSet(key) ? parser.value(key).toUtf8()
                                           : environment.value(QStringLiteral("CORVANE_BACKEND_ANON_KEY")).toUtf8();
    if (out.config.anonKey.isEmpty())
        return std::unexpected(
            QStringLiteral("A publishable API key is required: --anon-key KEY or CORVANE_BACKEND_ANON_KEY."));
    out.config.confirmSignups = parser.isSet(confirm);
    // By the same rule an empty --faults overrides the variable and leaves fault injection off.
    out.config.faultsFile =
        parser.isSet(faults) ? parser.value(faults) : environment.value(QStringLiteral("CORVANE_BACKEND_FAULTS"));
    return out;
}

}  // namespace corvane::backend
