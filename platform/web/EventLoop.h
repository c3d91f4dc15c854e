// The page's message loop: it waits on the queue the page fills, and hands each event to
// the form, one at a time, painting what waits whenever the queue is empty.
#pragma once

// Handles events until Done(Argument) says so or the application has ended. A message box
// runs one inside the loop that opened it. A plain function, not a std::function: no
// destructor may wait on the stack below the loop, or its call could not be suspended
// (the page build saves only the frames it was told of).
using TDoneTest = bool (*)(int Argument);
void HandleEventsUntil(TDoneTest Done, int Argument);

// True once, for a box the player dismissed.
bool TakeDismissedBox(int Box);
