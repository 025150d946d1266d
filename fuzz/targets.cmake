# The fuzz targets: name, the longest input the fuzzer makes (bytes), the libraries they read with.

# Text and settings.
hl_fuzz_target(text_helpers MAX_LEN 65536 LIBS hl_common)
hl_fuzz_target(cp1250 MAX_LEN 65536 LIBS hl_common)
hl_fuzz_target(wav MAX_LEN 65536 LIBS hl_speech)
hl_fuzz_target(settings_profile MAX_LEN 65536 LIBS hl_settings)
hl_fuzz_target(settings_files MAX_LEN 65536 LIBS hl_settings)
hl_fuzz_target(servers MAX_LEN 65536 LIBS hl_common)

# The page readers.
hl_fuzz_target(departures MAX_LEN 131072 LIBS hl_departures)
hl_fuzz_target(journeys MAX_LEN 131072 LIBS hl_journeys)
foreach(site ct prima_zoom kino_svet natgeo spektrum spektrum_home)
    hl_fuzz_target(tv_${site} MAX_LEN 131072 LIBS hl_television hl_television_viewer)
endforeach()
hl_fuzz_target(tv_synopsis MAX_LEN 131072 LIBS hl_television)
hl_fuzz_target(forecast MAX_LEN 131072 LIBS hl_weather)
hl_fuzz_target(leaflet_contents MAX_LEN 131072 LIBS hl_leaflet)
hl_fuzz_target(leaflet_chapter MAX_LEN 131072 LIBS hl_leaflet hl_leaflet_viewer)
hl_fuzz_target(leaflet_goods_block MAX_LEN 65536 LIBS hl_leaflet)
hl_fuzz_target(comparison_search MAX_LEN 131072 LIBS hl_leaflet)
hl_fuzz_target(comparison_product MAX_LEN 131072 LIBS hl_leaflet)

# Pictures.
hl_fuzz_target(jpeg_decode MAX_LEN 65536 LIBS hl_common)
hl_fuzz_target(jpeg_crop_resize MAX_LEN 65536 LIBS hl_common)

# The update server's listing and manifest.
hl_fuzz_target(ftp_listing MAX_LEN 65536 LIBS hl_update)
hl_fuzz_target(update_manifest MAX_LEN 65536 LIBS hl_update)
