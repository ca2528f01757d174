/*
 * Decides whether a request gets an injected fault, following a JSON plan in a file that may be
 * edited while the program runs. decide() first calls refresh(), which compares the file's stamp
 * with the last one seen and lets load() parse the plan again when needed. The rules are then
 * tried in file order against the method and path. The plan, the use counts and the random
 * generator belong together and are reset together. decide() changes them without a lock, so calls
 * must not overlap.
 */
#include "core/FaultSwitch.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

namespace corvane::backend {

namespace {

struct KindName {
    FaultKind kind;
    const char* name;
    int status;  ///< of a status fault; 0 for the others
};
// Read both ways: parseRule() goes from name to kind, named() from kind to name and status. Each
// kind passed to named() needs an entry, since the search result is used without a check. A new
// name also belongs in the "known" list of parseRule()'s message.
constexpr KindName kKindNames[] = {
    {FaultKind::status503, "503", 503}, {FaultKind::status429, "429", 429}, {FaultKind::status500, "500", 500},
    {FaultKind::status408, "408", 408}, {FaultKind::status403, "403", 403}, {FaultKind::cut, "cut", 0},
    {FaultKind::timeout, "timeout", 0}, {FaultKind::reset, "reset", 0},     {FaultKind::delay, "delay", 0},
};

const KindName& named(FaultKind kind) {
    return *std::find_if(std::begin(kKindNames), std::end(kKindNames),
                         [kind](const KindName& k) { return k.kind == kind; });
}

/// A file system may stamp a change this coarsely: a file read less than this after its last change
/// may change again without its stamp showing it.
constexpr std::int64_t kStampGranularityNs = 2'000'000'000;

/// The largest integer a JSON number holds exactly.
constexpr double kMaxExactInteger = 9007199254740992.0;

std::int64_t nanoseconds(const timespec& t) { return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

/// A whole number from `min` to `max`, or none (fractions, booleans, text and out-of-range numbers).
std::optional<std::int64_t> integerIn(const QJsonValue& value, double min, double max) {
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    // The range is checked before the cast, because converting a double that does not fit into an
    // integer is undefined. 3.0 passes, 3.5 does not.
    if (!std::isfinite(number) || number != std::floor(number) || number < min || number > max) return std::nullopt;
    return std::int64_t(number);
}

// Only "path" and "faults" are required; another key that is absent or null keeps the default of
// FaultRule. The first bad value ends the parse with its message, to which parseFaultPlan() adds
// the rule's number.
std::expected<FaultRule, QString> parseRule(const QJsonObject& o) {
    FaultRule rule;
    const QJsonValue method = o.value(QStringLiteral("method"));
    if (!method.isUndefined() && !method.isNull()) {
        if (!method.isString() || method.toString().isEmpty())
            return std::unexpected(QStringLiteral("\"method\" must be a method name or \"*\""));
        // "*" is not stored, because decide() compares names literally and takes an empty method
        // to match every request.
        if (method.toString() != QLatin1String("*")) rule.method = method.toString().toLatin1();
    }
    const QJsonValue path = o.value(QStringLiteral("path"));
    if (!path.isString() || path.toString().isEmpty())
        return std::unexpected(QStringLiteral("\"path\" must be a path pattern"));
    rule.path = path.toString().toUtf8();

    const QJsonValue share = o.value(QStringLiteral("share"));
    if (!share.isUndefined() && !share.isNull()) {
        if (!share.isDouble() || !(share.toDouble() >= 0.0 && share.toDouble() <= 1.0))
            return std::unexpected(QStringLiteral("\"share\" must be a number from 0 to 1"));
        rule.share = share.toDouble();
    }

    const QJsonValue faults = o.value(QStringLiteral("faults"));
    if (!faults.isArray() || faults.toArray().isEmpty())
        return std::unexpected(QStringLiteral("\"faults\" must list at least one fault"));
    for (const QJsonValue& fault : faults.toArray()) {
        // Only text is accepted: "503" in quotes is known, the number 503 is not.
        const auto known = std::find_if(std::begin(kKindNames), std::end(kKindNames), [&](const KindName& k) {
            return fault.isString() && fault.toString() == QLatin1String(k.name);
        });
        if (known == std::end(kKindNames))
            return std::unexpected(
                QStringLiteral("unknown fault %1 (known: 503, 429, 500, 408, 403, cut, timeout, reset, delay)")
                    .arg(QString::fromUtf8(QJsonDocument(QJsonArray{fault}).toJson(QJsonDocument::Compact))));
        // Repeats are kept and act as weights: decide() picks by position, so "503", "503", "cut"
        // gives a 503 two times in three.
        rule.faults.push_back(known->kind);
    }

    const QJsonValue when = o.value(QStringLiteral("when"));
    if (!when.isUndefined() && !when.isNull()) {
        // A value that is not text becomes an empty string here and is refused below with the
        // unknown words.
        const QString text = when.toString();
        if (text == QLatin1String("before"))
            rule.when = FaultRule::When::before;
        else if (text == QLatin1String("after"))
            rule.when = FaultRule::When::after;
        else if (text == QLatin1String("either"))
            rule.when = FaultRule::When::either;
        else
            return std::unexpected(QStringLiteral("\"when\" must be \"before\", \"after\" or \"either\""));
    }

    const QJsonValue limit = o.value(QStringLiteral("limit"));
    if (!limit.isUndefined() && !limit.isNull()) {
        // 0 is allowed and switches the rule off, as decide() then finds its limit used up from
        // the start.
        rule.limit = integerIn(limit, 0, kMaxExactInteger);
        if (!rule.limit) return std::unexpected(QStringLiteral("\"limit\" must be a whole number of at least 0"));
    }
    const QJsonValue hold = o.value(QStringLiteral("holdMs"));
    if (!hold.isUndefined() && !hold.isNull()) {
        // At most one day, 86,400,000 ms, which fits the int it is stored in.
        const auto ms = integerIn(hold, 0, 24.0 * 3600 * 1000);
        if (!ms) return std::unexpected(QStringLiteral("\"holdMs\" must be a whole number of milliseconds"));
        rule.holdMs = int(*ms);
    }
    const QJsonValue delay = o.value(QStringLiteral("delayMs"));
    if (!delay.isUndefined() && !delay.isNull()) {
        const auto ms = integerIn(delay, 0, 24.0 * 3600 * 1000);
        if (!ms) return std::unexpected(QStringLiteral("\"delayMs\" must be a whole number of milliseconds"));
        rule.delayMs = int(*ms);
    }
    return rule;
}

}  // namespace

int faultStatus(FaultKind kind) { return named(kind).status; }

// One bad rule refuses the whole plan, so a plan is never applied in part. An object without
// "rules" is valid and injects nothing.
std::expected<FaultPlan, QString> parseFaultPlan(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return std::unexpected(QStringLiteral("not JSON (%1 at byte %2)").arg(error.errorString()).arg(error.offset));
    if (!document.isObject()) return std::unexpected(QStringLiteral("not a JSON object"));
    const QJsonObject root = document.object();

    FaultPlan plan;
    const QJsonValue seed = root.value(QStringLiteral("seed"));
    if (!seed.isUndefined() && !seed.isNull()) {
        const auto number = integerIn(seed, 0, kMaxExactInteger);
        if (!number) return std::unexpected(QStringLiteral("\"seed\" must be a whole number of at least 0"));
        plan.seed = std::uint64_t(*number);
    }
    const QJsonValue rules = root.value(QStringLiteral("rules"));
    if (rules.isUndefined() || rules.isNull()) return plan;
    if (!rules.isArray()) return std::unexpected(QStringLiteral("\"rules\" must be a list"));
    for (const QJsonValue& entry : rules.toArray()) {
        // Counted from 1 for the message: with two rules already accepted, the entry at hand is
        // rule 3.
        const qsizetype index = qsizetype(plan.rules.size()) + 1;
        if (!entry.isObject()) return std::unexpected(QStringLiteral("rule %1 is not an object").arg(index));
        auto rule = parseRule(entry.toObject());
        if (!rule) return std::unexpected(QStringLiteral("rule %1: %2").arg(index).arg(rule.error()));
        plan.rules.push_back(std::move(*rule));
    }
    return plan;
}

// The whole path must match, and "*" stands for any run of bytes, also none and also across "/".
// With "/a*c" and "/abcbc", the star first takes "b" and "c" matches, but path is left over; the
// star then grows to "bcb" and the last "c" completes the match.
bool globMatches(const QByteArray& glob, const QByteArray& path) {
    // Greedy matching that backs up to the last "*" on a mismatch: linear in practice, and never
    // exponential, whatever the pattern.
    qsizetype g = 0, p = 0, star = -1, resume = 0;
    while (p < path.size()) {
        if (g < glob.size() && glob[g] == '*') {
            star = g++;
            resume = p;
        } else if (g < glob.size() && glob[g] == path[p]) {
            ++g;
            ++p;
        } else if (star >= 0) {
            // The star takes in one more byte of the path and the rest of the pattern is tried
            // again behind it.
            g = star + 1;
            p = ++resume;
        } else {
            return false;
        }
    }
    while (g < glob.size() && glob[g] == '*') ++g;
    return g == glob.size();
}

FaultSwitch::FaultSwitch(QString file) : m_file(std::move(file)) {}

void FaultSwitch::refresh() {
    Stamp stamp;
    struct stat info {};
    if (::stat(QFile::encodeName(m_file).constData(), &info) == 0) {
        // The inode and change time also reveal a file swapped for another of equal size and
        // modification time. A failed stat leaves the default stamp, so a deleted file counts as a
        // change too.
        stamp = {true, nanoseconds(info.st_mtim), nanoseconds(info.st_ctim), std::int64_t(info.st_size),
                 std::uint64_t(info.st_ino)};
    }
    // A racy stamp cannot prove that the text is the same, so the file is then read again.
    if (m_checked && stamp == m_stamp && !m_racy) return;
    load(stamp);
}

void FaultSwitch::load(const Stamp& stamp) {
    // Taken before the read: a change after it gets a later stamp once this much time has passed.
    const std::int64_t readAt = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
    QByteArray text;
    bool readable = true;
    if (stamp.exists) {
        QFile file(m_file);
        readable = file.open(QIODevice::ReadOnly);
        if (readable) text = file.readAll();
    }
    // Rereading a racy file must not reset the counts and the random sequence. A new stamp does
    // reset them, even when the text is the same.
    const bool unchanged = m_checked && stamp == m_stamp && text == m_text;
    m_checked = true;
    m_stamp = stamp;
    // A file changed at 10.0 s and read at 11.5 s is racy; read at 12.0 s or later, it is not.
    m_racy = stamp.exists && readAt - std::max(stamp.mtimeNs, stamp.ctimeNs) < kStampGranularityNs;
    if (unchanged) return;
    m_text = text;

    // Cleared first, so a missing or unusable file leaves no rules rather than the previous ones.
    m_plan = {};
    if (stamp.exists) {
        auto plan = readable ? parseFaultPlan(text) : std::unexpected(QStringLiteral("it cannot be read"));
        if (plan) {
            m_plan = std::move(*plan);
        } else {
            qWarning().noquote() << QStringLiteral(
                                        "corvane-backend: the faults file %1 cannot be used: %2; no faults are "
                                        "injected until it is fixed")
                                        .arg(m_file, plan.error());
        }
    }
    // One count per rule, at the same index as in m_plan.rules.
    m_used.assign(m_plan.rules.size(), 0);
    // With a seed in the plan, the same requests in the same order draw the same faults after each
    // load.
    m_random.seed(m_plan.seed ? *m_plan.seed : std::random_device{}());
}

// The shift keeps the top 53 bits, as many as a double holds exactly, giving a value from 0 up to
// but not including 1. A share of 1 therefore fires on every draw and a share of 0 on none.
double FaultSwitch::draw() { return double(m_random() >> 11) * 0x1.0p-53; }

std::optional<Fault> FaultSwitch::decide(const QByteArray& method, const QByteArray& path) {
    refresh();
    for (std::size_t i = 0; i < m_plan.rules.size(); ++i) {
        const FaultRule& rule = m_plan.rules[i];
        if (!rule.method.isEmpty() && rule.method != method) continue;
        if (!globMatches(rule.path, path)) continue;
        // A rule that has used up its limit steps aside for the rules after it.
        if (rule.limit && m_used[i] >= *rule.limit) continue;
        // The first rule that matches and has uses left settles the matter: if its draw fails,
        // later rules are not tried. With a share of 0.25, a draw of 0.1 injects and 0.3 does not.
        if (draw() >= rule.share) return std::nullopt;

        Fault fault;
        const std::size_t count = rule.faults.size();
        // With three faults a draw of 0.7 gives 2.1, so index 2. A single fault takes no draw, so
        // adding a second one shifts the random sequence that follows.
        fault.kind = rule.faults[count == 1 ? 0 : std::min(std::size_t(draw() * double(count)), count - 1)];
        fault.after = rule.when == FaultRule::When::after || (rule.when == FaultRule::When::either && draw() < 0.5);
        // A cut sends part of the real answer, so there must be one: the request is handled whatever
        // the rule says.
        if (fault.kind == FaultKind::cut) fault.after = true;
        fault.holdMs = rule.holdMs;
        fault.delayMs = rule.delayMs;
        // Counted only here, so "limit" bounds the faults injected, not the requests that matched.
        ++m_used[i];
        ++m_injected;
        qWarning().noquote() << "corvane-backend: fault" << named(fault.kind).name << (fault.after ? "after" : "before")
                             << QString::fromLatin1(method) << QString::fromUtf8(path);
        return fault;
    }
    return std::nullopt;
}

}  // namespace corvane::backend
