#pragma once
// The leaflet kind (ALBERT [chapter]): the goods of one chapter of the supermarket's weekly
// leaflet, the watched goods first with a flame, their prices, discounts, descriptions and
// pictures, and the spoken count of goods found. Before the first showing it offers next week's
// leaflet when that is already out. A digit shows the chapter of that key, the arrows move the
// row cursor, Enter opens the detail of the product with similar goods of the comparison shop,
// Left and Right start the sibling leaflet viewer. A restart keeps the chapter.

#include <cstdint>
#include <string>
#include <vector>

#include "app/main/display_kind.h"
#include "kinds/leaflet/leaflet.h"

class TForm_Detail;

class LeafletKind : public DisplayKind {
public:
    explicit LeafletKind(KindHost& host) : DisplayKind(host) {}

    // The fields of its page in the settings dialog.
    static void SettingsFields(SettingsPage& page, TIni& ini);

    // The next-week question, then the chapter of the launch argument (0 without one).
    void Show() override;
    void KeyDown(int key) override;
    bool OpenDetail() override;
    std::vector<std::string> RestartArguments() const override;
    void PlaceProgressBar(ProgressBar& bar, int canvasWidth) const override;

    // Downloads, draws and speaks the goods of one chapter.
    void ShowLeaflet(std::uint8_t chapter);

    // The chapter shown.
    int Chapter = 0;

private:
    // Asks whether to show next week's leaflet when it is out; sets Albert().PristiTyden.
    void AskForNextWeek();
};

// The name of the sibling viewer program in the program folder.
inline constexpr char kLeafletViewerProgram[] = "letak_prohlizec";

// The detail window's leaflet branch: the product's texts, prices and picture and the similar
// goods of the comparison shop. It speaks nothing.
void DrawLeafletDetail(TForm_Detail& detail, const TTZbozi& product);
