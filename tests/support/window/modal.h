#pragma once
// Driving a modal window from a test: the action runs from the event loop as soon as the window
// is open, while the code under test sits in its exec().

#include <QWidget>
#include <Qt>
#include <functional>

void WhenModalOpen(std::function<void(QWidget* window)> action);
// A key press and release on the window's focused control (or the window), as a person would type.
void TypeKey(QWidget* window, Qt::Key key);
