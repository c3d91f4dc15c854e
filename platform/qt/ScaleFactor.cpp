// QT_SCALE_FACTOR is read as Qt reads it (QByteArray::toDouble), so the game judges the
// same number Qt would use.
#include "ScaleFactor.h"

#include <QByteArray>
#include <QScreen>
#include <QSize>
#include <QtGlobal>

#include <cmath>

namespace {

const char* const ScaleVariable = "QT_SCALE_FACTOR";

std::string Setting() { return std::string(ScaleVariable) + "=" + qgetenv(ScaleVariable).toStdString(); }

// The scale asked for; nothing when the variable is unset or empty, NaN when it is no number.
std::optional<double> AskedScale()
{
    const QByteArray Value = qgetenv(ScaleVariable);
    if (Value.isEmpty())
        return std::nullopt;
    bool IsNumber = false;
    const double Scale = Value.toDouble(&IsNumber);
    return IsNumber ? Scale : std::nan("");
}

} // namespace

std::optional<std::string> ScaleFactorValueProblem()
{
    const std::optional<double> Scale = AskedScale();
    if (!Scale || (std::isfinite(*Scale) && *Scale > 0))
        return std::nullopt;
    return Setting() + " is not a scale: it must be a positive number, such as 1.5 or 2";
}

std::optional<std::string> ScaleFactorSizeProblem(const QScreen* Screen, const QSize& WindowSize)
{
    const std::optional<double> Scale = AskedScale();
    if (!Scale || !(*Scale > 1))
        return std::nullopt; // the window is no larger than it would be unscaled
    if (Screen && !Screen->geometry().isEmpty()) {
        const QSize Room = Screen->geometry().size();
        if (WindowSize.width() <= Room.width() && WindowSize.height() <= Room.height())
            return std::nullopt;
    }
    return Setting() + " makes the window larger than the screen: give a smaller scale";
}
