// A core library's source that includes a widget: its build must stop at the guard
// (cmake/no_widgets/QtWidgets/qtwidgetsglobal.h).
#include <QtWidgets/QLabel>
