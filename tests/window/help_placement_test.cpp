// Where the help's window goes beside the drill's, on screens with room on
// one side or another.
#include "help_placement.h"

#include <QtTest>

class HelpPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void placesTheHelpWhereTheScreenHasRoom_data();
    void placesTheHelpWhereTheScreenHasRoom();
};

void HelpPlacementTest::placesTheHelpWhereTheScreenHasRoom_data() {
    QTest::addColumn<QRect>("drill");
    QTest::addColumn<QSize>("help");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("place");

    const QSize help(288, 120);
    const QRect screen(0, 0, 1024, 768);
    // The drill's frame: 288 × 247 with a title bar and borders.
    const QSize frame(296, 277);
    QTest::newRow("room beneath") << QRect(QPoint(100, 100), frame) << help << screen
                                  << QPoint(100, 381);
    QTest::newRow("at the screen's right edge, slid in")
        << QRect(QPoint(900, 100), frame) << help << screen << QPoint(736, 381);
    QTest::newRow("at the screen's left edge, slid in")
        << QRect(QPoint(-20, 100), frame) << help << screen << QPoint(0, 381);
    QTest::newRow("at the bottom: above")
        << QRect(QPoint(100, 480), frame) << help << screen << QPoint(100, 356);
    QTest::newRow("a low screen: to the right")
        << QRect(QPoint(100, 10), frame) << help << QRect(0, 0, 1024, 300) << QPoint(400, 10);
    QTest::newRow("a low screen, drill at its right: to the left")
        << QRect(QPoint(600, 10), frame) << help << QRect(0, 0, 1024, 300) << QPoint(308, 10);
    QTest::newRow("beside, slid up into the screen")
        << QRect(QPoint(100, 100), frame) << QSize(288, 350) << QRect(0, 0, 1024, 430)
        << QPoint(400, 80);
    QTest::newRow("the screen's second monitor, with a panel on top")
        << QRect(QPoint(1100, 40), frame) << help << QRect(1024, 32, 1280, 992)
        << QPoint(1100, 321);
    QTest::newRow("no room anywhere: beneath, never over the drill")
        << QRect(QPoint(0, 0), frame) << help << QRect(0, 0, 400, 300) << QPoint(0, 281);
}

void HelpPlacementTest::placesTheHelpWhereTheScreenHasRoom() {
    QFETCH(QRect, drill);
    QFETCH(QSize, help);
    QFETCH(QRect, screen);
    QFETCH(QPoint, place);
    const QPoint placed = HelpPlace(drill, help, screen);
    QCOMPARE(placed, place);
    QVERIFY(!QRect(placed, help).intersects(drill));
}

QTEST_APPLESS_MAIN(HelpPlacementTest)
#include "help_placement_test.moc"
