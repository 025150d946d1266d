/*
 * Looks channels up in the fixed TvChannels table and builds their addresses from the server
 * settings. SiteAddress selects the site's entry from TServeryWeb, and ChannelScheduleUrl appends
 * the channel's page path to it. ReaderInput joins a channel name and a page with
 * ChannelPageSeparator, and SplitReaderInput divides the result at the first separator, so the two
 * undo each other whenever the name contains no separator.
 */
#include "kinds/television/tv_programme.h"

#include "common/servers.h"

std::string SiteAddress(TvSite site) {
    return SiteAddress(site, Servers().Web);
}

std::string SiteAddress(TvSite site, const TServeryWeb& web) {
    switch (site) {
    case TvSite::CeskaTelevize:
        return web.CeskaTelevize;
    case TvSite::PrimaZoom:
        return web.PrimaZoom;
    case TvSite::KinoSvet:
        return web.KinoSvet;
    case TvSite::NationalGeographic:
        return web.NationalGeographic;
    case TvSite::Spektrum:
        return web.Spektrum;
    case TvSite::SpektrumHome:
        return web.SpektrumHome;
    }
    // Reached only for a TvSite value outside the listed enumerators.
    return {};
}

std::string ChannelScheduleUrl(int channel) {
    // A channel number outside 0-9 gives an empty address.
    if (channel < 0 || channel >= static_cast<int>(TvChannels.size())) return {};
    const TTvStanice& stanice = TvChannels[static_cast<std::size_t>(channel)];
    return SiteAddress(stanice.Web) + std::string(stanice.Cesta);
}

const TTvStanice* FindChannel(std::string_view name) {
    for (const TTvStanice& stanice : TvChannels)
        if (stanice.Nazev == name) return &stanice;
    return nullptr;
}

std::string ReaderInput(std::string_view channelName, std::string_view page) {
    std::string input;
    // Reserving the full size up front means the three appends never reallocate.
    input.reserve(channelName.size() + ChannelPageSeparator.size() + page.size());
    input.append(channelName).append(ChannelPageSeparator).append(page);
    return input;
}

TReaderParts SplitReaderInput(std::string_view input) {
    const std::size_t at = input.find(ChannelPageSeparator);
    // Without a separator the name is empty and the whole input is treated as the page.
    if (at == std::string_view::npos) return {{}, input};
    return {input.substr(0, at), input.substr(at + ChannelPageSeparator.size())};
}
