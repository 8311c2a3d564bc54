// Drives the real window with key presses and clicks, as a learner would.
#include "form1.h"

#include <QApplication>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <cmath>

#include "answer_help.h"
#include "find_control.h"
#include "right_answer.h"
#include "window_activation.h"

namespace {

// Starts from the right answer and adds one to the number for Text2, leaving the one for Text1
// right, so a single box is wrong. A right "-3" becomes "-2" and a right 3 becomes "4".
// QString::number writes no plus sign; the Enter that typeAnswer sends in Text2 adds it.
Answer WrongAnswer(const temarik::DrillState& s) {
    Answer a = RightAnswerTo(s);
    a.y = QString::number(a.y.toInt() + 1);
    return a;
}

// The colours a dark desktop theme hands the program (as Adwaita's dark
// variant does through the gtk3 platform theme): light text on dark ground.
QPalette DarkThemePalette() {
    // The one-colour constructor derives the other roles from this button colour. The setColor
    // calls below then replace the ones that matter to the tests, and without a group argument
    // they set the active, inactive and disabled colours alike.
    QPalette dark(QColor(53, 53, 53));
    const QColor lightText(238, 238, 236);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                      QPalette::BrightText, QPalette::HighlightedText})
        dark.setColor(role, lightText);
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::Base, QColor(45, 45, 45));
    dark.setColor(QPalette::Highlight, QColor(21, 83, 158));
    return dark;
}

// WCAG 2's relative luminance and contrast ratio.
double RelativeLuminance(const QColor& colour) {
    // Undoes the sRGB gamma of one channel given as 0 to 1: near black the curve is a straight
    // line, above that a power. The ends map to themselves, so yellow (255, 255, 0) has luminance
    // 0.2126 + 0.7152 = 0.9278 and pure red has 0.2126.
    const auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The lighter colour goes on top whichever argument it is, so ink and paper may be swapped. The
// 0.05 keeps black from dividing by zero and bounds the result between 1 and 21. Red on yellow
// gives 0.9778 / 0.2626, about 3.7; black on red gives 0.2626 / 0.05, about 5.3.
double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The last argument marks the press as an auto-repeat, which QTest::keyClick does not do. The
// event is built straight in the caller's variable, so returning it needs no copy.
QKeyEvent AutoRepeatedEnter() {
    return QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
}

}  // namespace

// Qt Test calls the private slots by name: initTestCase once, then init and cleanup around each
// test, and around each row of a test that has a _data slot. A test therefore starts with a new
// window in its start state and the same random seed, and may not count on anything an earlier one
// left behind. The private helpers work on form_ and find its controls by object name.
class Form1Test : public QObject {
    Q_OBJECT

private slots:
    // Takes its palette from the environment, so the same tests can be run once as they are and
    // once under a dark theme. Any value other than "dark", or none, leaves the desktop's own
    // palette in place.
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row. Renaming one without the other leaves the QFETCH calls without their columns.
    void layout_data();
    void layout();
    void startStateShowsOnlyBannersAndPoseButton();
    void keyboardRound_data();
    void keyboardRound();
    void mouseRound();
    void enterInYBoxPrefixesAPositiveAnswerOnce_data();
    void enterInYBoxPrefixesAPositiveAnswerOnce();
    void enteringABoxBlanksItButReactivatingTheWindowDoesNot();
    void enterInYBoxAfterARightAnswerDoesNothing();
    void heldEnterDoesNotJudgeAgain();
    void answerTypedThroughAnInputMethodIsJudged();
    void longestTextsFitTheirCells();
    void textStandsOutFromItsBackground_data();
    void textStandsOutFromItsBackground();
    void fixedColoursHoldWhenTheThemeChanges();
    void helpWindowIsMadeAtTheFirstWrongAnswer();
    void helpShowsBeneathAfterEachWrongAnswer();
    void helpGoesAtARightAnswerAndStaysGoneAtTheNextProblem();
    void helpShowsOnlyWhileTheDrillIsActive();
    void noHintsShowsThePlainVerdictAlone();
    void practiceIsOfferedAfterAWrongAnswerUntilTheNextProblem();
    void noKeyStartsOrLeavesARunNotOffered();
    void runPlayedToItsEnd_data();
    void runPlayedToItsEnd();
    void runLeftMidway_data();
    void runLeftMidway();

private:
    template <typename T>
    T* control(const char* name) {
        // FindControl ends the program when nothing has that name and type, so the pointers handed
        // out by text(), label() and button() need no null check. The search goes through the
        // form's whole object tree, which is how the parts of the help's window are found from
        // here as well.
        return FindControl<T>(form_.get(), name);
    }
    QLineEdit* text(const char* name) { return control<QLineEdit>(name); }
    QLabel* label(const char* name) { return control<QLabel>(name); }
    QPushButton* button(const char* name) { return control<QPushButton>(name); }

