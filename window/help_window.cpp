#include "help_window.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "drill_font.h"
#include "help_placement.h"
#include "practice_presses.h"
#include "quiet_for_screen_readers.h"
#include "slip_practice.h"
#include "words.h"

namespace {

constexpr int kHelpPixels = PointsToPixels(10.5);
constexpr int kMarginPixels = 6;

QLabel* NewTextLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // The help carries the learner's own answer as typed: never markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->hide();
    return label;
}

QPushButton* NewPress(const char* name, QWidget* parent) {
    auto* press = new QPushButton(parent);
    press->setObjectName(QLatin1String(name));
    // A click presses it and leaves the keyboard in the drill's window.
    press->setFocusPolicy(Qt::NoFocus);
    press->setAutoDefault(false);
    press->hide();
    return press;
}

void Draw(QLabel* label, const std::u16string& text) {
    const QString wanted = QString::fromStdU16String(text);
    if (label->text() != wanted) label->setText(wanted);
    label->setVisible(!wanted.isEmpty());
}

}  // namespace

HelpWindow::HelpWindow(QWidget* drill)
    : QFrame(drill, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      drill_(drill),
      line_(NewTextLabel("PracticeLine", this)),
      help_(NewTextLabel("HelpText", this)),
      practice_(NewPress("Practice", this)),
      leave_(NewPress("Leave", this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral(u"Temarik ") + Words(temarik::words::kHelp));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    setFont(DrillFont(kHelpPixels));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    // The desktop's own colours, light or dark, by role: a window does not
    // take the drill's fixed green from its parent.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    leave_->setText(kLeavePractice.caption(temarik::LeavePracticeCaption()));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMarginPixels, kMarginPixels, kMarginPixels, kMarginPixels);
    column->setSpacing(kMarginPixels);
    column->addWidget(line_);
    column->addWidget(help_);
    // The two presses at the two ends of the row: one never comes where the
    // other was, so the second press of a double click presses nothing.
    auto* presses = new QHBoxLayout;
    presses->addWidget(practice_);
    presses->addStretch();
    presses->addWidget(leave_);
    column->addLayout(presses);

    connect(practice_, &QPushButton::clicked, this, &HelpWindow::practicePressed);
    connect(leave_, &QPushButton::clicked, this, &HelpWindow::leavePressed);
}

QList<QWidget*> HelpWindow::parts() const { return {line_, help_, practice_, leave_}; }

void HelpWindow::draw(const temarik::DrillScreen& screen) {
    {
        const QuietForScreenReaders quiet;
        Draw(line_, screen.practiceLine);
        Draw(help_, screen.help);
        const QString caption = kStartPractice.caption(screen.practiceCaption);
        if (practice_->text() != caption) practice_->setText(caption);
        practice_->setVisible(screen.practiceShown);
        leave_->setVisible(screen.leaveShown);
    }
    followDrill();
}

bool HelpWindow::hasSomethingIn(const temarik::DrillScreen& screen) {
    return !screen.practiceLine.empty() || !screen.help.empty() || screen.practiceShown ||
           screen.leaveShown;
}

bool HelpWindow::hasSomething() const {
    return !line_->isHidden() || !help_->isHidden() || !practice_->isHidden() ||
           !leave_->isHidden();
}

void HelpWindow::followDrill() {
    const QuietForScreenReaders quiet;
    const bool wanted = hasSomething() && drill_->isVisible() && drill_->isActiveWindow();
    if (!wanted) {
        hide();
        return;
    }
    const int width = drill_->width();
    layout()->invalidate();
    // The presses alone wrap no text, and have no height for a width.
    const QLayout* column = layout();
    setFixedSize(width, column->hasHeightForWidth() ? column->totalHeightForWidth(width)
                                                    : column->totalSizeHint().height());
    // Laid out now, not at the next turn of the event loop: it shows at once.
    layout()->activate();
    move(HelpPlace(drill_->frameGeometry(), size(), drill_->screen()->availableGeometry()));
    show();
}
