#!/bin/sh
# Runs a command on a private virtual X display with Mesa's software renderer. Xvfb picks a free display
# number itself (-displayfd), so any number of these can run at once. Exits 77 (a skipped test) when Xvfb
# is not installed. Sound goes to SDL's dummy driver unless SDL_AUDIODRIVER says otherwise.
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed (Debian package xvfb): skipped"; exit 77; }
fifo_dir=$(mktemp -d) || exit 1
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset 3>"$fifo_dir/display" 2>"$fifo_dir/log" &
server=$!
read -r number <"$fifo_dir/display"
if [ -z "$number" ]; then
  echo "Xvfb did not start:" >&2
  cat "$fifo_dir/log" >&2
  rm -rf "$fifo_dir"
  exit 1
fi
DISPLAY=":$number" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$fifo_dir"
exit $status
