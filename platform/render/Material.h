#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Color.h"

namespace gw {

/// The surface of one renderer: its main colour and named colour properties ("_Emission"
/// is the colour the surface gives off without light). Each renderer owns its own material,
/// so changing it changes that renderer only.
class Material {
public:
    /// The main colour, also readable and writable as "_Color".
    Color color = Color::white();

    /// Sets a named colour; "_Color" sets the main colour.
    void SetColor(std::string_view name, Color value);
    /// A named colour; "_Color" is the main colour, "_Emission" defaults to black and any
    /// other property that was never set reads (0, 0, 0, 0).
    Color GetColor(std::string_view name) const;
    bool HasColor(std::string_view name) const;

    Color emission() const { return GetColor(kEmission); }
    void setEmission(Color c) { SetColor(kEmission, c); }
    /// Named colours other than the main colour, in the order first set.
    const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }

    static constexpr std::string_view kMainColor = "_Color";
    static constexpr std::string_view kEmission = "_Emission";

private:
    std::vector<std::pair<std::string, Color>> colors_;  ///< few entries: a flat list
};

} // namespace gw
