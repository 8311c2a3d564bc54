#pragma once

#include <QObject>
#include <QSet>
#include <initializer_list>

class QWidget;

// Keeps a keystroke the learner deleted from coming back. Some input methods
// (Mozc on Debian 12, through Qt's IBus plug-in) hide a composition the
// learner emptied without telling Qt that its text is gone; the plug-in keeps
// a copy and commits it into the box when the focus next moves, by Enter,
// Tab, a click or another window. The guard watches the boxes and, as soon as
// a box's composition becomes empty without being committed, resets the
// input method, which drops that copy. A box still composing is never reset.
class CompositionGuard : public QObject {
    Q_OBJECT

public:
    CompositionGuard(std::initializer_list<QWidget*> boxes, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The boxes that show a composition now.
    QSet<const QObject*> composing_;
};
