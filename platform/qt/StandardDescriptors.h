// Standard input, output and error always open, so that no file the game opens takes
// their numbers.
#pragma once

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. Also done by the
// program loader before any library starts; calling it again costs three system calls.
void OpenClosedStandardDescriptors();
