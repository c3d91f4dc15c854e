// Qt's scale variables, QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS, checked where Qt would
// hide the game with them: values that are no scale at all, scales that shrink the board
// out of sight, and scales that make the window larger than its screen.
#pragma once

#include <optional>
#include <string>

class QScreen;
class QSize;

// Before QApplication: the line to end with when QT_SCALE_FACTOR is set but is not a
// positive finite number (Qt would show no window, or say there is no screen).
std::optional<std::string> ScaleFactorValueProblem();

// Once the window is made: the line to end with when the scale variables make the board
// (BoardWidth wide, in Qt's scaled pixels) fewer than 50 pixels of the screen across, or
// the window (WindowSize, in Qt's scaled pixels) larger than the screen. The line names the
// variable to blame, or both where neither would do it alone. Nothing when neither is set.
std::optional<std::string> ScaleFactorSizeProblem(const QScreen* Screen, const QSize& WindowSize, int BoardWidth);

// Once the screen is known, when Qt's scaled screen has no size at all (the scale overflows
// or rounds it away): the line that names the variable to blame, if one is set.
std::optional<std::string> ScaleFactorEmptyScreenProblem(const QScreen* Screen);
