#!/usr/bin/python3
"""Sends keys to the focused window through XTEST and reports, per key, the
time until the X server sees the window's next damage, that is the program's
answering paint. Needs python3-xlib (Debian) and an X server (Xvfb will do).

    key_latency.py WINDOW_ID KEY[,KEY...] [REPEATS]

WINDOW_ID as xdotool prints it; keys by their X names (a, Prior, Next ...).
Each key waits until the window has been quiet for 0.3 s.
"""
import sys, time
from Xlib import X, XK, display
from Xlib.ext import xtest, damage

d = display.Display()
win_id = int(sys.argv[1], 0)
keys = sys.argv[2].split(',')
repeats = int(sys.argv[3]) if len(sys.argv) > 3 else 1
win = d.create_resource_object('window', win_id)
d.damage_query_version()
dmg = win.damage_create(damage.DamageReportNonEmpty)
d.sync()

def drain(timeout):
    """Wait for a damage notify; return its arrival time or None."""
    end = time.perf_counter() + timeout
    while time.perf_counter() < end:
        while d.pending_events():
            ev = d.next_event()
            if ev.__class__.__name__ == "DamageNotify":
                d.damage_subtract(dmg)
                d.sync()
                return time.perf_counter()
        time.sleep(0.0005)
    return None

results = []
for _ in range(repeats):
    for k in keys:
        # let earlier paints settle
        while drain(0.3) is not None:
            pass
        code = d.keysym_to_keycode(XK.string_to_keysym(k))
        t0 = time.perf_counter()
        xtest.fake_input(d, X.KeyPress, code)
        xtest.fake_input(d, X.KeyRelease, code)
        d.sync()
        t1 = drain(5.0)
        ms = (t1 - t0) * 1000 if t1 else float('inf')
        results.append((k, ms))
        print(f"{k}: {ms:.1f} ms", flush=True)
by = {}
for k, ms in results:
    by.setdefault(k, []).append(ms)
for k, v in by.items():
    v.sort()
    print(f"{k}: n={len(v)} median {v[len(v)//2]:.1f} ms max {v[-1]:.1f} ms")
