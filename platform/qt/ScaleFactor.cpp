// QT_SCALE_FACTOR is read as Qt reads it (QByteArray::toDouble), so the game judges the
// same number Qt would use. QT_SCREEN_SCALE_FACTORS has per-screen forms that Qt matches
// itself; its part is whatever of the screen's pixel ratio the other does not explain.
#include "ScaleFactor.h"

#include <QByteArray>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QSizeF>
#include <QtGlobal>
#include <qpa/qplatformscreen.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

const char* const ScaleVariable = "QT_SCALE_FACTOR";
const char* const ScreenScaleVariable = "QT_SCREEN_SCALE_FACTORS";

// Fewer screen pixels across than this, and the board is no more than a smudge.
constexpr double SmallestBoard = 50;

std::string Setting(const char* Variable) { return std::string(Variable) + "=" + qgetenv(Variable).toStdString(); }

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

// A variable that is set, and the part of the screen's pixel ratio that comes from it.
struct TScaleSetting {
    const char* Variable;
    double Factor;
};

std::vector<TScaleSetting> Settings(const QScreen& Screen)
{
    const double Ratio = Screen.devicePixelRatio();
    const double Global = AskedScale().value_or(1);
    std::vector<TScaleSetting> Set;
    if (AskedScale())
        Set.push_back({ScaleVariable, Global});
    if (!qgetenv(ScreenScaleVariable).isEmpty())
        Set.push_back({ScreenScaleVariable, Ratio / Global});
    return Set;
}

// The settings that would do Harm on their own; where none would, all of them together.
std::string Blamed(const std::vector<TScaleSetting>& Set, const std::function<bool(double)>& Harm)
{
    std::vector<const TScaleSetting*> Alone;
    for (const TScaleSetting& Setting : Set)
        if (Harm(Setting.Factor))
            Alone.push_back(&Setting);
    if (Alone.size() == 1)
        return Setting(Alone.front()->Variable) + " makes";
    if (Set.size() == 1)
        return Setting(Set.front().Variable) + " makes"; // with the display's own scale
    return Setting(Set[0].Variable) + " and " + Setting(Set[1].Variable) + (Alone.empty() ? " together" : "")
           + " make";
}

std::string ScreenSize(const QSize& Size)
{
    return std::to_string(Size.width()) + " x " + std::to_string(Size.height());
}

} // namespace

std::optional<std::string> ScaleFactorValueProblem()
{
    const std::optional<double> Scale = AskedScale();
    if (!Scale || (std::isfinite(*Scale) && *Scale > 0))
        return std::nullopt;
    return Setting(ScaleVariable) + " is not a scale: it must be a positive number, such as 1.5 or 2";
}

std::optional<std::string> ScaleFactorSizeProblem(const QScreen* Screen, const QSize& WindowSize, int BoardWidth)
{
    if (!Screen)
        return std::nullopt;
    const std::vector<TScaleSetting> Set = Settings(*Screen);
    if (Set.empty())
        return std::nullopt; // the display's own scale is the desktop's business
    const auto TooSmall = [BoardWidth](double Factor) { return BoardWidth * Factor < SmallestBoard; };
    if (TooSmall(Screen->devicePixelRatio())) {
        const long Across = std::lround(BoardWidth * Screen->devicePixelRatio());
        return Blamed(Set, TooSmall) + " the board " + std::to_string(Across)
               + " pixels across, too small to see: give a larger scale";
    }
    // In the screen's own pixels, which no scale changes: the platform's geometry is in those,
    // or, on Wayland, in the compositor's logical pixels, a ratio of its own apart.
    const QPlatformScreen* Platform = Screen->handle();
    const QSizeF Room = QSizeF(Platform->geometry().size()) * Platform->devicePixelRatio();
    const auto TooLarge = [&](double Factor) {
        return WindowSize.width() * Factor > Room.width() || WindowSize.height() * Factor > Room.height();
    };
    if (TooLarge(Screen->devicePixelRatio()))
        return Blamed(Set, TooLarge) + " the window larger than its " + ScreenSize(Room.toSize())
               + " screen: give a smaller scale";
    return std::nullopt;
}

std::optional<std::string> ScaleFactorEmptyScreenProblem(const QScreen* Screen)
{
    if (!Screen)
        return std::nullopt;
    const std::vector<TScaleSetting> Set = Settings(*Screen);
    if (Set.empty())
        return std::nullopt;
    // Only a scale far below 1 or far above it leaves the screen no size in Qt's pixels.
    if (Screen->devicePixelRatio() < 1)
        return Blamed(Set, [](double Factor) { return Factor < 1; }) + " the board too small to see: give a larger scale";
    return Blamed(Set, [](double Factor) { return Factor > 1; })
           + " the window larger than its screen: give a smaller scale";
}
