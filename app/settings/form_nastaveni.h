#pragma once
// The settings dialog: ten pages, one per display kind, editing the settings record.
// Confirming stores the controls into the record and saves what changed into the program
// folder, so a save that fails is told while the values are still on the screen; the caller then
// restarts the program.

#include "settings/ini.h"

#include <QDialog>
#include <filesystem>

class QComboBox;
class QPlainTextEdit;
class QSpinBox;

class TForm_Nastaveni : public QDialog {
    Q_OBJECT
public:
    // Fills the controls from `ini`, lists the sound sets of <programFolder>/Wav and shows page
    // `page` (the kind index 0-9) first, with the focus on its first field. On "OK" the changed
    // controls are stored into `ini` and saved (UlozIni); when the save fails the dialog says
    // which file could not be written and stays open, and "Storno" then returns `ini` to the
    // values it had.
    TForm_Nastaveni(TIni& ini, const std::filesystem::path& programFolder, int page,
                    QWidget* parent = nullptr);

    void accept() override;
    void reject() override;

private:
    struct SpinBinding {
        QSpinBox* spin;
        std::int32_t* field;
        int shown; // the value the control showed when the dialog opened
    };
    struct ComboBinding {
        QComboBox* combo;
        std::int32_t* field;
        int shown;
    };
    struct MemoBinding {
        QPlainTextEdit* memo;
        TIniSeznam* field;
        QString shown;
    };

    QWidget* MakePage(int kind);
    QSpinBox* AddTimeGroup(QWidget* page, class QBoxLayout* layout, std::int32_t* field,
                           const char* name, const char* label = nullptr);
    void Fill();
    void Store();

    TIni& ini_;
    const TIniHodnoty original_; // the values when the dialog opened, for "Storno"
    std::filesystem::path programFolder_;
    QString shownStop_, shownSoundSet_;
    std::vector<SpinBinding> spins_;
    std::vector<ComboBinding> combos_;
    std::vector<MemoBinding> memos_;
};

// Opens the settings dialog modally on the page of `kind` and returns true when the user confirmed
// with "OK" (the record then holds the new values); false leaves the record unchanged.
bool EditSettings(int kind, TIni& ini, const std::filesystem::path& programFolder,
                  QWidget* parent = nullptr);

// The same on the process-wide record and the program folder.
bool EditSettings(int kind, QWidget* parent = nullptr);

// The sound sets: names of the direct sub-folders of <programFolder>/Wav, sorted, at most 1000
// (Windows-1250). Empty when the folder is missing. The stored set whose folder is missing stays
// the dialog's choice (first in the list) with a notice beside it, so "OK" does not lose it.
std::vector<std::string> ListSoundSets(const std::filesystem::path& programFolder);