    // The key goes to the button itself, whatever has the focus, so a test can pose without first
    // checking where the focus is. The tests about focus send to QApplication::focusWidget()
    // instead.
    void pose() { QTest::keyClick(button("Command1"), Qt::Key_Return); }
    // Fills both boxes but does not judge: the last Enter leaves the focus on Command2, and the
    // test presses that itself. Text1 must be empty beforehand, since the keys are added to what
    // it holds. The Enter in Text1 has to come before typing in Text2, because moving into a box
    // blanks it. The Enter in Text2 turns "3" into "+3" before it moves on.
    void typeAnswer(const Answer& answer) {
        QTest::keyClicks(text("Text1"), answer.x);
        QTest::keyClick(text("Text1"), Qt::Key_Return);
        QTest::keyClicks(text("Text2"), answer.y);
        QTest::keyClick(text("Text2"), Qt::Key_Return);
    }
    // For use after the first ×: before that there is no such window and the lookup ends the
    // program. Tests that ask whether it exists go through madeHelpWindow() or helpShown(), which
    // accept its absence.
    QFrame* helpWindow() { return control<QFrame>("HelpWindow"); }
    // The help's window if it has been made yet.
    QFrame* madeHelpWindow() { return form_->findChild<QFrame*>(QStringLiteral("HelpWindow")); }
    // False in two cases, before the window has been made and while it is made but hidden, so a
    // test can ask at any moment.
    bool helpShown() {
        const QFrame* made = madeHelpWindow();
        return made != nullptr && made->isVisible();
    }
    // This label and the three controls below live in the help's window, so asking for them is
    // subject to the same condition as helpWindow().
    QLabel* helpText() { return label("HelpText"); }
    QLabel* practiceLine() { return label("PracticeLine"); }
    QPushButton* practicePress() { return button("Practice"); }
    QPushButton* leavePress() { return button("Leave"); }
    // Plays one problem through to its ○. The state is read again for the right answer, though a ×
    // keeps the same problem, and the problem must already be posed with Text1 empty.
    void wrongThenRight() {
        typeAnswer(WrongAnswer(form_->drillState()));
        QTest::keyClick(button("Command2"), Qt::Key_Return);
        typeAnswer(RightAnswerTo(form_->drillState()));
        QTest::keyClick(button("Command2"), Qt::Key_Return);
    }
    // Presses a run's press as the row asks: its key, typed where the focus
    // is in the drill's window, or a click in the help's window.
    void pressForRun(QPushButton* press, bool byKey) {
        // The help's window refuses the keyboard, so the key has to be typed in the drill's
        // window. Which letter to type follows from which press was passed in: N for the practice
        // press, Q otherwise.
        if (byKey)
            QTest::keyClick(QApplication::focusWidget(),
                            press == practicePress() ? Qt::Key_N : Qt::Key_Q, Qt::AltModifier);
        else
            QTest::mouseClick(press, Qt::LeftButton);
    }
    // Returns the drill's geometry with its problem shown.
    QList<QRect> startRunAfterAWrongAnswer(bool byKey);
    // Where every control stands, and the window's own size.
    QList<QRect> drillGeometry() {
        // The first rectangle is the window's own, position on screen included, so a drill that
        // moved is noticed as well as one that grew. Hidden controls are listed too, so swapping
        // Command1 for Command2 changes nothing here. Children that are windows themselves are
        // left out; otherwise the list could grow when the help's window is made, and a comparison
        // with an earlier list would fail.
        QList<QRect> rects{form_->geometry()};
        for (QWidget* w : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isWindow()) rects << w->geometry();
        return rects;
    }
    // These three checks are plain functions, so a failing QVERIFY inside returns from the check
    // and not from the test that called it. A test that goes on in a loop asks
    // QTest::currentTestFailed() afterwards.
    void checkHelpShownBeside(const QString& help, const QList<QRect>& drillBefore);
    void checkHelpWindowBeside(const QList<QRect>& drillBefore);
    void checkRunLine(const QString& where, const QList<QRect>& drillBefore);
    // A fingerprint of the posed problem: its number, the operation and the four cells beside the
    // letters. Equal lists before and after a step mean that the step did not pose another
    // problem.
    QStringList problemRows() {
        QStringList rows;
        for (const char* name : {"Label1", "Label3", "Label4", "Label5", "Label6", "Label7"})
            rows << label(name)->text();
        return rows;
    }

    // Made in init() and destroyed in cleanup(). Pointers to controls, the help's window included,
    // are good only as long as this object lives.
    std::unique_ptr<Form1> form_;
};

void Form1Test::initTestCase() {
    // Set before any window is made, as a desktop theme is.
    if (qgetenv("TEMARIK_TEST_PALETTE") == "dark") QApplication::setPalette(DarkThemePalette());
}

// The seed is set before any problem is posed, so a test sees the same problems from run to run.
// The wait matters because focusWidget() and the window's shortcuts depend on the window being
// active. If it fails, Qt Test does not go on to run the test itself.
void Form1Test::init() {
    form_ = std::make_unique<Form1>();
    form_->seedRandomSource(2026);
    form_->show();
    QVERIFY(WaitUntilActive(form_.get()));
}

// Destroying the window here, not at the next init(), keeps the old one from still being up and
// holding the focus while a new one is shown.
void Form1Test::cleanup() { form_.reset(); }

// One row for each control of the start state. A row states what to check and what to leave out:
// an invalid colour or a 0 makes layout() skip that comparison.
void Form1Test::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("foreground");  // invalid: no text, or the system's
    QTest::addColumn<int>("fontPixels");     // 0: no text
    QTest::addColumn<int>("alignment");      // horizontal part; 0: none
    QTest::addColumn<QString>("startText");
    QTest::addColumn<bool>("startsShown");

    // The last name, none, is a default-constructed QColor. It is invalid, which is what layout()
    // asks about, and so differs from black, which is a valid colour.
    const QColor yellow(255, 255, 0), pale(255, 255, 128), red(255, 0, 0), black(0, 0, 0), none;
    const int left = Qt::AlignLeft, right = Qt::AlignRight, centre = Qt::AlignHCenter;
    // Filled by position from the braces below, so the order of the members here must match the
    // order in the table.
    struct Row {
        const char* name;
        QRect geometry;
        QColor background, foreground;
        int pixels, alignment;
        const char16_t* text;
        bool shown;
    };
    // Rectangles are x, y, width, height. Neighbouring cells overlap by one pixel: Label4 starts
    // at 64 and is 41 wide, so it ends at 105, while Label8 starts at 104. Downwards the second
    // row ends at 144 + 25 = 169, where Line1 begins, and Line1's 6 pixels lead to the boxes at
    // 175. Command1 and Command2 share one rectangle, so the two must not be shown together.
    const Row rows[] = {
        {"Image1", {8, 8, 275, 65}, none, none, 0, 0, u"", true},
        {"Label1", {8, 80, 137, 33}, red, black, 29, centre, u"", false},
        {"Label2", {8, 120, 57, 25}, pale, black, 24, centre, u"", false},
        {"Label4", {64, 120, 41, 25}, pale, black, 24, right, u"", false},
        {"Label8", {104, 120, 33, 25}, pale, black, 24, left, u"χ", false},
        {"Label5", {136, 120, 41, 25}, pale, black, 24, right, u"", false},
        {"Label9", {176, 120, 33, 25}, pale, black, 24, left, u"ｙ", false},
        {"Label3", {8, 144, 57, 25}, pale, black, 24, centre, u"＋)", false},
        {"Label6", {64, 144, 41, 25}, pale, black, 24, right, u"", false},
        {"Label10", {104, 144, 33, 25}, pale, black, 24, left, u"χ", false},
        {"Label7", {136, 144, 41, 25}, pale, black, 24, right, u"", false},
        {"Label11", {176, 144, 33, 25}, pale, black, 24, left, u"ｙ", false},
        {"Text1", {8, 175, 97, 33}, yellow, black, 24, right, u"", false},
        {"Label12", {104, 175, 33, 33}, yellow, black, 24, left, u"χ", false},
        {"Text2", {136, 175, 41, 33}, yellow, black, 24, right, u"", false},
        {"Label13", {176, 175, 33, 33}, yellow, black, 24, left, u"ｙ", false},
        {"Command1", {216, 120, 65, 33}, none, none, 24, 0, u"出題", true},
        {"Command2", {216, 120, 65, 33}, none, none, 24, 0, u"判定", false},
        {"Label14", {216, 160, 65, 49}, yellow, red, 48, centre, u"", false},
        {"Image2", {8, 216, 277, 26}, none, none, 0, 0, u"", true},
        {"Line1", {8, 169, 200, 6}, none, none, 0, 0, u"", false},
    };
    // The control's name serves both as the row's tag, which a failure report prints, and as the
    // name that layout() looks up.
    for (const Row& r : rows)
        QTest::newRow(r.name) << QString::fromLatin1(r.name) << r.geometry << r.background
                              << r.foreground << r.pixels << r.alignment
                              << QString::fromUtf16(r.text) << r.shown;
}

