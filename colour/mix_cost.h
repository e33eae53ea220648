// What it costs to show a pixel by dithering two colours: the distance from
// the mix that comes closest (a point of the segment between them, in linear
// light), plus the grain of that mix, which grows with the two colours'
// difference (in lightness above all) and is largest half-way between them.
// Both are weighted by how visible a difference of light is at the pixel's
// brightness: the eye, and the score, see differences in the shadows far more
// than in the lights.
// Without the grain, every grey would go to black and white; without the
// weight, dark areas would be chosen as if nobody looked at them.
#pragma once

#include <cmath>

#include "colour/linear_light.h"

namespace morvalen {

// How much of a mix's grain counts against it: a pair of colours far apart
// in lightness that reaches a colour shows it as snow, where a pair nearer in
// lightness of the same mix looks calm, so a mix is charged for its spread,
// in lightness and a little in colour (GrainSpread2). Found by measuring the
// seen difference, the grain added, the clash and two outside judges on photo
// windows, and by eye in a blind test.
inline constexpr float GrainShare = 0.07F;
// The share of a spread in colour that counts beside the spread in lightness:
// two colours of one lightness but other hues mix into colour noise and
// blocks of another hue, seen less than a spread in lightness but seen.
inline constexpr float ColourSpreadShare = 0.25F;

// The squared spread of a mix on the opponent axes, as the grain counts it.
constexpr float GrainSpread2(Opponent span) {
    return span.l * span.l + ColourSpreadShare * (span.a * span.a + span.b * span.b);
}

// Keeps the weight of the darkest pixels finite.
inline constexpr float DarkFloor = 0.01F;

// How visible a difference of light is at luminance y, relative to white:
// CIELAB lightness goes as the cube root of luminance, so a squared
// difference counts as y^(-4/3).
inline float VisibilityAt(float y) { return std::pow(y + DarkFloor, -4.0F / 3.0F) * std::pow(1 + DarkFloor, 4.0F / 3.0F); }

// The segment's constants, worked out once for many pixels, on the opponent
// axes of linear_light.h.
struct Mix {
    LinearRgb from;  // the first colour
    LinearRgb to;    // the second colour
    Opponent start;
    Opponent span;   // to - from
    float length2;   // squared
    float inverse;   // 1 / length2, or 0 for a single colour

    Mix(LinearRgb a, LinearRgb b)
        : from(a), to(b), start(ToOpponent(a)), span(ToOpponent(b - a)),
          length2(span.l * span.l + span.a * span.a + span.b * span.b), inverse(length2 > 0 ? 1 / length2 : 0) {}

    // Where p lies along the segment, 0 at the first colour and 1 at the
    // second, measured by its projection; outside 0..1 beyond the ends.
    float Place(LinearRgb p) const {
        const Opponent o = ToOpponent(p);
        return ((o.l - start.l) * span.l + (o.a - start.a) * span.a + (o.b - start.b) * span.b) * inverse;
    }

    // The mix nearest to p: the point of the segment at its place, kept to the ends.
    LinearRgb Nearest(LinearRgb p) const {
        float t = Place(p);
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return from + (to - from) * t;
    }

    // The cost of pixel p, without its visibility weight.
    float Cost(LinearRgb p) const {
        const Opponent o = ToOpponent(p);
        const float dl = o.l - start.l;
        const float da = o.a - start.a;
        const float db = o.b - start.b;
        float t = (dl * span.l + da * span.a + db * span.b) * inverse;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        const float el = dl - t * span.l;
        const float ea = da - t * span.a;
        const float eb = db - t * span.b;
        return el * el + ea * ea + eb * eb + GrainShare * t * (1 - t) * GrainSpread2(span);
    }
};

}  // namespace morvalen
