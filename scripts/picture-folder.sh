# Sourced by the scripts that make the pictures of the README and docs: the
# demo is laid out under a neutral folder (KORVAN_PICTURE_DIR, default
# /opt/korvan, as an installation would be), so that no path of the build
# machine shows in a picture. A folder that exists without the mark of an
# earlier picture run is refused and left alone.
#
#   source scripts/picture-folder.sh
#   prepare_picture_folder      # empty, marked, at $picture_dir
#   remove_picture_folder

picture_dir=${KORVAN_PICTURE_DIR:-/opt/korvan}
picture_mark=.korvan-pictures

prepare_picture_folder() {
  if [ -e "$picture_dir" ] && [ ! -e "$picture_dir/$picture_mark" ]; then
    echo "$picture_dir exists and is not a picture folder; set KORVAN_PICTURE_DIR" >&2
    exit 2
  fi
  rm -rf "$picture_dir"
  mkdir -p "$picture_dir" || {
    echo "cannot create $picture_dir; set KORVAN_PICTURE_DIR" >&2
    exit 2
  }
  touch "$picture_dir/$picture_mark"
}

remove_picture_folder() {
  [ -e "$picture_dir/$picture_mark" ] && rm -rf "$picture_dir"
  return 0
}

# Builds BUILD (configured for Release first when it is not configured),
# installs it into the picture folder and lays the demo out there; sets
# $install and $sessions. REPO is the source tree.
install_picture_demo() {
  local repo=$1 build=$2
  [ -f "$build/CMakeCache.txt" ] ||
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVAN_TESTS=OFF > /dev/null
  cmake --build "$build" -j"$(nproc)" > /dev/null
  prepare_picture_folder
  cmake --install "$build" --prefix "$picture_dir" > /dev/null
  install=$picture_dir/lib/korvan
  sessions=$install/browser/wwwroot/sessions
  "$repo/scripts/lay-out-demo.sh" "$install" "$sessions"
  echo "Korvan=$install" > "$install/Korvan.ini"
}
