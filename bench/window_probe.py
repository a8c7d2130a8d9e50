#!/usr/bin/env python3
"""Clicks a point of the X screen and measures how long the window takes to
answer: from the click to the last change of the screen, once the screen
shows what the action leads to and has stayed unchanged for a while.

    window_probe.py (X Y | --key KEY) [--expect X,Y,R,G,B]... [--box | --window PREFIX]
                    [--caret] [--settle SECONDS] [--timeout SECONDS]

X, Y are screen pixels; --key presses a key (an X key name: Tab, Return,
Next) in the window with the keyboard focus instead of clicking. With
--caret a change of the screen no wider than a text caret (its blinking, in
an edit box that has the focus) is not counted as the window's answer. Each --expect is a screen point and the colour it
must show when the action is done; --box waits for a window titled
"Wagewright" (a message box) instead, --window for a window whose title
begins with PREFIX (the findings window, "Validation "). Prints the milliseconds; exits 1 when
the expected screen did not come within the time-out, or a message box came
unasked.

Speaks to the X server through libX11 and libXtst (brought by xdotool), so
that a look at the screen costs milliseconds, not the hundred or so of a
screenshot program.
"""
import ctypes
import ctypes.util
import sys
import time
import zlib

class TextProperty(ctypes.Structure):
    _fields_ = [("value", ctypes.c_void_p), ("encoding", ctypes.c_ulong), ("format", ctypes.c_int),
                ("nitems", ctypes.c_ulong)]


x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")


class XImage(ctypes.Structure):
    # The leading fields of XImage, up to the ones read here.
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.c_void_p),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
    ]


x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                           ctypes.POINTER(ctypes.c_uint)]
x11.XGetWMName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]

# Windows come and go while the probe looks at them: an error about one
# that is gone is no reason to end.
ErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
IGNORE_ERRORS = ErrorHandler(lambda display, event: 0)
x11.XSetErrorHandler.argtypes = [ErrorHandler]
x11.XSetErrorHandler.restype = ctypes.c_void_p
x11.XSetErrorHandler(IGNORE_ERRORS)

ZPIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


