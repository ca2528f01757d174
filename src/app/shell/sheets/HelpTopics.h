#pragma once
// The built-in manual: topics of short sections, compiled into the application as resources (an index,
// "topics.json", and one Markdown file per topic whose "## " lines head its sections and whose blank lines
// part its paragraphs). Paragraphs keep their inline Markdown (bold, code, links). Plain values; any
// thread.

#include <QString>
#include <QStringList>

#include <vector>

namespace corvane::app {

struct HelpSection {
    QString heading;
    QStringList paragraphs;  ///< inline Markdown each
};

struct HelpTopic {
    QString title;
    QString symbol;
    std::vector<HelpSection> sections;
};

/// The sections of one topic's Markdown text; text before the first heading is ignored.
std::vector<HelpSection> parseHelpSections(const QString& markdown);

/// The topics listed in `folder` + "/topics.json", in its order; a topic whose file is missing has no
/// sections. Empty when the index cannot be read. The compiled-in manual is at ":/help".
std::vector<HelpTopic> loadHelpTopics(const QString& folder = QStringLiteral(":/help"));

}  // namespace corvane::app
