// How large the board shows: its own size on a desktop; on a touch screen as large as the
// screen allows beside (or above) the turn buttons and the boxes, up to four times. The
// board is then drawn at that size in device pixels, so it stays crisp.
'use strict';
window.Glintorb = window.Glintorb || {};

Glintorb.layout = {
  scale: 1,
  MAXIMUM: 4,
  // Room the page keeps around the board, in CSS pixels: the desk's padding, and on a
  // touch screen the menu bar, the buttons and a box, below the board upright or beside it
  // lying down.
  PADDING: 24,
  MENU: 32,
  BELOW: 190,
  BESIDE: 200,

  fit() {
    const size = Glintorb.form.clientSize;
    let scale = 1;
    if (size && size.width > 0 && size.height > 0 && Glintorb.touch.active) {
      const width = document.documentElement.clientWidth - this.PADDING;
      const height = window.innerHeight - this.PADDING - this.MENU;
      const lying = window.innerWidth > window.innerHeight;
      const across = lying ? (width - this.BESIDE) / size.width : width / size.width;
      const down = lying ? height / size.height : (height - this.BELOW) / size.height;
      // Never below the board's own size, and in steps of a hundredth.
      scale = Math.max(1, Math.min(this.MAXIMUM, Math.floor(Math.min(across, down) * 100) / 100));
    }
    document.documentElement.classList.toggle('board-lying', window.innerWidth > window.innerHeight);
    if (scale === this.scale) return;
    this.scale = scale;
    Glintorb.form.applyClientSize();
    Glintorb.canvases.rescaled();
  },
};

document.addEventListener('DOMContentLoaded', function () {
  window.addEventListener('resize', () => Glintorb.layout.fit());
  window.addEventListener('orientationchange', () => Glintorb.layout.fit());
});
