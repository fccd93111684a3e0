/*
 * Converts coverage into a signed distance field by measuring twice: from each pixel to the shape
 * and from each pixel to its outside. FromCoverage seeds two grids with squared distances,
 * Transform2D spreads each one through columns and then rows using Transform1D, and the difference
 * of the square roots becomes the output byte. The scratch buffers are allocated once and shared
 * by all the passes.
 */
#include "platform/ui/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {

namespace {
// Large but finite: Transform1D subtracts samples, and infinity minus infinity would give NaN.
constexpr float Far = 1e20f;
} // namespace

void DistanceField::FromCoverage(const uint8_t* coverage, int width, int height, float spread, uint8_t* out,
                                 int outStride) {
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Squared distances to the nearest outside and inside pixel; a partly covered pixel sits at a
    // fraction of a pixel from the edge by how much it is covered.
    std::vector<float> outer(count);
    std::vector<float> inner(count);
    for (size_t i = 0; i < count; ++i) {
        float a = coverage[i] / 255.0f;
        if (coverage[i] == 255) {
            outer[i] = 0.0f;
            inner[i] = Far;
        } else if (coverage[i] == 0) {
            outer[i] = Far;
            inner[i] = 0.0f;
        } else {
            // Coverage 64 gives d = 0.249, so the pixel lies that far outside; with a spread of 4
            // it ends as 128 - 0.249 * 32, rounded to 120.
            float d = 0.5f - a;
            outer[i] = d > 0.0f ? d * d : 0.0f;
            inner[i] = d < 0.0f ? d * d : 0.0f;
        }
    }
    int longest = std::max(width, height);
    std::vector<float> f(longest);
    std::vector<float> d(longest);
    std::vector<int> v(longest);
    // One longer than the rest, for the infinity that closes the last interval.
    std::vector<float> z(longest + 1);
    Transform2D(outer, width, height, f, d, v, z);
    Transform2D(inner, width, height, f, d, v, z);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            size_t i = static_cast<size_t>(y) * width + x;
            float distance = std::sqrt(outer[i]) - std::sqrt(inner[i]); // positive outside
            float value = 128.0f - distance * (128.0f / spread);
            // Clamped before the cast: a pixel a full spread inside comes to 256, which would wrap
            // to 0 in a byte.
            out[y * outStride + x] = static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
        }
    }
}

void DistanceField::Transform2D(std::vector<float>& grid, int width, int height, std::vector<float>& f,
                                std::vector<float>& d, std::vector<int>& v, std::vector<float>& z) {
    // Squared distances add up per axis, so the column results can serve as the samples for the
    // row pass.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            f[y] = grid[static_cast<size_t>(y) * width + x];
        }
        Transform1D(f.data(), d.data(), v.data(), z.data(), height);
        for (int y = 0; y < height; ++y) {
            grid[static_cast<size_t>(y) * width + x] = d[y];
        }
    }
    for (int y = 0; y < height; ++y) {
        float* row = grid.data() + static_cast<size_t>(y) * width;
        std::copy(row, row + width, f.begin());
        Transform1D(f.data(), row, v.data(), z.data(), width);
    }
}

// The lower envelope of the parabolas rooted at each sample.
void DistanceField::Transform1D(const float* f, float* d, int* v, float* z, int n) {
    // Where the parabolas rooted at p and q cross, for p < q. With both samples 0 at p = 0 and q =
    // 2, it is 4 / 4 = 1, halfway.
    auto intersection = [f](int q, int p) {
        return ((f[q] + static_cast<float>(q * q)) - (f[p] + static_cast<float>(p * p))) /
               static_cast<float>(2 * (q - p));
    };
    int k = 0;
    v[0] = 0;
    z[0] = -std::numeric_limits<float>::infinity();
    z[1] = std::numeric_limits<float>::infinity();
    for (int q = 1; q < n; ++q) {
        float s = intersection(q, v[k]);
        // z[0] is minus infinity, so this stops at the first parabola at the latest.
        while (s <= z[k]) {
            // The new parabola undercuts this one over its whole interval, so it drops out of the
            // envelope.
            --k;
            s = intersection(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = std::numeric_limits<float>::infinity();
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        // As q only grows, k never has to move back, which keeps the scan linear.
        while (z[k + 1] < static_cast<float>(q)) {
            ++k;
        }
        float offset = static_cast<float>(q - v[k]);
        d[q] = offset * offset + f[v[k]];
    }
}

} // namespace Platform
