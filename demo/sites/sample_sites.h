#pragma once
// The sample web sites on the loopback interface, each on a free port of its own, served from
// background threads from construction until destruction: the resident portal, the six
// television sites, the forecast page, the leaflet site and the comparison shop.

#include <memory>
#include <string>

namespace demo {

class SampleSites {
public:
    SampleSites();
    ~SampleSites();
    SampleSites(const SampleSites&) = delete;
    SampleSites& operator=(const SampleSites&) = delete;

    // The [Web] section of Servery.ini pointing the program at the sites (CRLF lines).
    std::string ServersSection() const;
    // Whether every site listens.
    bool Listening() const;

private:
    struct Sites;
    std::unique_ptr<Sites> sites_;
};

// The portal login the sample portal takes, and the sample stop's settings.
inline constexpr const char* kPortalUser = "ukazka";
inline constexpr const char* kPortalPassword = "demo24";

} // namespace demo
