# Sourced by run.sh and test.sh: need PKG... makes sure Debian packages
# are installed. As root it installs what is missing; otherwise it prints
# the apt-get line to run and stops.
need() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "koch: missing Debian packages; install them as root, then run this again:" >&2
        echo "  apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "koch: installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null ||
        { echo "koch: apt-get install ${missing[*]} failed" >&2; exit 1; }
}

# What building and running the viewer takes: compiler, CMake, freeglut
# and Mesa's OpenGL; libpng, giflib, Boost's headers (the view engine's
# multiprecision integers) and FFmpeg's libraries (the videos, found
# through pkg-config) for koch-render.
build_packages=(g++ make cmake pkg-config libglut-dev libgl-dev libgl1-mesa-dri libglx-mesa0 libpng-dev libgif-dev
    libboost-dev libavcodec-dev libavformat-dev libavutil-dev)

# What showing it without a screen takes: a virtual X server, a way to
# find its window and press a key, a screenshot.
headless_packages=(xvfb xdotool imagemagick)

# What building and testing the web page takes: Emscripten (its
# JavaScript tools need acorn from Debian's node modules), Node.js and
# npm for the browser tests, Chromium to run them in. A Node.js from
# elsewhere often brings its own npm; Debian's is installed only when
# there is none.
web_packages=(emscripten node-acorn nodejs chromium python3)
need_web() {
    need "${web_packages[@]}"
    command -v npm >/dev/null || need npm
}