// Looks at the window as init() leaves it, before any problem is posed. The checks on the window
// as a whole come first and are repeated for each row.
void Form1Test::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QColor, background);
    QFETCH(QColor, foreground);
    QFETCH(int, fontPixels);
    QFETCH(int, alignment);
    QFETCH(QString, startText);
    QFETCH(bool, startsShown);

    QCOMPARE(form_->size(), QSize(288, 247));
    // Equal minimum and maximum sizes are what make the window impossible to resize. Together with
    // the size checked above, that holds it at 288 by 247.
    QCOMPARE(form_->minimumSize(), form_->maximumSize());
    QCOMPARE(form_->palette().color(QPalette::Window), QColor(192, 255, 192));
    QCOMPARE(form_->windowTitle(), QStringLiteral("Temarik"));
    // The scaled runs of these tests really run scaled.
    QCOMPARE(form_->devicePixelRatioF(), qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble());

    // Looked up directly and not through control(), so a missing control fails its own row and the
    // remaining rows still run.
    auto* widget = form_->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    // isVisible() is also false for a child of a window that is not shown, so this comparison
    // relies on init() having shown the form.
    QCOMPARE(widget->isVisible(), startsShown);
    if (background.isValid()) {
        // A line edit paints its ground with Base and its letters with Text, while a label uses
        // Window and WindowText. Asking a box for the label's roles would compare colours that it
        // does not draw with.
        const auto role = qobject_cast<QLineEdit*>(widget) ? QPalette::Base : QPalette::Window;
        QCOMPARE(widget->palette().color(role), background);
    }
    if (foreground.isValid()) {
        const auto role = qobject_cast<QLineEdit*>(widget) ? QPalette::Text : QPalette::WindowText;
        QCOMPARE(widget->palette().color(role), foreground);
    }
    if (fontPixels) QCOMPARE(widget->font().pixelSize(), fontPixels);

    if (auto* l = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(l->text(), startText);
        if (name.startsWith(QLatin1String("Image"))) {
            QVERIFY(!l->pixmap().isNull());
            // Drawn for the screen's pixel density, shown at the layout's size.
            QCOMPARE(l->pixmap().devicePixelRatio(), form_->devicePixelRatioF());
            // The size in pixels divided by the picture's ratio. At a ratio of 2, Image1 must hold
            // 550 by 130 pixels to come out at 275 by 65.
            QCOMPARE(l->pixmap().deviceIndependentSize().toSize(), geometry.size());
        } else {
            // The mask drops the vertical part. Without it a label that is also centred vertically
            // would not equal the plain horizontal value in the table.
            QCOMPARE(int(l->alignment() & Qt::AlignHorizontal_Mask), alignment);
            // A child widget normally lets its parent's ground show through. Without this flag the
            // palette comparison above could pass although the cell's colour is not painted.
            QVERIFY(l->autoFillBackground());
        }
    } else if (auto* t = qobject_cast<QLineEdit*>(widget)) {
        QCOMPARE(t->text(), startText);
        QCOMPARE(int(t->alignment() & Qt::AlignHorizontal_Mask), alignment);
        QVERIFY(!t->hasFrame());
    } else if (auto* b = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(b->text(), startText);
    } else {
        // Line1 is the one row that gets here. It is a QFrame, and so is a QLabel, but labels have
        // been taken by the first branch.
        QCOMPARE(widget->palette().color(QPalette::Window), QColor(0, 0, 0));  // the rule
    }
    // The casts give null for other kinds, so this is true for the boxes and buttons alone. A
    // label or picture that took the focus would become an extra stop for the Tab key.
    const bool takesFocus = qobject_cast<QLineEdit*>(widget) || qobject_cast<QPushButton*>(widget);
    QCOMPARE(widget->focusPolicy() != Qt::NoFocus, takesFocus);
}

void Form1Test::startStateShowsOnlyBannersAndPoseButton() {
    QStringList shown;
    // Direct children only, so that helper widgets inside a control are not counted. The names are
    // sorted below because the order of creation is of no interest here.
    for (QWidget* w : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible()) shown << w->objectName();
    shown.sort();
    QCOMPARE(shown, (QStringList{"Command1", "Image1", "Image2"}));
    // The icon is drawn for the screen's density up to a task switcher's size.
    const QList<QSize> iconSizes = form_->windowIcon().availableSizes();
    // Finding the two small sizes also proves that the list is not empty, which the call to last()
    // on the next line depends on.
    QVERIFY(iconSizes.contains(QSize(16, 16)) && iconSizes.contains(QSize(32, 32)));
    // The wanted width grows with the screen's density and stops at 128: 64 at a ratio of 1, 128
    // at 2, and still 128 at 3.
    QVERIFY(iconSizes.last().width() >= std::min(128.0, 64 * form_->devicePixelRatioF()));
    QCOMPARE(QApplication::focusWidget(), button("Command1"));

    // Hidden controls are passed over by Tab, and Command1 is the one visible control that takes
    // the focus, so each Tab must come back to it. Going round several times shows that none of
    // the hidden ones is a stop.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button("Command1"));
    }
}

// The key is used on the buttons alone. In the boxes typeAnswer() sends Enter in all three rows,
// since a space there would be text.
void Form1Test::keyboardRound_data() {
    QTest::addColumn<int>("buttonKey");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void Form1Test::keyboardRound() {
    QFETCH(int, buttonKey);
    // Looks up the focus anew at each call. The key thus reaches the right button only if the step
    // before has moved the focus there, and the round tests the focus as well as the button.
    const auto press = [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key(buttonKey)); };

    press();
    QCOMPARE(label("Label1")->text(), QStringLiteral(u"第1問"));
    QVERIFY(label("Label1")->isVisible() && text("Text1")->isVisible() &&
            control<QFrame>("Line1")->isVisible());
    QVERIFY(!button("Command1")->isVisible() && button("Command2")->isVisible());
    QCOMPARE(QApplication::focusWidget(), text("Text1"));
    // Kept to show below that neither the × nor the ○ changes the problem on view; that takes the
    // next press of Command1.
    const QStringList rows = problemRows();

    typeAnswer(WrongAnswer(form_->drillState()));
    QCOMPARE(QApplication::focusWidget(), button("Command2"));
    press();
    QCOMPARE(label("Label14")->text(), QStringLiteral(u"×"));
    QCOMPARE(problemRows(), rows);
    // After a × the learner can type again at once: the focus is back in the first box, both boxes
    // are blank and the judge button stays.
    QCOMPARE(QApplication::focusWidget(), text("Text1"));
    QVERIFY(text("Text1")->text().isEmpty() && text("Text2")->text().isEmpty());
    QVERIFY(button("Command2")->isVisible());

    typeAnswer(RightAnswerTo(form_->drillState()));
    press();
    QCOMPARE(label("Label14")->text(), QStringLiteral(u"○"));
    QCOMPARE(problemRows(), rows);
    QCOMPARE(QApplication::focusWidget(), button("Command1"));
    QVERIFY(button("Command1")->isVisible() && !button("Command2")->isVisible());
    QVERIFY(text("Text1")->text().isEmpty() && text("Text2")->text().isEmpty());

    // The count goes from 1 to 2 here although two answers were judged, since the × asked the same
    // problem again. Posing also wipes the ○.
    press();
    QCOMPARE(label("Label1")->text(), QStringLiteral(u"第2問"));
    QCOMPARE(label("Label14")->text(), QString());
    QCOMPARE(QApplication::focusWidget(), text("Text1"));
}

