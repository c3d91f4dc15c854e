// Put into every page the tests open, before the page's own scripts: records, from outside
// the game, each drawing that reaches a canvas, each animation frame that presents one, the
// keys the page receives and any Content-Security-Policy violation.
(() => {
  const watch = {
    draws: [], // performance.now() of each drawing on a canvas
    presented: [], // { time, hash, drawn }: the first animation frame after drawings
    keydowns: [], // { key, time }: time is the event's own time stamp
    violations: [], // the directive and blocked address of each CSP violation
    hashing: true, // off for the benchmark: hashing costs time in every frame
    dirty: false,
    canvas: null,
  };
  Object.defineProperty(window, '__glintorbWatch', { value: watch });

  // A cheap fingerprint of the canvas's pixels, to tell presented pictures apart.
  function fingerprint(canvas) {
    const context = canvas.getContext('2d');
    if (!context || !canvas.width || !canvas.height) return 0;
    const words = new Uint32Array(context.getImageData(0, 0, canvas.width, canvas.height).data.buffer);
    let hash = 2166136261;
    for (let i = 0; i < words.length; i++) hash = Math.imul(hash ^ words[i], 16777619);
    return hash >>> 0;
  }

  function drawn(canvas) {
    watch.draws.push(performance.now());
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
    if (watch.dirty) {
      watch.dirty = false;
      watch.presented.push({
        time: performance.now(),
        drawn: watch.draws.length,
        hash: watch.hashing && watch.canvas ? fingerprint(watch.canvas) : 0,
      });
    }
    requestAnimationFrame(frame);
  }
  requestAnimationFrame(frame);

  window.addEventListener('keydown', (event) => watch.keydowns.push({ key: event.key, time: event.timeStamp }), true);
  document.addEventListener('securitypolicyviolation', (event) =>
    watch.violations.push(`${event.violatedDirective} ${event.blockedURI}`));
})();
