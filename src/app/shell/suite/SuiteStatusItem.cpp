#include "app/shell/suite/SuiteStatusItem.h"

#include "platform/Log.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QDesktopServices>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTextStream>
#include <QUrl>

namespace corvane::app {

namespace {

const QString kIconPath = QStringLiteral(":/tray/MenuBarIcon.svg");

/// The item's icon: the monochrome artwork, or "CO" drawn as text when there is none.
QIcon itemIcon() {
    if (QFile::exists(kIconPath)) {
        QIcon icon(kIconPath);
        icon.setIsMask(true);
        return icon;
    }
    QPixmap text(32, 32);
    text.fill(Qt::transparent);
    QPainter p(&text);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font;
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(text.rect(), Qt::AlignCenter, QStringLiteral("CO"));
    p.end();
    QIcon icon(text);
    icon.setIsMask(true);
    return icon;
}

SuiteStatusItem::Desktop withDefaults(SuiteStatusItem::Desktop desktop) {
    if (!desktop.running) desktop.running = &runningSuiteApps;
    if (!desktop.isInstalled)
        desktop.isInstalled = [](const SuiteApp& app) { return !desktopEntryPath(app).isEmpty(); };
    if (!desktop.launch) desktop.launch = [](const SuiteApp& app) { return launchDesktopEntry(desktopEntryPath(app)); };
    if (!desktop.openUrl) desktop.openUrl = [](const QString& url) { return QDesktopServices::openUrl(QUrl(url)); };
    return desktop;
}

}  // namespace

QSet<QString> runningSuiteApps() {
    QSet<QString> running;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return running;
    for (const SuiteApp& app : suiteApps())
        if (bus.interface()->isServiceRegistered(app.id)) running.insert(app.id);
    return running;
}

QString desktopEntryPath(const SuiteApp& app) {
    return QStandardPaths::locate(QStandardPaths::ApplicationsLocation, app.desktopEntry);
}

bool launchDesktopEntry(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    QTextStream in(&file);
    bool mainGroup = false;
    QString exec;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            mainGroup = line == QLatin1String("[Desktop Entry]");
        } else if (mainGroup && line.startsWith(QLatin1String("Exec="))) {
            exec = line.mid(5);
            break;
        }
    }
    // Field codes (%f, %U, …) stand for files and links to open; the suite member is started with none.
    static const QRegularExpression fieldCode(QStringLiteral("%[a-zA-Z]"));
    QStringList command = QProcess::splitCommand(exec.replace(QLatin1String("%%"), QLatin1String("\x01")));
    QStringList arguments;
    for (QString& part : command) {
        if (fieldCode.match(part).hasMatch() && part.size() == 2) continue;
        arguments << part.replace(QLatin1Char('\x01'), QLatin1Char('%'));
    }
    if (arguments.isEmpty()) return false;
    const QString program = arguments.takeFirst();
    return QProcess::startDetached(program, arguments);
}

SuiteStatusItem::SuiteStatusItem(QString id, Desktop desktop, QObject* parent)
    : QObject(parent), m_id(std::move(id)), m_desktop(withDefaults(std::move(desktop))) {}

SuiteStatusItem::~SuiteStatusItem() { delete m_menu; }

SuiteStatusItem& SuiteStatusItem::shared() {
    static SuiteStatusItem* item = new SuiteStatusItem(thisSuiteApp().id);
    return *item;
}

void SuiteStatusItem::installStatusItem(std::function<void()> checkForUpdates, std::function<void()> bringForward) {
    if (checkForUpdates) m_checkForUpdates = std::move(checkForUpdates);
    if (bringForward) m_bringForward = std::move(bringForward);
    if (m_item) return;
    m_item = new QSystemTrayIcon(itemIcon(), this);
    m_item->setToolTip(QStringLiteral("Corvane"));
    buildMenu();
    m_item->setContextMenu(m_menu);
    watchMembers();
    appsChanged();
}

void SuiteStatusItem::buildMenu() {
    m_menu = new QMenu;
    for (const SuiteApp& app : suiteApps()) {
        if (!m_desktop.isInstalled(app) && app.id != m_id) continue;
        QAction* open = m_menu->addAction(QStringLiteral("Open ") + app.name);
        open->setData(app.id);
        connect(open, &QAction::triggered, this, [this, id = app.id] { openApp(id); });
    }
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("Check for Updates\u2026")), &QAction::triggered, this,
            &SuiteStatusItem::runCheckForUpdates);
    connect(m_menu->addAction(QStringLiteral("Contact Support\u2026")), &QAction::triggered, this,
            &SuiteStatusItem::contactSupport);
}

void SuiteStatusItem::watchMembers() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // This application's own name, by which the other members see it run.
    if (!bus.registerService(m_id))
        platform::logLine(QStringLiteral("Corvane: the name %1 is taken on the session bus").arg(m_id));
    QStringList others;
    for (const SuiteApp& app : suiteApps())
        if (app.id != m_id) others << app.id;
    auto* watcher = new QDBusServiceWatcher(this);
    watcher->setConnection(bus);
    watcher->setWatchedServices(others);
    watcher->setWatchMode(QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &SuiteStatusItem::appsChanged);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, &SuiteStatusItem::appsChanged);
}

void SuiteStatusItem::appsChanged() {
    if (m_item) m_item->setVisible(isStatusItemOwner(m_id, m_desktop.running()));
}

void SuiteStatusItem::openApp(const QString& id) {
    if (id == m_id && m_bringForward) {
        m_bringForward();
        return;
    }
    for (const SuiteApp& app : suiteApps())
        if (app.id == id && m_desktop.isInstalled(app)) m_desktop.launch(app);
}

void SuiteStatusItem::runCheckForUpdates() {
    if (m_checkForUpdates) m_checkForUpdates();
}

void SuiteStatusItem::contactSupport() {
    openWebPage(m_desktop.openUrl, kSupportMailUrl, QStringLiteral("Contact Support"));
}

}  // namespace corvane::app
