// What a screen reader finds in the real window: the news of each event on
// the control the focus goes to, and every row read whole and once.
#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "answer_help.h"
#include "find_control.h"
#include "form1.h"
#include "right_answer.h"

class Form1AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void posedProblemIsTheXBoxNewsUntilTheFocusMovesOn();
    void verdictIsNewsWhereTheFocusGoes();
    void helpIsSpokenAfterEachWrongVerdict();
    void reviewFindsEachRowWholeAndOnce();
    void helpWindowIsNotHeardAgain();
    void practiceKeyIsNamedOnceAfterTheFirstWrongVerdict();
    void runIsHeardOnceAtEachProblemAndAtItsEnd();

private:
    QWidget* control(const char* name) { return FindControl(form_.get(), name); }
    // The interface belongs to QAccessible's cache, so callers use it without deleting it.
    QAccessibleInterface* reader(const char* name) {
        return QAccessible::queryAccessibleInterface(control(name));
    }
    QString description(const char* name) { return reader(name)->text(QAccessible::Description); }
    QString spokenName(const char* name) { return reader(name)->text(QAccessible::Name); }

    void press(const char* name) { QTest::keyClick(control(name), Qt::Key_Return); }
    // Typed keys add to what a box already holds, so both boxes have to be blank beforehand. Enter
    // in each box passes the focus on, and Enter on Command2 has the answer judged.
    void answer(const Answer& a) {
        QTest::keyClicks(control("Text1"), a.x);
        press("Text1");
        QTest::keyClicks(control("Text2"), a.y);
        press("Text2");
        press("Command2");
    }

    void answerWrong() {
        const Answer right = RightAnswerTo(form_->drillState());
        answer({right.x, QString::number(right.y.toInt() + 1)});
    }
    void pressKey(Qt::Key letter) {
        QTest::keyClick(QApplication::focusWidget(), letter, Qt::AltModifier);
    }

    std::unique_ptr<Form1> form_;
};

namespace {

int Count(const QString& text, const QString& part) { return text.count(part); }

}  // namespace

