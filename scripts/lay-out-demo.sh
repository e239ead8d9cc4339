#!/usr/bin/env bash
# Copies the demo project into INSTALL/demo, with its workspace and sessions
# pointing at the copy (a workspace stores absolute paths), and its session
# files into SESSIONS.
#   scripts/lay-out-demo.sh INSTALL SESSIONS
set -euo pipefail
cd "$(dirname "$0")/.."
install=$1
sessions=$2
mkdir -p "$install/demo" "$sessions"
for file in demo/*; do
  case "$file" in
    *.md) ;;
    *.kvs.in) sed -e "s|@DEMO@|$install/demo|g" -e "s|@SESSIONS@|$sessions|g" "$file" \
                > "$install/demo/$(basename "$file" .in)" ;;
    *_session.ini) sed "s|@DEMO@|$install/demo|g" "$file" > "$sessions/$(basename "$file")" ;;
    *) cp -r "$file" "$install/demo/" ;;
  esac
done
