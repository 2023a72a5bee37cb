#!/usr/bin/env bash
# The window's OpenGL context: on X11 the game asks SDL for EGL (its faster start), falls back
# to GLX when EGL gives no window (here: an EGL library that cannot be loaded), and leaves the
# choice to SDL_VIDEO_X11_FORCE_EGL when the environment sets it. Each way the main menu is
# drawn (sky above, ground below). Installs nothing.
#
#   tests/desktop/opengl-window-test.sh [BUILD_DIR]     (default: build)
set -euo pipefail
source "$(dirname "$0")/desktop-lib.sh"

sky=(--region sky 0 0.88 0.2 1 87b5e0 4 0.95)
menu_ground=(--region ground 0 0 0.25 0.15 c0ab81 20 0.9)

# shot NAME ENV...: the main menu after 10 frames, by a player who agreed to the terms, with
# the environment given; the log goes to $work/NAME.log.
shot() {
  local name="$1"; shift
  echo "== $name"
  mkdir -p "$work/data-$name"
  echo '{"version": 1, "int": {"tongyi": 1}, "float": {}, "string": {}}' > "$work/data-$name/prefs.json"
  env "$@" xvfb-run -a -s "-screen 0 1280x720x24" "$bin/groundwork" --width 1280 --height 720 --mute \
    --data-dir "$work/data-$name" --scene MainMenu --screenshot "$work/$name.png" --frames 10 > "$work/$name.log" 2>&1 ||
    { fail "$name: the game did not run"; tail -n 5 "$work/$name.log"; return 0; }
  check "$name" pass "${sky[@]}" "${menu_ground[@]}"
}

shot egl GW_UNUSED=1
grep -q "desktop: .*, EGL)" "$work/egl.log" || fail "egl: the context is not made through EGL"
grep -q "trying GLX" "$work/egl.log" && fail "egl: fell back to GLX with EGL at hand"

shot no-egl SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so.1
grep -q "no OpenGL window through EGL (.*); trying GLX" "$work/no-egl.log" || fail "no-egl: the fallback to GLX is not logged"
grep -q "desktop: .*, GLX)" "$work/no-egl.log" || fail "no-egl: the context is not made through GLX"

# Asked for GLX by the environment: EGL is never tried (it would fail here and be logged).
shot glx-asked SDL_VIDEO_X11_FORCE_EGL=0 SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so.1
grep -q "trying GLX" "$work/glx-asked.log" && fail "glx-asked: EGL was tried against the environment's choice"
grep -q "desktop: .*, GLX)" "$work/glx-asked.log" || fail "glx-asked: the context is not made through GLX"

exit "$failed"
