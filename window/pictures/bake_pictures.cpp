// Build tool: decodes the pictures once, when the program is built, and
// writes their pixels and colour tables as C++ data, so the running program
// shows them without loading an image decoder.
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QList>
#include <QTextStream>
#include <cstdio>

namespace {

// A picture of at most 256 colours keeps one byte a pixel and a table of
// exactly its colours; a richer one, such as an icon with soft edges, keeps
// its premultiplied colours. Returns a null image for the richer kind.
QImage Indexed(const QImage& image) {
    if (image.format() == QImage::Format_Indexed8) return image;
    QImage indexed(image.size(), QImage::Format_Indexed8);
    QList<QRgb> table;
    QHash<QRgb, int> indexOf;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixel(x, y);
            auto found = indexOf.find(colour);
            if (found == indexOf.end()) {
                if (table.size() == 256) return {};
                found = indexOf.insert(colour, int(table.size()));
                table << colour;
            }
            indexed.scanLine(y)[x] = uchar(*found);
        }
    indexed.setColorTable(table);
    return indexed;
}

void WriteIndexed(QTextStream& out, const QString& name, const QImage& image) {
    out << "const QRgb " << name << "Colours[] = {";
    for (QRgb colour : image.colorTable()) out << "0x" << Qt::hex << colour << Qt::dec << "u,";
    out << "};\nconst uchar " << name << "Pixels[] = {";
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) out << int(line[x]) << ',';
        out << '\n';
    }
    out << "};\n";
    out << "const BakedPicture " << name << "{" << image.width() << ", " << image.height() << ", "
        << name << "Pixels, " << name << "Colours, " << image.colorCount() << "};\n";
}

void WritePremultiplied(QTextStream& out, const QString& name, QImage image) {
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    out << "const QRgb " << name << "Pixels[] = {";
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out << "0x" << Qt::hex << line[x] << Qt::dec << "u,";
        out << '\n';
    }
    out << "};\n";
    out << "const BakedPicture " << name << "{" << image.width() << ", " << image.height()
        << ", reinterpret_cast<const uchar*>(" << name << "Pixels), nullptr, 0};\n";
}

// NAME=PICTURE[,PICTURE...]: one set of drawings of the same picture.
bool WriteSet(QTextStream& out, const QString& argument) {
    const QString name = argument.section('=', 0, 0);
    const QStringList paths = argument.section('=', 1).split(',');
    QStringList parts;
    for (const QString& path : paths) {
        const QImage image(path);
        if (image.isNull()) {
            std::fprintf(stderr, "bake_pictures: cannot read %s\n", qPrintable(path));
            return false;
        }
        const QString part = name + QString::number(parts.size());
        if (const QImage indexed = Indexed(image); !indexed.isNull())
            WriteIndexed(out, part, indexed);
        else
            WritePremultiplied(out, part, image);
        parts << part;
    }
    out << "const BakedPicture " << name << "Parts[] = {" << parts.join(", ") << "};\n"
        << "}  // namespace\nconst BakedPictures " << name << "{" << name << "Parts};\n"
        << "namespace {\n";
    return true;
}

}  // namespace

// bake_pictures OUTPUT.cpp NAME=PICTURE[,PICTURE...]...
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bake_pictures OUTPUT.cpp NAME=PICTURE[,PICTURE...]...\n");
        return 2;
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    QTextStream out(&file);
    out << "// Made by bake_pictures when the program is built; do not edit.\n"
           "#include \"baked_pictures.h\"\nnamespace {\n";
    for (qsizetype i = 2; i < args.size(); ++i)
        if (!WriteSet(out, args[i])) return 1;
    out << "}  // namespace\n";
    return 0;
}
