#pragma once
// The settings dialog: a general page and one page per display kind, editing the settings record.
// Confirming stores the controls into the record and saves what changed into the program
// folder, so a save that fails is told while the values are still on the screen; the caller then
// restarts the program.

#include "app/settings/settings_page.h"
#include "settings/ini.h"

#include <QDialog>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

class PlanPage;
class QBoxLayout;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class TServersPage;
class TWavy;

class TForm_Nastaveni : public QDialog {
    Q_OBJECT
public:
    // Fills the controls from `ini`, lists the sound sets of <programFolder>/Wav and shows the
    // page of `kind` first (the general page for a kind without one), with the focus on its
    // first field. `kindPages` are the pages after the general one. On "OK" the changed
    // controls are stored into `ini` and saved (UlozIni); when the save fails the dialog says
    // which file could not be written and stays open, and "Storno" then returns `ini` to the
    // values it had. `firstPage`, when it names a page by its caption (Windows-1250, such as
    // "SERVERY"), is shown first instead.
    TForm_Nastaveni(TIni& ini, const std::filesystem::path& programFolder,
                    std::span<const SettingsPageEntry> kindPages, int kind,
                    QWidget* parent = nullptr, std::string_view firstPage = {});

    ~TForm_Nastaveni() override;

    void accept() override;
    void reject() override;
    // "Přehrát ukázku": the clock's sentence for the present time in the chosen sound set.
    void PlaySample();
    // The speech object of the sample; none before the first one.
    const TWavy* SampleSpeech() const { return sample_.get(); }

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
    struct TextBinding {
        QLineEdit* edit;
        std::string* field;
        QString shown;
    };
    struct MemoBinding {
        QPlainTextEdit* memo;
        TIniSeznam* field;
        QString shown;
    };

    class PageBuilder;

    QWidget* MakeGeneralPage();
    void UpdateSample();
    QWidget* MakeKindPage(const SettingsPageEntry& entry);
    QSpinBox* AddTimeGroup(QWidget* page, QBoxLayout* layout, std::int32_t* field, const char* name,
                           const char* label = nullptr);
    void Fill();
    void Store();

    TIni& ini_;
    const TIniHodnoty original_; // the values when the dialog opened, for "Storno"
    std::filesystem::path programFolder_;
    QString shownSoundSet_;
    std::vector<SpinBinding> spins_;
    std::vector<ComboBinding> combos_;
    std::vector<TextBinding> texts_;
    std::vector<MemoBinding> memos_;
    PlanPage* plan_ = nullptr; // the plan of starts, saved on its own beside the record
    TServersPage* servers_ = nullptr;
    std::unique_ptr<TWavy> sample_;
};

// Opens the settings dialog modally on the page of `kind` and returns true when the user confirmed
// with "OK" (the record then holds the new values); false leaves the record unchanged.
bool EditSettings(std::span<const SettingsPageEntry> kindPages, int kind, TIni& ini,
                  const std::filesystem::path& programFolder, QWidget* parent = nullptr,
                  std::string_view firstPage = {});

// The sound sets: names of the direct sub-folders of <programFolder>/Wav, sorted, at most 1000
// (Windows-1250); hidden folders (a set being made) are none. Empty when the folder is missing. The
// stored set whose folder is missing stays the dialog's choice (first in the list) with a notice
// beside it, so "OK" does not lose it.
std::vector<std::string> ListSoundSets(const std::filesystem::path& programFolder);
// The name a sound set is offered under: its voice in Czech ("Dita (žena)"), or the folder's
// name for a set the program does not know.
QString SoundSetLabel(std::string_view folder);
