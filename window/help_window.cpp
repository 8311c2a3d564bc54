#include "help_window.h"

#include <QScreen>

#include "drill_font.h"
#include "help_placement.h"
#include "quiet_for_screen_readers.h"

namespace {

constexpr int kHelpPixels = PointsToPixels(10.5);
constexpr int kMarginPixels = 6;

}  // namespace

HelpWindow::HelpWindow(QWidget* drill)
    : QLabel(drill, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      drill_(drill) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral(u"Temarik ヒント"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    // The help carries the learner's own answer as typed: never markup.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFont(DrillFont(kHelpPixels));
    setMargin(kMarginPixels);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    // The desktop's own colours, light or dark, by role: a window does not
    // take the drill's fixed green from its parent.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
}

void HelpWindow::setHelp(const QString& help) {
    if (help != text()) {
        const QuietForScreenReaders quiet;
        setText(help);
    }
    followDrill();
}

void HelpWindow::followDrill() {
    const QuietForScreenReaders quiet;
    const bool wanted = !text().isEmpty() && drill_->isVisible() && drill_->isActiveWindow();
    if (!wanted) {
        hide();
        return;
    }
    const int width = drill_->width();
    setFixedSize(width, heightForWidth(width));
    move(HelpPlace(drill_->frameGeometry(), size(), drill_->screen()->availableGeometry()));
    show();
}
