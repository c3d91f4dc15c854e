// Qt's scale variable, QT_SCALE_FACTOR, checked where Qt would misbehave with it: values
// that are no scale at all, and scales that make the window larger than its screen.
#pragma once

#include <optional>
#include <string>

class QScreen;
class QSize;

// Before QApplication: the line to end with when QT_SCALE_FACTOR is set but is not a
// positive finite number (Qt would show no window, or say there is no screen).
std::optional<std::string> ScaleFactorValueProblem();

// Once the screen is known: the line to end with when QT_SCALE_FACTOR enlarges the window
// (WindowSize, in Qt's scaled pixels) past the screen, or leaves no screen at all
// (Screen null or empty). Nothing when the scale is not to blame.
std::optional<std::string> ScaleFactorSizeProblem(const QScreen* Screen, const QSize& WindowSize);
