// A variable that holds a value for as long as a scope lasts, and its former value again
// when the scope ends, however it ends.
#pragma once

template <typename TValue>
class TScopedValue {
public:
    TScopedValue(TValue& Variable, TValue Value) : Variable(Variable), Former(Variable) { Variable = Value; }
    ~TScopedValue() { Variable = Former; }
    TScopedValue(const TScopedValue&) = delete;
    TScopedValue& operator=(const TScopedValue&) = delete;

private:
    TValue& Variable;
    TValue Former;
};