// Goes from box to button by clicks, so no Enter is pressed in Text2 and its sign handling plays
// no part. The answer must be judged right without it.
void Form1Test::mouseRound() {
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    const Answer right = RightAnswerTo(form_->drillState());
    QTest::mouseClick(text("Text1"), Qt::LeftButton);
    QTest::keyClicks(text("Text1"), right.x);
    QTest::mouseClick(text("Text2"), Qt::LeftButton);
    QTest::keyClicks(text("Text2"), right.y);
    QTest::mouseClick(button("Command2"), Qt::LeftButton);
    QCOMPARE(label("Label14")->text(), QStringLiteral(u"○"));
    QCOMPARE(QApplication::focusWidget(), button("Command1"));
}

// Each row gives what is typed in Text2 and what it holds after one Enter. Only a number without a
// sign gains a plus. "+3" must not become "++3", and a lone "+" or an empty box stays as it is.
void Form1Test::enterInYBoxPrefixesAPositiveAnswerOnce_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("afterEnter");
    QTest::newRow("positive") << "3"
                              << "+3";
    QTest::newRow("already signed") << "+3"
                                    << "+3";
    QTest::newRow("negative") << "-3"
                              << "-3";
    QTest::newRow("lone plus") << "+"
                               << "+";
    QTest::newRow("empty") << ""
                           << "";
}

// Enter in the empty Text1 is enough to reach Text2, and an empty Text2 still passes the focus to
// Command2: neither box holds the learner back for want of an answer.
void Form1Test::enterInYBoxPrefixesAPositiveAnswerOnce() {
    QFETCH(QString, typed);
    QFETCH(QString, afterEnter);
    pose();
    QTest::keyClick(text("Text1"), Qt::Key_Return);
    QTest::keyClicks(text("Text2"), typed);
    QTest::keyClick(text("Text2"), Qt::Key_Return);
    QCOMPARE(text("Text2")->text(), afterEnter);
    QCOMPARE(QApplication::focusWidget(), button("Command2"));
}

// What a box does on receiving the focus depends on why it got it. Coming by click, Tab or
// Shift+Tab starts the box afresh, while getting the focus back with the window, or after a popup
// closes, must keep what was typed. The test walks through these cases in one sitting, so the
// texts left by one step are the starting point of the next.
void Form1Test::enteringABoxBlanksItButReactivatingTheWindowDoesNot() {
    pose();
    QTest::keyClicks(text("Text1"), "12");
    QTest::mouseClick(text("Text2"), Qt::LeftButton);
    QTest::keyClicks(text("Text2"), "-4");
    QCOMPARE(text("Text1")->text(), QStringLiteral("12"));

    // Text1 still holds "12" at this point, as checked just above, so finding it empty afterwards
    // shows that entering blanked it and not leaving.
    QTest::keyClick(text("Text2"), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), text("Text1"));
    QCOMPARE(text("Text1")->text(), QString());  // Shift+Tab into a box blanks it
    QTest::keyClicks(text("Text1"), "7");

    // A second window takes the activation away and gives it back without the learner having
    // chosen a box. It lives on the stack and is gone when the test ends.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(WaitUntilActive(&elsewhere));
    SwitchBack(form_.get(), &elsewhere);
    QVERIFY(WaitUntilActive(form_.get()));
    QCOMPARE(QApplication::focusWidget(), text("Text1"));
    QCOMPARE(text("Text1")->text(), QStringLiteral("7"));

    // Sent by hand, with the box already holding the focus, because only the reason carried by the
    // event matters. This is what a box receives after a context menu closes.
    QFocusEvent popupClosed(QEvent::FocusIn, Qt::PopupFocusReason);
    QApplication::sendEvent(text("Text1"), &popupClosed);
    QCOMPARE(text("Text1")->text(), QStringLiteral("7"));

    // Text2 held "-4" until now, so the empty text shows that Tab blanks the box it enters.
    QTest::keyClick(text("Text1"), Qt::Key_Tab);
    QCOMPARE(text("Text2")->text(), QString());  // so does Tab
}

// Once the ○ is shown there is nothing to judge and Command2 is hidden. Enter in Text2 must then
// neither sign the number nor move the focus: "5" stays "5", where the same key during a problem
// would make it "+5".
void Form1Test::enterInYBoxAfterARightAnswerDoesNothing() {
    pose();
    typeAnswer(RightAnswerTo(form_->drillState()));
    QTest::keyClick(button("Command2"), Qt::Key_Return);
    QCOMPARE(label("Label14")->text(), QStringLiteral(u"○"));

    QTest::mouseClick(text("Text2"), Qt::LeftButton);
    QTest::keyClicks(text("Text2"), "5");
    QTest::keyClick(text("Text2"), Qt::Key_Return);
    QCOMPARE(text("Text2")->text(), QStringLiteral("5"));
    QCOMPARE(QApplication::focusWidget(), text("Text2"));
    QVERIFY(!button("Command2")->isVisible());
}

// An Enter held down in Text2 moves the focus to Command2, and the repeats then arrive there. If
// they counted, the answer would be judged before the learner let go of the key. The same key held
// after the × lands in Text1 and must not run on into Text2.
void Form1Test::heldEnterDoesNotJudgeAgain() {
    pose();
    typeAnswer(WrongAnswer(form_->drillState()));
    QKeyEvent repeated = AutoRepeatedEnter();
    QApplication::sendEvent(button("Command2"), &repeated);
    QCOMPARE(label("Label14")->text(), QString());

    QTest::keyClick(button("Command2"), Qt::Key_Return);
    QCOMPARE(label("Label14")->text(), QStringLiteral(u"×"));
    QKeyEvent repeatedInBox = AutoRepeatedEnter();
    QApplication::sendEvent(text("Text1"), &repeatedInBox);
    QCOMPARE(QApplication::focusWidget(), text("Text1"));
}

