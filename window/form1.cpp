// What the window does: the handlers that pose a problem, move the focus
// through the answer row and judge the answer.
#include "form1.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "answer_reading.h"
#include "judging.h"
#include "problem_generation.h"
#include "problem_text.h"

namespace {

constexpr int kEnter = 13;

QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }
std::u16string ToU16(const QString& text) { return text.toStdU16String(); }

bool IsEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Entering a box from elsewhere in the window blanks it; getting the focus
// back when the window is re-activated or a popup closes must not, or the
// learner's typing would be lost.
bool IsFocusMovedWithinWindow(const QFocusEvent* focus) {
    switch (focus->reason()) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:
            return true;
        default:
            return false;
    }
}

}  // namespace

Form1::Form1(QWidget* parent) : QWidget(parent) {
    createControls();
    placeControls();
    styleControls();
    setStartState();
    nameControlsForScreenReaders();
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    Form1_Load();
}

void Form1::Form1_Load() { random_.SeedFromClock(); }

void Form1::Command1_Click() {
    temarik::PoseProblem(state_, random_);
    showProblemCaptions();
    showDrill();
    Text1->clear();
    Text2->clear();
    Label14->clear();
    Label14->setAccessibleName(QString());
    // The focus moves before the button hides, so Qt never passes it on to a
    // control of its own choosing.
    Text1->setFocus();
    Command2->show();
    Command1->hide();
}

void Form1::Command2_Click() {
    const double x = temarik::ReadAnswerBox(ToU16(Text1->text()));
    const double y = temarik::ReadAnswerBox(ToU16(Text2->text()));
    const bool right = temarik::IsCorrect(state_, x, y);
    showVerdict(right);
    Text1->clear();
    Text2->clear();
    if (right) {
        Command1->show();
        Command1->setFocus();
        Command2->hide();
    } else {
        Text1->setFocus();
    }
}

void Form1::Text1_GotFocus() { Text1->clear(); }

void Form1::Text2_GotFocus() { Text2->clear(); }

void Form1::Text1_KeyPress(int keyAscii) {
    if (keyAscii == kEnter && Text2->isVisible()) Text2->setFocus();
}

void Form1::Text2_KeyPress(int keyAscii) {
    if (keyAscii != kEnter || !Command2->isVisible()) return;
    Text2->setText(ToQString(temarik::PrefixPlus(ToU16(Text2->text()))));
    Command2->setFocus();
}

void Form1::showProblemCaptions() {
    Label1->setText(ToQString(temarik::ProblemHeading(state_.problemNo)));
    Label3->setText(ToQString(temarik::OperatorMark(state_.op)));
    Label4->setText(ToQString(temarik::XCoefText(static_cast<int>(state_.a1))));
    Label5->setText(ToQString(temarik::YCoefText(static_cast<int>(state_.b1))));
    Label6->setText(ToQString(temarik::XCoefText(static_cast<int>(state_.a2))));
    Label7->setText(ToQString(temarik::YCoefText(state_.b2)));

    // The χ cell of each row reads the row as a whole; the operator in words.
    Label4->setAccessibleName(
        ToQString(temarik::RowReading(static_cast<int>(state_.a1), static_cast<int>(state_.b1))));
    Label6->setAccessibleName(
        ToQString(temarik::RowReading(static_cast<int>(state_.a2), state_.b2)));
    Label3->setAccessibleName(state_.op == temarik::opAdd ? QStringLiteral(u"たす")
                                                          : QStringLiteral(u"ひく"));
}

void Form1::showVerdict(bool right) {
    Label14->setText(right ? QStringLiteral(u"○") : QStringLiteral(u"×"));
    // A screen reader says the verdict in words; the change of name is
    // announced to one that follows the window.
    Label14->setAccessibleName(right ? QStringLiteral(u"正解") : QStringLiteral(u"不正解"));
}

void Form1::showDrill() {
    for (QWidget* control : std::initializer_list<QWidget*>{
             Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10,
             Label11, Label12, Label13, Label14, Text1, Text2, Line1})
        control->show();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 || watched == Text2)
        return filterAnswerBoxEvent(static_cast<QLineEdit*>(watched), event);
    if ((watched == Command1 || watched == Command2) && event->type() == QEvent::KeyPress) {
        // A held Enter would otherwise pose or judge again with every repeat.
        const auto* key = static_cast<QKeyEvent*>(event);
        return IsEnter(key) && key->isAutoRepeat();
    }
    return QWidget::eventFilter(watched, event);
}

bool Form1::filterAnswerBoxEvent(QLineEdit* box, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (!IsFocusMovedWithinWindow(static_cast<QFocusEvent*>(event))) return false;
        if (box == Text1) {
            Text1_GotFocus();
        } else {
            Text2_GotFocus();
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!IsEnter(key)) return false;
        // While an input method composes, Enter commits the composition and
        // reaches the box as an input-method event, never as this key press.
        if (key->isAutoRepeat()) return true;
        if (box == Text1) {
            Text1_KeyPress(kEnter);
        } else {
            Text2_KeyPress(kEnter);
        }
        return true;
    }
    return false;
}