class Frame:
    def __init__(self, data, stride, step):
        self.data, self.stride, self.step = data, stride, step

    def row(self, y):
        return self.data[y * self.stride:(y + 1) * self.stride]

    def caret_only(self, before):
        """Whether this frame differs from the one before only in a strip a
        few pixels wide and at most 40 high: a caret blinking."""
        rows = [y for y in range(len(self.data) // self.stride) if self.row(y) != before.row(y)]
        if not rows or rows[-1] - rows[0] > 40:
            return not rows
        left, right = self.stride, 0
        for y in rows:
            a, b = before.row(y), self.row(y)
            lo, hi = 0, len(a)  # the first byte that differs
            while lo < hi:
                mid = (lo + hi) // 2
                if a[:mid + 1] == b[:mid + 1]:
                    lo = mid + 1
                else:
                    hi = mid
            first = lo
            lo, hi = 0, len(a)  # how many bytes at the end are the same
            while lo < hi:
                mid = (lo + hi + 1) // 2
                if a[len(a) - mid:] == b[len(b) - mid:]:
                    lo = mid
                else:
                    hi = mid - 1
            left, right = min(left, first), max(right, len(a) - lo - 1)
        return (right - left) // self.step + 1 <= 4


class Screen:
    def __init__(self):
        self.d = x11.XOpenDisplay(None)
        if not self.d:
            sys.exit("window_probe: cannot open the display")
        self.root = x11.XDefaultRootWindow(self.d)
        self.w = x11.XDisplayWidth(self.d, 0)
        self.h = x11.XDisplayHeight(self.d, 0)

    def grab(self):
        """The whole screen: its checksum and a function giving a pixel."""
        img = x11.XGetImage(self.d, self.root, 0, 0, self.w, self.h, ALL_PLANES, ZPIXMAP)
        im = img.contents
        size = im.bytes_per_line * im.height
        raw = (ctypes.c_char * size).from_address(im.data)
        crc = zlib.crc32(memoryview(raw))
        stride, step = im.bytes_per_line, im.bits_per_pixel // 8
        data = bytes(raw) if expects or caret else b""
        x11.XFree(im.data)
        x11.XFree(img)

        def pixel(x, y):
            o = y * stride + x * step
            return data[o + 2], data[o + 1], data[o]  # 32-bit TrueColor: B, G, R, pad

        return crc, pixel, Frame(data, stride, step)

    def box_open(self):
        """Whether a top-level window is titled exactly "Wagewright"."""
        return self.titled(lambda name: name == b"Wagewright")

    def titled(self, test):
        """Whether a top-level window has a title that passes the test: its
        WM_NAME's bytes, whatever their encoding (a title beyond Latin-1, as
        the findings window's dash, comes as compound text)."""
        root_ret, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        n = ctypes.c_uint()
        if not x11.XQueryTree(self.d, self.root, ctypes.byref(root_ret), ctypes.byref(parent),
                              ctypes.byref(children), ctypes.byref(n)):
            return False
        found = False
        for i in range(n.value):
            prop = TextProperty()
            if x11.XGetWMName(self.d, children[i], ctypes.byref(prop)) and prop.value:
                found = found or test(ctypes.string_at(prop.value, prop.nitems))
                x11.XFree(prop.value)
        if children:
            x11.XFree(children)
        return found

    def click(self, x, y):
        xtst.XTestFakeMotionEvent(self.d, -1, x, y, 0)
        xtst.XTestFakeButtonEvent(self.d, 1, 1, 0)
        xtst.XTestFakeButtonEvent(self.d, 1, 0, 0)
        x11.XSync(self.d, 0)

    def key(self, name):
        code = x11.XKeysymToKeycode(self.d, x11.XStringToKeysym(name.encode()))
        if not code:
            sys.exit("window_probe: no key " + name)
        xtst.XTestFakeKeyEvent(self.d, code, 1, 0)
        xtst.XTestFakeKeyEvent(self.d, code, 0, 0)
        x11.XSync(self.d, 0)


def main(argv):
    global expects, caret
    args = list(argv)
    expects, box, settle, timeout = [], False, 0.6, 900.0
    window = None
    pos, key = [], None
    while args:
        a = args.pop(0)
        if a == "--expect":
            expects.append(tuple(int(v) for v in args.pop(0).split(",")))
        elif a == "--box":
            box = True
        elif a == "--window":
            window = args.pop(0).encode()
        elif a == "--settle":
            settle = float(args.pop(0))
        elif a == "--caret":
            caret = True
        elif a == "--key":
            key = args.pop(0)
        elif a == "--timeout":
            timeout = float(args.pop(0))
        else:
            pos.append(int(a))
    if len(pos) != (0 if key else 2):
        sys.exit(__doc__)
    s = Screen()
    last, _, frame = s.grab()
    if key:
        s.key(key)
    else:
        s.click(*pos)
    t0 = time.monotonic()
    changed = None  # when the screen last changed
    done = False
    while time.monotonic() - t0 < timeout:
        crc, pixel, shown = s.grab()
        now = time.monotonic()
        if crc != last and caret and changed is not None and shown.caret_only(frame):
            last, frame = crc, shown
        elif crc != last:
            last, frame, changed = crc, shown, now
            boxed = s.box_open()
            if boxed and not box:
                print("window_probe: a message box came instead", file=sys.stderr)
                return 1
            opened = window is None or s.titled(lambda name: name.startswith(window))
            done = all(pixel(x, y) == (r, g, b) for x, y, r, g, b in expects) and (boxed or not box) and opened
        elif done and now - changed >= settle:
            print(round((changed - t0) * 1000))
            return 0
        time.sleep(0.002)
    print("window_probe: the expected screen did not come", file=sys.stderr)
    return 1


expects = []
caret = False
if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
