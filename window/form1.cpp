// What the window does: each handler hands its event to the drill's
// behaviour, then draws the screen that comes out onto the controls.
#include "form1.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QShortcut>
#include <QStyleHints>
#include <utility>

#include "help_window.h"
#include "practice_presses.h"
#include "quiet_for_screen_readers.h"

namespace {

constexpr int kEnter = 13;

QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }

bool IsEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Entering a box from elsewhere in the window blanks it; getting the focus
// back when the window is re-activated or a popup closes must not.
temarik::Entry EntryOf(const QFocusEvent* focus) {
    switch (focus->reason()) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:
            return temarik::Entry::MovedWithinWindow;
        default:
            return temarik::Entry::Returned;
    }
}

// Sets a box's text only when it changes, so an unchanged box keeps its
// caret, its selection and its undo history. The program's own writes are no
// news to a screen reader, and one heard just before the focus arrives would
// silence the focus's announcement.
void SetBoxText(QLineEdit* box, const std::u16string& text) {
    const QString wanted = ToQString(text);
    if (box->text() == wanted) return;
    const QuietForScreenReaders quiet;
    box->setText(wanted);
}

}  // namespace

Form1::Form1(temarik::DrillOptions options, QWidget* parent)
    : QWidget(parent),
      drill_(random_, std::nullopt, temarik::Operations::Both, std::move(options)) {
    createControls();
    createPracticeKeys();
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
    drill_.Pose(takeButtonPress());
    draw();
}

void Form1::Command2_Click() {
    drill_.Judge(boxTexts(), takeButtonPress());
    draw();
}

// The keys are taken even while their press is not offered, so that they
// never type a letter into an answer box; then they do nothing.
void Form1::Practice_Click() {
    if (!drill_.screen().practiceShown) return;
    drill_.StartPractice();
    draw();
}

void Form1::Leave_Click() {
    if (!drill_.screen().leaveShown) return;
    drill_.LeavePractice();
    draw();
}

// The help's window takes no keyboard, so this window takes its presses'
// keys, from whichever of its controls has the focus; a click on a press
// comes the same way.
void Form1::createPracticeKeys() {
    // A held key starts or leaves once.
    auto* practiceKey = new QShortcut(kStartPractice.keys(), this, this, &Form1::Practice_Click);
    auto* leaveKey = new QShortcut(kLeavePractice.keys(), this, this, &Form1::Leave_Click);
    for (QShortcut* key : {practiceKey, leaveKey}) key->setAutoRepeat(false);
}

// Most starts never see a ×, so the help's window is made when a screen
// first has something for it, not with this window, and starting does
// nothing for it. Once made, it stays, hidden whenever it has nothing to
// show.
void Form1::makeHelpWindow() {
    // Its birth is no news to a screen reader, which hears all it shows in
    // this window's news.
    const QuietForScreenReaders quiet;
    helpWindow_ = new HelpWindow(this);
    connect(helpWindow_, &HelpWindow::practicePressed, this, &Form1::Practice_Click);
    connect(helpWindow_, &HelpWindow::leavePressed, this, &Form1::Leave_Click);
    nameHelpWindowForScreenReaders();
}

void Form1::drawHelpWindow(const temarik::DrillScreen& screen) {
    if (helpWindow_ == nullptr && HelpWindow::hasSomethingIn(screen)) makeHelpWindow();
    if (helpWindow_ != nullptr) helpWindow_->draw(screen);
}

void Form1::Text1_GotFocus(temarik::Entry how) {
    drill_.EnterBox(temarik::Box::Text1, how, boxTexts());
    draw();
}

void Form1::Text2_GotFocus(temarik::Entry how) {
    drill_.EnterBox(temarik::Box::Text2, how, boxTexts());
    draw();
}

void Form1::Text1_KeyPress(int keyAscii, bool repeated) {
    if (keyAscii != kEnter) return;
    drill_.PressEnter(temarik::Box::Text1, boxTexts(), repeated);
    draw();
}

void Form1::Text2_KeyPress(int keyAscii, bool repeated) {
    if (keyAscii != kEnter) return;
    drill_.PressEnter(temarik::Box::Text2, boxTexts(), repeated);
    draw();
}

temarik::BoxTexts Form1::boxTexts() {
    text1Now_ = Text1->text().toStdU16String();
    text2Now_ = Text2->text().toStdU16String();
    return {text1Now_, text2Now_};
}

