/*
 * Maps a channel name to its logo resource and pixel width, and draws that logo against the
 * canvas's right edge. A name absent from TvChannels gets the Czech Television logo, and so does a
 * site value outside the list.
 */
#include "kinds/television/tv_logos.h"

#include "common/canvas.h"
#include "kinds/television/tv_programme.h"

TvLogo ChannelLogo(std::string_view channelName) {
    const TTvStanice* stanice = FindChannel(channelName);
    switch (stanice ? stanice->Web : TvSite::CeskaTelevize) {
    case TvSite::CeskaTelevize:
        return {":/obr/tv_ct.svg", 73};
    case TvSite::PrimaZoom:
        return {":/obr/tv_prima_zoom.svg", 83};
    case TvSite::KinoSvet:
        return {":/obr/tv_kino_svet.svg", 225};
    case TvSite::NationalGeographic:
        return {":/obr/tv_nat_geo.svg", 142};
    case TvSite::Spektrum:
        return {":/obr/tv_spektrum.svg", 52};
    case TvSite::SpektrumHome:
        return {":/obr/tv_spektrum_home.svg", 54};
    }
    return {":/obr/tv_ct.svg", 73};
}

void DrawChannelLogo(Canvas& canvas, std::string_view channelName) {
    const TvLogo logo = ChannelLogo(channelName);
    // For a canvas 800 wide and the Spektrum logo (52 wide), left is 800 - 52 - 30 = 718, so the
    // logo covers 718 to 770 across and 20 to 70 down.
    const int left = canvas.Width() - logo.width - 30;
    canvas.DrawSvg(left, 20, left + logo.width, 20 + kLogoHeight, logo.resource);
}
