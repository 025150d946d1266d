/*
 * Builds the read-only box about the key of signed updates. UpdateKey::Load reads the key's state
 * from the program folder once, when the box is made. One sentence for the Missing, Valid or
 * Unusable state goes into a wrapped label the user can select with the mouse.
 */
#include "app/settings/update_key_box.h"

#include "common/cp1250.h"
#include "update/signed_list.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

QGroupBox* MakeUpdateKeyBox(const std::filesystem::path& programFolder, QWidget* parent) {
    auto* group = new QGroupBox(QString::fromUtf8(" Podpis aktualizací: "), parent);
    group->setObjectName(QStringLiteral("GroupBox_KlicAktualizace"));
    auto* box = new QVBoxLayout(group);
    auto* label = new QLabel(group);
    label->setObjectName(QStringLiteral("Label_KlicAktualizace"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Loaded once here, so the label does not follow later changes to update.pub while the dialog
    // is open.
    const UpdateKey key = UpdateKey::Load(programFolder);
    switch (key.state()) {
    case UpdateKey::State::Missing:
        label->setText(
            QString::fromUtf8("Klíč update.pub není nastaven: aktualizace se neověřují."));
        break;
    case UpdateKey::State::Valid:
        label->setText(
            QString::fromUtf8("Klíč update.pub je nastaven: aktualizace se přijmou jen s jeho "
                              "podpisem.\nOtisk SHA-256: ") +
            QString::fromLatin1(key.fingerprint().c_str()));
        break;
    case UpdateKey::State::Unusable:
        // The key's own description of the problem comes first, then the warning, and the text is
        // coloured red.
        label->setText(ToQString(key.problem()) +
                       QString::fromUtf8(" Aktualizace budou odmítnuty."));
        label->setStyleSheet(QStringLiteral("color: #C00000;"));
        break;
    }
    box->addWidget(label);
    return group;
}
