// Bases turned into rotations four at a time, with RotationOf's bits.
#include "engine/physics/physics_scene.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine::detail {

#if defined(__SSE2__)
namespace {

// Lanes picked by a mask: b where the mask is set, a elsewhere.
inline __m128 Pick(__m128 mask, __m128 b, __m128 a) { return _mm_or_ps(_mm_and_ps(mask, b), _mm_andnot_ps(mask, a)); }

// Bullet's two cases fold into one square root and one division per lane:
// with a positive trace the root is of trace + 1, otherwise of the largest
// diagonal's expression; the rest of each case is which numerator goes
// where. Every lane does RotationOf's operations on its own values in the
// same order (sums of two, whose order does not matter, excepted), and the
// four-wide operations round each lane as the scalar ones do.
void FourRotations(const btMatrix3x3* m, Quaternion* out) {
  auto at = [m](int r, int c) {
    return _mm_setr_ps(m[0].getRow(r)[c], m[1].getRow(r)[c], m[2].getRow(r)[c], m[3].getRow(r)[c]);
  };
  const __m128 m00 = at(0, 0), m01 = at(0, 1), m02 = at(0, 2);
  const __m128 m10 = at(1, 0), m11 = at(1, 1), m12 = at(1, 2);
  const __m128 m20 = at(2, 0), m21 = at(2, 1), m22 = at(2, 2);
  const __m128 one = _mm_set1_ps(1.f), half = _mm_set1_ps(0.5f), zero = _mm_setzero_ps();
  const __m128 all = _mm_castsi128_ps(_mm_set1_epi32(-1));

  const __m128 trace = _mm_add_ps(_mm_add_ps(m00, m11), m22);
  const __m128 positive = _mm_cmpgt_ps(trace, zero);
  // The largest diagonal as Bullet picks it, NaNs comparing false as in its
  // branches: 0 unless m00 < m11 or m00 < m22; 1 when m00 < m11 and not m11 < m22.
  const __m128 lt01 = _mm_cmplt_ps(m00, m11), lt12 = _mm_cmplt_ps(m11, m22), lt02 = _mm_cmplt_ps(m00, m22);
  const __m128 i1 = _mm_andnot_ps(lt12, lt01);
  const __m128 i0 = _mm_andnot_ps(_mm_or_ps(lt01, lt02), all);
  const __m128 i2 = _mm_andnot_ps(_mm_or_ps(i0, i1), all);
  const __m128 d0 = _mm_add_ps(_mm_sub_ps(_mm_sub_ps(m00, m11), m22), one);
  const __m128 d1 = _mm_add_ps(_mm_sub_ps(_mm_sub_ps(m11, m22), m00), one);
  const __m128 d2 = _mm_add_ps(_mm_sub_ps(_mm_sub_ps(m22, m00), m11), one);
  const __m128 d = Pick(positive, _mm_add_ps(trace, one), Pick(i0, d0, Pick(i1, d1, d2)));

  const __m128 root = _mm_sqrt_ps(d);
  const __m128 h = _mm_mul_ps(root, half);
  const __m128 r = _mm_div_ps(half, root);

  const __m128 a = _mm_sub_ps(m21, m12), b = _mm_sub_ps(m02, m20), c = _mm_sub_ps(m10, m01);
  const __m128 p = _mm_add_ps(m10, m01), q = _mm_add_ps(m20, m02), s = _mm_add_ps(m21, m12);
  const __m128 notPositive = _mm_andnot_ps(positive, all);
  // Per component: the half root where it is the case's own, else its numerator times r.
  const __m128 x = Pick(_mm_and_ps(notPositive, i0), h, _mm_mul_ps(Pick(positive, a, Pick(i1, p, q)), r));
  const __m128 y = Pick(_mm_and_ps(notPositive, i1), h, _mm_mul_ps(Pick(positive, b, Pick(i0, p, s)), r));
  const __m128 z = Pick(_mm_and_ps(notPositive, i2), h, _mm_mul_ps(Pick(positive, c, Pick(i0, q, s)), r));
  const __m128 w = Pick(positive, h, _mm_mul_ps(Pick(i0, a, Pick(i1, b, c)), r));

  // glm::normalize: the length from (w w + x x) + (y y + z z), the identity
  // for a length not above zero, else each component times 1 / length.
  const __m128 dot =
      _mm_add_ps(_mm_add_ps(_mm_mul_ps(w, w), _mm_mul_ps(x, x)), _mm_add_ps(_mm_mul_ps(y, y), _mm_mul_ps(z, z)));
  const __m128 length = _mm_sqrt_ps(dot);
  const __m128 none = _mm_cmple_ps(length, zero);
  const __m128 inverse = _mm_div_ps(one, length);
  alignas(16) float ox[4], oy[4], oz[4], ow[4];
  _mm_store_ps(ox, Pick(none, zero, _mm_mul_ps(x, inverse)));
  _mm_store_ps(oy, Pick(none, zero, _mm_mul_ps(y, inverse)));
  _mm_store_ps(oz, Pick(none, zero, _mm_mul_ps(z, inverse)));
  _mm_store_ps(ow, Pick(none, one, _mm_mul_ps(w, inverse)));
  for (int lane = 0; lane < 4; ++lane) out[lane] = Quaternion(ow[lane], ox[lane], oy[lane], oz[lane]);
}

}  // namespace
#endif

void RotationsOf(const btMatrix3x3* bases, Quaternion* out, std::size_t count) {
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= count; i += 4) FourRotations(bases + i, out + i);
#endif
  for (; i < count; ++i) out[i] = RotationOf(bases[i]);
}

}  // namespace Engine::detail
