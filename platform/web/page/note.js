// The note under the board in a browser tab: which new-window key is the browser's on this
// machine (Ctrl+N, or Cmd+N on a Mac), or, on a touch screen, how to play by touch.
'use strict';
window.Glintorb = window.Glintorb || {};

Glintorb.note = {
  onMac() {
    const platform = (navigator.userAgentData && navigator.userAgentData.platform) || navigator.platform || '';
    return /^mac|iphone|ipad|ipod/i.test(platform);
  },
  text() {
    if (Glintorb.touch.active) {
      return 'Tap a triangle to move the cursor there, and a turn button to turn its three bubbles. ' +
        'Game > New deals a new board.';
    }
    const key = this.onMac() ? 'Cmd+N' : 'Ctrl+N';
    return 'In a browser tab, ' + key + " is the browser's: use Game > New (Alt+G, N), or install Glintorb as an app.";
  },
  update() {
    const note = document.getElementById('tab-note');
    if (note) note.textContent = this.text();
  },
};

document.addEventListener('DOMContentLoaded', function () { Glintorb.note.update(); });
