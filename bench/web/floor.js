// The floor for the web benchmark: on each key, and each finger or pen that lands on the
// board, one whole frame of the board's device size goes onto the canvas in one copy, as the
// game's frames do; nothing else happens. The page's address may give the board's CSS size
// (?board=365x363, the board grown on a phone); else it has the board's desktop size.
'use strict';

const canvas = document.getElementById('board');
const context = canvas.getContext('2d');
let frame = null;
let shade = 0;

const size = /^(\d+)x(\d+)$/.exec(new URLSearchParams(location.search).get('board') || '');
if (size) {
  canvas.style.width = size[1] + 'px';
  canvas.style.height = size[2] + 'px';
}

// The canvas holds real device pixels, as the game's does; Chromium's emulated devices
// report their device box in CSS pixels, so it counts only where it agrees with the ratio.
new ResizeObserver((entries) => {
  const entry = entries[0];
  const ratio = window.devicePixelRatio || 1;
  const device = entry.devicePixelContentBoxSize[0];
  let width = Math.round(entry.contentRect.width * ratio);
  let height = Math.round(entry.contentRect.height * ratio);
  if (Math.abs(device.inlineSize - width) <= 2 && Math.abs(device.blockSize - height) <= 2) {
    width = device.inlineSize;
    height = device.blockSize;
  }
  canvas.width = width;
  canvas.height = height;
  frame = context.createImageData(canvas.width, canvas.height);
}).observe(canvas, { box: 'device-pixel-content-box' });

function show(event) {
  if (!frame) return;
  event.preventDefault();
  shade = (shade + 85) % 256;
  const words = new Uint32Array(frame.data.buffer);
  words.fill(0xff000000 | (shade << 16) | (255 - shade) << 8 | 255);
  context.putImageData(frame, 0, 0);
}

window.addEventListener('keydown', show);
canvas.addEventListener('pointerdown', (event) => {
  if (event.pointerType === 'touch' || event.pointerType === 'pen') show(event);
});
