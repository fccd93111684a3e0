#pragma once
// Internal to the UI module: a signed distance field from an anti-aliased coverage bitmap, the
// coverage's fractional edge refined to sub-pixel accuracy, by Felzenszwalb and Huttenlocher's exact
// Euclidean distance transform.

#include <cstdint>
#include <vector>

namespace Platform {

class DistanceField {
public:
    // Coverage in, distance out, both width x height bytes. Out: 128 on the edge, 255 at `spread`
    // pixels inside or more, 0 at `spread` pixels outside or more.
    static void FromCoverage(const uint8_t* coverage, int width, int height, float spread, uint8_t* out,
                             int outStride);

private:
    static void Transform2D(std::vector<float>& grid, int width, int height, std::vector<float>& f,
                            std::vector<float>& d, std::vector<int>& v, std::vector<float>& z);
    static void Transform1D(const float* f, float* d, int* v, float* z, int n);
};

} // namespace Platform