void Form1AccessibilityTest::init() {
    form_ = std::make_unique<Form1>();
    form_->seedRandomSource(2026);
    form_->show();
    // Without an active window QApplication::focusWidget() is null and the focus checks below
    // could not hold.
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void Form1AccessibilityTest::cleanup() { form_.reset(); }

void Form1AccessibilityTest::posedProblemIsTheXBoxNewsUntilTheFocusMovesOn() {
    QCOMPARE(description("Command1"), QStringLiteral(u"新しい問題を出します"));
    press("Command1");
    QCOMPARE(QApplication::focusWidget(), control("Text1"));
    // The number of the problem, then first row, operation and second row, each by its spoken
    // name.
    const QString problem = QStringLiteral(u"第1問、") + spokenName("Label4") + u' ' +
                            spokenName("Label3") + u' ' + spokenName("Label6");
    QCOMPARE(description("Text1"), problem);
    QVERIFY2(!problem.contains(u'-') && !problem.contains(u'+'), qPrintable(problem));

    QTest::keyClicks(control("Text1"), QStringLiteral("3"));
    QCOMPARE(description("Text1"), problem);  // typing keeps it for asking again
    press("Text1");
    QCOMPARE(QApplication::focusWidget(), control("Text2"));
    // The news is gone once the focus moves on, and Text2 does not take it over.
    QCOMPARE(description("Text1"), QString());
    QCOMPARE(description("Text2"), QString());
}

void Form1AccessibilityTest::verdictIsNewsWhereTheFocusGoes() {
    press("Command1");
    const temarik::DrillState& p = form_->drillState();
    Answer wrong = RightAnswerTo(p);
    wrong.y = QString::number(wrong.y.toInt() + 1);
    answer(wrong);
    QCOMPARE(QApplication::focusWidget(), control("Text1"));
    const std::u16string x = wrong.x.toStdU16String(), y = wrong.y.toStdU16String();
    const QString help = QString::fromStdU16String(temarik::TypedAnswerLine({x, y}) + u"\n" +
                                                   temarik::HelpText(p, {x, y}, 1, true));
    QVERIFY(!help.isEmpty());
    QCOMPARE(description("Text1"), QStringLiteral(u"不正解。同じ問題をもう一度。") +
                                       QString(help).replace(u'\n', u' ') +
                                       QStringLiteral(u"Alt+N でにがて練習"));
    QCOMPARE(spokenName("Label14"), QStringLiteral(u"不正解"));

    answer(RightAnswerTo(form_->drillState()));
    QCOMPARE(QApplication::focusWidget(), control("Command1"));
    QCOMPARE(description("Command1"), QStringLiteral(u"正解。出題で次の問題へ"));
    QCOMPARE(description("Text1"), QString());
    QCOMPARE(spokenName("Label14"), QStringLiteral(u"正解"));

    press("Command1");
    QCOMPARE(description("Command1"), QStringLiteral(u"新しい問題を出します"));
    QVERIFY(description("Text1").startsWith(QStringLiteral(u"第2問、")));
}

// The help a learner who cannot see the page gets after each ×, after the
// verdict: the column and the slip, then the worked step, then the answer.
void Form1AccessibilityTest::helpIsSpokenAfterEachWrongVerdict() {
    press("Command1");
    const Answer right = RightAnswerTo(form_->drillState());
    const Answer wrongSign{right.x, QString::number(-right.y.toInt())};
    const QString verdict = QStringLiteral(u"不正解。同じ問題をもう一度。");
    const QStringList steps{QStringLiteral(u"符号が反対"), QStringLiteral(u"の係数は "),
                            QStringLiteral(u"答えは")};
    for (int wrongs = 1; wrongs <= 3; ++wrongs) {
        answer(wrongSign);
        const QString news = description("Text1");
        QVERIFY2(news.startsWith(verdict), qPrintable(news));
        QVERIFY2(news.contains(steps[wrongs - 1]), qPrintable(news));
        QCOMPARE(news.contains(QStringLiteral(u"答えは")), wrongs == 3);
        QCOMPARE(spokenName("Label14"), QStringLiteral(u"不正解"));
    }
    answer(right);
    QCOMPARE(description("Command1"), QStringLiteral(u"正解。出題で次の問題へ"));
}

void Form1AccessibilityTest::reviewFindsEachRowWholeAndOnce() {
    press("Command1");
    // Read by their names alone: each row whole, the operation and the verdict
    // in words, never the marks they show.
    for (const char* spokenWhole : {"Label4", "Label6", "Label3", "Label14"}) {
        QAccessibleInterface* cell = reader(spokenWhole);
        // Through a text interface a reader could fetch the shown text itself, marks and all,
        // instead of the spoken name.
        QVERIFY2(cell->textInterface() == nullptr, spokenWhole);
        QVERIFY2(!cell->state().invisible, spokenWhole);
    }
    QCOMPARE(spokenName("Label3"), form_->drillState().op == temarik::opAdd
                                       ? QStringLiteral(u"たす")
                                       : QStringLiteral(u"ひく"));
    QVERIFY(spokenName("Label4").contains(u'χ') && spokenName("Label4").endsWith(u'ｙ'));
    QVERIFY(spokenName("Label6").contains(u'χ') && spokenName("Label6").endsWith(u'ｙ'));
    // Read with their row, or not at all: the review passes over them.
    for (const char* readWithItsRow : {"Label2", "Label5", "Label7", "Label8", "Label9", "Label10",
                                       "Label11", "Label12", "Label13", "Line1"}) {
        // Checked first, so that the invisible state below cannot come merely from a widget that
        // is hidden on the screen.
        QVERIFY2(control(readWithItsRow)->isVisible(), readWithItsRow);
        QVERIFY2(reader(readWithItsRow)->state().invisible, readWithItsRow);
    }
    // Command1 is not listed because Command2 stands in its place while a problem is open.
    for (const char* readAsShown : {"Label1", "Text1", "Text2", "Command2", "Image1", "Image2"})
        QVERIFY2(!reader(readAsShown)->state().invisible, readAsShown);
    QCOMPARE(reader("Label1")->text(QAccessible::Name), QStringLiteral(u"第1問"));
}

// The help is heard in the verdict's news on the χ box; its window, shown
// for the eye, is passed over by a screen reader, and so is everything in it
// through a whole run. (That it tells screen readers nothing is heard over
// AT-SPI in tests/e2e: Qt tells nothing without a screen reader listening.)
void Form1AccessibilityTest::helpWindowIsNotHeardAgain() {
    press("Command1");
    answerWrong();
    QWidget* helpWindow = control("HelpWindow");
    QVERIFY(helpWindow->isVisible());
    const QString help = FindControl<QLabel>(form_.get(), "HelpText")->text();
    QVERIFY(description("Text1").contains(help.section(u'\n', 0, 0)));
    // Named by what they show, for tools that read the screen.
    QCOMPARE(reader("Practice")->text(QAccessible::Name), QStringLiteral(u"にがて練習(N)"));
    QCOMPARE(reader("Practice")->role(), QAccessible::Button);
    QCOMPARE(reader("HelpText")->text(QAccessible::Name), help);
    pressKey(Qt::Key_N);
    answerWrong();
    QVERIFY(control("PracticeLine")->isVisible() && control("Leave")->isVisible());
    QCOMPARE(reader("Leave")->text(QAccessible::Name), QStringLiteral(u"練習をやめる(Q)"));
    for (int inARow = 0; inARow < 3; ++inARow) {
        answer(RightAnswerTo(form_->drillState()));
        if (inARow < 2) press("Command1");
    }
    for (const char* part : {"HelpWindow", "HelpText", "PracticeLine", "Practice", "Leave"}) {
        QVERIFY2(reader(part)->state().invisible, part);
    }
    QCOMPARE(helpWindow->focusPolicy(), Qt::NoFocus);
}

// The press that starts a run is out of the Tab order: its key is named once,
// with the help of the first ×, not again with the next × or the ○.
void Form1AccessibilityTest::practiceKeyIsNamedOnceAfterTheFirstWrongVerdict() {
    const QString key = QStringLiteral(u"Alt+N でにがて練習");
    press("Command1");
    answerWrong();
    QVERIFY2(description("Text1").endsWith(QStringLiteral(u"。") + key),
             qPrintable(description("Text1")));
    QVERIFY2(!description("Text1").contains(QStringLiteral(u"。。")),
             qPrintable(description("Text1")));
    QCOMPARE(Count(description("Text1"), key), 1);
    answerWrong();
    QVERIFY2(!description("Text1").contains(key), qPrintable(description("Text1")));
    answer(RightAnswerTo(form_->drillState()));
    QVERIFY2(!description("Command1").contains(key), qPrintable(description("Command1")));
    press("Command1");
    answerWrong();
    QCOMPARE(Count(description("Text1"), key), 1);  // offered anew on the next problem
}

// The run's line opens each problem's news, once; the key that leaves the run
// is named with its first problem; its end is the news of the last ○.
void Form1AccessibilityTest::runIsHeardOnceAtEachProblemAndAtItsEnd() {
    press("Command1");
    answerWrong();
    pressKey(Qt::Key_N);
    QCOMPARE(QApplication::focusWidget(), control("Text1"));
    // The focus stayed in the χ box, so no focus event carries the news: a
    // notification, shown for no time, does.
    QCOMPARE(reader("Notice")->role(), QAccessible::Notification);
    QCOMPARE(spokenName("Notice"), description("Text1"));
    QVERIFY(!control("Notice")->isVisible());
    const QString line = FindControl<QLabel>(form_.get(), "PracticeLine")->text();
    const QString kind = line.section(u' ', 0, 1);
    const QString leave = QStringLiteral(u"Alt+Q で練習をやめる");
    for (int inARow = 0; inARow < 3; ++inARow) {
        const QString news = description("Text1");
        const QString where = kind + QStringLiteral(" %1/3").arg(inARow);
        QVERIFY2(news.startsWith(where + QStringLiteral(u"。第%1問、").arg(inARow + 2)),
                 qPrintable(news));
        QCOMPARE(Count(news, kind), 1);
        QCOMPARE(Count(news, leave), inARow == 0 ? 1 : 0);
        answer(RightAnswerTo(form_->drillState()));
        if (inARow < 2) press("Command1");
    }
    const QString end = description("Command1");
    QVERIFY2(end.startsWith(QStringLiteral(u"正解")), qPrintable(end));
    QCOMPARE(Count(end, kind + QStringLiteral(u"：できました！")), 1);
    QCOMPARE(Count(end, QStringLiteral(u"出題を押すと、いつもの問題にもどります。")), 1);
    QVERIFY2(!end.contains(u'\n'), qPrintable(end));
    press("Command1");
    QVERIFY2(!description("Text1").contains(kind), qPrintable(description("Text1")));
}

QTEST_MAIN(Form1AccessibilityTest)
#include "form1_accessibility_test.moc"
