// The floor for the web benchmark: on each key, one whole frame of the board's device size
// goes onto the canvas in one copy, as the game's frames do; nothing else happens.
'use strict';

const canvas = document.getElementById('board');
const context = canvas.getContext('2d');
let frame = null;
let shade = 0;

// The canvas holds real device pixels, as the game's does.
new ResizeObserver((entries) => {
  const size = entries[0].devicePixelContentBoxSize[0];
  canvas.width = size.inlineSize;
  canvas.height = size.blockSize;
  frame = context.createImageData(canvas.width, canvas.height);
}).observe(canvas, { box: 'device-pixel-content-box' });

window.addEventListener('keydown', (event) => {
  if (!frame) return;
  event.preventDefault();
  shade = (shade + 85) % 256;
  const words = new Uint32Array(frame.data.buffer);
  words.fill(0xff000000 | (shade << 16) | (255 - shade) << 8 | 255);
  context.putImageData(frame, 0, 0);
});
