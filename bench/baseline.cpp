// The floor the toolkit sets: the smallest Qt Widgets program that shows a
// fixed 288 x 247 window with one label in a Japanese gothic face. It uses
// no code of the drill's: its font only names the faces, in the drill's
// order, and leaves the choice to the font system.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    window.setFixedSize(288, 247);
    QLabel label(QStringLiteral(u"第1問"), &window);
    QFont font;
    font.setFamilies({QStringLiteral(u"ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                      QStringLiteral("IPAGothic"), QStringLiteral("IPAexGothic"),
                      QStringLiteral("TakaoGothic"), QStringLiteral("VL Gothic"),
                      QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(24);
    label.setFont(font);
    label.setGeometry(8, 80, 137, 33);
    window.show();
    return QApplication::exec();
}
