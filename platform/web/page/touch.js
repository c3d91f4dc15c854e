// Touch play: a finger or pen on the board moves the cursor to the triangle under it, and
// two buttons turn, as Y and X do. Both wait in the page's queue among the keys, so during
// a cascade they are applied after it, in order. The page is in touch mode where the
// primary pointer is coarse, or from the first touch on: then the buttons show, the board
// grows and the note speaks of taps. The browser's own gestures are kept off the board
// and the buttons.
'use strict';
window.Glintorb = window.Glintorb || {};

Glintorb.touch = {
  active: false,
  // A second touch this soon after one is a double tap, which Safari zooms on whatever
  // touch-action says.
  DOUBLE_TAP_MS: 350,
  lastTouchStart: -Infinity,
  // A click that follows a touch the button already acted on.
  lastButtonTouch: -Infinity,

  activate() {
    if (this.active) return;
    this.active = true;
    document.documentElement.classList.add('touch');
    document.getElementById('turn-buttons').hidden = false;
    Glintorb.note.update();
    Glintorb.layout.fit();
  },
  byFinger(event) { return event.pointerType === 'touch' || event.pointerType === 'pen'; },

  // The input waits with the keys; the queue's router sends it on (Glintorb.events.route).
  queue(entry) {
    const events = Glintorb.events;
    if (!events.accepting) return;
    events.waitingKeys.push(entry);
    events.routeWaitingKeys();
  },
  tapBoard(event) {
    const canvas = event.currentTarget;
    const handle = Glintorb.canvases.list.findIndex((surface) => surface && surface.canvas === canvas);
    const surface = Glintorb.canvases.list[handle];
    const box = canvas.getBoundingClientRect();
    if (!surface || box.width <= 0 || box.height <= 0) return;
    // In the board's logical pixels, as the game draws it.
    const x = (event.clientX - box.left) * surface.width / box.width;
    const y = (event.clientY - box.top) * surface.height / box.height;
    this.queue({ tap: true, canvas: handle, x: x, y: y });
  },
  turn(key, code) {
    this.queue({ key: key, code: code, shiftKey: false, ctrlKey: false, altKey: false, fromButton: true,
      preventDefault() {} });
  },

  // Keeps the browser's gestures off an element: no scroll, zoom, selection or menu.
  guard(element) {
    element.addEventListener('contextmenu', (event) => event.preventDefault());
    element.addEventListener('selectstart', (event) => event.preventDefault());
    element.addEventListener('touchstart', (event) => {
      const now = performance.now();
      if (now - this.lastTouchStart < this.DOUBLE_TAP_MS || event.touches.length > 1) event.preventDefault();
      this.lastTouchStart = now;
    }, { passive: false });
    // Safari's text magnifier and scrolling from a finger that moves.
    element.addEventListener('touchmove', (event) => event.preventDefault(), { passive: false });
    element.addEventListener('dblclick', (event) => event.preventDefault());
  },
  watchBoard(canvas) {
    this.guard(canvas);
    canvas.addEventListener('pointerdown', (event) => {
      if (!this.byFinger(event)) return;
      event.preventDefault();
      // Where it landed on the board as it was: the first touch grows the board after.
      this.tapBoard(event);
      this.activate();
    });
  },
  watchButton(button, key, code) {
    // A finger turns as it lands, as a key does when it goes down.
    button.addEventListener('pointerdown', (event) => {
      if (!this.byFinger(event)) return;
      event.preventDefault();
      this.lastButtonTouch = performance.now();
      this.turn(key, code);
    });
    // The mouse and the keys of assistive tools click.
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', (event) => {
      if (this.byFinger(event) || performance.now() - this.lastButtonTouch < 1000) return;
      this.turn(key, code);
      Glintorb.form.focusGame();
    });
  },
};

document.addEventListener('DOMContentLoaded', function () {
  const touch = Glintorb.touch;
  touch.watchButton(document.getElementById('turn-left'), 'y', 'KeyY');
  touch.watchButton(document.getElementById('turn-right'), 'x', 'KeyX');
  touch.guard(document.getElementById('turn-buttons'));
  const coarse = window.matchMedia('(pointer: coarse)');
  if (coarse.matches) touch.activate();
  coarse.addEventListener('change', () => { if (coarse.matches) touch.activate(); });
  // The first touch anywhere on the page; once it has reached its target, which it must
  // find where it was before the page changed for touch.
  window.addEventListener('pointerdown', (event) => {
    if (touch.byFinger(event)) setTimeout(() => touch.activate());
  }, true);
});
