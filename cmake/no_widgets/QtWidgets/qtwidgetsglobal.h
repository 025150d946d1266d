// First on the include path of the core libraries (hl_core_library, cmake/core_library.cmake).
// Every Qt Widgets header includes this one, so a widget include there stops the build here.
#error "No Qt Widgets below the window layer: the core (platform, common, speech, db, settings, update) shows what it does through its observer interfaces, implemented in app/."
// A missing file ends the compilation at once, before the errors of every widget declaration.
#include "no_qt_widgets_below_the_window_layer"
