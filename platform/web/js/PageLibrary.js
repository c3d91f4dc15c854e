// The program's imports (Page.h), each a thin call into the page's scripts (page/*.js),
// which the page loads before the program. Only PageWaitForEvent hands the browser back.
mergeInto(LibraryManager.library, {
  PageWaitForEvent: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Glintorb.events.whenQueued(wakeUp);
    });
  },
  PageTakeEvent: function () { return Glintorb.events.take(); },
  PageEventNumber: function (index) { return Glintorb.events.number(index); },
  PageEventReal: function (index) { return Glintorb.events.real(index); },
  PageEventText: function (index, buffer, size) {
    return stringToUTF8(Glintorb.events.text(index), buffer, size);
  },

  PageCanvasCreateOffScreen: function () { return Glintorb.canvases.createOffScreen(); },
  PageCanvasCreateOnScreen: function () { return Glintorb.canvases.createOnScreen(); },
  PageCanvasDestroy: function (canvas) { Glintorb.canvases.destroy(canvas); },
  PageCanvasReallocate: function (canvas, width, height, ratio, color) {
    Glintorb.canvases.reallocate(canvas, width, height, ratio, color);
  },
  PageCanvasPlace: function (canvas, left, top, width, height) {
    Glintorb.canvases.place(canvas, left, top, width, height);
  },
  PageCanvasFillRect: function (canvas, left, top, right, bottom, color) {
    Glintorb.canvases.fillRect(canvas, left, top, right, bottom, color);
  },
  PageCanvasEllipse: function (canvas, left, top, right, bottom, penWidth, penColor, brushColor) {
    Glintorb.canvases.ellipse(canvas, left, top, right, bottom, penWidth, penColor, brushColor);
  },
  PageCanvasPolyline: function (canvas, points, count, penWidth, penColor) {
    Glintorb.canvases.polyline(canvas, HEAP32.subarray(points >> 2, (points >> 2) + 2 * count), penWidth, penColor);
  },
  PageCanvasDraw: function (canvas, x, y, source) { Glintorb.canvases.draw(canvas, x, y, source); },
  PageCanvasPixel: function (canvas, x, y) { return Glintorb.canvases.pixel(canvas, x, y); },
  PageDevicePixelRatio: function () { return Glintorb.canvases.screenRatio(); },

  PageSetTitle: function (title) { Glintorb.form.setTitle(UTF8ToString(title)); },
  PageSetClientSize: function (width, height) { Glintorb.form.setClientSize(width, height); },
  PageSetClientColor: function (color) { Glintorb.form.setClientColor(color); },
  PageShowForm: function () { Glintorb.form.show(); },
  PageShowEnded: function () { Glintorb.form.showEnded(); },
  PageShowFault: function (text) { Glintorb.form.showFault(UTF8ToString(text)); },

  PageMenuClear: function () { Glintorb.menu.clear(); },
  // The letter comes as a character code, 0 for none.
  PageMenuAddTitle: function (caption, mnemonic, letter) {
    return Glintorb.menu.addTitle(UTF8ToString(caption), mnemonic, letter > 0 ? String.fromCharCode(letter) : '');
  },
  PageMenuAddItem: function (title, caption, mnemonic, letter, shortCut, command) {
    Glintorb.menu.addItem(title, UTF8ToString(caption), mnemonic, letter > 0 ? String.fromCharCode(letter) : '',
                          UTF8ToString(shortCut), command);
  },
  PageMenuAddLine: function (title) { Glintorb.menu.addLine(title); },

  PageBoxOpen: function (caption) { return Glintorb.boxes.open(UTF8ToString(caption)); },
  PageBoxAddLine: function (box, line) { Glintorb.boxes.addLine(box, UTF8ToString(line)); },
  PageBoxShow: function (box) { Glintorb.boxes.show(box); },
  PageBoxCloseAll: function () { Glintorb.boxes.closeAll(); },
});
