"""Tests of the browser build in headless Chromium, one case a run (ctest runs each apart):
  page    the star field's page loads without a console error, draws its first frame, takes
          keys (F12 writes screen.bmp and the page offers it as a PNG, Alt+Enter switches to
          full screen and back, Escape ends it with exit code 0); its frame times are printed,
          beside the Linux build's windowed frame
  pacing  vsync=1 paces each frame by the page's display refresh (requestAnimationFrame), vsync=0
          does not
  sound   the Web Audio context runs after the first key and SDL's mixer is called
  frames  the page's capture at frames 1, 400 and 1001 equals the Linux build's (frame 1 in
          every pixel, the others outside the frame-rate figures)
  replay  a recording of the Linux build's capture replays in the page to byte-identical shots
  fullscreen  full screen (Alt+Enter or the page's button) gives the canvas the screen's size
          and the program's present scales into it by the scale setting: the box of each mode,
          whole blocks under integer, blends or none; out of it the canvas is 800x600 again
  input   the mouse over the canvas (moves, left and right buttons, in the display's own
          coordinates, in a window and through the letterbox in full screen) and a pad the
          browser reports reach a game on the layer (tests/web/input_probe.cpp)
  faults  a bad setting in the query string is named in the console and the default used;
          without Web Audio the program's own error box (InitDirectSound) is drawn on the
          canvas and Enter closes it; a missing data file of the program is named and the
          program runs without it; the page's own data (the fonts) missing, or no
          WebAssembly, is told in the page, never a blank page
Usage: web_test.py CASE WEB_BUILD_DIR [NATIVE_BUILD_DIR]
Exit code 0 when the case passes, 1 when it fails, 77 when what it needs is not there."""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
COMPARE = os.path.join(HERE, "..", "e2e", "compare_screenshots.py")
# Waits that stop a hung page; none of them measures speed.
LOAD_TIMEOUT = 60
RUN_TIMEOUT = 240

failures = []


def check(condition, what):
    print(("ok: " if condition else "FAILED: ") + what)
    if not condition:
        failures.append(what)
    return condition


def open_page(browser, url):
    browser.navigate(url)
    return browser.wait_for("window.gamelayer && (gamelayer.frames > 0 || gamelayer.fatal || "
                            "gamelayer.exitCode !== null)", LOAD_TIMEOUT)


def alt_enter(browser):
    browser.key("Alt", True, modifiers=1)
    browser.key("Enter", True, modifiers=1)
    time.sleep(0.3)
    browser.key("Enter", False, modifiers=1)
    browser.key("Alt", False)


