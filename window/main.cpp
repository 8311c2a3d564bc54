#include <QApplication>

#include "form1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Temarik"));
    QApplication::setApplicationVersion(QStringLiteral(TEMARIK_VERSION));
    // Ties the window to its desktop entry, so the desktop shows the right icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.temarik.Temarik"));
    Form1 window;
    window.show();
    return QApplication::exec();
}
