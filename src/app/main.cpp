// Program entry: starts the application and its one main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane View"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Corvane View"));
    window.setMinimumSize(1000, 680);
    window.show();
    return QApplication::exec();
}
