#pragma once
// The journey kind (DOPRAVA [n]): connections between Brno and one destination of the list,
// drawn as rows with their rides, marked by the row cursor, and the first ones spoken; a digit
// searches that destination, Left the way back, Right the connections after the last one shown;
// Enter opens the detail of a connection, which can be printed. A restart keeps the destination.

#include <cstdint>
#include <string>
#include <vector>

#include "app/main/display_kind.h"
#include "kinds/journeys/journeys_reader.h"

class TForm_Detail;

class JourneysKind : public DisplayKind {
public:
    explicit JourneysKind(KindHost& host) : DisplayKind(host) {}

    // The fields of its page in the settings dialog.
    static void SettingsFields(SettingsPage& page, TIni& ini);

    // Today's connections from now to the destination given at launch.
    void Show() override;
    void KeyDown(int key) override;
    bool OpenDetail() override;
    bool CanPrint() const override { return true; }
    void Print() override;
    std::vector<std::string> RestartArguments() const override;

    // Date "YYYY-MM-DD", time "HH:MM:SS", direction 1 from Brno, 0 back.
    void ShowJourneys(const std::string& date, const std::string& time, std::uint8_t direction,
                      std::uint8_t destination);
    void JourneyKeyDown(int key);

    // The current selection, of the last search.
    int JourneyDestination = 0;
    bool JourneyDirection = true;
    std::string JourneyDate, JourneyTime;
    // The connections shown.
    TDoprava Doprava;
};

// The detail window's journey branch: the connection under the row cursor ride by ride, and
// spoken.
void DrawJourneyDetail(TForm_Detail& detail, const TDoprava& journeys, TWavy& speech);
