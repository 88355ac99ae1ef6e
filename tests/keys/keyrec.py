#!/usr/bin/env python3
# Records what a terminal sends: sends the given mode string, puts the
# terminal in raw mode and appends one line per read() to the output file:
# milliseconds since the previous read, then the bytes in hex.
import os, sys, termios, time, tty

out_path, modes = sys.argv[1], bytes.fromhex(sys.argv[2]) if len(sys.argv) > 2 else b""
saved = termios.tcgetattr(0)
tty.setraw(0)
os.write(1, modes + b"recording\r\n")
with open(out_path + ".ready", "w") as ready:
    ready.write("%d\n" % os.getpid())
last = time.monotonic()
with open(out_path, "a") as out:
    while True:
        data = os.read(0, 4096)
        if not data:
            break
        now = time.monotonic()
        out.write("%d %s\n" % (round((now - last) * 1000), data.hex(" ")))
        out.flush()
        last = now
termios.tcsetattr(0, termios.TCSADRAIN, saved)