void Form1Test::answerTypedThroughAnInputMethodIsJudged() {
    pose();
    const Answer right = RightAnswerTo(form_->drillState());
    // A Japanese input method shows its composition, then commits full-width
    // digits and signs; the box keeps the focus until the learner's own Enter.
    auto compose = [](QLineEdit* box, const QString& answer) {
        // The first event shows the text as a composition, which is not yet part of the box's
        // text(). The second has an empty composition and carries the text to insert, so the
        // composition ends and the answer is committed in one go.
        QInputMethodEvent composing(answer, {});
        QApplication::sendEvent(box, &composing);
        QInputMethodEvent committed;
        committed.setCommitString(answer);
        QApplication::sendEvent(box, &committed);
    };
    auto fullWidth = [](QString text) {
        // Full-width forms lie a fixed distance above their ASCII characters: "0" is 0x30 and
        // becomes 0xFF10, "-" is 0x2D and becomes 0xFF0D. That holds for the digits and signs an
        // answer is made of.
        for (QChar& c : text) c = QChar(c.unicode() + 0xFEE0);
        return text;
    };
    compose(text("Text1"), fullWidth(right.x));
    // Committing text must not count as the learner's Enter. The focus would otherwise leave the
    // box before the answer was finished.
    QCOMPARE(QApplication::focusWidget(), text("Text1"));
    QTest::keyClick(text("Text1"), Qt::Key_Return);
    compose(text("Text2"), fullWidth(right.y));
    // The box keeps the full-width characters as typed. That they mean the same number is shown by
    // the ○ at the end.
    QCOMPARE(text("Text2")->text(), fullWidth(right.y));
    QTest::keyClick(text("Text2"), Qt::Key_Return);
    QTest::keyClick(button("Command2"), Qt::Key_Return);
    QCOMPARE(label("Label14")->text(), QStringLiteral(u"○"));
}

// Measures the texts with the font each control really has, without having to draw a problem that
// contains them. Problem number 32767 could not be reached by playing.
void Form1Test::longestTextsFitTheirCells() {
    struct Fit {
        const char* control;
        QString text;
    };
    const Fit fits[] = {{"Label1", QStringLiteral(u"第32767問")},
                        {"Label4", "-10"},
                        {"Label5", "+9"},
                        {"Label5", "-10"},
                        {"Label3", QStringLiteral(u"－)")},
                        {"Label14", QStringLiteral(u"×")}};
    for (const Fit& fit : fits) {
        QLabel* l = label(fit.control);
        QVERIFY2(l->fontMetrics().horizontalAdvance(fit.text) <= l->width(), fit.control);
        QVERIFY2(l->fontMetrics().height() <= l->height() + 2, fit.control);
    }
    // The longest answers follow from the longest coefficients above: -10 + -10 = -20, and +9 -
    // -10 = +19.
    for (const QString& answer : {QStringLiteral("-20"), QStringLiteral("+19")}) {
        QLineEdit* box = text("Text2");
        const QMargins margins = box->textMargins();
        // With no text margins set, the 41 pixels of Text2 leave 37 for the digits and the sign.
        const int room = box->width() - margins.left() - margins.right() - 4;  // Qt's inner margin
        QVERIFY2(box->fontMetrics().horizontalAdvance(answer) <= room, qPrintable(answer));
    }
    // QFontInfo tells which font was really found, where font() would repeat the one asked for.
    // With a substitute font the widths measured above would say little. The family may report its
    // name in Latin or in Japanese letters.
    const QString family = QFontInfo(label("Label1")->font()).family();
    QVERIFY2(
        family.contains(QLatin1String("Gothic")) || family.contains(QStringLiteral(u"ゴシック")),
        qPrintable(family));
}

// The colour roles are passed as int and turned back into roles in the test. Boxes get a second
// row for selected text, which is drawn with a pair of colours of its own.
void Form1Test::textStandsOutFromItsBackground_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("text");
    QTest::addColumn<int>("ground");
    QTest::addColumn<double>("least");  // WCAG: 3 for large text, 4.5 for the rest

    const int windowText = QPalette::WindowText, window = QPalette::Window;
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7",
                             "Label8", "Label9", "Label10", "Label11", "Label12", "Label13"})
        QTest::newRow(name) << QString::fromLatin1(name) << windowText << window << 4.5;
    // The mark is 48 pixels high and so counts as large text. Its red on yellow comes to about
    // 3.7, which meets 3 but would miss the 4.5 asked of the other labels.
    QTest::newRow("Label14 verdict mark") << "Label14" << windowText << window << 3.0;
    for (const char* name : {"Text1", "Text2"}) {
        const QString box = QString::fromLatin1(name);
        QTest::addRow("%s text and caret", name)
            << box << int(QPalette::Text) << int(QPalette::Base) << 4.5;
        QTest::addRow("%s selection", name)
            << box << int(QPalette::HighlightedText) << int(QPalette::Highlight) << 4.5;
    }
    for (const char* name : {"Command1", "Command2"})
        QTest::newRow(name) << QString::fromLatin1(name) << int(QPalette::ButtonText)
                            << int(QPalette::Button) << 4.5;
}

void Form1Test::textStandsOutFromItsBackground() {
    QFETCH(QString, name);
    QFETCH(int, text);
    QFETCH(int, ground);
    QFETCH(double, least);
    const QPalette palette = form_->findChild<QWidget*>(name)->palette();
    // A palette may hold other colours for a window that is not active, selections above all, so
    // both states are measured. The ratio is logged before it is checked, so the figure is there
    // for rows that pass too.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        const QColor ink = palette.color(group, QPalette::ColorRole(text));
        const QColor paper = palette.color(group, QPalette::ColorRole(ground));
        const double ratio = ContrastRatio(ink, paper);
        qInfo("%s %s on %s: %.2f : 1", qPrintable(name), qPrintable(ink.name()),
              qPrintable(paper.name()), ratio);
        QVERIFY2(ratio >= least, qPrintable(QString::number(ratio)));
    }
}

// The theme changes while the window is already open, unlike initTestCase(), which sets it
// beforehand. The purple put into four roles is used by no control of the drill, so a colour that
// follows the theme shows up in the comparisons.
void Form1Test::fixedColoursHoldWhenTheThemeChanges() {
    const QPalette before = QApplication::palette();
    QPalette other = DarkThemePalette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::Window, QPalette::Base})
        other.setColor(role, QColor(128, 0, 128));
    QApplication::setPalette(other);
    pose();
    // The pattern takes the controls named Label and a number and leaves the two pictures out,
    // which are QLabels as well but show no text.
    for (QLabel* l : form_->findChildren<QLabel*>(QRegularExpression("^Label")))
        QCOMPARE(l->palette().color(QPalette::WindowText),
                 l == label("Label14") ? QColor(255, 0, 0) : QColor(0, 0, 0));
    for (const char* name : {"Text1", "Text2"}) {
        QCOMPARE(text(name)->palette().color(QPalette::Text), QColor(0, 0, 0));
        QCOMPARE(text(name)->palette().color(QPalette::Base), QColor(255, 255, 0));
    }
    QCOMPARE(control<QFrame>("Line1")->palette().color(QPalette::Window), QColor(0, 0, 0));
    QCOMPARE(form_->palette().color(QPalette::Window), QColor(192, 255, 192));
    // The palette belongs to the application and outlives this window, so later tests would
    // inherit the purple if it were not put back.
    QApplication::setPalette(before);
}

