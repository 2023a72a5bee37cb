#pragma once
#include <string_view>

#include "platform/math/Vector2.h"

namespace gw {

class Camera;
class Renderer;
class Transform;

/// The on-screen bar of an arm controller. Its object's name gives its shape (the first four
/// letters: "Hori", "Vert", "Four") and its screen anchor (letters 5 and 6: "BL", "BR", "BM",
/// "ML", "MR"), so level designers lay bars out by naming them; the layout then places each
/// bar at its anchor for whatever screen the game runs on, and reads the range its thumb may
/// travel from the bar's size after the move.
struct CraneBar {
    static constexpr int kNoShape = -1;
    static constexpr int kHorizontal = 0;  ///< thumb moves along world x
    static constexpr int kVertical = 1;    ///< thumb moves along world y
    static constexpr int kFourWay = 2;     ///< thumb moves within a disc: two parts
    static constexpr float kMarginOfHeight = 0.06f;  ///< gap to the screen edge, × screen height

    /// Where the thumb may go, in world units, once the bar is laid out.
    struct Span {
        float min = 0;     ///< the bar's min corner on the shape's axis (z for a four-way bar)
        float max = 0;
        Vector2 centre;    ///< world x and y of the bar's centre
        float radius = 0;  ///< half-length on the shape's axis; half-height for a four-way bar
    };

    /// The shape named by the first four letters, or kNoShape.
    static int ShapeOf(std::string_view barName);
    /// Letters 5 and 6 of the name (shorter names give what there is).
    static std::string_view AnchorOf(std::string_view barName);
    /// Moves the bar to its anchor through the controls camera (an unknown anchor leaves it
    /// where the level put it) and reads its span from its bounds after the move.
    static Span Layout(const Camera& controlsCam, Transform& bar, const Renderer& renderer, int shape,
                       std::string_view anchor, Vector2 screenSize);
    /// The direction a push gives: the nearest integer, halves to the even neighbour, so a
    /// push of at most half the radius is the dead zone and beyond it the part goes at full
    /// speed whatever the push.
    static float Direction(float push);
};

} // namespace gw
