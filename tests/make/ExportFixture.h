#pragma once
// A short HD show the export tests build on disk: solid-colour JPEG photos (a red landscape, a blue portrait),
// songs as sine-wave WAV files in the music folder, and private temporary and output folders whose leftovers
// the tests count.

#include "make/export/ExportRun.h"
#include "support/TestEnvironment.h"

#include <QColor>
#include <QStringList>

namespace corvane::test {

class ExportFixture : public IsolatedTest {
protected:
    void SetUp() override;

    /// A JPEG of one colour at `size`, as a photo of the Folio.
    ImageItem solidPhoto(const QString& name, QSize size, const QColor& colour);
    /// Writes a sine of `hertz` lasting `seconds` into the music folder as `name`.
    void song(const QString& name, double hertz, double seconds);
    /// Two photos, F = P = E = 1 s, no music: a 5 s show.
    make::ExportRequest plainShow(const QString& output);
    make::ExportEnvironment environment() const;

    /// Files in the temporary folder and in the output folder besides `keep`.
    QStringList leftovers(const QStringList& keep = {}) const;

    QString m_temporary;
    QString m_outputs;
};

}  // namespace corvane::test
