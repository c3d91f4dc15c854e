// Where a bitmap takes its resolution from (real pixels per logical one, or dots per inch):
// the window that paints now, through its paint; else the main window; else the screen.
// Each back end says how its platform tells a window's and the screen's.
#pragma once

#include <optional>

#include "ScopedValue.h"

template <class TValue>
class TBitmapResolution {
public:
    // MainWindow: the main window's, or nothing while there is none. Screen: the last resort.
    constexpr TBitmapResolution(std::optional<TValue> (*MainWindow)(), TValue (*Screen)())
        : MainWindow(MainWindow), Screen(Screen)
    {
    }

    // The resolution for a bitmap sized now.
    TValue Current() const
    {
        if (Painting > TValue{})
            return Painting;
        if (MainWindow)
            if (const std::optional<TValue> Value = MainWindow())
                return *Value;
        return Screen();
    }

    // Held by a window through its paint, so bitmaps made there match it.
    class TPaintScope : public TScopedValue<TValue> {
    public:
        TPaintScope(TBitmapResolution& Resolution, TValue Value) : TScopedValue<TValue>(Resolution.Painting, Value) {}
    };

private:
    TValue Painting{}; // none outside paints
    std::optional<TValue> (*MainWindow)();
    TValue (*Screen)();
};
