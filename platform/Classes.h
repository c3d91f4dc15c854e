// The framework's basic types: points, rectangles, small enum sets, components with an
// owner, and the event signatures that the form resource binds handlers to.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "System.h"

using WORD = std::uint16_t;

struct TPoint {
    int X = 0;
    int Y = 0;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

// A set of enum members, the way the framework passes styles and shift states.
template <class TEnum>
class TSet {
public:
    TSet() = default;
    TSet(std::initializer_list<TEnum> Members)
    {
        for (TEnum Member : Members)
            Bits |= Bit(Member);
    }
    TSet operator<<(TEnum Member) const { TSet Result = *this; Result.Bits |= Bit(Member); return Result; }
    bool Contains(TEnum Member) const { return (Bits & Bit(Member)) != 0; }
    bool operator==(const TSet&) const = default;

private:
    static std::uint32_t Bit(TEnum Member) { return std::uint32_t{1} << static_cast<unsigned>(Member); }
    std::uint32_t Bits = 0;
};

enum class TShiftStateMember { ssShift, ssAlt, ssCtrl };
using TShiftState = TSet<TShiftStateMember>;
inline constexpr TShiftStateMember ssShift = TShiftStateMember::ssShift;
inline constexpr TShiftStateMember ssAlt = TShiftStateMember::ssAlt;
inline constexpr TShiftStateMember ssCtrl = TShiftStateMember::ssCtrl;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
// A tap on a control, at a point in its logical pixels; fractions kept.
using TTapEvent = std::function<void(TObject* Sender, double X, double Y)>;

// A component belongs to its owner, which destroys it; the form owns everything its
// resource creates.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* Owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    std::string Name;

protected:
    // Frees the owned components, newest first; an owner whose own parts they use (a
    // form's window holds its controls) calls this before taking those parts down.
    void DestroyComponents();

private:
    std::vector<std::unique_ptr<TComponent>> Owned;
};
