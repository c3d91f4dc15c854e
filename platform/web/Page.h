// What the page's scripts (js/*.js) give the back end. The program calls these; the page
// calls the program only to wake its waiting loop, so no handler ever runs inside another.
#pragma once

extern "C" {

// --- The event queue (js/PageEvents.js) ---
// Returns once the queue holds an event; the browser runs meanwhile.
void PageWaitForEvent();
// Makes the oldest event the current one and returns its kind (TPageEventKind); 0 when
// the queue is empty.
int PageTakeEvent();
// A number of the current event, by position.
int PageEventNumber(int Index);
double PageEventReal(int Index);
// A text of the current event, by position, as UTF-8 into Buffer; its length in bytes.
int PageEventText(int Index, char* Buffer, int Size);

// --- Drawing surfaces (js/PageCanvas.js): off-screen ones, and those shown on the page ---
int PageCanvasCreateOffScreen();
// A canvas on the form's client area, watched for its size in device pixels.
int PageCanvasCreateOnScreen();
void PageCanvasDestroy(int Canvas);
// New pixels for Width x Height logical pixels at Ratio, all Color.
void PageCanvasReallocate(int Canvas, int Width, int Height, double Ratio, unsigned Color);
// Where a canvas on the page sits, in CSS pixels.
void PageCanvasPlace(int Canvas, int Left, int Top, int Width, int Height);
void PageCanvasFillRect(int Canvas, int Left, int Top, int Right, int Bottom, unsigned Color);
void PageCanvasEllipse(int Canvas, int Left, int Top, int Right, int Bottom, int PenWidth, int PenColor,
                       int BrushColor);
// Points are X, Y pairs; PenColor -1 draws nothing.
void PageCanvasPolyline(int Canvas, const int* Points, int Count, int PenWidth, int PenColor);
void PageCanvasDraw(int Canvas, int X, int Y, int Source);
unsigned PageCanvasPixel(int Canvas, int X, int Y);
double PageDevicePixelRatio();

// --- The form (js/PageForm.js) ---
void PageSetTitle(const char* Title);
void PageSetClientSize(int Width, int Height);
void PageSetClientColor(unsigned Color);
void PageShowForm();
// The game has ended: the quiet panel that can start it again.
void PageShowEnded();
// A fault that stops the game, on the page and in the console.
void PageShowFault(const char* Text);

// --- The menu bar (js/PageMenu.js) ---
void PageMenuClear();
// A title on the bar; Mnemonic is the index of the underlined letter in Caption, or -1, and
// Letter the key that opens it (upper case), or 0.
int PageMenuAddTitle(const char* Caption, int Mnemonic, char Letter);
// An item under a title; Command comes back in the menu event when it is chosen.
void PageMenuAddItem(int Title, const char* Caption, int Mnemonic, char Letter, const char* ShortCut, int Command);
void PageMenuAddLine(int Title);

// --- Message boxes (js/PageBoxes.js) ---
// Opens a box beside the board with one element per line; its number comes back in the
// box event when it is dismissed.
int PageBoxOpen(const char* Caption);
void PageBoxAddLine(int Box, const char* Line);
void PageBoxShow(int Box);
void PageBoxCloseAll();
}

// What the queue holds.
enum TPageEventKind {
    pePageEmpty = 0,
    // Texts 0 and 1: KeyboardEvent key and code; numbers 0, 1, 2: Shift, Ctrl, Alt.
    peKey = 1,
    // Number 0: the command of the chosen item.
    peMenuCommand = 2,
    // Number 0: the box that was dismissed.
    peBoxDismissed = 3,
    // Number 0: the canvas; numbers 1, 2: its size in device pixels; real 3: the ratio.
    peCanvasResized = 4,
    // Number 0: the canvas; reals 1, 2: where a finger or pen tapped it, in logical pixels.
    peTap = 5,
};
