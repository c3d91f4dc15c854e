// The canvases the program draws on: off-screen ones for bitmaps, and those on the form's
// client area, sized in device pixels so that the board stays crisp at any ratio.
'use strict';
window.Glintorb = window.Glintorb || {};

Glintorb.canvases = {
  // By the program's handle; 0 is none.
  list: [null],

  add(canvas) {
    this.list.push({ canvas: canvas, context: canvas.getContext('2d'), ratio: 1, width: 0, height: 0 });
    return this.list.length - 1;
  },
  createOffScreen() { return this.add(document.createElement('canvas')); },
  createOnScreen() {
    const canvas = document.createElement('canvas');
    canvas.className = 'paint-box';
    if (!document.getElementById('board')) canvas.id = 'board';
    document.getElementById('client').appendChild(canvas);
    const handle = this.add(canvas);
    Glintorb.touch.watchBoard(canvas);
    const observer = new ResizeObserver((entries) => this.resized(handle, entries[entries.length - 1]));
    try {
      observer.observe(canvas, { box: 'device-pixel-content-box' });
    } catch (error) {
      observer.observe(canvas); // a browser without device-pixel boxes
    }
    this.list[handle].observer = observer;
    this.list[handle].observe = () => {
      observer.unobserve(canvas);
      try {
        observer.observe(canvas, { box: 'device-pixel-content-box' });
      } catch (error) {
        observer.observe(canvas);
      }
    };
    this.watchRatio();
    this.watchPageZoom();
    return handle;
  },
  // Device pixels per CSS pixel. WebKit's page zoom leaves devicePixelRatio as it was (other
  // engines fold their zoom into it), and shows itself only in the window's width in its
  // own pixels (outerWidth) against the page's (innerWidth).
  screenRatio() { return (window.devicePixelRatio || 1) * this.pageZoom(); },
  pageZoom() {
    if (!/^Apple/.test(navigator.vendor || '') || !(window.outerWidth > 0) || !(window.innerWidth > 0)) return 1;
    // innerWidth is whole CSS pixels; the visual viewport, undone of any pinch, has the
    // fraction, but not the width of a scroll bar beside it.
    const viewport = window.visualViewport;
    const layout = viewport ? viewport.width * viewport.scale : 0;
    const across = layout > 0 && window.innerWidth - layout < 1 ? layout : window.innerWidth;
    const zoom = Math.round(window.outerWidth / across * 1000) / 1000;
    // A window wider than its page for another reason (a sidebar) is not a zoom: the page,
    // zoomed, must fit in the window's height as well.
    const fits = window.innerHeight * zoom <= window.outerHeight + 1;
    return zoom >= 0.25 && zoom <= 5 && fits ? zoom : 1;
  },
  // A zoom in WebKit changes no canvas's size in CSS pixels, so nothing would measure it
  // again; the window's resize that comes with it does.
  watchPageZoom() {
    if (this.zoomWatched) return;
    this.zoomWatched = true;
    let zoom = this.pageZoom();
    window.addEventListener('resize', () => {
      if (this.pageZoom() === zoom) return;
      zoom = this.pageZoom();
      for (const surface of this.list) if (surface && surface.observe) surface.observe();
    });
  },
  // A new ratio (zoom, another screen) changes the device size, which the observer reports;
  // watching the ratio too makes sure the canvas is measured again even where it does not.
  watchRatio() {
    if (this.ratioQuery) return;
    this.ratioQuery = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    this.ratioQuery.addEventListener('change', () => {
      this.ratioQuery = null;
      for (const surface of this.list) if (surface && surface.observe) surface.observe();
      this.watchRatio();
    }, { once: true });
  },
  resized(handle, entry) {
    const surface = this.list[handle];
    if (!surface) return;
    const cssWidth = entry.contentRect.width;
    const cssHeight = entry.contentRect.height;
    const screenRatio = this.screenRatio();
    let width = Math.round(cssWidth * screenRatio);
    let height = Math.round(cssHeight * screenRatio);
    // The device box is exact where the browser has one; one that disagrees with the ratio
    // by more than its rounding (Chromium's emulated devices report CSS pixels) is not.
    const device = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    if (device && Math.abs(device.inlineSize - width) <= 2 && Math.abs(device.blockSize - height) <= 2) {
      width = device.inlineSize;
      height = device.blockSize;
    } else if (this.pageZoom() !== 1) {
      // The zoomed page puts each edge on the device pixel nearest it, so the canvas spans
      // the pixels between its rounded edges.
      const box = surface.canvas.getBoundingClientRect();
      width = Math.round((box.left + cssWidth) * screenRatio) - Math.round(box.left * screenRatio);
      height = Math.round((box.top + cssHeight) * screenRatio) - Math.round(box.top * screenRatio);
    }
    // Real pixels per logical one: the board may be shown larger than its logical size,
    // and is then drawn at that size, never scaled afterwards.
    const logicalWidth = surface.width > 0 ? surface.width : cssWidth;
    const ratio = logicalWidth > 0 ? width / logicalWidth : screenRatio;
    surface.canvas.width = width;
    surface.canvas.height = height;
    surface.ratio = ratio;
    Glintorb.events.push(Glintorb.events.CANVAS_RESIZED, [handle, width, height], [], [0, 0, 0, ratio]);
  },
  destroy(handle) {
    const surface = this.list[handle];
    if (!surface) return;
    if (surface.observer) surface.observer.disconnect();
    if (surface.canvas.parentNode) surface.canvas.parentNode.removeChild(surface.canvas);
    this.list[handle] = null;
  },
  reallocate(handle, width, height, ratio, color) {
    const surface = this.list[handle];
    surface.width = width;
    surface.height = height;
    surface.ratio = ratio;
    // A bitmap the size of a canvas on the page, at its ratio, gets exactly that canvas's
    // device pixels: rounding each side on its own can leave the page's last row or column
    // uncovered at a fractional ratio.
    const screen = this.list.find((other) => other && other.observer && other.width === width &&
      other.height === height && other.ratio === ratio && other.canvas.width > 0);
    surface.canvas.width = screen ? screen.canvas.width : Math.round(width * ratio);
    surface.canvas.height = screen ? screen.canvas.height : Math.round(height * ratio);
    const context = surface.context;
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.fillStyle = Glintorb.cssColor(color);
    context.fillRect(0, 0, surface.canvas.width, surface.canvas.height);
  },
  place(handle, left, top, width, height) {
    const surface = this.list[handle];
    surface.width = width;
    surface.height = height;
    surface.place = { left: left, top: top };
    this.applyPlace(surface);
  },
  // On the page at the board's scale (Glintorb.layout): larger on a small touch screen. In
  // whole CSS pixels, as the client area is, so that no edge falls inside a device pixel.
  applyPlace(surface) {
    const scale = (Glintorb.layout && Glintorb.layout.scale) || 1;
    const style = surface.canvas.style;
    style.left = Math.round(surface.place.left * scale) + 'px';
    style.top = Math.round(surface.place.top * scale) + 'px';
    style.width = Math.round(surface.width * scale) + 'px';
    style.height = Math.round(surface.height * scale) + 'px';
  },
  rescaled() {
    for (const surface of this.list) if (surface && surface.place) this.applyPlace(surface);
  },
  fillRect(handle, left, top, right, bottom, color) {
    // On whole real pixels: no antialiased edge.
    const surface = this.list[handle];
    const ratio = surface.ratio;
    const x0 = Math.round(left * ratio), y0 = Math.round(top * ratio);
    // A fill to the logical edge reaches the last device row and column, whatever the rounding.
    const x1 = right >= surface.width ? Math.max(surface.canvas.width, Math.round(right * ratio)) : Math.round(right * ratio);
    const y1 = bottom >= surface.height ? Math.max(surface.canvas.height, Math.round(bottom * ratio)) : Math.round(bottom * ratio);
    const context = surface.context;
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.fillStyle = Glintorb.cssColor(color);
    context.fillRect(x0, y0, x1 - x0, y1 - y0);
  },
  ellipse(handle, left, top, right, bottom, penWidth, penColor, brushColor) {
    const surface = this.list[handle];
    const context = surface.context;
    context.setTransform(surface.ratio, 0, 0, surface.ratio, 0, 0);
    context.beginPath();
    context.ellipse((left + right) / 2, (top + bottom) / 2, (right - left) / 2, (bottom - top) / 2, 0, 0, 2 * Math.PI);
    if (brushColor >= 0) {
      context.fillStyle = Glintorb.cssColor(brushColor);
      context.fill();
    }
    if (penColor >= 0) {
      context.lineWidth = penWidth;
      context.strokeStyle = Glintorb.cssColor(penColor);
      context.stroke();
    }
  },
  polyline(handle, points, penWidth, penColor) {
    if (penColor < 0 || points.length < 4) return;
    const surface = this.list[handle];
    const context = surface.context;
    context.setTransform(surface.ratio, 0, 0, surface.ratio, 0, 0);
    context.beginPath();
    context.moveTo(points[0], points[1]);
    for (let index = 2; index < points.length; index += 2) context.lineTo(points[index], points[index + 1]);
    context.lineWidth = penWidth;
    context.lineJoin = 'miter';
    context.lineCap = 'butt';
    context.strokeStyle = Glintorb.cssColor(penColor);
    context.stroke();
  },
  draw(handle, x, y, sourceHandle) {
    const surface = this.list[handle];
    const source = this.list[sourceHandle];
    if (!surface || !source || source.canvas.width === 0 || source.canvas.height === 0) return;
    const context = surface.context;
    const ratio = surface.ratio;
    context.setTransform(1, 0, 0, 1, 0, 0);
    if (source.ratio === ratio) {
      // Pixel for pixel: the copy is exact.
      context.drawImage(source.canvas, Math.round(x * ratio), Math.round(y * ratio));
    } else {
      // Made for another ratio: scaled, until the next paint makes one for this ratio.
      context.imageSmoothingEnabled = true;
      context.drawImage(source.canvas, x * ratio, y * ratio, source.width * ratio, source.height * ratio);
    }
  },
  pixel(handle, x, y) {
    const surface = this.list[handle];
    const realX = Math.floor((x + 0.5) * surface.ratio);
    const realY = Math.floor((y + 0.5) * surface.ratio);
    if (realX < 0 || realY < 0 || realX >= surface.canvas.width || realY >= surface.canvas.height) return 0xFFFFFF;
    const data = surface.context.getImageData(realX, realY, 1, 1).data;
    return data[0] | (data[1] << 8) | (data[2] << 16);
  },
};

// The framework's 0x00BBGGRR as CSS.
Glintorb.cssColor = function (color) {
  return 'rgb(' + (color & 255) + ',' + ((color >> 8) & 255) + ',' + ((color >> 16) & 255) + ')';
};
