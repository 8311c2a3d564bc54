#pragma once

#include <QObject>
#include <QSet>
#include <initializer_list>

class QWidget;

// Keeps a keystroke the learner deleted from coming back. Some input methods
// (Mozc on Debian 12, through Qt's IBus plug-in) hide a composition the
// learner emptied without telling Qt that its text is gone; the plug-in keeps
// a copy and commits it into the box when the focus next moves, by Enter,
// Tab, a click or another window. The guard notes which boxes had their
// composition emptied and, just before the focus can leave such a box,
// resets the input method, which drops the copy. Resetting then, rather than
// as the composition empties, cannot catch keys the learner typed since,
// still on their way to the input method; a box still composing is never
// reset.
class CompositionGuard : public QObject {
    Q_OBJECT

public:
    CompositionGuard(std::initializer_list<QWidget*> boxes, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void noteComposition(const QObject* box, const QEvent* event);
    void dropEmptiedComposition();

    QSet<const QObject*> boxes_;
    // The boxes that show a composition now.
    QSet<const QObject*> composing_;
    // The boxes whose composition was emptied without being committed, for
    // which the input method may keep a copy.
    QSet<const QObject*> emptied_;
};
