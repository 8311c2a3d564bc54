#pragma once

#include <QString>
#include <QWidget>
#include <QtGlobal>

// The window's control of that object name; a test cannot go on without it.
template <typename T = QWidget>
T* FindControl(const QWidget* form, const char* name) {
    T* found = form->findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no control %s", name);
    return found;
}