def case_page(web, native, server, browser):
    open_page(browser, server.url + "starfield.html")
    if not check(browser.evaluate("gamelayer.frames") > 0, "the page draws frames (%s)"
                 % browser.evaluate("gamelayer.fatal")):
        return
    first = browser.evaluate("[gamelayer.startedMs, gamelayer.firstFrameMs]")
    print("first load: the program starts %.0f ms and draws its first frame %.0f ms after navigation"
          % tuple(first))
    browser.wait_for("gamelayer.frames > 300", RUN_TIMEOUT)
    work = browser.evaluate("gamelayer.work.slice(60)")
    frames = browser.evaluate("gamelayer.frames")
    check(frames > 300, "the page keeps drawing (%d frames)" % frames)
    if work:
        print("frame work in the page: median %.3f ms, mean %.3f ms over %d frames"
              % (statistics.median(work), statistics.mean(work), len(work)))
    rate_from = browser.evaluate("[gamelayer.frames, performance.now()]")
    time.sleep(1.0)
    rate_to = browser.evaluate("[gamelayer.frames, performance.now()]")
    print("frames a second: %.0f" % ((rate_to[0] - rate_from[0]) * 1000 / (rate_to[1] - rate_from[1])))
    browser.screenshot(os.path.join(web, "page.png"))

    browser.key("F12", True)
    shot = browser.wait_for("(() => { try { return FS.stat('/screen.bmp').size; } catch (e) { return 0; } })()",
                            LOAD_TIMEOUT)
    browser.key("F12", False)
    check(shot == 54 + 800 * 600 * 2 or (shot or 0) > 800 * 600 * 2,
          "F12 writes screen.bmp in the page's file system (%s bytes)" % shot)
    offered = browser.wait_for("!document.getElementById('screenshot').hidden && "
                               "document.getElementById('screenshot').href", LOAD_TIMEOUT)
    check(bool(offered) and offered.startswith("blob:"), "the page offers the screenshot as a PNG")
    if offered:
        png = browser.evaluate("fetch(document.getElementById('screenshot').href).then(r => r.arrayBuffer())"
                               ".then(b => Array.from(new Uint8Array(b).slice(0, 8)))", await_promise=True)
        check(png == [137, 80, 78, 71, 13, 10, 26, 10], "the download is a PNG")

    # The program switches at its next pass; the browser grants full screen only inside an
    # input event, so the request waits for the keys' release, as a person's would come.
    alt_enter(browser)
    full = browser.wait_for("document.fullscreenElement && document.fullscreenElement.id", 10)
    check(full == "canvas", "Alt+Enter puts the canvas in full screen")
    before = browser.evaluate("gamelayer.frames")
    check(bool(browser.wait_for("gamelayer.frames > %d + 30" % before, RUN_TIMEOUT)),
          "frames go on in full screen")
    alt_enter(browser)
    windowed = browser.wait_for("document.fullscreenElement === null", 10)
    check(bool(full and windowed), "Alt+Enter again leaves full screen")

    browser.key("Escape", True)
    code = browser.wait_for("gamelayer.exitCode !== null && String(gamelayer.exitCode)", RUN_TIMEOUT)
    browser.key("Escape", False)
    check(code == "0", "Escape ends the program with exit code 0 (got %s)" % code)
    errors = browser.errors()
    check(not errors, "no console error: %s" % errors)
    first_frame_again(browser, server)
    if native:
        linux_frame(native)


def first_frame_again(browser, server):
    """The first frame of a second load, its files and compiled code in the browser's caches,
    and what the browser's first audio context costs in a fresh browser (it starts the audio
    service, before the program's first frame); measured, not asserted."""
    browser.navigate(server.url + "starfield.html")
    if browser.wait_for("window.gamelayer && gamelayer.frames > 0", LOAD_TIMEOUT):
        print("second load: the program starts %.0f ms and draws its first frame %.0f ms after navigation"
              % tuple(browser.evaluate("[gamelayer.startedMs, gamelayer.firstFrameMs]")))
    fresh = cdp.Browser()
    try:
        cost = fresh.evaluate("(() => { const t = performance.now(); new AudioContext(); return performance.now() - t; })()")
        print("a fresh browser's first AudioContext takes %.0f ms" % cost)
    finally:
        fresh.close()


def linux_frame(native):
    """The Linux build's windowed frame in the same run (its capture on a private X server),
    printed beside the page's; measured, not asserted."""
    program = os.path.join(native, "tests", "capture")
    if not os.access(program, os.X_OK):
        return
    work = tempfile.mkdtemp(prefix="web-linux-frame.")
    os.symlink(os.path.join(native, "tests", "data"), os.path.join(work, "data"))
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", GAMELAYER_WINDOWED="1")
    command = [program, "1001", "--timing"]
    if not env.get("DISPLAY"):
        command = [os.path.join(HERE, "..", "..", "tools", "with-xvfb.sh")] + command
    result = subprocess.run(command, cwd=work, env=env, capture_output=True, text=True,
                            timeout=RUN_TIMEOUT)
    shutil.rmtree(work)
    for line in result.stdout.splitlines():
        if line.startswith("frames "):
            fps = float(line.split()[-1])
            print("Linux build, windowed on X: %.0f frames a second, %.3f ms a frame" % (fps, 1000 / fps))


