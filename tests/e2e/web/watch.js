// Put into every page the tests open, before the page's own scripts: records, from outside
// the game, each drawing that reaches a canvas, each animation frame that presents one, the
// keys the page receives and any Content-Security-Policy violation.
(() => {
  const watch = {
    draws: [], // { time, hash } of each drawing on a canvas of the page
    presented: [], // { time, hash, drawn }: the first animation frame after drawings
    pictures: [], // the pixels of presented frames, while keep is above 0
    keep: 0,
    keydowns: [], // { key, time }: time is the event's own time stamp
    violations: [], // the directive and blocked address of each CSP violation
    hashing: window.__glintorbWatchHashing !== false, // off for the benchmark: it costs time in every frame
    firstWhole: null, // the first animation frame with the menu bar above a sized board
    dirty: false,
    canvas: null,
  };
  Object.defineProperty(window, '__glintorbWatch', { value: watch });

  // A cheap fingerprint of the canvas's pixels, to tell presented pictures apart.
  // Read through a canvas of the watch's own, so that the page's canvas is never read back.
  const copy = document.createElement('canvas');
  const copyContext = copy.getContext('2d', { willReadFrequently: true });
  function pixels(canvas) {
    if (!canvas || !canvas.width || !canvas.height) return null;
    if (copy.width !== canvas.width || copy.height !== canvas.height) {
      copy.width = canvas.width;
      copy.height = canvas.height;
    }
    copyContext.clearRect(0, 0, copy.width, copy.height);
    copyContext.drawImage(canvas, 0, 0);
    return copyContext.getImageData(0, 0, copy.width, copy.height);
  }

  function fingerprint(canvas) {
    const image = pixels(canvas);
    if (!image) return 0;
    const words = new Uint32Array(image.data.buffer);
    let hash = 2166136261;
    for (let i = 0; i < words.length; i++) hash = Math.imul(hash ^ words[i], 16777619);
    return hash >>> 0;
  }

  // Only canvases on the page show: drawings on off-screen ones are not frames.
  function drawn(canvas) {
    if (!canvas || !canvas.isConnected) return;
    watch.draws.push({ time: performance.now(), hash: watch.hashing ? fingerprint(canvas) : 0 });
    watch.dirty = true;
    watch.canvas = canvas;
  }

  for (const name of ['putImageData', 'drawImage', 'fillRect']) {
    const original = CanvasRenderingContext2D.prototype[name];
    CanvasRenderingContext2D.prototype[name] = function (...args) {
      const result = original.apply(this, args);
      drawn(this.canvas);
      return result;
    };
  }
  if (window.ImageBitmapRenderingContext) {
    const original = ImageBitmapRenderingContext.prototype.transferFromImageBitmap;
    ImageBitmapRenderingContext.prototype.transferFromImageBitmap = function (...args) {
      const result = original.apply(this, args);
      drawn(this.canvas);
      return result;
    };
  }

  // The first animation frame after a drawing is the one that presents it.
  function frame() {
    if (watch.firstWhole === null) {
      // The page's hooks, as web_rig.py names them.
      const board = document.querySelector('#board');
      const bar = document.querySelector('#menu-bar');
      if (board && bar && bar.children.length >= 2 && board.width > 0) watch.firstWhole = performance.now();
    }
    if (watch.dirty) {
      watch.dirty = false;
      watch.presented.push({
        time: performance.now(),
        drawn: watch.draws.length,
        hash: watch.hashing ? fingerprint(watch.canvas) : 0,
      });
      if (watch.keep > 0) {
        watch.keep--;
        const image = pixels(watch.canvas);
        if (image) watch.pictures.push({ width: image.width, height: image.height, rgba: image.data });
      }
    }
    requestAnimationFrame(frame);
  }
  requestAnimationFrame(frame);

  // Kept pictures as base64 RGB, for the tests to read.
  watch.picture = (index) => {
    const { width, height, rgba } = watch.pictures[index];
    let text = '';
    const rgb = new Uint8Array(width * height * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4) {
      rgb[j++] = rgba[i];
      rgb[j++] = rgba[i + 1];
      rgb[j++] = rgba[i + 2];
    }
    for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode(...rgb.subarray(i, i + 0x8000));
    return { width, height, rgb: btoa(text) };
  };

  window.addEventListener('keydown', (event) => watch.keydowns.push({ key: event.key, time: event.timeStamp }), true);
  document.addEventListener('securitypolicyviolation', (event) =>
    watch.violations.push(`${event.violatedDirective} ${event.blockedURI}`));
})();
