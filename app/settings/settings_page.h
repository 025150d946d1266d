#pragma once
// A kind's page of the settings dialog: its display time, then the fields of the settings record
// the kind describes, in the order they appear. The dialog makes the controls and names them from
// the page's section and each field's name ("SpinEdit_MHD_Cas", "Edit_MHD_Zastavka",
// "Memo_MHD_SmerMesto", "ComboBox_Doprava_Vozidla").

#include "settings/ini.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class SettingsPage {
public:
    // A line of text, under its caption (UTF-8, e.g. " Zastávka: ").
    virtual void Text(const char* caption, const char* name, std::string& field) = 0;
    // A list, one item per line, in a box of its own beside the others.
    virtual void List(const char* caption, const char* name, TIniSeznam& field) = 0;
    // One of the items, by its index.
    virtual void Choice(const char* caption, const char* name, std::int32_t& field,
                        std::initializer_list<const char*> items) = 0;

protected:
    ~SettingsPage() = default;
};

// The caption of the page of the servers and logins (Servery.ini), after the kinds' pages; the
// kinds' errors name it where a source was never set.
inline constexpr char kServersPageTitle[] = "SERVERY";

// One page of the dialog after the general one.
struct SettingsPageEntry {
    int kind;                 // the display kind whose settings open on this page
    std::string_view title;   // the tab's caption (Windows-1250)
    std::string_view section; // the control names' part
    std::int32_t& (*displayTime)(TIni& ini);
    void (*fields)(SettingsPage& page, TIni& ini); // none: the display time alone
    std::string_view keyword = {}; // the kind's launch keyword; none for the free text
};
