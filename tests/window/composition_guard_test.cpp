// What an input method's composition leaves in an answer box when the focus
// moves on: a composition the learner deleted never comes back, one the
// learner left standing is kept. The input method keeps a stale copy of an
// emptied composition, as Mozc does through Qt's IBus plug-in.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "find_control.h"
#include "form1.h"
#include "right_answer.h"
#include "stale_copy_input_context.h"

Q_IMPORT_PLUGIN(StaleCopyInputContextPlugin)

namespace {

enum class Leaving { Enter, Tab, ClickOnYBox, OtherWindow };

}  // namespace

Q_DECLARE_METATYPE(Leaving)

class CompositionGuardTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { qputenv("QT_IM_MODULE", "stalecopy"); }

private slots:
    void init();
    void cleanup();

    void deletedCompositionDoesNotComeBack_data();
    void deletedCompositionDoesNotComeBack();
    void compositionLeftStandingIsKept_data();
    void compositionLeftStandingIsKept();
    void judgeButtonJudgesWithoutTheDeletedKeystroke();

private:
    template <typename T>
    T* control(const char* name) {
        return FindControl<T>(form_.get(), name);
    }
    QLineEdit* xBox() { return control<QLineEdit>("Text1"); }
    QLineEdit* yBox() { return control<QLineEdit>("Text2"); }
    void leave(Leaving how);
    // Clicks as the window system does, through the window: Qt moves the
    // focus before the clicked control hears of the click.
    void click(QWidget* control) {
        QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {},
                          control->mapTo(form_.get(), control->rect().center()));
    }

    StaleCopyInputContext* inputMethod_ = nullptr;
    std::unique_ptr<Form1> form_;
    std::unique_ptr<QWidget> otherWindow_;
};

void CompositionGuardTest::init() {
    inputMethod_ = StaleCopyInputContext::current();
    QVERIFY2(inputMethod_, "the stale-copy input method is not loaded");
    form_ = std::make_unique<Form1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(control<QPushButton>("Command1"), Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), xBox());

    inputMethod_->compose(QStringLiteral("＋２"));
    inputMethod_->commitComposition();
    QCOMPARE(xBox()->text(), QStringLiteral("＋２"));
}

void CompositionGuardTest::cleanup() {
    otherWindow_.reset();
    form_.reset();
}

void CompositionGuardTest::leave(Leaving how) {
    switch (how) {
        case Leaving::Enter:
            QTest::keyClick(xBox(), Qt::Key_Return);
            break;
        case Leaving::Tab:
            QTest::keyClick(xBox(), Qt::Key_Tab);
            break;
        case Leaving::ClickOnYBox:
            click(yBox());
            break;
        case Leaving::OtherWindow:
            otherWindow_ = std::make_unique<QWidget>();
            otherWindow_->show();
            otherWindow_->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(otherWindow_.get()));
            break;
    }
    QVERIFY(QApplication::focusWidget() != xBox());
}

void CompositionGuardTest::deletedCompositionDoesNotComeBack_data() {
    QTest::addColumn<Leaving>("how");
    QTest::newRow("Enter") << Leaving::Enter;
    QTest::newRow("Tab") << Leaving::Tab;
    QTest::newRow("click on the y box") << Leaving::ClickOnYBox;
    QTest::newRow("another window") << Leaving::OtherWindow;
}

// "９" typed into a composition, then BackSpace (or Escape out of the
// candidates): the engine hides the emptied composition.
void CompositionGuardTest::deletedCompositionDoesNotComeBack() {
    QFETCH(Leaving, how);
    inputMethod_->compose(QStringLiteral("９"));
    inputMethod_->hideComposition();
    leave(how);
    QCOMPARE(xBox()->text(), QStringLiteral("＋２"));
}

// Keys that would reach the input method while it composes (Enter, Tab) are
// left out: leaving by them commits through the engine itself.
void CompositionGuardTest::compositionLeftStandingIsKept_data() {
    QTest::addColumn<Leaving>("how");
    QTest::addColumn<bool>("deletedOneFirst");
    QTest::newRow("click on the y box") << Leaving::ClickOnYBox << false;
    QTest::newRow("another window") << Leaving::OtherWindow << false;
    QTest::newRow("after a deleted one, click on the y box") << Leaving::ClickOnYBox << true;
    QTest::newRow("after a deleted one, another window") << Leaving::OtherWindow << true;
}

void CompositionGuardTest::compositionLeftStandingIsKept() {
    QFETCH(Leaving, how);
    QFETCH(bool, deletedOneFirst);
    if (deletedOneFirst) {
        inputMethod_->compose(QStringLiteral("９"));
        inputMethod_->hideComposition();
    }
    inputMethod_->compose(QStringLiteral("５"));
    leave(how);
    QCOMPARE(xBox()->text(), QStringLiteral("＋２５"));
}

// A click on the judge button moves the focus from the box, then judges it.
void CompositionGuardTest::judgeButtonJudgesWithoutTheDeletedKeystroke() {
    const Answer right = RightAnswerTo(form_->drillState());
    click(yBox());
    QTest::keyClicks(yBox(), right.y);
    click(xBox());
    inputMethod_->compose(right.x);
    inputMethod_->commitComposition();
    inputMethod_->compose(QStringLiteral("９"));
    inputMethod_->hideComposition();
    click(control<QPushButton>("Command2"));
    QCOMPARE(control<QLabel>("Label14")->text(), QStringLiteral(u"○"));
}

QTEST_MAIN(CompositionGuardTest)
#include "composition_guard_test.moc"
