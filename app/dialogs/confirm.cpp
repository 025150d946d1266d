/*
 * Asks a Yes/No question in a QMessageBox and returns mrYes or mrNo. The box's English button
 * captions are swapped for the Czech ones in kCaptions.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <utility>

#include "app/dialogs/dialogs.h"
#include "app/dialogs/message_form.h"
#include "common/cp1250.h"

namespace {

// Standard captions of the platform dialog and their Czech replacements.
constexpr std::pair<std::string_view, std::string_view> kCaptions[] = {
    {"&Yes", "&Ano"},
    {"&No", "&Ne"},
    {"&OK", "&OK"},
    {"&Cancel", "&Storno"},
    {"&Abort", "Př&erušit"_cz},
    {"&Retry", "O&pakovat"},
    {"&Ignore", "&Ignorovat"},
    {"&All", "&Všechny"_cz},
    {"&NoToAll", "&Ne pro všecny"_cz},
    {"&YesToAll", "&Ano pro všecny"_cz},
    {"&Help", "&Nápověda"_cz},
    // Qt's own spellings of the last two.
    {"N&o to All", "&Ne pro všecny"_cz},
    {"Yes to &All", "&Ano pro všecny"_cz},
};

} // namespace

int ConfirmCZ(std::string_view text, std::uint8_t type) {
    QPointer<QMessageBox> box = new QMessageBox(
        QMessageBox::Warning, QString(), DialogText(text), QMessageBox::Yes | QMessageBox::No,
        QApplication::activeWindow(), Qt::Dialog | Qt::WindowStaysOnTopHint);
    box->setObjectName(QStringLiteral("ConfirmCZ"));
    box->setTextFormat(Qt::PlainText);
    // Types 0 to 3 get their titles and mtPlain an empty one. Any other value leaves the box's own
    // default title.
    if (type <= mtConfirmation || type == mtPlain) box->setWindowTitle(MessageTypeTitle(type));
    box->setDefaultButton(QMessageBox::Yes);
    box->setEscapeButton(QMessageBox::No);
    for (QAbstractButton* b : box->buttons()) {
        for (const auto& [from, to] : kCaptions)
            if (b->text() == QLatin1String(from.data(), static_cast<qsizetype>(from.size()))) {
                b->setText(ToQString(to));
                break;
            }
    }
    box->exec();
    // The guard is null if the box was destroyed during exec. That case, Esc, closing the window
    // and a click on No all give mrNo, because only a click on Yes answers mrYes.
    const bool yes = box && box->clickedButton() == box->button(QMessageBox::Yes);
    delete box.data();
    return yes ? mrYes : mrNo;
}
