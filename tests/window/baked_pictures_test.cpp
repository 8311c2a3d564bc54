// The pictures compiled into the program: each as it was drawn, and the one
// a screen of a given pixel density is given.
#include "baked_pictures.h"

#include <QColorSpace>
#include <QGuiApplication>
#include <QtTest>

// Lets QTest hold a BakedPictures in a data column, from which QFETCH reads it back by that type.
Q_DECLARE_METATYPE(BakedPictures)

namespace {

// The pixels alone, whatever their format, colour space or the density
// they were made for.
QImage Comparable(const QImage& image) {
    // QImage equality looks at the format too, so both sides are brought to one format before
    // their pixels are compared.
    QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    pixels.setDevicePixelRatio(1.0);
    pixels.setColorSpace(QColorSpace());
    return pixels;
}

QString Drawing(const char* file) {
    return QStringLiteral(TEMARIK_PICTURES_DIR "/") + QString::fromLatin1(file);
}

}  // namespace

// Checks the baked sets against the drawings on disk, first picture by picture, then through
// BannerFor and ToIcon, which pick or make the picture for a given density. Comparable is applied
// to both sides of each pixel comparison.
class BakedPicturesTest : public QObject {
    Q_OBJECT

private slots:
    void eachPictureIsItsDrawing_data();
    void eachPictureIsItsDrawing();
    void bannerIsDrawnForTheRatio_data();
    void bannerIsDrawnForTheRatio();
    void windowIconHasEverySize();
};

// Each row pairs set[i] with files[i], so the names must stand in the order of the baked pictures.
// A banner has three names; its other two entries are null and end the inner loop.
void BakedPicturesTest::eachPictureIsItsDrawing_data() {
    QTest::addColumn<BakedPictures>("set");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("drawing");
    const struct {
        BakedPictures set;
        const char* files[5];
    } sets[] = {
        {kTitleBanner, {"title.gif", "title@2x.png", "title@3x.png"}},
        {kCreditBanner, {"credit.gif", "credit@2x.png", "credit@3x.png"}},
        {kWindowIcon,
         {"icons/16x16.png", "icons/32x32.png", "icons/48x48.png", "icons/64x64.png",
          "icons/128x128.png"}},
    };
    for (const auto& set : sets)
        for (int i = 0; i < 5 && set.files[i]; ++i)
            QTest::newRow(set.files[i]) << set.set << i << Drawing(set.files[i]);
}

void BakedPicturesTest::eachPictureIsItsDrawing() {
    QFETCH(BakedPictures, set);
    QFETCH(int, index);
    QFETCH(QString, drawing);
    QVERIFY(index < int(set.size()));
    const QImage drawn(drawing);
    // A file that is missing or unreadable loads as a null image; this tells that case from a
    // picture that differs.
    QVERIFY(!drawn.isNull());
    QCOMPARE(Comparable(ToImage(set[index])), Comparable(drawn));
}

void BakedPicturesTest::bannerIsDrawnForTheRatio_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("drawnFor");  // 0: between two drawings
    QTest::newRow("1") << 1.0 << 1;
    QTest::newRow("1.25") << 1.25 << 0;
    QTest::newRow("1.5") << 1.5 << 0;
    QTest::newRow("2") << 2.0 << 2;
    QTest::newRow("3") << 3.0 << 3;
}

void BakedPicturesTest::bannerIsDrawnForTheRatio() {
    QFETCH(qreal, ratio);
    QFETCH(int, drawnFor);
    for (BakedPictures banner : {kTitleBanner, kCreditBanner}) {
        const QPixmap pixmap = BannerFor(banner, ratio);
        QCOMPARE(pixmap.devicePixelRatio(), ratio);
        const QSize layout(banner[0].width, banner[0].height);
        // A 275 by 65 layout at 1.25 comes to 343.75 by 81.25, so 344 by 81 pixels. Divided by the
        // ratio that is 275.2 by 64.8, which rounds back to the layout.
        QCOMPARE(pixmap.size(), (QSizeF(layout) * ratio).toSize());
        QCOMPARE(pixmap.deviceIndependentSize().toSize(), layout);
        // At a ratio it was drawn for, the banner is that drawing, not a
        // scaled copy of another.
        if (drawnFor)
            QCOMPARE(Comparable(pixmap.toImage()), Comparable(ToImage(banner[drawnFor - 1])));
    }
}

void BakedPicturesTest::windowIconHasEverySize() {
    const QIcon icon = ToIcon(kWindowIcon, 128);
    QCOMPARE(icon.availableSizes(),
             (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}}));
    QCOMPARE(Comparable(icon.pixmap(QSize(48, 48), 1.0).toImage()),
             Comparable(QImage(Drawing("icons/48x48.png"))));
    // 32 units at ratio 2 need 64 pixels, so the 64 drawing is due and not a doubled 32.
    QCOMPARE(Comparable(icon.pixmap(QSize(32, 32), 2.0).toImage()),
             Comparable(QImage(Drawing("icons/64x64.png"))));
    QCOMPARE(ToIcon(kWindowIcon, 64).availableSizes(),
             (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
    // A limit between two sizes takes in the next one up: 80 still brings in 128, whereas 64 above
    // stops at 64.
    QCOMPARE(ToIcon(kWindowIcon, 80).availableSizes().last(), QSize(128, 128));
}

QTEST_MAIN(BakedPicturesTest)
#include "baked_pictures_test.moc"
