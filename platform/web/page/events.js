// The page's event queue: keys, menu commands, box answers and canvas sizes wait here
// until the program's loop takes them, in arrival order. Keys go to the game unless the
// menu or a box has them.
'use strict';
window.Glintorb = window.Glintorb || {};

Glintorb.events = {
  queue: [],
  current: null,
  waiting: null,
  // False until the game's form shows, and again once it has ended.
  accepting: false,

  push(kind, numbers, texts, reals) {
    this.queue.push({ kind: kind, numbers: numbers || [], texts: texts || [], reals: reals || [] });
    const wakeUp = this.waiting;
    if (wakeUp) {
      this.waiting = null;
      // After this handler returns, so the program never runs inside a page handler.
      Promise.resolve().then(wakeUp);
    }
  },
  whenQueued(wakeUp) {
    if (this.queue.length > 0) {
      Promise.resolve().then(wakeUp);
      return;
    }
    this.waiting = wakeUp;
    this.routeWaitingKeys();
  },

  // Keys typed while the program is busy (a cascade) wait here, in order, menu keys among
  // them: as on the desktop, Alt+G opens the menu only once the keys before it are handled.
  waitingKeys: [],
  idle() { return this.waiting !== null && this.queue.length === 0; },
  routeWaitingKeys() {
    while (this.idle() && this.waitingKeys.length > 0) this.route(this.waitingKeys.shift());
  },
  // To the open menu, to the menu's own keys, or else to the game. Taps and the turn
  // buttons (touch.js) wait here too, and go to the game alone.
  route(key) {
    if (key.tap) {
      this.push(this.TAP, [key.canvas], [], [0, key.x, key.y]);
      return;
    }
    if (!key.fromButton && Glintorb.menu.handleKey(key)) return;
    this.push(this.KEY, [key.shiftKey ? 1 : 0, key.ctrlKey ? 1 : 0, key.altKey ? 1 : 0], [key.key, key.code]);
  },
  take() {
    this.current = this.queue.shift() || null;
    return this.current ? this.current.kind : 0;
  },
  number(index) { return this.current ? this.current.numbers[index] | 0 : 0; },
  real(index) { return this.current ? +this.current.reals[index] || 0 : 0; },
  text(index) { return (this.current && this.current.texts[index]) || ''; },

  // The kinds, as the program's TPageEventKind numbers them.
  KEY: 1,
  MENU_COMMAND: 2,
  BOX_DISMISSED: 3,
  CANVAS_RESIZED: 4,
  TAP: 5,
};

// The browser keeps every key but those whose own action would disturb play: scrolling
// (arrows, Space), its menus where the game's menu has the key (Alt+letter, F10), and a new
// window or cutting (Ctrl+N, Ctrl+X) where the page is given them. Each key reaches the game
// all the same; Tab moves the focus on, and a click on the board brings it back.
Glintorb.stopsBrowserAction = function (event) {
  if (event.metaKey) return false;
  // In the open menu Enter chooses; on its focused button it would click as well.
  if (Glintorb.menu.isOpen() && event.key === 'Enter') return true;
  const plain = !event.altKey;
  switch (event.key) {
    case 'ArrowLeft': case 'ArrowRight': case 'ArrowUp': case 'ArrowDown': case ' ':
      return plain;
    case 'F10':
      return plain && !event.ctrlKey && !event.shiftKey;
  }
  if (event.ctrlKey && plain) {
    // The letter as the program reads it: the key's own, else the one at its position.
    const letter = /^[a-z]$/i.test(event.key) ? event.key.toUpperCase()
      : /^Key[A-Z]$/.test(event.code) ? event.code[3] : '';
    if (letter === 'N' || letter === 'X') return true;
  }
  return event.altKey && !event.ctrlKey && Glintorb.menu.hasMnemonic(Glintorb.menu.letterOfKey(event));
};

window.addEventListener('keydown', function (event) {
  const target = event.target;
  if (target instanceof Element && target.closest('.message-box')) {
    // The box has the keys: Enter and Space press its button, Escape dismisses it too.
    if (event.key === 'Escape') {
      event.preventDefault();
      Glintorb.boxes.dismiss(target.closest('.message-box'));
    }
    return;
  }
  if (!Glintorb.events.accepting) return;
  if (Glintorb.stopsBrowserAction(event)) event.preventDefault();
  const events = Glintorb.events;
  events.waitingKeys.push({ key: event.key, code: event.code, shiftKey: event.shiftKey, ctrlKey: event.ctrlKey,
    altKey: event.altKey, preventDefault() {} });
  events.routeWaitingKeys();
}, true);
