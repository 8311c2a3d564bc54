// Build tool: decodes the GIF pictures once, when the program is built, and
// writes their pixels and colour tables as C++ data, so the running program
// shows them without loading an image decoder.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextStream>
#include <cstdio>

namespace {

bool WritePicture(QTextStream& out, const QString& name, const QString& path) {
    QImage image(path);
    if (image.isNull()) return false;
    if (image.format() != QImage::Format_Indexed8)
        image = image.convertToFormat(QImage::Format_Indexed8);
    out << "const QRgb " << name << "Colours[] = {";
    for (QRgb colour : image.colorTable()) out << "0x" << Qt::hex << colour << Qt::dec << "u,";
    out << "};\nconst uchar " << name << "Pixels[] = {";
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) out << int(line[x]) << ',';
        out << '\n';
    }
    out << "};\n}  // namespace\nconst BakedPicture " << name << "{" << image.width() << ", "
        << image.height() << ", " << name << "Pixels, " << name << "Colours, " << image.colorCount()
        << "};\nnamespace {\n";
    return true;
}

}  // namespace

// bake_pictures OUTPUT.cpp NAME=PICTURE.gif...
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bake_pictures OUTPUT.cpp NAME=PICTURE.gif...\n");
        return 2;
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    QTextStream out(&file);
    out << "// Made by bake_pictures when the program is built; do not edit.\n"
           "#include \"baked_pictures.h\"\nnamespace {\n";
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString name = args[i].section('=', 0, 0);
        const QString path = args[i].section('=', 1);
        if (!WritePicture(out, name, path)) {
            std::fprintf(stderr, "bake_pictures: cannot read %s\n", qPrintable(path));
            return 1;
        }
    }
    out << "}  // namespace\n";
    return 0;
}
