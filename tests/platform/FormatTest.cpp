// Number text must not follow the user's locale: Qt switches the C library to it on start-up.
#include "platform/Format.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>

using namespace corvane::platform;

namespace {

/// Switches the process to a decimal-comma locale for the test's lifetime (built on the fly with localedef,
/// so the machine needs no generated locales).
class DecimalCommaLocale {
public:
    DecimalCommaLocale() {
        if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
            m_active = true;
            return;
        }
        if (!m_dir.isValid()) return;
        const QString target = m_dir.path() + QStringLiteral("/de_DE.UTF-8");
        if (QProcess::execute(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                                            QStringLiteral("UTF-8"), target}) < 0)
            return;
        qputenv("LOCPATH", m_dir.path().toLocal8Bit());
        m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~DecimalCommaLocale() {
        std::setlocale(LC_ALL, "C");
        qunsetenv("LOCPATH");
    }
    bool active() const { return m_active; }

private:
    QTemporaryDir m_dir;
    bool m_active = false;
};

}  // namespace

TEST(Format, printfFormatsIgnoreTheLocale) {
    DecimalCommaLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no decimal-comma locale could be made";
    char probe[32];
    std::snprintf(probe, sizeof probe, "%.1f", 2.5);
    ASSERT_STREQ(probe, "2,5") << "the locale switch did not take";

    struct Row {
        QString actual;
        const char* expected;
    };
    const Row rows[] = {
        {format::g(2.5), "2.5"},
        {format::g(10), "10"},
        {format::g(0.0001), "0.0001"},
        {format::g(1234567), "1.23457e+06"},
        {format::g(0.00001234), "1.234e-05"},
        {format::g(-3.25), "-3.25"},
        {format::f1(2.25), "2.2"},  // the binary value of 2.25 is exact: printf rounds half to even
        {format::f1(2.35), "2.4"},
        {format::f2(1234.5), "1234.50"},
        {format::f2(-0.004), "-0.00"},
        {format::fixed(0.5, 0), "0"},
        {format::lld(-9007199254740993LL), "-9007199254740993"},
    };
    for (const auto& row : rows) EXPECT_EQ(row.actual.toStdString(), row.expected);

    double parsed = 0;
    EXPECT_TRUE(format::parseDouble(QStringLiteral(" 2.5 "), parsed));
    EXPECT_EQ(parsed, 2.5);
    EXPECT_FALSE(format::parseDouble(QStringLiteral("2,5"), parsed));
    EXPECT_FALSE(format::parseDouble(QStringLiteral("inf"), parsed));
    EXPECT_FALSE(format::parseDouble(QStringLiteral("nan"), parsed));
    EXPECT_FALSE(format::parseDouble(QString(), parsed));
    EXPECT_TRUE(format::parseDouble(QStringLiteral("+4"), parsed));
}
