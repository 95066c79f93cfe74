#pragma once

namespace plat {

// A view's transform. Views here move only by translation, so that is all it holds.
struct AffineTransform {
    double tx = 0;
    double ty = 0;
    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

inline constexpr AffineTransform CGAffineTransformIdentity{};
inline constexpr AffineTransform CGAffineTransformMakeTranslation(double tx, double ty) {
    return AffineTransform{tx, ty};
}

} // namespace plat