# The canvas in full screen, read in the page: the box its picture covers (bars are pure
# black, which the scene's background is not), whether every pixel of the box is part of the
# picture, whether it is made of whole blocks of BLOCK x BLOCK pixels, and the colours below
# its top TOP pixels.
CANVAS_PICTURE = """((block, top, c = document.getElementById('canvas')) => {
  const w = c.width, h = c.height;
  const d = new Uint32Array(c.getContext('2d').getImageData(0, 0, w, h).data.buffer);
  const black = p => (p & 0xffffff) === 0;
  let x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (let y = 0; y < h; ++y) for (let x = 0; x < w; ++x) if (!black(d[y * w + x])) {
    x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y); }
  let solid = x1 >= 0, blocks = x1 >= 0;
  const colours = new Set();
  for (let y = y0; y <= y1; ++y) for (let x = x0; x <= x1; ++x) {
    const p = d[y * w + x];
    if (black(p)) solid = false;
    if (d[(y - (y - y0) % block) * w + x - (x - x0) % block] !== p) blocks = false;
    if (y >= y0 + top) colours.add(p & 0xffffff);
  }
  return {width: w, height: h, box: [x0, y0, x1 - x0 + 1, y1 - y0 + 1], solid: solid,
          blocks: blocks, colours: Array.from(colours)};
})"""

# Scale setting, screen, where the picture must be, its blocks, whether it is the picture's own
# pixels only (no blends), and the way in and out of full screen (the keys, or the page's
# button and the browser leaving by itself).
# The GPU path (renderer=gpu, WebGL) is read from a screenshot of the page, drawn into a 2D
# canvas: a WebGL canvas keeps no picture to read back between frames.
FULLSCREEN_CASES = [
    ("", (1280, 720), (160, 0, 960, 720), 1, False, "button"),  # sharp
    ("scale=sharp", (1280, 720), (160, 0, 960, 720), 1, False, "keys"),
    ("scale=nearest", (1280, 720), (160, 0, 960, 720), 1, True, "keys"),
    ("scale=smooth", (1280, 720), (160, 0, 960, 720), 1, False, "keys"),
    ("scale=integer", (1280, 720), (240, 60, 800, 600), 1, True, "keys"),
    ("scale=integer", (1700, 1300), (50, 50, 1600, 1200), 2, True, "button"),
    ("scale=stretch", (1280, 720), (0, 0, 1280, 720), 1, False, "keys"),
    ("scale=integer&renderer=gpu", (1700, 1300), (50, 50, 1600, 1200), 2, True, "keys"),
]

SCREENSHOT_PICTURE = """(async (png, block, top) => {
  const image = new Image();
  image.src = 'data:image/png;base64,' + png;
  await image.decode();
  const c = document.createElement('canvas');
  c.width = image.width;
  c.height = image.height;
  c.getContext('2d').drawImage(image, 0, 0);
  return (%s)(block, top, c);
})""" % CANVAS_PICTURE


def shown_picture(browser, query, block, top):
    if "renderer=gpu" not in query:
        return browser.evaluate(CANVAS_PICTURE + "(%d, %d)" % (block, top))
    rect = browser.evaluate("(r => ({x: r.x, y: r.y, width: r.width, height: r.height, scale: 1}))"
                            "(canvas.getBoundingClientRect())")
    png = browser.call("Page.captureScreenshot", session=True, format="png", clip=rect)["data"]
    return browser.evaluate(SCREENSHOT_PICTURE + "(%s, %d, %d)" % (json.dumps(png), block, top),
                            await_promise=True)


