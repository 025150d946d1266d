#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those missing, without questions.
# Usage: scripts/packages.sh run|demo|pictures|test

runtime_packages=(
    cmake ninja-build g++ lld pkg-config
    qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins
    qt6-webengine-dev libqt6webenginecore6-bin libqt6webengine6-data
    libcurl4-openssl-dev ca-certificates libjpeg62-turbo-dev libasound2-dev libmariadb-dev libmariadb3
    fonts-liberation2 fontconfig espeak-ng sox xdg-utils
    libssl-dev openssl
    festival festvox-czech-dita festvox-czech-machac
)
# The demo's sample sites (cpp-httplib) and its MariaDB server: the server programs alone, no
# system service (the demo starts its own server on a data folder of its own).
demo_packages=(libcpp-httplib-dev mariadb-server-core mariadb-client-core)
# The README's pictures (docs/make_pictures.sh): the demo under Xvfb, keys and window pictures.
picture_packages=(xvfb xauth xdotool imagemagick)
test_packages=(
    libgtest-dev libgmock-dev libcpp-httplib-dev mariadb-server python3-pyftpdlib python3-openssl
    xvfb xauth libbenchmark-dev libx11-dev libxext-dev libxtst-dev x11-xkb-utils poppler-utils
    weston xwayland qt6-wayland systemd desktop-file-utils clang libclang-rt-14-dev
)

# What `bench/startup.sh --profile` looks at a start with, and what `--order` lists the functions
# a start runs with; installed by it only.
profile_packages=(strace linux-perf valgrind)

install_missing() {
    local wanted=("$@") missing=() p
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

case "${1:-run}" in
    run) install_missing "${runtime_packages[@]}" ;;
    demo) install_missing "${runtime_packages[@]}" "${demo_packages[@]}" ;;
    pictures) install_missing "${runtime_packages[@]}" "${demo_packages[@]}" "${picture_packages[@]}" ;;
    test) install_missing "${runtime_packages[@]}" "${demo_packages[@]}" "${test_packages[@]}" ;;
    profile) install_missing "${profile_packages[@]}" ;;
    *) echo "usage: $0 run|demo|pictures|test|profile" >&2; exit 2 ;;
esac
