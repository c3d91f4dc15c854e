// The menu bar in HTML: titles and items with their underlined mnemonic and shortcut text.
// Alt+letter and F10 open it; arrows, Enter and Escape work in it; a click outside closes it.
// A chosen item goes to the program's queue as a menu command.
'use strict';
window.Glintorb = window.Glintorb || {};

Glintorb.menu = {
  // Per title: { button, popup, mnemonic, items: [{ element, mnemonic, command }] }.
  titles: [],
  open: -1,
  active: -1,

  bar() { return document.getElementById('menu-bar'); },
  // The caption as elements, its mnemonic letter underlined.
  caption(text, mnemonic) {
    const span = document.createElement('span');
    span.className = 'menu-caption';
    if (mnemonic < 0 || mnemonic >= text.length) {
      span.textContent = text;
      return span;
    }
    span.appendChild(document.createTextNode(text.slice(0, mnemonic)));
    const letter = document.createElement('u');
    letter.className = 'mnemonic';
    letter.textContent = text[mnemonic];
    span.appendChild(letter);
    span.appendChild(document.createTextNode(text.slice(mnemonic + 1)));
    return span;
  },
  clear() {
    this.close();
    this.bar().replaceChildren();
    this.titles = [];
  },
  // The caption comes as shown, with the mnemonic's place in it and its upper-case letter.
  addTitle(text, mnemonic, letter) {
    const index = this.titles.length;
    const holder = document.createElement('div');
    holder.className = 'menu';
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'menu-title';
    button.setAttribute('role', 'menuitem');
    button.setAttribute('aria-haspopup', 'true');
    button.setAttribute('aria-expanded', 'false');
    button.tabIndex = -1;
    button.appendChild(this.caption(text, mnemonic));
    const popup = document.createElement('div');
    popup.className = 'menu-popup';
    popup.setAttribute('role', 'menu');
    popup.hidden = true;
    holder.appendChild(button);
    holder.appendChild(popup);
    this.bar().appendChild(holder);
    button.addEventListener('click', () => (this.open === index ? this.close() : this.show(index, -1)));
    button.addEventListener('mouseenter', () => { if (this.open >= 0 && this.open !== index) this.show(index, -1); });
    this.titles.push({ button: button, popup: popup, mnemonic: letter, items: [] });
    return index;
  },
  addItem(title, text, mnemonic, letter, shortCut, command) {
    const entry = this.titles[title];
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'menu-item';
    button.setAttribute('role', 'menuitem');
    button.tabIndex = -1;
    button.dataset.command = String(command);
    button.appendChild(this.caption(text, mnemonic));
    const keys = document.createElement('span');
    keys.className = 'menu-shortcut';
    keys.textContent = shortCut;
    button.appendChild(keys);
    entry.popup.appendChild(button);
    const position = entry.items.length;
    entry.items.push({ element: button, mnemonic: letter, command: command });
    button.addEventListener('click', () => this.choose(title, position));
    button.addEventListener('mouseenter', () => this.highlight(position));
  },
  addLine(title) {
    const line = document.createElement('div');
    line.className = 'menu-separator';
    line.setAttribute('role', 'separator');
    this.titles[title].popup.appendChild(line);
  },

  show(index, active) {
    this.close();
    const entry = this.titles[index];
    if (!entry) return;
    this.open = index;
    entry.popup.hidden = false;
    entry.button.classList.add('open');
    entry.button.setAttribute('aria-expanded', 'true');
    this.highlight(active);
    if (active < 0) entry.button.focus({ preventScroll: true });
  },
  close() {
    if (this.open < 0) return;
    const entry = this.titles[this.open];
    entry.popup.hidden = true;
    entry.button.classList.remove('open');
    entry.button.setAttribute('aria-expanded', 'false');
    for (const item of entry.items) item.element.classList.remove('active');
    this.open = -1;
    this.active = -1;
    Glintorb.form.focusGame();
  },
  isOpen() { return this.open >= 0; },
  hasMnemonic(letter) { return letter !== '' && this.titles.some((title) => title.mnemonic === letter); },
  highlight(position) {
    const entry = this.titles[this.open];
    if (!entry) return;
    entry.items.forEach((item, index) => item.element.classList.toggle('active', index === position));
    this.active = position;
    if (position >= 0) entry.items[position].element.focus({ preventScroll: true });
  },
  choose(title, position) {
    const item = this.titles[title].items[position];
    this.close();
    Glintorb.events.push(Glintorb.events.MENU_COMMAND, [item.command]);
  },
  // The letter a key gives, by position for letters so that any layout finds the mnemonic.
  letterOfKey(event) {
    if (/^Key[A-Z]$/.test(event.code)) return event.code[3];
    return event.key.length === 1 ? event.key.toUpperCase() : '';
  },

  // Takes the keys that open or work the menu; true when it took this one.
  handleKey(event) {
    if (this.isOpen()) {
      event.preventDefault();
      this.navigate(event);
      return true;
    }
    if (!Glintorb.events.accepting || this.titles.length === 0) return false;
    if (event.key === 'F10' && !event.shiftKey && !event.ctrlKey && !event.altKey) {
      event.preventDefault();
      this.show(0, this.titles[0].items.length > 0 ? 0 : -1);
      return true;
    }
    if (event.altKey && !event.ctrlKey) {
      const letter = this.letterOfKey(event);
      const index = this.titles.findIndex((title) => title.mnemonic !== '' && title.mnemonic === letter);
      if (index >= 0) {
        event.preventDefault();
        this.show(index, this.titles[index].items.length > 0 ? 0 : -1);
        return true;
      }
    }
    return false;
  },
  navigate(event) {
    const entry = this.titles[this.open];
    const count = entry.items.length;
    switch (event.key) {
      case 'Escape': case 'F10': case 'Alt':
        this.close();
        return;
      case 'ArrowLeft':
        this.show((this.open + this.titles.length - 1) % this.titles.length, 0);
        return;
      case 'ArrowRight':
        this.show((this.open + 1) % this.titles.length, 0);
        return;
      case 'ArrowDown':
        if (count > 0) this.highlight((this.active + 1) % count);
        return;
      case 'ArrowUp':
        if (count > 0) this.highlight(this.active <= 0 ? count - 1 : this.active - 1);
        return;
      case 'Enter': case ' ':
        if (this.active >= 0) this.choose(this.open, this.active);
        return;
      default: {
        const letter = this.letterOfKey(event);
        const position = entry.items.findIndex((item) => item.mnemonic !== '' && item.mnemonic === letter);
        if (position >= 0) this.choose(this.open, position);
      }
    }
  },
};

document.addEventListener('DOMContentLoaded', function () {
  // A click outside the menu closes it.
  document.addEventListener('pointerdown', function (event) {
    if (Glintorb.menu.isOpen() && !(event.target instanceof Element && event.target.closest('#menu-bar'))) {
      Glintorb.menu.close();
    }
  }, true);
});
