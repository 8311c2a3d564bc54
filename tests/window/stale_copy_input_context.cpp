/*
 * Sends composed text to the focused object as input method events. compose() stores the text in
 * copy_, both commits send that copy and empty it, and hideComposition() leaves it for a later
 * commit().
 */
#include "stale_copy_input_context.h"

#include <QGuiApplication>
#include <QInputMethodEvent>

namespace {

void SendToFocus(QInputMethodEvent& event) {
    if (QObject* focus = QGuiApplication::focusObject()) QCoreApplication::sendEvent(focus, &event);
}

void SendCommit(const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    SendToFocus(event);
}

}  // namespace

void StaleCopyInputContext::commit() {
    if (!copy_.isEmpty()) SendCommit(copy_);
    copy_.clear();
}

void StaleCopyInputContext::compose(const QString& text) {
    copy_ = text;
    QInputMethodEvent event(text, {});
    SendToFocus(event);
}

void StaleCopyInputContext::commitComposition() {
    SendCommit(copy_);
    copy_.clear();
}

void StaleCopyInputContext::hideComposition() {
    // An event with neither preedit nor commit text removes the shown composition; copy_ is not
    // touched.
    QInputMethodEvent event;
    SendToFocus(event);
}

QPlatformInputContext* StaleCopyInputContextPlugin::create(const QString& key, const QStringList&) {
    return key == QLatin1String("stalecopy") ? new StaleCopyInputContext : nullptr;
}