def case_fullscreen(web, _native, server, browser):
    for query, (width, height), box, block, own, way in FULLSCREEN_CASES:
        name = "%s on %dx%d" % (query or "scale=(default)", width, height)
        browser.call("Emulation.setDeviceMetricsOverride", session=True, width=width, height=height,
                     deviceScaleFactor=1, mobile=False, screenWidth=width, screenHeight=height)
        open_page(browser, server.url + "starfield.html" + ("?" + query if query else ""))
        if not check(bool(browser.wait_for("gamelayer.frames > 5", RUN_TIMEOUT)), name + ": the page draws"):
            continue
        # The picture's own colours below the status line, in the window (no scaling there).
        own_colours = set()
        for _ in range(3):
            own_colours |= set(shown_picture(browser, query, 1, 100)["colours"])
            time.sleep(0.05)
        if way == "keys":
            alt_enter(browser)
        else:
            button = browser.evaluate("(r => [r.x + r.width / 2, r.y + r.height / 2])"
                                      "(document.getElementById('fullscreen').getBoundingClientRect())")
            browser.click(*button)
        covered = browser.wait_for("document.fullscreenElement === canvas && canvas.width == %d && "
                                   "canvas.height == %d && gamelayer.frames" % (width, height), 10)
        if not check(bool(covered), "%s: full screen by the %s gives the canvas the screen's size (%s)"
                     % (name, way, browser.evaluate("[canvas.width, canvas.height]"))):
            continue
        browser.wait_for("gamelayer.frames > %d + 3" % covered, RUN_TIMEOUT)
        if "renderer=gpu" in query:
            check(browser.evaluate("canvas.getContext('2d') === null"), name + ": the canvas draws through WebGL")
        shown = shown_picture(browser, query, block, box[3] // 6 + 2 * block)
        check(shown["box"] == list(box) and shown["solid"],
              "%s: the picture fills %s (got %s, %s)" % (name, box, shown["box"],
                                                         "solid" if shown["solid"] else "with holes"))
        if block > 1:
            check(shown["blocks"], "%s: every source pixel is a block of %dx%d" % (name, block, block))
        new = set(shown["colours"]) - own_colours
        if own:
            check(not new, "%s: only the picture's own %d colours, no blends (%d others)"
                  % (name, len(own_colours), len(new)))
        else:
            check(len(new) > 100, "%s: filtered (%d blended colours)" % (name, len(new)))
        if way == "keys":
            alt_enter(browser)
        else:
            browser.evaluate("document.exitFullscreen(), true")
        back = browser.wait_for("document.fullscreenElement === null && canvas.width == 800 && "
                                "canvas.height == 600 && gamelayer.frames", 10)
        check(bool(back) and bool(browser.wait_for("gamelayer.frames > %d + 3" % back, RUN_TIMEOUT)),
              "%s: out of full screen the canvas is 800x600 again and frames go on" % name)
    check(not browser.errors(), "no console error: %s" % browser.errors())


# A pad the page's navigator.getGamepads() reports from before the program starts, as a
# browser reports one that was used on the page; movePad() changes its state as a person would.
FAKE_PAD = """
window.testPad = {id: 'Test pad', index: 0, connected: true, mapping: 'standard', timestamp: 1,
  axes: [0, 0, 0, 0], buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
navigator.getGamepads = () => [window.testPad];
window.movePad = (x, y, pressed) => {
  testPad.axes = [x, y, 0, 0];
  testPad.buttons = testPad.buttons.map((b, i) => ({pressed: pressed.includes(i), touched: false,
                                                    value: pressed.includes(i) ? 1 : 0}));
  testPad.timestamp += 1;
  return true;
};
"""


def case_input(web, _native, server, browser):
    browser.call("Page.addScriptToEvaluateOnNewDocument", session=True, source=FAKE_PAD)
    open_page(browser, server.url + "tests/web/input_probe.html")

    def told(prefix, line, what):
        """Waits for the probe to print `line` (its latest line starting with `prefix`)."""
        found = browser.wait_for("%s.includes(gamelayer.lines.filter(l => l.startsWith(%s)).pop())"
                                 % (json.dumps([line]), json.dumps(prefix)), 10)
        latest = browser.evaluate("gamelayer.lines.filter(l => l.startsWith(%s)).pop()" % json.dumps(prefix))
        return check(bool(found), "%s: the game sees \"%s\" (latest \"%s\")" % (what, line, latest))

    if not check(bool(browser.wait_for("gamelayer.frames > 2", RUN_TIMEOUT)), "the probe draws"):
        return
    left = browser.evaluate("canvas.getBoundingClientRect().x")
    # The mouse over the canvas, in the display's own coordinates.
    for x, y in ((100, 50), (799, 599), (0, 0)):
        browser.move(left + x, y)
        told("mouse ", "mouse %d %d 0 0" % (x, y), "a move to (%d, %d)" % (x, y))
    browser.move(left + 400, 300)
    for button, down in (("left", "1 0"), ("right", "0 1")):
        browser.press(left + 400, 300, button, True)
        told("mouse ", "mouse 400 300 " + down, "the %s button pressed" % button)
        browser.press(left + 400, 300, button, False)
        told("mouse ", "mouse 400 300 0 0", "the %s button released" % button)

    # The layer calibrates the pad's axes before it sets the display's size, to +-512 and
    # +-384 (half of its first 1024x768), with a dead zone of 10 % and saturation at 90 %, and
    # reads them from the centre of 800x600.
    told("joystick found", "joystick found 1 ", "a pad attached before the start")
    for x, y, pressed, line in ((0, 0, [], "joystick 400 300 0 0 0 0 0 0"),
                                (-1, 0, [0], "joystick -112 300 1 0 0 0 1 0"),
                                (1, 1, [1], "joystick 912 684 0 1 0 1 0 1"),
                                (0.05, -0.05, [], "joystick 400 300 0 0 0 0 0 0"),
                                (0.95, 0, [], "joystick 912 300 0 1 0 0 0 0"),
                                (0, -1, [0, 1], "joystick 400 -84 0 0 1 0 1 1")):
        browser.evaluate("movePad(%s, %s, %s)" % (x, y, json.dumps(pressed)))
        told("joystick ", line, "the pad at (%s, %s) with buttons %s" % (x, y, pressed))

    # In full screen the pointer maps through the letterbox onto the display.
    browser.call("Emulation.setDeviceMetricsOverride", session=True, width=1280, height=720,
                 deviceScaleFactor=1, mobile=False, screenWidth=1280, screenHeight=720)
    alt_enter(browser)
    if check(bool(browser.wait_for("canvas.width == 1280", 10)), "the probe goes full screen"):
        for x, y, mode in ((160, 0, (0, 0)), (160 + 480, 360, (400, 300)), (1119, 719, (799, 599))):
            browser.move(x, y)
            told("mouse ", "mouse %d %d 0 0" % mode, "full screen: a move to (%d, %d)" % (x, y))
    check(not browser.errors(), "no console error: %s" % browser.errors())


def case_sound(web, _native, server, browser):
    open_page(browser, server.url + "starfield.html")
    # The sound device opens once the first frame is on the screen.
    browser.wait_for("Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode", LOAD_TIMEOUT)
    state = browser.evaluate("Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state")
    print("audio context before any key: %s" % state)
    # Count the calls of SDL's audio callback, which runs the mixer.
    hooked = browser.evaluate(
        "(() => { const n = Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode;"
        " if (!n) return false; const run = n.onaudioprocess; window.mixes = 0;"
        " n.onaudioprocess = e => { ++window.mixes; run(e); }; return true; })()")
    if not check(bool(hooked), "SDL's Web Audio output is open"):
        return
    browser.key("a", True)
    browser.key("a", False)
    running = browser.wait_for("Module.SDL2.audioContext.state === 'running'", LOAD_TIMEOUT)
    check(bool(running), "the audio context runs after the first key")
    mixes = browser.wait_for("window.mixes > 5 && window.mixes", LOAD_TIMEOUT)
    check(bool(mixes), "the mixer is called (%s times)" % mixes)
    check(not browser.errors(), "no console error: %s" % browser.errors())


SHOTS = [1, 400, 1001]


def capture_args(prefix, frames=SHOTS[-1]):
    args = [str(frames)]
    for f in SHOTS:
        args += ["--shot", str(f), "%s-%d.bmp" % (prefix, f)]
    return args


def native_capture(native, work, env_extra, frames=SHOTS[-1]):
    program = os.path.join(native, "tests", "capture")
    run_dir = os.path.join(work, "native")
    os.makedirs(run_dir, exist_ok=True)
    if not os.path.exists(os.path.join(run_dir, "data")):
        os.symlink(os.path.join(native, "tests", "data"), os.path.join(run_dir, "data"))
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", GAMELAYER_WINDOWED="1",
               **env_extra)
    result = subprocess.run([program] + capture_args("native", frames), cwd=run_dir, env=env, timeout=RUN_TIMEOUT)
    return result.returncode == 0, run_dir


