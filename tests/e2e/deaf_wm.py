#!/usr/bin/env python3
"""A window manager that says it runs and answers nothing: it sets _NET_SUPPORTING_WM_CHECK on
the root window and on a window of its own, as a running manager does, and ignores every
request (full screen included). Runs until killed. Usage: deaf_wm.py"""
import ctypes
import signal
import sys

x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                              ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

display = x.XOpenDisplay(None)
if not display:
    sys.exit("deaf_wm.py: cannot open the display")
root = x.XDefaultRootWindow(display)
own = x.XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0)
check = x.XInternAtom(display, b"_NET_SUPPORTING_WM_CHECK", 0)
XA_WINDOW, PROP_MODE_REPLACE = 33, 0
value = ctypes.c_ulong(own)
for window in (root, own):
    x.XChangeProperty(display, window, check, XA_WINDOW, 32, PROP_MODE_REPLACE, ctypes.byref(value), 1)
x.XSync(display, 0)
print("deaf_wm.py: running", flush=True)
signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
signal.pause()
