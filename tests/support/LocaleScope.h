#pragma once
// Makes `locale` the default QLocale (what the screens format and parse with) until the scope ends.

#include <QLocale>

namespace corvane::test {

class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) : m_previous(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_previous); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale m_previous;
};

}  // namespace corvane::test
