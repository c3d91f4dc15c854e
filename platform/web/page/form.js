// The form on the page: its title, client area, showing it, and the two ways a game stops:
// the quiet ended panel that starts it again, and a fault that stops it for good.
'use strict';
window.Glintorb = window.Glintorb || {};

Glintorb.form = {
  setTitle(title) { document.title = title; },
  setClientSize(width, height) {
    this.clientSize = { width: width, height: height };
    Glintorb.layout.fit();
    this.applyClientSize();
  },
  // At the board's scale (Glintorb.layout): larger on a small touch screen.
  applyClientSize() {
    if (!this.clientSize) return;
    const scale = (Glintorb.layout && Glintorb.layout.scale) || 1;
    const client = document.getElementById('client');
    client.style.width = Math.round(this.clientSize.width * scale) + 'px';
    client.style.height = Math.round(this.clientSize.height * scale) + 'px';
  },
  setClientColor(color) {
    document.getElementById('client').style.backgroundColor = Glintorb.cssColor(color);
  },
  show() {
    const game = document.getElementById('game');
    game.hidden = false;
    Glintorb.form.loaded();
    document.getElementById('tab-note').hidden = false;
    Glintorb.events.accepting = true;
    game.focus({ preventScroll: true });
  },
  // The frame shows a quiet note from the start until the program's form takes its place.
  loaded() {
    const game = document.getElementById('game');
    game.classList.remove('loading');
    game.removeAttribute('aria-busy');
    const note = document.getElementById('loading-note');
    if (note) note.remove();
  },
  focusGame() {
    const game = document.getElementById('game');
    if (!game.hidden) game.focus({ preventScroll: true });
  },
  hideGame() {
    Glintorb.events.accepting = false;
    Glintorb.menu.close();
    document.getElementById('game').hidden = true;
    document.getElementById('tab-note').hidden = true;
  },
  showEnded() {
    this.hideGame();
    const ended = document.getElementById('ended');
    ended.hidden = false;
    document.getElementById('start-again').focus({ preventScroll: true });
  },
  showFault(text, heading) {
    this.hideGame();
    // The console says it as the page does; a fault of the running game names the game only.
    console.error((heading || 'Glintorb') + ': ' + text);
    document.getElementById('fault-text').textContent = (heading || 'Glintorb cannot run') + ': ' + text;
    document.getElementById('fault').hidden = false;
  },
};

document.addEventListener('DOMContentLoaded', function () {
  document.getElementById('start-again').addEventListener('click', function () { location.reload(); });
  // A click on the board (or anywhere but a box or the menu) gives the keys back to the game.
  document.getElementById('client').addEventListener('pointerdown', function () { Glintorb.form.focusGame(); });
});
