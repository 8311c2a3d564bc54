// Build tool: decodes the pictures once, when the program is built, and
// writes their pixels and colour tables as C++ data, so the running program
// shows them without loading an image decoder.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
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

// Where one picture's data goes: its pixels and colours into `data`, and the
// picture that points at them into `pictures`, which declares them first.
struct Destination {
    QTextStream& data;
    QTextStream& pictures;
};

void Declare(Destination to, const char* type, const QString& array) {
    const QString declaration = QStringLiteral("extern const %1 %2[];\n").arg(type, array);
    if (&to.data != &to.pictures) to.pictures << declaration;
    to.data << declaration << "const " << type << ' ' << array << "[] = {";
}

void WriteIndexed(Destination to, const QString& name, const QImage& image) {
    Declare(to, "QRgb", name + "Colours");
    for (QRgb colour : image.colorTable()) to.data << "0x" << Qt::hex << colour << Qt::dec << "u,";
    to.data << "};\n";
    Declare(to, "uchar", name + "Pixels");
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) to.data << int(line[x]) << ',';
        to.data << '\n';
    }
    to.data << "};\n";
    to.pictures << "const BakedPicture " << name << "{" << image.width() << ", " << image.height()
                << ", " << name << "Pixels, " << name << "Colours, " << image.colorCount()
                << "};\n";
}

void WritePremultiplied(Destination to, const QString& name, QImage image) {
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Declare(to, "QRgb", name + "Pixels");
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            to.data << "0x" << Qt::hex << line[x] << Qt::dec << "u,";
        to.data << '\n';
    }
    to.data << "};\n";
    to.pictures << "const BakedPicture " << name << "{" << image.width() << ", " << image.height()
                << ", reinterpret_cast<const uchar*>(" << name << "Pixels), nullptr, 0};\n";
}

// A drawing named like title@2x.png is read only on a screen that dense; kept
// in a file of its own, its data stays out of the pages every start reads.
bool ForDenseScreensOnly(const QString& path) { return QFileInfo(path).fileName().contains('@'); }

// NAME=PICTURE[,PICTURE...]: one set of drawings of the same picture.
bool WriteSet(QTextStream& pictures, QTextStream& dense, const QString& argument) {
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
        const Destination to{ForDenseScreensOnly(path) ? dense : pictures, pictures};
        if (const QImage indexed = Indexed(image); !indexed.isNull())
            WriteIndexed(to, part, indexed);
        else
            WritePremultiplied(to, part, image);
        parts << part;
    }
    pictures << "const BakedPicture " << name << "Parts[] = {" << parts.join(", ") << "};\n"
             << "const BakedPictures " << name << "{" << name << "Parts};\n";
    return true;
}

}  // namespace

// bake_pictures PICTURES.cpp DENSE.cpp NAME=PICTURE[,PICTURE...]...
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr,
                     "usage: bake_pictures PICTURES.cpp DENSE.cpp NAME=PICTURE[,PICTURE...]...\n");
        return 2;
    }
    QFile picturesFile(args[1]), denseFile(args[2]);
    for (QFile* file : {&picturesFile, &denseFile})
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    QTextStream pictures(&picturesFile), dense(&denseFile);
    for (QTextStream* out : {&pictures, &dense})
        *out << "// Made by bake_pictures when the program is built; do not edit.\n"
                "#include \"baked_pictures.h\"\n";
    for (qsizetype i = 3; i < args.size(); ++i)
        if (!WriteSet(pictures, dense, args[i])) return 1;
    return 0;
}
