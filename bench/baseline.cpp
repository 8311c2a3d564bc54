// The floor the toolkit sets: the smallest Qt Widgets program that shows a
// fixed 288 x 247 window with one label in the drill's face.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "drill_font.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    window.setFixedSize(288, 247);
    QLabel label(QStringLiteral(u"第1問"), &window);
    label.setFont(DrillFont(24));
    label.setGeometry(8, 80, 137, 33);
    window.show();
    return QApplication::exec();
}
