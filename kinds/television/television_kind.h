#pragma once
// The television kind (TELEVIZE [channel]): the rest of today's programme of one of the ten
// channels, the running programme in green with a bar of how much of it has passed, the 20:00
// programme in blue and watched programmes in red, and a spoken warning of the watched ones.
// A digit shows that channel, the arrows move the row cursor, Enter opens the detail of the
// programme with its synopsis, Left and Right start the sibling viewer. A restart keeps the
// channel.

#include <string>
#include <vector>

#include "app/main/display_kind.h"
#include "kinds/television/tv_programme.h"

class TForm_Detail;

class TelevisionKind : public DisplayKind {
public:
    explicit TelevisionKind(KindHost& host) : DisplayKind(host) {}

    // The fields of its page in the settings dialog.
    static void SettingsFields(SettingsPage& page, TIni& ini);

    // The channel of the launch argument (0 without one).
    void Show() override;
    void KeyDown(int key) override;
    bool OpenDetail() override;
    std::vector<std::string> RestartArguments() const override;
    void PlaceProgressBar(ProgressBar& bar, int canvasWidth) const override;

    // Downloads, draws and speaks the schedule of channel 0-9.
    void ShowTelevision(int channel);

    // The channel shown.
    int Channel = 0;
    // The schedule read, from the running programme on.
    std::vector<TTPorad_Separ> Porady;
    // The programme of each row drawn (an index into Porady), in row order.
    std::vector<std::size_t> Rows;

private:
    // The programme under the row cursor; nullptr when there is none.
    const TTPorad_Separ* CurrentProgramme() const;
};

// The name of the sibling viewer program in the program folder.
inline constexpr char kTvViewerProgram[] = "tv_prohlizec";

// The detail window's television branch: the channel's heading and logo, the programme's start
// and title, and its synopsis (or the notice that there is none, with the offer of its web page).
void DrawTelevisionDetail(TForm_Detail& detail, int channel, const TTPorad_Separ& programme);
