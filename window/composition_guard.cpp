#include "composition_guard.h"

#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QWidget>

namespace {

// The learner deleted every character of the composition (BackSpace, or
// Escape out of the candidates): nothing is committed and nothing is shown.
bool EmptiesComposition(const QInputMethodEvent* event) {
    return event->preeditString().isEmpty() && event->commitString().isEmpty() &&
           event->replacementLength() == 0;
}

}  // namespace

CompositionGuard::CompositionGuard(std::initializer_list<QWidget*> boxes, QObject* parent)
    : QObject(parent) {
    for (QWidget* box : boxes) box->installEventFilter(this);
}

bool CompositionGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::InputMethod) return false;
    const auto* composition = static_cast<QInputMethodEvent*>(event);
    if (!composition->preeditString().isEmpty()) {
        composing_.insert(watched);
        return false;
    }
    const bool wasComposing = composing_.remove(watched);
    if (wasComposing && EmptiesComposition(composition)) QGuiApplication::inputMethod()->reset();
    return false;
}
