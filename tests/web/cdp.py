"""A small client of Chromium's DevTools protocol over --remote-debugging-pipe (file descriptors
3 and 4, messages ended by a zero byte), and a static file server on 127.0.0.1 for the pages."""
import fcntl
import functools
import http.server
import json
import os
import select
import shutil
import subprocess
import tempfile
import threading
import time


# How long a DevTools call may wait for its answer: a hung browser, not a measure of speed.
REPLY_TIMEOUT = 60


class Server:
    """Serves a folder on 127.0.0.1 at a free port, in a thread, until closed."""

    def __init__(self, folder):
        handler = functools.partial(_QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class Browser:
    """Headless Chromium with one page; console messages and exceptions are collected."""

    def __init__(self, width=816, height=640):
        chromium = shutil.which("chromium") or shutil.which("chromium-browser")
        if not chromium:
            raise RuntimeError("no chromium")
        self.profile = tempfile.mkdtemp(prefix="web-test-chromium.")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()

        # The pipe ends become the browser's 3 and 4; close_fds would close them after this.
        # They are moved above 4 first: a pipe end that is already 3 or 4 would otherwise be
        # overwritten, or keep its close-on-exec flag through a dup2 onto itself.
        def fds():
            ends = [fcntl.fcntl(fd, fcntl.F_DUPFD, 10) for fd in (to_browser_r, from_browser_w)]
            for target, end in zip((3, 4), ends):
                os.dup2(end, target)
                os.close(end)

        self.proc = subprocess.Popen(
            [chromium, "--headless=new", "--no-sandbox", "--remote-debugging-pipe",
             "--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height),
             "--no-first-run", "--no-default-browser-check", "--disable-extensions",
             "--mute-audio", "about:blank"],
            preexec_fn=fds, close_fds=False, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        self.console = []  # (level, text)
        self.exceptions = []
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"],
                                 flatten=True)["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            self.call(domain + ".enable", session=True)
        self.call("Emulation.setDeviceMetricsOverride", session=True, width=width, height=height,
                  deviceScaleFactor=1, mobile=False)

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read_message(self, method):
        deadline = time.monotonic() + REPLY_TIMEOUT
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self._from_browser], [], [], left)[0]:
                raise TimeoutError("chromium did not answer %s within %d s" % (method, REPLY_TIMEOUT))
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError("chromium closed its pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def _note(self, event):
        method, params = event.get("method"), event.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
            self.console.append((params["type"], text))
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            self.exceptions.append(details.get("exception", {}).get("description", details["text"]))
        elif method == "Log.entryAdded":
            entry = params["entry"]
            self.console.append((entry["level"], entry["text"]))
        self.events.append(event)

    def call(self, method, session=False, **params):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._read_message(method)
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self._note(reply)

    def navigate(self, url):
        self.call("Page.navigate", session=True, url=url)

    def evaluate(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", session=True, expression=expression,
                           returnByValue=True, awaitPromise=await_promise)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout):
        """Polls until the expression is truthy; its value, or None once the timeout (which
        stops a hung page, not a measure of speed) has passed."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                print("timed out after %d s waiting for: %s" % (timeout, expression))
                return None
            time.sleep(0.05)

    # Keys as the page gets them from a person: trusted events, so they count as user gestures.
    KEYS = {"Escape": (27, "Escape"), "F12": (123, "F12"), "Enter": (13, "Enter"),
            "Alt": (18, "AltLeft"), "a": (65, "KeyA")}

    def key(self, name, down, modifiers=0):
        code, dom_code = self.KEYS[name]
        self.call("Input.dispatchKeyEvent", session=True, type="keyDown" if down else "keyUp",
                  key="Alt" if name == "Alt" else name, code=dom_code,
                  windowsVirtualKeyCode=code, nativeVirtualKeyCode=code, modifiers=modifiers)

    def move(self, x, y):
        self.call("Input.dispatchMouseEvent", session=True, type="mouseMoved", x=x, y=y)

    def press(self, x, y, button, down):
        self.call("Input.dispatchMouseEvent", session=True, type="mousePressed" if down else "mouseReleased",
                  x=x, y=y, button=button, buttons={"left": 1, "right": 2}[button] if down else 0,
                  clickCount=1)

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", session=True, type=kind, x=x, y=y,
                      button="left", clickCount=1)

    def read_file(self, path):
        """A file of the page's file system, or None."""
        import base64
        value = self.evaluate(
            "(() => { try { const b = FS.readFile(%s); let s = ''; "
            "for (let i = 0; i < b.length; i += 8192) s += String.fromCharCode.apply(null, b.subarray(i, i + 8192)); "
            "return btoa(s); } catch (e) { return null; } })()" % json.dumps(path))
        return None if value is None else base64.b64decode(value)

    def screenshot(self, path):
        import base64
        data = self.call("Page.captureScreenshot", session=True, format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def errors(self):
        """Console errors and uncaught exceptions so far."""
        return [t for level, t in self.console if level in ("error", "assert")] + self.exceptions