def page_capture(browser, server, work, query, frames=SHOTS[-1]):
    args = " ".join(capture_args("web", frames))
    browser.navigate(server.url + "tests/web/capture.html?args=" + args.replace(" ", "%20") + query)
    code = browser.wait_for("window.gamelayer && (gamelayer.exitCode !== null || gamelayer.fatal) && "
                            "String(gamelayer.exitCode)", RUN_TIMEOUT)
    if not check(code == "0", "the page's capture ends with exit code 0 (got %s, %s)"
                 % (code, browser.evaluate("window.gamelayer && gamelayer.fatal"))):
        print("\n".join("console %s: %s" % entry for entry in browser.console))
        return False
    for f in SHOTS:
        data = browser.read_file("/web-%d.bmp" % f)
        if not check(data is not None, "the page saved frame %d" % f):
            return False
        with open(os.path.join(work, "web-%d.bmp" % f), "wb") as out:
            out.write(data)
    return True


def case_frames(web, native, server, browser):
    work = tempfile.mkdtemp(prefix="web-frames.")
    ok, run_dir = native_capture(native, work, {})
    if not check(ok, "the Linux build's capture runs"):
        return
    if not page_capture(browser, server, work, "&max_fps=0"):
        return
    for f in SHOTS:
        options = [] if f == 1 else ["--status-may-differ"]
        same = subprocess.run([sys.executable, COMPARE] + options +
                              [os.path.join(run_dir, "native-%d.bmp" % f), os.path.join(work, "web-%d.bmp" % f)])
        check(same.returncode == 0, "frame %d: the page's picture is the Linux build's%s"
              % (f, "" if f == 1 else " outside the frame-rate figures"))
    check(not browser.errors(), "no console error: %s" % browser.errors())
    if not failures:
        shutil.rmtree(work)


