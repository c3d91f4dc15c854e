// The page's message loop: it waits on the queue the page fills, and hands each event to
// the form, one at a time, painting what waits whenever the queue is empty.
#pragma once

#include <functional>

// Handles events until Done says so or the application has ended. A message box runs
// one inside the loop that opened it.
void HandleEventsUntil(const std::function<bool()>& Done);

// True once, for a box the player dismissed.
bool TakeDismissedBox(int Box);
