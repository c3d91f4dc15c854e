// Message boxes beside the board: non-modal, one element per line and an OK button that
// has the focus when the box opens. Several may stack; dismissing one tells the program.
'use strict';
window.Glintorb = window.Glintorb || {};

Glintorb.boxes = {
  made: new Map(),
  next: 1,

  open(caption) {
    const number = this.next++;
    const box = document.createElement('div');
    box.className = 'message-box';
    box.setAttribute('role', 'dialog');
    box.setAttribute('aria-labelledby', 'message-box-title-' + number);
    box.dataset.box = String(number);
    const title = document.createElement('div');
    title.className = 'message-box-title';
    title.id = 'message-box-title-' + number;
    title.textContent = caption;
    const text = document.createElement('div');
    text.className = 'message-box-text';
    const buttons = document.createElement('div');
    buttons.className = 'message-box-buttons';
    const ok = document.createElement('button');
    ok.type = 'button';
    ok.className = 'message-box-ok';
    ok.textContent = 'OK';
    ok.addEventListener('click', () => this.dismiss(box));
    // A click anywhere on the box gives it the keys, as activating a box's window gives
    // them to its button.
    box.addEventListener('mousedown', (event) => {
      if (event.target !== ok) {
        event.preventDefault();
        ok.focus({ preventScroll: true });
      }
    });
    buttons.appendChild(ok);
    box.appendChild(title);
    box.appendChild(text);
    box.appendChild(buttons);
    this.made.set(number, box);
    return number;
  },
  addLine(number, line) {
    const paragraph = document.createElement('p');
    paragraph.className = 'message-box-line';
    paragraph.textContent = line;
    this.made.get(number).querySelector('.message-box-text').appendChild(paragraph);
  },
  show(number) {
    const box = this.made.get(number);
    document.getElementById('boxes').appendChild(box);
    box.querySelector('.message-box-ok').focus({ preventScroll: true });
  },
  dismiss(box) {
    const number = Number(box.dataset.box);
    if (!this.made.has(number)) return;
    this.made.delete(number);
    const hadFocus = box.contains(document.activeElement);
    box.remove();
    if (hadFocus) Glintorb.form.focusGame();
    Glintorb.events.push(Glintorb.events.BOX_DISMISSED, [number]);
  },
  closeAll() {
    for (const box of this.made.values()) box.remove();
    this.made.clear();
  },
};