def case_replay(web, native, server, browser):
    work = tempfile.mkdtemp(prefix="web-replay.")
    recording = os.path.join(work, "run.rec")
    # One frame more than the shots need: the capture ends through its own exit(), which
    # leaves no end in the recording, so the replay is stopped after the last shot.
    frames = SHOTS[-1] + 1
    ok, run_dir = native_capture(native, work, {"GAMELAYER_RECORD": recording}, frames)
    if not check(ok and os.path.exists(recording), "the Linux build's capture records its run"):
        return
    # The page fetches the recording from its own folder.
    served = os.path.join(web, "tests", "web", "replay-test.rec")
    shutil.copyfile(recording, served)
    try:
        if not page_capture(browser, server, work,
                            "&replay=replay-test.rec&replay_stop=%d" % SHOTS[-1], frames):
            return
    finally:
        os.remove(served)
    for f in SHOTS:
        with open(os.path.join(run_dir, "native-%d.bmp" % f), "rb") as a, \
                open(os.path.join(work, "web-%d.bmp" % f), "rb") as b:
            check(a.read() == b.read(), "frame %d of the replay in the page is byte-identical" % f)
    check(not browser.errors(), "no console error: %s" % browser.errors())
    if not failures:
        shutil.rmtree(work)


# A message box drawn on the canvas, read in the page: the box of its face colour, the pixels
# of its button's border, and the dark pixels (text) inside the face.
CANVAS_BOX = """(() => {
  const c = document.getElementById('canvas'), w = c.width, h = c.height;
  const d = new Uint32Array(c.getContext('2d').getImageData(0, 0, w, h).data.buffer);
  const rgb = p => ((p & 0xff) << 16) | (p & 0xff00) | ((p >> 16) & 0xff);
  let x0 = w, y0 = h, x1 = -1, y1 = -1, border = 0;
  for (let y = 0; y < h; ++y) for (let x = 0; x < w; ++x) {
    const p = rgb(d[y * w + x]);
    if (p === 0xf0f0f0) { x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y); }
    if (p === 0x0078d7) ++border;
  }
  let dark = 0;
  for (let y = y0; y <= y1; ++y) for (let x = x0; x <= x1; ++x) {
    const p = rgb(d[y * w + x]);
    if ((p >> 16) < 0x60 && ((p >> 8) & 0xff) < 0x60 && (p & 0xff) < 0x60) ++dark;
  }
  return {width: w, height: h, face: x1 < 0 ? null : [x0, y0, x1 - x0 + 1, y1 - y0 + 1],
          border: border, dark: dark};
})()"""


