// The CIE 1994 colour difference (graphic arts weights) of a colour from a
// reference, both in CIELAB: differences of chroma weigh less the more
// saturated the reference, those of hue less so, and lightness as it is. So a
// colour the palette cannot reach is seen as the same colour paler when it
// keeps its hue, and as another colour when it does not. For float and double.
#pragma once

#include <algorithm>
#include <cmath>

namespace morvalen {

inline constexpr double Cie94ChromaShare = 0.045;
inline constexpr double Cie94HueShare = 0.015;

template <typename T>
T Cie94Difference(T referenceL, T referenceA, T referenceB, T l, T a, T b) {
    const T dL = l - referenceL;
    const T da = a - referenceA;
    const T db = b - referenceB;
    const T c1 = std::sqrt(referenceA * referenceA + referenceB * referenceB);
    const T c2 = std::sqrt(a * a + b * b);
    const T dC = c2 - c1;
    const T dH2 = std::max(T{0}, da * da + db * db - dC * dC);
    const T sC = 1 + static_cast<T>(Cie94ChromaShare) * c1;
    const T sH = 1 + static_cast<T>(Cie94HueShare) * c1;
    return std::sqrt(dL * dL + dC * dC / (sC * sC) + dH2 / (sH * sH));
}

}  // namespace morvalen
