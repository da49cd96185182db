// The page around the show: the canvas, the frames, full screen, the settings
// form and the address's fixed show. It runs after the module's loader, and
// starts once the module is ready.
(function () {
  'use strict';

  const canvas = document.getElementById('show');
  const panel = document.getElementById('panel');
  const lines = document.getElementById('lines');

  function say(text) {
    const p = document.createElement('p');
    p.textContent = text;
    p.title = 'A click puts this line away.';
    p.addEventListener('click', () => p.remove());
    lines.appendChild(p);
    lines.hidden = false;
  }

  function setState(state) {
    document.documentElement.dataset.show = state;
  }

  // ---- The stored settings: the browser's local storage, the settings
  // file's key names, the text as stored. Storage that cannot be read counts
  // as empty.
  const storage = {
    read(key) {
      try {
        return window.localStorage.getItem(key);
      } catch (e) {
        return null;
      }
    },
    // All keys in one step: on a failure the ones already written are put back.
    write(values) {
      const before = {};
      try {
        for (const key of Object.keys(values)) {
          before[key] = window.localStorage.getItem(key);
          window.localStorage.setItem(key, String(values[key]));
        }
        return true;
      } catch (e) {
        try {
          for (const key of Object.keys(before)) {
            if (before[key] === null) window.localStorage.removeItem(key);
            else window.localStorage.setItem(key, before[key]);
          }
        } catch (ignored) {}
        return false;
      }
    },
  };

  // The whole number the show makes of a stored text, or null when it cannot use it.
  function settingInteger(text) {
    const v = Module.ccall('orv_setting_integer', 'number', ['string'], [text]);
    return v === -2147483648 ? null : v;
  }

  // ---- The address: ?seed=7&O1=20&C1=0, and &frames=300 (&frame-ms=16) for
  // a fixed run on the virtual clock. The same rules as the headless runner.
  function readQuery(table) {
    const params = new URLSearchParams(window.location.search);
    const query = { seed: null, frames: null, frameMs: 16, settings: {}, errors: [] };
    const whole = (text, low, high) => (/^[0-9]+$/.test(text) && Number(text) >= low && Number(text) <= high ? Number(text) : null);
    let frameMsGiven = false;
    for (const [name, value] of params) {
      const setting = table.find((s) => s.key === name);
      if (name === 'seed') {
        query.seed = whole(value, 0, 4294967295);
        if (query.seed === null) query.errors.push(`seed wants a whole number from 0 to 4294967295, not '${value}'`);
      } else if (name === 'frames') {
        query.frames = whole(value, 0, 2147483647);
        if (query.frames === null) query.errors.push(`frames wants a whole number of frames, 0 or more, not '${value}'`);
      } else if (name === 'frame-ms') {
        frameMsGiven = true;
        query.frameMs = whole(value, 1, 3600000);
        if (query.frameMs === null) query.errors.push(`frame-ms wants whole milliseconds from 1 to 3600000, not '${value}'`);
      } else if (setting) {
        if (settingInteger(value) !== null) query.settings[name] = value;
        else query.errors.push(`${name} wants a number the show can use, not '${value}'`);
      } else {
        const keys = ['seed', 'frames', 'frame-ms'].concat(table.map((s) => s.key)).join(', ');
        query.errors.push(`'${name}' is not one of ${keys}`);
      }
    }
    if (frameMsGiven && query.frames === null && !query.errors.length) query.errors.push('frame-ms goes with frames');
    return query;
  }

  // ---- Presenting: the changed boxes of the show's picture onto the
  // canvas. The module keeps the picture in the canvas's RGBA order, so the
  // 2D canvas takes it through an ImageData over the module's memory and
  // putImageData, the browser's own copy the only one. A WebGL 2 texture could
  // take it straight from the module's memory too, but without a graphics
  // processor (the browser drawing WebGL in software) it costs five times the
  // processor time of the 2D canvas at 1920 x 1080: it is there behind
  // #webgl2, to measure where there is one.
  function glPresenter(keep) {
    const gl = canvas.getContext('webgl2', {
      alpha: false, antialias: false, depth: false, stencil: false, premultipliedAlpha: false,
      preserveDrawingBuffer: keep, powerPreference: 'low-power',
    });
    if (!gl) return null;
    const shader = (type, text) => {
      const s = gl.createShader(type);
      gl.shaderSource(s, text);
      gl.compileShader(s);
      return s;
    };
    const program = gl.createProgram();
    gl.attachShader(program, shader(gl.VERTEX_SHADER, `#version 300 es
      void main() {
        vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
        gl_Position = vec4(p, 0.0, 1.0);
      }`));
    gl.attachShader(program, shader(gl.FRAGMENT_SHADER, `#version 300 es
      precision highp float;
      uniform highp sampler2D pixels;
      uniform int height;
      out vec4 colour;
      void main() {
        vec4 t = texelFetch(pixels, ivec2(int(gl_FragCoord.x), height - 1 - int(gl_FragCoord.y)), 0);
        colour = vec4(t.rgb, 1.0);
      }`));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return null;
    gl.useProgram(program);
    const heightAt = gl.getUniformLocation(program, 'height');
    gl.bindVertexArray(gl.createVertexArray());
    let texture = null, width = 0, height = 0;
    return {
      name: 'webgl2',
      present(heap, pixels, w, h, boxes) {
        if (w !== width || h !== height || !texture) {
          if (texture) gl.deleteTexture(texture);
          texture = gl.createTexture();
          gl.bindTexture(gl.TEXTURE_2D, texture);
          gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, w, h);
          gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
          gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
          width = w;
          height = h;
          boxes = [0, 0, w, h];
        }
        gl.pixelStorei(gl.UNPACK_ROW_LENGTH, w);
        for (let i = 0; i < boxes.length; i += 4) {
          const [left, top, right, bottom] = [boxes[i], boxes[i + 1], boxes[i + 2], boxes[i + 3]];
          gl.pixelStorei(gl.UNPACK_SKIP_PIXELS, left);
          gl.pixelStorei(gl.UNPACK_SKIP_ROWS, top);
          gl.texSubImage2D(gl.TEXTURE_2D, 0, left, top, right - left, bottom - top, gl.RGBA, gl.UNSIGNED_BYTE, heap, pixels);
        }
        gl.viewport(0, 0, w, h);
        gl.uniform1i(heightAt, h);
        gl.drawArrays(gl.TRIANGLES, 0, 3);
      },
      // The canvas's pixels, RGBA, top row first.
      read() {
        const w = gl.drawingBufferWidth, h = gl.drawingBufferHeight;
        const up = new Uint8Array(w * h * 4);
        gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, up);
        const down = new Uint8Array(up.length);
        for (let y = 0; y < h; ++y) down.set(up.subarray((h - 1 - y) * w * 4, (h - y) * w * 4), y * w * 4);
        return down;
      },
    };
  }

  function canvas2dPresenter() {
    const context = canvas.getContext('2d', { alpha: false });
    if (!context) return null;
    let image = null, at = 0;
    return {
      name: '2d',
      present(heap, pixels, w, h, boxes) {
        // The view is made again when the module's memory grows (its old
        // buffer is then detached) or the picture moves.
        if (!image || image.width !== w || image.height !== h || image.data.buffer !== heap.buffer || at !== pixels) {
          image = new ImageData(new Uint8ClampedArray(heap.buffer, pixels, w * h * 4), w, h);
          at = pixels;
        }
        for (let i = 0; i < boxes.length; i += 4) {
          const [left, top, right, bottom] = [boxes[i], boxes[i + 1], boxes[i + 2], boxes[i + 3]];
          context.putImageData(image, 0, 0, left, top, right - left, bottom - top);
        }
      },
      read() {
        return new Uint8Array(context.getImageData(0, 0, canvas.width, canvas.height).data.buffer);
      },
    };
  }

  // ---- The canvas at the device's pixels.
  function devicePixels() {
    const ratio = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    return [Math.max(1, Math.round(box.width * ratio)), Math.max(1, Math.round(box.height * ratio))];
  }

  // ---- The settings form, from the module's settings table.
  function buildForm(table, onSave) {
    const form = document.getElementById('settings');
    const rows = document.getElementById('rows');
    const controls = {};
    for (const s of table) {
      const row = document.createElement('div');
      row.className = 'row';
      const label = document.createElement('label');
      label.htmlFor = 'set-' + s.key;
      label.innerHTML = '<span class="ja"></span> <span class="en"></span>';
      label.querySelector('.ja').textContent = s.label;
      label.querySelector('.en').textContent = `(${s.name}, ${s.key})`;
      if (s.check) {
        // A check box, whose third, greyed state stands for 2 as in the dialog.
        const box = document.createElement('input');
        box.type = 'checkbox';
        box.id = 'set-' + s.key;
        box.addEventListener('change', () => { box.indeterminate = false; });
        row.classList.add('check');
        row.appendChild(box);
        row.appendChild(label);
        controls[s.key] = {
          get: () => (box.indeterminate ? 2 : box.checked ? 1 : 0),
          set: (v) => { box.checked = v === 1; box.indeterminate = v === 2; },
        };
      } else {
        row.appendChild(label);
        const bar = document.createElement('input');
        bar.type = 'range';
        bar.id = 'set-' + s.key;
        bar.min = s.min;
        bar.max = s.max;
        bar.step = s.small;
        const number = document.createElement('input');
        number.type = 'number';
        number.min = s.min;
        number.max = s.max;
        number.step = s.small;
        number.setAttribute('aria-label', s.name);
        bar.addEventListener('input', () => { number.value = bar.value; });
        number.addEventListener('change', () => {
          const v = Math.min(s.max, Math.max(s.min, Math.round(Number(number.value) || s.min)));
          bar.value = v;
          number.value = v;
        });
        row.appendChild(bar);
        row.appendChild(number);
        controls[s.key] = {
          get: () => Number(bar.value),
          set: (v) => { bar.value = v; number.value = v; },
        };
      }
      rows.appendChild(row);
    }
    const setAll = (values) => table.forEach((s, i) => controls[s.key].set(values[i]));
    // The dialog's own load step on the stored texts: a value that is not a
    // number, or that its control's range does not hold, shows its default
    // and is named in the dialog's message.
    Module._orv_clear_settings();
    for (const s of table) {
      const text = storage.read(s.key);
      if (text !== null) Module.ccall('orv_set_setting', null, ['string', 'string'], [s.key, text]);
    }
    const loaded = JSON.parse(Module.UTF8ToString(Module._orv_form_settings()));
    setAll(loaded.values);
    if (loaded.message) say(loaded.message + '\n(These stored settings cannot be used: the form shows their defaults until it saves.)');
    document.getElementById('defaults').addEventListener('click', () => setAll(loaded.defaults));
    document.getElementById('recommended').addEventListener('click', () => setAll(loaded.recommended));
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      const values = {};
      for (const s of table) values[s.key] = String(controls[s.key].get());
      if (!storage.write(values)) {
        say('設定を保存できませんでした。 (The settings could not be saved: the browser refused its local storage.)');
        return;
      }
      onSave();
    });
  }

  // ---- Full screen as a saver: the canvas fills the screen and the screen
  // stays awake; a click ends it, as a click ends the show. Keys and motion do
  // not (the browser keeps its own Escape).
  let wakeLock = null;
  async function holdScreen() {
    if (!('wakeLock' in navigator) || document.hidden || !document.fullscreenElement) return;
    try {
      wakeLock = await navigator.wakeLock.request('screen');
    } catch (e) {
      wakeLock = null;  // refused (power saving, a policy): full screen goes on without it
    }
  }
  function setUpFullScreen() {
    const button = document.getElementById('fullscreen');
    if (!canvas.requestFullscreen) {
      button.disabled = true;
      button.title = 'This browser has no full screen for a page.';
      return;
    }
    button.addEventListener('click', async () => {
      try {
        await canvas.requestFullscreen({ navigationUI: 'hide' });
      } catch (e) {
        say('全画面にできませんでした。 (The browser refused full screen.)');
      }
    });
    canvas.addEventListener('click', () => {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    });
    document.addEventListener('fullscreenchange', () => {
      if (document.fullscreenElement) holdScreen();
      else if (wakeLock) wakeLock.release().catch(() => {}), (wakeLock = null);
    });
  }

  // ---- The show, a frame for an animation callback at the show's pace: the
  // desktop shells start a frame the pause after the previous one ended, and
  // the page takes the display's refresh nearest that time (a frame is due
  // when less than half a refresh is left to it), so a display faster than
  // the show skips refreshes and a slower one sets the pace itself.
  function run() {
    const table = JSON.parse(Module.UTF8ToString(Module._orv_settings_table()));
    const query = readQuery(table);
    if (query.errors.length) {
      setState('refused');
      for (const e of query.errors) say(e);
      say('The show does not start with that address; the page without it starts the usual show.');
      canvas.hidden = true;
      return;
    }
    const fixedRun = query.frames !== null;
    const presenter = (window.location.hash === '#webgl2' && glPresenter(fixedRun)) || canvas2dPresenter();
    if (!presenter) {
      setState('unsupported');
      say('This browser cannot draw into a canvas, which the show needs.');
      return;
    }
    // What the page has done, for checks and measurements: frames run, the
    // milliseconds they took (the handing over included), the milliseconds
    // spent handing pixels to the canvas (the module's putting them in the
    // canvas's order included), and when the first frame was on
    // the canvas, in milliseconds from the start of the page's load.
    const counts = { frames: 0, frameMs: 0, presentMs: 0, firstFrameMs: null };
    Module.presentFrame = (heap, pixels, w, h, boxes, convertMs) => {
      const at = performance.now();
      presenter.present(heap, pixels, w, h, boxes);
      const end = performance.now();
      counts.presentMs += end - at + convertMs;
      if (counts.firstFrameMs === null) counts.firstFrameMs = end;
    };
    const pauseMs = Module._orv_pause_ms();
    let frameId = 0, lastEnd = -Infinity, framesLeft = query.frames, size = null;

    const start = () => {
      Module._orv_clear_settings();
      for (const s of table) {
        const text = s.key in query.settings ? query.settings[s.key] : storage.read(s.key);
        Module.ccall('orv_set_setting', null, ['string', 'string'], [s.key, text === null ? String(s.default) : text]);
      }
      size = devicePixels();
      canvas.width = size[0];
      canvas.height = size[1];
      // A fixed run without a seed takes the runner's, 1; the live show the seed rule's.
      const seed = query.seed !== null ? query.seed : 1;
      if (!Module._orv_start(size[0], size[1], query.seed !== null || fixedRun, seed, fixedRun ? query.frameMs : 0)) {
        stop();
        return false;
      }
      setState(fixedRun && framesLeft === 0 ? 'done' : 'running');
      return true;
    };
    const stop = () => {
      setState('stopped');
      say(Module.UTF8ToString(Module._orv_message()));
      cancelAnimationFrame(frameId);
      frameId = 0;
    };
    let lastCallback = null, refresh = 1000 / 60;
    const tick = (callbackTime) => {
      frameId = 0;
      // The refresh interval: the shortest gap between callbacks, followed
      // slowly upwards, as a frame that takes longer than a refresh skips one.
      if (lastCallback !== null) {
        const gap = Math.min(50, Math.max(4, callbackTime - lastCallback));
        refresh = gap < refresh ? gap : refresh + (gap - refresh) / 32;
      }
      lastCallback = callbackTime;
      if (document.hidden) return;
      if (fixedRun) {
        if (framesLeft === 0) return;
        --framesLeft;
      } else {
        if (performance.now() + refresh / 2 < lastEnd + pauseMs) {
          frameId = requestAnimationFrame(tick);
          return;
        }
        const want = devicePixels();
        if (want[0] !== size[0] || want[1] !== size[1]) {
          size = want;
          canvas.width = size[0];
          canvas.height = size[1];
          Module._orv_resize(size[0], size[1]);
        }
      }
      const frameStart = performance.now();
      if (!Module._orv_frame()) {
        stop();
        return;
      }
      lastEnd = performance.now();
      counts.frameMs += lastEnd - frameStart;
      ++counts.frames;
      if (fixedRun && framesLeft === 0) {
        setState('done');
        return;
      }
      frameId = requestAnimationFrame(tick);
    };
    const resume = () => {
      if (document.hidden || frameId || document.documentElement.dataset.show !== 'running') return;
      lastCallback = null;
      Module._orv_resumed();
      frameId = requestAnimationFrame(tick);
    };

    window.orvandel = {
      presenter: presenter.name,
      counts,
      // The module's own clock on the frame's parts, in milliseconds so far:
      // simulation, drawing, copy (with the fade), fade alone, present.
      parts() {
        const at = Module._orv_parts_ms() >> 3;
        return Array.from(Module.HEAPF64.subarray(at, at + 5));
      },
      // The canvas's pixels as base64 RGBA, top row first, for checking a fixed run.
      canvasPixels() {
        const bytes = presenter.read();
        let text = '';
        for (let i = 0; i < bytes.length; i += 32768) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
        return btoa(text);
      },
    };

    if (fixedRun) {
      document.documentElement.classList.add('canvas-alone');
    } else {
      panel.hidden = false;
      buildForm(table, () => {
        cancelAnimationFrame(frameId);
        frameId = 0;
        if (start()) frameId = requestAnimationFrame(tick);
      });
      setUpFullScreen();
      if (Object.keys(query.settings).length) say('The settings in the address hold for this show; the form saves the stored ones.');
    }
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) {
        cancelAnimationFrame(frameId);
        frameId = 0;
      } else {
        resume();
        holdScreen();
      }
    });
    if (start()) frameId = requestAnimationFrame(tick);
  }

  Module.onRuntimeInitialized = run;
  Module.onAbort = () => {
    setState('stopped');
    say('The show stopped: its module failed.');
  };
})();