def case_faults(web, _native, server, browser):
    open_page(browser, server.url + "starfield.html?scale=huge&max_fps=60")
    named = [t for _, t in browser.console if "huge" in t]
    check(bool(named), "a bad scale value is named in the console: %s" % named)
    check(browser.evaluate("gamelayer.frames") > 0 and not browser.evaluate("gamelayer.fatal"),
          "the program runs on with the default")
    check(not browser.errors(), "no console error for a bad setting: %s" % browser.errors())

    # Without Web Audio the program runs, DirectSound finds no device, and the program's own
    # error box is drawn on the canvas, as on the other builds; Enter closes it and the
    # program ends.
    no_audio = browser.call("Page.addScriptToEvaluateOnNewDocument", session=True,
                            source="delete window.AudioContext; delete window.webkitAudioContext;")
    browser.navigate(server.url + "starfield.html")
    shown = browser.wait_for("window.gamelayer && gamelayer.messageBoxOpen && gamelayer.messageBoxes", LOAD_TIMEOUT)
    check(bool(shown) and "InitDirectSound" in shown[0]["text"] and shown[0]["caption"] == "Vantor",
          "no Web Audio: the program's InitDirectSound box is shown (%s)" % shown)
    if shown:
        box = browser.evaluate(CANVAS_BOX)
        face = box["face"]
        centred = face is not None and abs(face[0] * 2 + face[2] - box["width"]) <= 2 and \
            abs(face[1] * 2 + face[3] - box["height"]) <= 40
        check(centred and box["border"] > 100 and box["dark"] > 200,
              "the box is drawn on the canvas, centred, with its text and its OK button (%s)" % box)
        check(not browser.evaluate("gamelayer.fatal"), "the page itself does not stop the program")
        browser.key("Enter", True)
        browser.key("Enter", False)
        code = browser.wait_for("gamelayer.exitCode !== null && String(gamelayer.exitCode)", RUN_TIMEOUT)
        check(code == "0" and not browser.evaluate("gamelayer.messageBoxOpen"),
              "Enter closes the box and the program ends (exit code %s)" % code)
    browser.call("Page.removeScriptToEvaluateOnNewDocument", session=True, identifier=no_audio["identifier"])

    bare = tempfile.mkdtemp(prefix="web-bare.")
    for name in ("starfield.html", "starfield.js", "starfield.wasm", "starfield.data", "page.js"):
        shutil.copy(os.path.join(web, name), bare)
    os.mkdir(os.path.join(bare, "data"))
    shutil.copy(os.path.join(web, "data", "palette.bmp"), os.path.join(bare, "data"))
    bare_server = cdp.Server(bare)
    try:
        # A data file of the program's missing: named in the console, and the program runs
        # without it, as the other builds do (the star field without its stars).
        browser.navigate(bare_server.url + "starfield.html")
        browser.wait_for("window.gamelayer && (gamelayer.frames > 10 || gamelayer.exitCode !== null)", LOAD_TIMEOUT)
        named = [t for _, t in browser.console if "data/star.bmp" in t and "page:" in t]
        check(bool(named), "a missing data file is named in the console: %s" % named)
        check(browser.evaluate("gamelayer.frames") > 10 and browser.evaluate("gamelayer.exitCode") is None,
              "the program runs without it")

        # The page's own data (the fonts) missing: the page says so.
        os.remove(os.path.join(bare, "starfield.data"))
        browser.navigate(bare_server.url + "starfield.html")
        told = browser.wait_for("window.gamelayer && gamelayer.fatal", LOAD_TIMEOUT)
        check(bool(told) and "starfield.data" in told, "the page's missing data is told in the page: %s" % told)
        shown = browser.evaluate("document.getElementById('message').textContent")
        check(bool(shown) and shown == told, "the message is on the page itself")

        # No WebAssembly: the page says so before it loads anything.
        browser.call("Page.addScriptToEvaluateOnNewDocument", session=True,
                     source="delete window.WebAssembly;")
        browser.navigate(bare_server.url + "starfield.html")
        told = browser.wait_for("window.gamelayer && gamelayer.fatal", LOAD_TIMEOUT)
        check(bool(told) and "WebAssembly" in told, "no WebAssembly is told in the page: %s" % told)
    finally:
        bare_server.close()
        shutil.rmtree(bare)