// The help as the drill's rules write it after the wrongs-th wrong answer.
QString ExpectedHelp(const temarik::DrillState& s, const Answer& typed, int wrongs) {
    // Builds the text from the drill's own functions, so the test compares what the window shows
    // with the rules and holds no wording of its own. The answer goes in as the test typed it, "4"
    // and not the "+4" that Enter makes of it in the box.
    const std::u16string x = typed.x.toStdU16String(), y = typed.y.toStdU16String();
    return QString::fromStdU16String(temarik::TypedAnswerLine({x, y}) + u"\n" +
                                     temarik::HelpText(s, {x, y}, wrongs, true));
}

// Adds the checks on the help's text to those on its window. Call it right after a ×, with the
// geometry taken while the same layout was on view and before the help appeared.
void Form1Test::checkHelpShownBeside(const QString& help, const QList<QRect>& drillBefore) {
    checkHelpWindowBeside(drillBefore);
    QLabel* shown = helpText();
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->text(), help);
    QCOMPARE(shown->textFormat(), Qt::PlainText);
    // Wrapped to the window's width, every line in view, in the drill's face.
    QVERIFY(helpWindow()->rect().contains(shown->geometry()));
    // heightForWidth() gives the height the text needs once it is wrapped at this width. A smaller
    // label would cut off its last lines.
    QVERIFY(shown->height() >= shown->heightForWidth(shown->width()));
    // A text with n line breaks has at least n + 1 lines, so it must stand taller than n of them.
    // This catches a label laid out as if the text were a single line.
    QVERIFY(shown->height() > shown->fontMetrics().height() * help.count(u'\n'));
    const QString family = QFontInfo(shown->font()).family();
    QVERIFY2(
        family.contains(QLatin1String("Gothic")) || family.contains(QStringLiteral(u"ゴシック")),
        qPrintable(family));
    QCOMPARE(shown->palette().color(shown->foregroundRole()),
             QApplication::palette().color(QPalette::WindowText));
}

