# Where install.sh puts each part of the plug-in and uninstall.sh takes it
# from: for the user (the default) or, with --system, for every user.
# Sourced by both; sets `scope`.

choose_folders() {
  scope=user
  case "${1:-}" in
    "") ;;
    --system) scope=system ;;
    *) echo "usage: $0 [--system]" >&2; exit 2 ;;
  esac
  if [ "$scope" = system ] && [ -z "${DESTDIR:-}" ] && [ "$(id -u)" -ne 0 ]; then
    echo "$0 --system changes /usr: run it as root (sudo $0 --system)" >&2
    exit 1
  fi
  if [ "$scope" = user ] && [ -z "${HOME:-}" ]; then
    echo "$0: HOME is not set" >&2
    exit 1
  fi
}

# The folder for one part (vst3, clap, lv2 or presets); empty when that part
# is not installed in this scope. The factory presets are written by the
# plug-in itself into the user's folders, so only a system installation
# copies them.
folder_for() {
  if [ "$scope" = user ]; then
    case "$1" in
      vst3) echo "$HOME/.vst3" ;;
      clap) echo "$HOME/.clap" ;;
      lv2) echo "$HOME/.lv2" ;;
      presets) ;;
    esac
  else
    case "$1" in
      vst3 | clap | lv2) echo "${DESTDIR:-}/usr/lib/$1" ;;
      presets) echo "${DESTDIR:-}/usr/share/vst3/presets/Farrowgate Plugins/Lumaire Verb" ;;
    esac
  fi
}
