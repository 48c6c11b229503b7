#pragma once
// Numbers as the game's texts write them.

#include <string>

namespace game {

class NumberText {
  public:
    // The general format of a float: up to 7 significant digits, trailing zeros dropped, whole
    // numbers without a decimal point, exponent form for very large and very small values
    // (42 → "42", 63.5 → "63.5", 12345678 → "1.234568E+07", 0.00001 → "1E-05").
    static std::string General(float value);
};

}  // namespace game
