#include "app/shell/sheets/HelpTopics.h"

#include "platform/Log.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace corvane::app {

namespace {

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

}  // namespace

std::vector<HelpSection> parseHelpSections(const QString& markdown) {
    std::vector<HelpSection> sections;
    QString paragraph;
    const auto endParagraph = [&] {
        if (!sections.empty() && !paragraph.trimmed().isEmpty()) sections.back().paragraphs << paragraph.trimmed();
        paragraph.clear();
    };
    for (const QString& line : markdown.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("## "))) {
            endParagraph();
            sections.push_back({line.mid(3).trimmed(), {}});
        } else if (line.trimmed().isEmpty()) {
            endParagraph();
        } else {
            if (!paragraph.isEmpty()) paragraph += QLatin1Char(' ');
            paragraph += line.trimmed();
        }
    }
    endParagraph();
    return sections;
}

std::vector<HelpTopic> loadHelpTopics(const QString& folder) {
    std::vector<HelpTopic> topics;
    const QJsonDocument index = QJsonDocument::fromJson(readText(folder + QStringLiteral("/topics.json")).toUtf8());
    if (!index.isArray()) {
        platform::logLine(QStringLiteral("Corvane: the help index could not be read"));
        return topics;
    }
    for (const QJsonValue& entry : index.array()) {
        const QJsonObject topic = entry.toObject();
        const QString file = topic.value(QStringLiteral("file")).toString();
        topics.push_back({topic.value(QStringLiteral("title")).toString(),
                          topic.value(QStringLiteral("symbol")).toString(),
                          parseHelpSections(readText(folder + QLatin1Char('/') + file))});
    }
    return topics;
}

}  // namespace corvane::app