def case_pacing(web, _native, server, browser):
    # Counts the page's requestAnimationFrame calls: under vsync each frame waits for one.
    browser.call("Page.addScriptToEvaluateOnNewDocument", session=True,
                 source="window.rafCalls = 0; const raf = window.requestAnimationFrame;"
                        "window.requestAnimationFrame = f => { ++window.rafCalls; return raf.call(window, f); };")
    for vsync in ("1", "0"):
        open_page(browser, server.url + "starfield.html?vsync=" + vsync)
        browser.wait_for("gamelayer.frames > 120", RUN_TIMEOUT)
        frames, calls = browser.evaluate("[gamelayer.frames, window.rafCalls]")
        if vsync == "1":
            check(frames > 120 and calls >= frames - 1,
                  "vsync=1: every frame waits for the display refresh (%d frames, %d waits)" % (frames, calls))
        else:
            check(frames > 120 and calls < 5,
                  "vsync=0: frames do not wait for the display refresh (%d frames, %d waits)" % (frames, calls))
    check(not browser.errors(), "no console error: %s" % browser.errors())


CASES = {"page": case_page, "pacing": case_pacing, "sound": case_sound, "frames": case_frames, "replay": case_replay,
         "faults": case_faults, "fullscreen": case_fullscreen, "input": case_input}


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in CASES:
        sys.exit(__doc__)
    case, web = sys.argv[1], os.path.abspath(sys.argv[2])
    native = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else None
    if not shutil.which("chromium"):
        print("web_test.py: no chromium; skipped")
        return 77
    if case in ("frames", "replay") and not (native and os.access(os.path.join(native, "tests", "capture"), os.X_OK)):
        print("web_test.py: no Linux build's capture in %s; skipped" % native)
        return 77
    server = cdp.Server(web)
    browser = cdp.Browser()
    try:
        CASES[case](web, native, server, browser)
    finally:
        browser.close()
        server.close()
    print("%s: %s" % (case, "passed" if not failures else "%d checks failed" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
