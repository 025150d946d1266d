#pragma once
// Finding and raising the application's own windows (Qt Widgets: this part of the Linux layer is
// for the window layer only).

#include <QString>

class QWidget;

// The first of the application's top-level windows whose class (its Qt class name or object name)
// and caption (window title) match, both compared without regard to case; an empty argument
// matches any. nullptr when none matches.
QWidget* FindWindowByName(const QString& className, const QString& caption);

// Brings `window` (or, without one, the window found by class and caption) to the front, restored
// when minimised, and gives it the keyboard focus. 0 on success, 1 when neither a window nor both
// names are given, 2 when no such window exists.
int BringToFront(QWidget* window, const QString& className = {}, const QString& caption = {});
