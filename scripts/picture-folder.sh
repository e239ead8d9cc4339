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
