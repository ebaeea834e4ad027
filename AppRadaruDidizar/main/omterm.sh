#!/bin/sh
# omterm.sh: runs a command with its arguments in a terminal window and ends
# when the command ends. The planner starts it, from the program's folder, for
# "$omterm" in a command line and for commands run in terminal mode.
#
# The command and its arguments are handed on as an argument list: nothing
# here reads them again as shell text, so file names with blanks, quotes or
# "$" arrive unchanged.
if [ "$#" -eq 0 ]; then
    echo "usage: omterm.sh command [argument ...]" >&2
    exit 2
fi

# Inside the terminal window, or with no window system to open one in: run
# the command here.
if [ -n "$OMTERM_INSIDE" ] || [ -z "$DISPLAY$WAYLAND_DISPLAY" ]; then
    unset OMTERM_INSIDE
    exec "$@"
fi

# Open a terminal that runs this script again inside it. These terminals all
# take the program and its arguments as separate words after -e.
OMTERM_INSIDE=1
export OMTERM_INSIDE
for terminal in x-terminal-emulator xterm urxvt konsole; do
    if command -v "$terminal" >/dev/null 2>&1; then
        exec "$terminal" -e "$0" "$@"
    fi
done
unset OMTERM_INSIDE
exec "$@"
