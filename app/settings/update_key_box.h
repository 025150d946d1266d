#pragma once
// The box of the settings dialog that shows the key of signed updates: whether update.pub is in
// the program folder, and its fingerprint, which the user compares with the one the signing
// script prints (tools/update/sign_update.sh).

#include <filesystem>

class QGroupBox;
class QWidget;

// " Podpis aktualizací: " with the label "Label_KlicAktualizace" (its text selectable).
QGroupBox* MakeUpdateKeyBox(const std::filesystem::path& programFolder, QWidget* parent);