// Drawing can re-enter: moving the focus into a box raises its GotFocus,
// which draws again. So each draw works from its own copy of the screen, and
// it moves the focus only after showing, and before hiding, so that Qt never
// passes the focus on to a control of its own choosing.
void Form1::draw() {
    const temarik::DrillScreen screen = drill_.screen();
    QWidget* focusBefore = focusWidget();
    drawCaptions(screen);
    drawReadings(screen);
    SetBoxText(Text1, screen.text1);
    SetBoxText(Text2, screen.text2);
    drawShownControls(screen);
    if (QWidget* target = focusable(screen.focusTo)) target->setFocus();
    (screen.poseShown ? static_cast<QWidget*>(Command2) : Command1)->hide();
    withdrawNewsOnceFocusLeft();
    if (!screen.announcement.empty() && focusWidget() == focusBefore) tellNewsInPlace();
    drawHelpWindow(screen);
}

void Form1::drawCaptions(const temarik::DrillScreen& screen) {
    Label1->setText(ToQString(screen.heading));
    Label3->setText(ToQString(screen.operatorMark));
    Label4->setText(ToQString(screen.a1Text));
    Label5->setText(ToQString(screen.b1Text));
    Label6->setText(ToQString(screen.a2Text));
    Label7->setText(ToQString(screen.b2Text));
    Label14->setText(ToQString(screen.verdictMark));
}

void Form1::drawShownControls(const temarik::DrillScreen& screen) {
    if (screen.drillShown) {
        for (QWidget* control : std::initializer_list<QWidget*>{
                 Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10,
                 Label11, Label12, Label13, Label14, Text1, Text2, Line1})
            control->show();
    }
    (screen.poseShown ? Command1 : Command2)->show();
}

QWidget* Form1::focusable(temarik::Focusable which) const {
    switch (which) {
        case temarik::Focusable::Command1:
            return Command1;
        case temarik::Focusable::Command2:
            return Command2;
        case temarik::Focusable::Text1:
            return Text1;
        case temarik::Focusable::Text2:
            return Text2;
        // The presses of a run stand in the help's window, which takes no
        // focus: the keyboard stays where it is, which takes their keys, and
        // so does the news.
        case temarik::Focusable::Practice:
        case temarik::Focusable::Leave:
            return focusWidget();
        // The window plays no printed sheet, whose controls these are.
        case temarik::Focusable::Next:
        case temarik::Focusable::Again:
        case temarik::Focusable::None:
            break;
    }
    return nullptr;
}

// The boxes and the buttons take their presses; a press anywhere else (a
// label, the background) comes on to the window, a double click as a press.
void Form1::mousePressEvent(QMouseEvent* event) {
    ++pressesSeen_;
    QWidget::mousePressEvent(event);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        ++pressesSeen_;
    if (watched == Text1 || watched == Text2)
        return filterAnswerBoxEvent(static_cast<QLineEdit*>(watched), event);
    if (watched == Command1 || watched == Command2) noteButtonPress(event);
    if ((watched == Command1 || watched == Command2) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        return IsEnter(key) && !temarik::DrillBehaviour::ButtonTakesEnter(key->isAutoRepeat());
    }
    return QWidget::eventFilter(watched, event);
}

// A button clicks when the press is let go, so the press is kept until
// then. The second press of a double click comes as a double click, which
// a button takes as a press. A key pressed meanwhile makes the click the
// keyboard's.
void Form1::noteButtonPress(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            buttonPress_ = temarik::PointerPress{
                static_cast<int>(mouse->pointingDevice()->type()), pressesSeen_,
                static_cast<double>(mouse->timestamp()),
                static_cast<double>(QGuiApplication::styleHints()->mouseDoubleClickInterval())};
            break;
        }
        case QEvent::KeyPress:
            buttonPress_.reset();
            break;
        default:
            break;
    }
}

std::optional<temarik::PointerPress> Form1::takeButtonPress() {
    return std::exchange(buttonPress_, std::nullopt);
}

bool Form1::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // Shown on, or moved to, a screen of another pixel density: the banners
    // drawn for it.
    if (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal)
        drawBannersForScreen();
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ActivationChange:
            if (helpWindow_ != nullptr) helpWindow_->followDrill();
            break;
        default:
            break;
    }
    return handled;
}

bool Form1::filterAnswerBoxEvent(QLineEdit* box, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        const temarik::Entry how = EntryOf(static_cast<QFocusEvent*>(event));
        box == Text1 ? Text1_GotFocus(how) : Text2_GotFocus(how);
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!IsEnter(key)) return false;
        // While an input method composes, Enter commits the composition and
        // reaches the box as an input-method event, never as this key press.
        const bool repeated = key->isAutoRepeat();
        box == Text1 ? Text1_KeyPress(kEnter, repeated) : Text2_KeyPress(kEnter, repeated);
        return true;
    }
    return false;
}