// Holds for any content of the help's window, so it serves the help, the offer of a run and the
// run's line alike. The geometry passed in must come from before the window was shown, or a drill
// pushed aside by it would go unnoticed.
void Form1Test::checkHelpWindowBeside(const QList<QRect>& drillBefore) {
    QFrame* shown = helpWindow();
    QVERIFY(shown->isVisible());
    // Its own small window, tied to the drill's, that never takes the keyboard.
    QVERIFY(shown->isWindow());
    QVERIFY(shown->windowHandle() != nullptr);
    QCOMPARE(shown->windowHandle()->transientParent(), form_->windowHandle());
    // Two separate promises: the flag tells the window system not to give this window the
    // keyboard, and the attribute keeps Qt from activating it when it is shown. Dropping either
    // could pull the learner out of the box being typed in.
    QVERIFY(shown->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QVERIFY(shown->testAttribute(Qt::WA_ShowWithoutActivating));
    QCOMPARE(shown->focusPolicy(), Qt::NoFocus);
    // With this policy a click on a press works without moving the focus, so the learner goes on
    // typing where the caret was.
    for (QPushButton* press : {practicePress(), leavePress()})
        QCOMPARE(press->focusPolicy(), Qt::NoFocus);
    // Mapped by the window system, which has left the keyboard where it was.
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    // Looked at after the window is on the screen, because a change of the active window would
    // come with its being mapped.
    QCOMPARE(QApplication::activeWindow(), form_.get());
    QVERIFY(QApplication::focusWidget() != nullptr);
    QCOMPARE(QApplication::focusWidget()->window(), form_.get());
    // Beneath the drill, never over it, and the drill laid out as it was.
    QVERIFY2(!shown->frameGeometry().intersects(form_->frameGeometry()),
             qPrintable(QStringLiteral("help at %1,%2").arg(shown->y()).arg(form_->y())));
    QCOMPARE(drillGeometry(), drillBefore);
    QCOMPARE(form_->size(), QSize(288, 247));
    QCOMPARE(shown->width(), form_->width());
    // Everything it shows is whole inside it.
    for (QWidget* part : shown->findChildren<QWidget*>())
        if (part->isVisible())
            QVERIFY2(shown->rect().contains(part->geometry()), qPrintable(part->objectName()));
    // The desktop's own colours, light or dark.
    const QPalette desktop = QApplication::palette();
    QCOMPARE(shown->palette().color(shown->backgroundRole()), desktop.color(QPalette::Window));
    QCOMPARE(shown->palette().color(shown->foregroundRole()), desktop.color(QPalette::WindowText));
    QVERIFY(shown->autoFillBackground());
}

// Starting makes no help's window, nor does a ○: the first × does, and
// shows it at once; the next × shows the same window again.
void Form1Test::helpWindowIsMadeAtTheFirstWrongAnswer() {
    // Asked through madeHelpWindow(), since helpWindow() would end the program here. What is
    // checked is that the window does not exist, which is more than its being hidden.
    QCOMPARE(madeHelpWindow(), nullptr);
    pose();
    const QList<QRect> before = drillGeometry();
    typeAnswer(RightAnswerTo(form_->drillState()));
    QTest::keyClick(button("Command2"), Qt::Key_Return);
    QCOMPARE(label("Label14")->text(), QStringLiteral(u"○"));
    QCOMPARE(madeHelpWindow(), nullptr);
    pose();
    typeAnswer(WrongAnswer(form_->drillState()));
    QTest::keyClick(button("Command2"), Qt::Key_Return);
    QFrame* made = madeHelpWindow();
    QVERIFY(made != nullptr);
    checkHelpWindowBeside(before);
    QVERIFY(helpText()->isVisible() && practicePress()->isVisible());
    typeAnswer(RightAnswerTo(form_->drillState()));
    QTest::keyClick(button("Command2"), Qt::Key_Return);
    pose();
    // The window is hidden at the next problem and not destroyed, so the pointer from the first ×
    // can still be used, here and in the comparison that follows.
    QVERIFY(!made->isVisible());
    typeAnswer(WrongAnswer(form_->drillState()));
    QTest::keyClick(button("Command2"), Qt::Key_Return);
    // Comparing the whole list shows two things at once: that the second × made no further window
    // and that the one in use is the same.
    QCOMPARE(form_->findChildren<QFrame*>(QStringLiteral("HelpWindow")), QList<QFrame*>{made});
    QVERIFY(made->isVisible());
}

// After each ×, the help the page shows beneath its drill, the learner typing
// straight on in the χ box.
void Form1Test::helpShowsBeneathAfterEachWrongAnswer() {
    pose();
    const QList<QRect> before = drillGeometry();
    QVERIFY(!helpShown());
    // A × poses nothing new, so one copy of the state and one wrong answer serve all three rounds.
    // Only the count passed to ExpectedHelp() changes, and the help changes with it.
    const temarik::DrillState problem = form_->drillState();
    const Answer wrong = WrongAnswer(problem);
    for (int wrongs = 1; wrongs <= 3; ++wrongs) {
        typeAnswer(wrong);
        QTest::keyClick(button("Command2"), Qt::Key_Return);
        QCOMPARE(label("Label14")->text(), QStringLiteral(u"×"));
        checkHelpShownBeside(ExpectedHelp(problem, wrong, wrongs), before);
        // A failure inside the check does not leave this function. Without this line the loop
        // would go on and bury the first failure under later ones.
        if (QTest::currentTestFailed()) return;
    }
    // The keys go to whatever has the focus, so finding them in Text1 shows that the help's window
    // did not take it. Typing does not put the help away either.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    QCOMPARE(text("Text1")->text(), QStringLiteral("12"));
    QVERIFY(helpWindow()->isVisible());
}

void Form1Test::helpGoesAtARightAnswerAndStaysGoneAtTheNextProblem() {
    pose();
    typeAnswer(WrongAnswer(form_->drillState()));
    QTest::keyClick(button("Command2"), Qt::Key_Return);
    QVERIFY(helpText()->isVisible());
    typeAnswer(RightAnswerTo(form_->drillState()));
    QTest::keyClick(button("Command2"), Qt::Key_Return);
    QCOMPARE(label("Label14")->text(), QStringLiteral(u"○"));
    // The ○ hides the text, while the window itself may stay to offer a run. That the whole window
    // is gone is therefore asked after the next problem is posed.
    QVERIFY(!helpText()->isVisible());
    pose();
    QVERIFY(!helpShown());
    QCOMPARE(QApplication::focusWidget(), text("Text1"));
}

// A tool tip's kind of window stays in front of other programs' windows: the
// help goes while the learner is elsewhere and comes back with the drill.
void Form1Test::helpShowsOnlyWhileTheDrillIsActive() {
    pose();
    typeAnswer(WrongAnswer(form_->drillState()));
    QTest::keyClick(button("Command2"), Qt::Key_Return);
    // Kept so that the text can be compared after the return: the same help must come back, not an
    // empty or newly worded one.
    const QString help = helpText()->text();
    QVERIFY(helpWindow()->isVisible());

    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(WaitUntilActive(&elsewhere));
    QVERIFY(!helpShown());
    SwitchBack(form_.get(), &elsewhere);
    QVERIFY(WaitUntilActive(form_.get()));
    QVERIFY(helpWindow()->isVisible());
    QCOMPARE(helpText()->text(), help);
    QCOMPARE(QApplication::focusWidget(), text("Text1"));
}

// --no-hints: the plain ○ and ×, with no help window ever.
void Form1Test::noHintsShowsThePlainVerdictAlone() {
    // Replaces the window that init() made with one built from other options. The new one starts
    // from nothing, so it has to be seeded, shown and waited for again.
    temarik::DrillOptions plain;
    plain.hints = false;
    form_ = std::make_unique<Form1>(plain);
    form_->seedRandomSource(2026);
    form_->show();
    QVERIFY(WaitUntilActive(form_.get()));
    pose();
    for (int wrongs = 1; wrongs <= 3; ++wrongs) {
        typeAnswer(WrongAnswer(form_->drillState()));
        QTest::keyClick(button("Command2"), Qt::Key_Return);
        QCOMPARE(label("Label14")->text(), QStringLiteral(u"×"));
        // Not made at all, where a hidden window would still be a window. Three rounds are played
        // because the help otherwise grows with the number of wrong answers.
        QCOMPARE(madeHelpWindow(), nullptr);
        QCOMPARE(QApplication::focusWidget(), text("Text1"));
        // No run either: its key starts nothing, and types nothing.
        QTest::keyClick(text("Text1"), Qt::Key_N, Qt::AltModifier);
        QCOMPARE(text("Text1")->text(), QString());
        QCOMPARE(label("Label1")->text(), QStringLiteral(u"第1問"));
        QCOMPARE(label("Label14")->text(), QStringLiteral(u"×"));
        QCOMPARE(madeHelpWindow(), nullptr);
    }
}

// After a ×, the press that starts a run, beneath the help, its key in its
// caption; still there with the ○, gone with the window at the next 出題.
void Form1Test::practiceIsOfferedAfterAWrongAnswerUntilTheNextProblem() {
    pose();
    const QList<QRect> before = drillGeometry();
    QVERIFY(!helpShown());
    typeAnswer(WrongAnswer(form_->drillState()));
    QTest::keyClick(button("Command2"), Qt::Key_Return);
    checkHelpWindowBeside(before);
    QVERIFY(practicePress()->isVisible());
    // The ampersand marks the key and is not drawn, so the learner reads (N) at the end of the
    // caption.
    QCOMPARE(practicePress()->text(), QStringLiteral(u"にがて練習(&N)"));
    QVERIFY(!leavePress()->isVisible());
    QVERIFY(!practiceLine()->isVisible());
    QVERIFY(practicePress()->geometry().top() >= helpText()->geometry().bottom());
    QCOMPARE(QApplication::focusWidget(), text("Text1"));

    typeAnswer(RightAnswerTo(form_->drillState()));
    QTest::keyClick(button("Command2"), Qt::Key_Return);
    QCOMPARE(label("Label14")->text(), QStringLiteral(u"○"));
    // The same geometry still applies after the ○: Command1 has taken the place of Command2 in the
    // same rectangle, and nothing else has moved.
    checkHelpWindowBeside(before);
    QVERIFY(!helpText()->isVisible());
    QVERIFY(practicePress()->isVisible());
    // The window shrinks to the press alone.
    QVERIFY(helpWindow()->height() < 3 * practicePress()->height());
    QCOMPARE(QApplication::focusWidget(), button("Command1"));

    pose();
    QVERIFY(!helpShown());
    QVERIFY(!practicePress()->isVisible());
    QCOMPARE(QApplication::focusWidget(), text("Text1"));
}

// Before any × there is no run to start or to leave: the keys do nothing,
// and type nothing into the box either.
void Form1Test::noKeyStartsOrLeavesARunNotOffered() {
    pose();
    const QStringList rows = problemRows();
    // Text in the box makes both possible slips visible: a letter that got through would be added
    // to "12", and a newly posed problem would blank it.
    QTest::keyClicks(text("Text1"), QStringLiteral("12"));
    for (const Qt::Key key : {Qt::Key_N, Qt::Key_Q}) {
        QTest::keyClick(text("Text1"), key, Qt::AltModifier);
        QCOMPARE(problemRows(), rows);
        QCOMPARE(text("Text1")->text(), QStringLiteral("12"));
        QVERIFY(!helpShown());
        QCOMPARE(QApplication::focusWidget(), text("Text1"));
    }
    // typeAnswer() adds to what the box holds, so the two digits have to go first, or the answer
    // would begin with "12".
    for (int typed = 0; typed < 2; ++typed) QTest::keyClick(text("Text1"), Qt::Key_Backspace);
    typeAnswer(WrongAnswer(form_->drillState()));
    QTest::keyClick(button("Command2"), Qt::Key_Return);
    QCOMPARE(label("Label14")->text(), QStringLiteral(u"×"));
    QTest::keyClicks(text("Text1"), QStringLiteral("3"));
    // Now a run is offered but none has been started, so the key for leaving still has nothing to
    // act on. The problem, the × and the typed "3" must all stay.
    QTest::keyClick(text("Text1"), Qt::Key_Q, Qt::AltModifier);
    QCOMPARE(problemRows(), rows);
    QCOMPARE(text("Text1")->text(), QStringLiteral("3"));
    QCOMPARE(label("Label14")->text(), QStringLiteral(u"×"));
    QVERIFY(practicePress()->isVisible());
}

// Leaves the window in the first problem of a run, which is 第2問, since the wrong answer was given
// to 第1問. The geometry is taken before the × so that it shows the drill without the help's window.
// This returns a value, and QVERIFY's bare return would not compile here, so a missing offer ends
// the program through qFatal.
QList<QRect> Form1Test::startRunAfterAWrongAnswer(bool byKey) {
    pose();
    const QList<QRect> drill = drillGeometry();
    typeAnswer(WrongAnswer(form_->drillState()));
    QTest::keyClick(button("Command2"), Qt::Key_Return);
    if (!practicePress()->isVisible()) qFatal("no run offered after a ×");
    pressForRun(practicePress(), byKey);
    return drill;
}

// The run's line at the top of the help's window, the learner typing on in
// the χ box of the drill's window.
void Form1Test::checkRunLine(const QString& where, const QList<QRect>& drillBefore) {
    // The beginning and the end of the line are checked and what lies between is left open, as
    // that depends on the kind of slip. The end may be a count such as " 1/3" or the closing
    // sentence of a finished run.
    checkHelpWindowBeside(drillBefore);
    QVERIFY(practiceLine()->isVisible());
    const QString line = practiceLine()->text();
    QVERIFY2(line.startsWith(QStringLiteral(u"にがて練習 ")) && line.endsWith(where),
             qPrintable(line));
    QCOMPARE(practiceLine()->textFormat(), Qt::PlainText);
    QVERIFY(practiceLine()->height() >= practiceLine()->heightForWidth(practiceLine()->width()));
}

void Form1Test::runPlayedToItsEnd_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Alt+N") << true;
    QTest::newRow("a click on the press") << false;
}

