// The start-up benchmark's reference: the least a Qt Widgets application does to show a main window (an
// application object, a QMainWindow with a title and a central widget, shown at the size the application
// opens with), measured by the same probe as the application.
#include "app/shell/startup/ShownProbe.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    corvane::app::installShownProbe();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal window"));
    window.setCentralWidget(new QLabel(QStringLiteral("Minimal window")));
    window.resize(1280, 800);
    window.show();
    return QApplication::exec();
}
