# The checks of a signed update: the SHA-256 of a downloaded file and the signature of the list.
find_package(OpenSSL REQUIRED)
hl_add_bench(update_signature_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/update_signature_bench.cpp
             LIBS hl_update OpenSSL::Crypto)