// Started by its key or a click, a run of three right at the first try:
// its line counts them, 練習をやめる stays offered, and its end says so in two
// lines until the next 出題 goes back to the drill's own problems.
void Form1Test::runPlayedToItsEnd() {
    QFETCH(bool, byKey);
    const QList<QRect> before = startRunAfterAWrongAnswer(byKey);
    QCOMPARE(label("Label1")->text(), QStringLiteral(u"第2問"));
    QCOMPARE(QApplication::focusWidget(), text("Text1"));
    QVERIFY(!practicePress()->isVisible());
    QVERIFY(leavePress()->isVisible());
    QCOMPARE(leavePress()->text(), QStringLiteral(u"練習をやめる(&Q)"));
    QVERIFY(!helpText()->isVisible());
    // The first two parts separated by spaces, without the count that follows. The test does not
    // need to know which kind the run is about, just that it stays the same to the end.
    const QString kind = practiceLine()->text().section(u' ', 0, 1);
    // The count is read before each answer, so it runs 0/3, 1/3, 2/3: the × that led to the run
    // does not count. The problems are 第2問, 第3問 and 第4問.
    for (int inARow = 0; inARow < 3; ++inARow) {
        checkRunLine(QStringLiteral(" %1/3").arg(inARow), before);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(practiceLine()->text().section(u' ', 0, 1), kind);
        typeAnswer(RightAnswerTo(form_->drillState()));
        QTest::keyClick(button("Command2"), Qt::Key_Return);
        QCOMPARE(label("Label14")->text(), QStringLiteral(u"○"));
        // No new problem after the third ○. It would put away the closing lines that are checked
        // after the loop.
        if (inARow < 2) pose();
    }
    checkRunLine(QStringLiteral(u"出題を押すと、いつもの問題にもどります。"), before);
    const QStringList lines = practiceLine()->text().split(u'\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.first(), kind + QStringLiteral(u"：できました！"));
    QVERIFY(practiceLine()->height() >= 2 * practiceLine()->fontMetrics().height());
    QVERIFY(!leavePress()->isVisible());
    QCOMPARE(QApplication::focusWidget(), button("Command1"));
    // The run is over, so its key must do nothing. If it still left a run, a new problem would be
    // posed and the number would be 5 already.
    QTest::keyClick(button("Command1"), Qt::Key_Q, Qt::AltModifier);
    QCOMPARE(label("Label1")->text(), QStringLiteral(u"第4問"));  // nothing left to leave

    pose();
    QCOMPARE(label("Label1")->text(), QStringLiteral(u"第5問"));
    QVERIFY(!helpShown());
    // The line is emptied as well as hidden, so no count from the old run is left behind.
    QCOMPARE(practiceLine()->text(), QString());
}

void Form1Test::runLeftMidway_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Alt+Q") << true;
    QTest::newRow("a click on the press") << false;
}

// A × inside a run: its help beneath the run's line, 練習をやめる below; leaving
// poses one of the drill's own problems, and the window goes.
void Form1Test::runLeftMidway() {
    QFETCH(bool, byKey);
    // Started by the key in both rows; what the rows vary is how the run is left.
    const QList<QRect> before = startRunAfterAWrongAnswer(true);
    typeAnswer(WrongAnswer(form_->drillState()));
    QTest::keyClick(button("Command2"), Qt::Key_Return);
    QCOMPARE(label("Label14")->text(), QStringLiteral(u"×"));
    // A × inside the run adds nothing to the count, and the problem stays the same, so the line
    // still ends in 0/3.
    checkRunLine(QStringLiteral(" 0/3"), before);
    QVERIFY(helpText()->isVisible());
    QVERIFY(practiceLine()->geometry().bottom() < helpText()->geometry().top());
    QVERIFY(leavePress()->geometry().top() > helpText()->geometry().bottom());
    QVERIFY2(!practicePress()->isVisible(), "no run offered inside a run");
    // Something half typed, to show below that leaving the run throws it away together with the ×
    // and the help.
    QTest::keyClicks(text("Text1"), QStringLiteral("4"));

    pressForRun(leavePress(), byKey);
    // 第1問 brought the run and 第2問 was its only problem, so the one posed on leaving is number 3.
    // No ○ was needed to get there.
    QCOMPARE(label("Label1")->text(), QStringLiteral(u"第3問"));
    QCOMPARE(label("Label14")->text(), QString());
    QVERIFY(!helpShown());
    QCOMPARE(QApplication::focusWidget(), text("Text1"));
    QCOMPARE(text("Text1")->text(), QString());
    QCOMPARE(drillGeometry(), before);
    // Ends on a ○, when the help's text is hidden and the press remains. Finding the press shown
    // proves that a run left early does not stop the next one from being offered.
    wrongThenRight();
    QVERIFY2(practicePress()->isVisible(), "a run offered again after a × on the drill's own");
}

// Supplies main() with a QApplication and runs the slots. The class with Q_OBJECT is defined in
// this source file and not in a header, so the code generated for it has to be included below,
// after the definition.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"
