// The page around a program of the browser build: settings from the query string (as from
// gamelayer.ini: ?scale=integer&max_fps=60), the program's output in the console, its message
// boxes and any failure to start drawn in the page, the full-screen button, and the last F12
// screenshot offered as a PNG download. window.gamelayer tells a test how the run goes.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const message = document.getElementById('message');
  const state = (window.gamelayer = {
    exitCode: null,
    fatal: null,
    started: false,
    frames: 0, // presented so far (the glue counts them)
    firstFrameMs: null, // since navigation
    startedMs: null, // the program's start (its code compiled, its files loaded), since navigation
    lastFrameMs: 0,
    waitedMs: 0, // the page's turns since the last frame
    work: [], // ms the program worked for each frame after the first
    lines: [], // the program's standard output, line by line (the first 10000)
    messageBoxes: [], // {caption, text} of each message box drawn on the canvas
    messageBoxOpen: false,
  });

  function fatal(text) {
    state.fatal = text;
    message.textContent = text;
    message.className = 'fatal';
  }
  // SDL shows a message box through alert(), which would stop the page: drawn in it instead.
  window.alert = function (text) {
    fatal(String(text));
  };

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fatal('This page needs WebAssembly, which this browser does not offer.');
    return;
  }
  // Without Web Audio the program runs and tells it: DirectSound finds no device.
  if (!window.AudioContext && !window.webkitAudioContext)
    console.warn('page: this browser offers no Web Audio');

  // Every query parameter but the page's own is a setting: key=value as in gamelayer.ini,
  // given to the program as its GAMELAYER_ variable (the program names a bad one in the console).
  const query = new URLSearchParams(location.search);
  const env = { GAMELAYER_WINDOWED: '1' };
  const pageKeys = ['args', 'replay'];
  for (const [key, value] of query) {
    if (pageKeys.includes(key)) continue;
    if (!/^[a-z_]+$/.test(key)) {
      console.warn('page: "' + key + '" is no setting; ignored');
      continue;
    }
    env['GAMELAYER_' + key.toUpperCase()] = value;
  }
  const args = query.has('args') ? query.get('args').split(' ').filter(Boolean) : [];

  // The program's data files, fetched from beside the page at once (while the program itself
  // loads) and written into its working folder before it starts. One that cannot be loaded is
  // named in the console, and the program runs without it, as it would on the other builds.
  const fetchFile = (name) =>
    fetch(name).then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(r.status + ' ' + r.statusText))));
  const dataFiles = (window.GAMELAYER_DATA || []).map((name) => ({
    name: name,
    bytes: fetchFile(name).catch((e) => {
      console.warn('page: the data file ' + name + ' cannot be loaded: ' + e.message);
      return null;
    }),
  }));

  // The last screen.bmp as a PNG: 16-bit pixels are the display's 5-6-5.
  const link = document.getElementById('screenshot');
  let shotTime = 0;
  function bmpToPng(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    if (view.getUint16(0, true) !== 0x4d42) return null;
    const offset = view.getUint32(10, true);
    const width = view.getInt32(18, true);
    const rawHeight = view.getInt32(22, true);
    const height = Math.abs(rawHeight);
    const bits = view.getUint16(28, true);
    if (width <= 0 || height <= 0 || (bits !== 16 && bits !== 24 && bits !== 32)) return null;
    const stride = Math.ceil((width * bits) / 32) * 4;
    if (offset + stride * height > bytes.length) return null;
    const out = document.createElement('canvas');
    out.width = width;
    out.height = height;
    const context = out.getContext('2d');
    const image = context.createImageData(width, height);
    for (let y = 0; y < height; ++y) {
      const row = offset + stride * (rawHeight > 0 ? height - 1 - y : y);
      for (let x = 0; x < width; ++x) {
        const at = (y * width + x) * 4;
        if (bits === 16) {
          const p = view.getUint16(row + x * 2, true);
          image.data[at] = ((p >> 11) * 255 / 31) | 0;
          image.data[at + 1] = (((p >> 5) & 63) * 255 / 63) | 0;
          image.data[at + 2] = ((p & 31) * 255 / 31) | 0;
        } else {
          const p = row + (x * bits) / 8;
          image.data[at] = bytes[p + 2];
          image.data[at + 1] = bytes[p + 1];
          image.data[at + 2] = bytes[p];
        }
        image.data[at + 3] = 255;
      }
    }
    context.putImageData(image, 0, 0);
    return out;
  }
  function offerScreenshot() {
    if (!state.started) return;
    let stat;
    try {
      stat = FS.stat('/screen.bmp');
    } catch (e) {
      return;
    }
    const time = stat.mtime.getTime();
    if (time === shotTime) return;
    shotTime = time;
    const picture = bmpToPng(FS.readFile('/screen.bmp'));
    if (!picture) return;
    picture.toBlob((blob) => {
      if (link.href) URL.revokeObjectURL(link.href);
      link.href = URL.createObjectURL(blob);
      link.hidden = false;
    }, 'image/png');
  }
  setInterval(offerScreenshot, 500);

  document.getElementById('fullscreen').addEventListener('click', () => {
    canvas.requestFullscreen().catch((e) => console.warn('page: full screen refused: ' + e));
    canvas.focus();
  });

  window.Module = {
    canvas: canvas,
    arguments: args,
    thisProgram: '/' + GAMELAYER_PROGRAM,
    print: (text) => {
      if (state.lines.length < 10000) state.lines.push(text);
      console.log(text);
    },
    printErr: (text) => console.warn(text),
    preRun: [
      function () {
        Object.assign(ENV, env);
        for (const file of dataFiles) {
          addRunDependency('data ' + file.name);
          file.bytes.then((bytes) => {
            if (bytes) {
              FS.mkdirTree('/' + file.name.replace(/\/[^/]*$/, ''));
              FS.writeFile('/' + file.name, new Uint8Array(bytes));
            }
            removeRunDependency('data ' + file.name);
          });
        }
        // A recording to replay comes from the page's folder (?replay=run.rec).
        if (query.has('replay')) {
          const name = query.get('replay');
          const file = '/' + name.replace(/^.*\//, '');
          ENV.GAMELAYER_REPLAY = file;
          addRunDependency('replay');
          fetchFile(name)
            .then((data) => FS.writeFile(file, new Uint8Array(data)))
            .catch((e) => console.warn('page: the recording ' + name + ' cannot be read: ' + e))
            .finally(() => removeRunDependency('replay'));
        }
      },
    ],
    onRuntimeInitialized: () => {
      state.started = true;
      state.startedMs = performance.now();
      canvas.focus();
    },
    onExit: (code) => {
      state.exitCode = code;
      offerScreenshot();
      if (!state.fatal) message.textContent = 'The program ended (exit code ' + code + ').';
    },
    onAbort: (what) => {
      if (state.exitCode === null) fatal('The program stopped: ' + what);
    },
    setStatus: (text) => {
      if (!state.fatal && state.exitCode === null) message.textContent = text;
    },
  };
  // The program's end unwinds its stack by throwing ExitStatus, and SDL then closes its audio
  // context, which rejects a resume() still pending from the page's first key: neither is
  // an error.
  function endOfProgram(reason) {
    if (state.exitCode === null || !reason) return false;
    return reason.name === 'ExitStatus' ||
      (reason.name === 'InvalidStateError' && /AudioContext/.test(reason.message));
  }
  window.addEventListener('unhandledrejection', (event) => {
    if (endOfProgram(event.reason)) event.preventDefault();
  });
  window.addEventListener('error', (event) => {
    if (endOfProgram(event.error)) event.preventDefault();
  });
  window.addEventListener('error', (event) => {
    if (/\.data|\.wasm|\.js/.test(String(event.message)) && state.exitCode === null && !state.started)
      fatal('The page could not load: ' + event.message);
  });
})();
