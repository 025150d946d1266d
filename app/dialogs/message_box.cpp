#include <QApplication>
#include <QPointer>

#include "app/dialogs/dialogs.h"
#include "app/dialogs/message_form.h"

int MessageBoxCZ(std::string_view text, std::uint8_t type, std::uint16_t buttons, int helpContext,
                 int timeoutSeconds, int timeoutResult) {
    // Owned by the active window, so that it stays above a stay-on-top owner; the guard covers an
    // owner that goes away while the box is open.
    QPointer<TMessageForm> form = new TMessageForm(text, type, buttons, helpContext, timeoutSeconds,
                                                   timeoutResult, QApplication::activeWindow());
    const int result = form->exec();
    delete form.data();
    return result;
}

int MessageBoxCZ(std::string_view text, std::uint8_t type, std::uint16_t buttons, int helpContext) {
    return MessageBoxCZ(text, type, buttons, helpContext, 0, 0);
}
