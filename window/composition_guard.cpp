#include "composition_guard.h"

#include <QApplication>
#include <QEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

// The learner deleted every character of the composition (BackSpace, or
// Escape out of the candidates): nothing is committed and nothing is shown.
bool EmptiesComposition(const QInputMethodEvent* event) {
    return event->preeditString().isEmpty() && event->commitString().isEmpty() &&
           event->replacementLength() == 0;
}

// A key the input method let through to the box that moves the focus on.
bool MovesFocus(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    switch (static_cast<const QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return true;
        default:
            return false;
    }
}

// Events that come before Qt moves the focus and commits what it holds of a
// composition: a click anywhere, and the window about to lose the focus.
bool ComesBeforeFocusMove(const QEvent* event) {
    return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusAboutToChange;
}

}  // namespace

// Watches the whole application: a click or another window takes the focus
// from a box before the box itself hears of it.
CompositionGuard::CompositionGuard(std::initializer_list<QWidget*> boxes, QObject* parent)
    : QObject(parent) {
    for (QWidget* box : boxes) boxes_.insert(box);
    QCoreApplication::instance()->installEventFilter(this);
}

bool CompositionGuard::eventFilter(QObject* watched, QEvent* event) {
    const bool inBox = boxes_.contains(watched);
    if (inBox && event->type() == QEvent::InputMethod)
        noteComposition(watched, event);
    else if ((inBox && MovesFocus(event)) || ComesBeforeFocusMove(event))
        dropEmptiedComposition();
    return false;
}

void CompositionGuard::noteComposition(const QObject* box, const QEvent* event) {
    const auto* composition = static_cast<const QInputMethodEvent*>(event);
    if (!composition->preeditString().isEmpty()) {
        composing_.insert(box);
        emptied_.remove(box);
        return;
    }
    const bool wasComposing = composing_.remove(box);
    if (wasComposing && EmptiesComposition(composition))
        emptied_.insert(box);
    else
        emptied_.remove(box);
}

void CompositionGuard::dropEmptiedComposition() {
    const QWidget* box = QApplication::focusWidget();
    if (!emptied_.contains(box) || composing_.contains(box)) return;
    emptied_.remove(box);
    QGuiApplication::inputMethod()->reset();
}
