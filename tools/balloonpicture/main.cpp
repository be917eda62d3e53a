// balloonpicture: draws the embedded balloon picture.
//
// Usage: balloonpicture OUTPUT.png
//
// Writes a 1000 x 1000 8-bit RGBA PNG: an upright, egg-shaped grey balloon,
// lit from the upper left, on a fully transparent ground. Every pixel is
// either 0x00000000 or opaque grey (R = G = B, levels 33 to 255). The output
// is deterministic: the grain comes from a fixed-seed generator of our own and
// the rest is plain arithmetic, so reruns give the same bytes.
//
// The picture is built in layers:
//   1. the outline: the body's first and last column interpolated through the
//      outline table below (monotone cubic on the centre and on the squared
//      half-width), then the neck and the knot from a small table of their own;
//   2. a smooth shading of the body: a vertical base gradient with light
//      thrown back onto the right side, a broad tilted main highlight up and
//      to the left with a small saturated core, a narrow upright second
//      highlight right of the centre, a light rim along the outline (a thin
//      line all round, with a broad glow on the right) and a dark core shadow
//      inside the rim on the lower left; the neck and knot are dark rubber;
//   3. a smooth correction field (one value per 100 x 100 square, joined by a
//      Catmull-Rom spline), fitted in rounds so that the mean grey of every
//      100 x 100 square follows the block table below;
//   4. a fine grain, then rounding and clamping to the grey range.
// The PNG is written by Qt with 3780 pixels per metre (pHYs) and no text,
// gamma or colour-space chunks: IHDR, pHYs, IDAT..., IEND.

#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSize = 1000;
constexpr int kMinGrey = 33;
constexpr int kMaxGrey = 255;

// ---------------------------------------------------------------------------
// Monotone cubic interpolation (Fritsch-Carlson)

class MonotoneCubic
{
public:
    MonotoneCubic(std::vector<double> x, std::vector<double> y)
        : m_x(std::move(x)), m_y(std::move(y)), m_m(m_x.size(), 0.0)
    {
        const size_t n = m_x.size();
        std::vector<double> d(n - 1);
        for (size_t i = 0; i + 1 < n; ++i)
            d[i] = (m_y[i + 1] - m_y[i]) / (m_x[i + 1] - m_x[i]);
        m_m[0] = d[0];
        m_m[n - 1] = d[n - 2];
        for (size_t i = 1; i + 1 < n; ++i)
            m_m[i] = (d[i - 1] * d[i] <= 0.0) ? 0.0 : (d[i - 1] + d[i]) / 2.0;
        for (size_t i = 0; i + 1 < n; ++i) {
            if (d[i] == 0.0) {
                m_m[i] = 0.0;
                m_m[i + 1] = 0.0;
                continue;
            }
            const double a = m_m[i] / d[i];
            const double b = m_m[i + 1] / d[i];
            const double s = a * a + b * b;
            if (s > 9.0) {
                const double t = 3.0 / std::sqrt(s);
                m_m[i] = t * a * d[i];
                m_m[i + 1] = t * b * d[i];
            }
        }
    }

    double operator()(double x) const
    {
        size_t i = 0;
        while (i + 2 < m_x.size() && x > m_x[i + 1])
            ++i;
        const double h = m_x[i + 1] - m_x[i];
        const double t = (x - m_x[i]) / h;
        const double t2 = t * t;
        const double t3 = t2 * t;
        return (2 * t3 - 3 * t2 + 1) * m_y[i] + (t3 - 2 * t2 + t) * h * m_m[i]
            + (-2 * t3 + 3 * t2) * m_y[i + 1] + (t3 - t2) * h * m_m[i + 1];
    }

private:
    std::vector<double> m_x, m_y, m_m;
};

// ---------------------------------------------------------------------------
// Outline

struct Span
{
    int first = -1; // first opaque column, -1 for an empty row
    int last = -2;  // last opaque column
};

constexpr int kBodyLastRow = 951; // rows 0..951 belong to the body
constexpr int kNeckFirstRow = 952;
constexpr int kKnotFirstRow = 966;

std::array<Span, kSize> makeOutline()
{
    // The outline: row, first column, last column.
    struct Knot { int row, first, last; };
    const Knot body[] = {
        {0, 472, 517},   {40, 332, 659},  {100, 251, 742}, {200, 178, 817},
        {300, 137, 859}, {424, 120, 878}, {447, 120, 878}, {500, 123, 874},
        {600, 145, 854}, {700, 187, 814}, {800, 254, 749}, {900, 362, 644},
        {940, 435, 572}, {950, 480, 528}, {951, 489, 526},
    };
    std::vector<double> rows, centre, halfSq;
    for (const Knot &k : body) {
        rows.push_back(k.row);
        centre.push_back((k.first + k.last) / 2.0);
        const double h = (k.last - k.first) / 2.0;
        halfSq.push_back(h * h);
    }
    const MonotoneCubic centreAt(rows, centre);
    const MonotoneCubic halfSqAt(rows, halfSq);

    std::array<Span, kSize> spans{};
    for (int r = 0; r <= kBodyLastRow; ++r) {
        const double c = centreAt(r);
        const double h = std::sqrt(std::max(0.0, halfSqAt(r)));
        spans[r].first = int(std::lround(c - h));
        spans[r].last = int(std::lround(c + h));
    }

    // Neck (rows 952..965) and knot (rows 966..999), interpolated linearly.
    const Knot tail[] = {
        {952, 498, 523}, {954, 500, 521}, {956, 502, 519}, {958, 503, 518},
        {960, 503, 518}, {962, 502, 519}, {965, 499, 522}, {966, 497, 524},
        {968, 494, 527}, {970, 492, 529}, {973, 489, 532}, {976, 487, 534},
        {979, 485, 536}, {982, 484, 537}, {984, 483, 538}, {988, 483, 538},
        {990, 484, 537}, {992, 486, 535}, {994, 489, 532}, {996, 493, 528},
        {997, 496, 525}, {998, 501, 520}, {999, 508, 513},
    };
    const int tailCount = int(sizeof(tail) / sizeof(tail[0]));
    for (int i = 0; i + 1 < tailCount; ++i) {
        const Knot &a = tail[i];
        const Knot &b = tail[i + 1];
        for (int r = a.row; r <= b.row; ++r) {
            const double t = double(r - a.row) / double(b.row - a.row);
            spans[r].first = int(std::lround(a.first + t * (b.first - a.first)));
            spans[r].last = int(std::lround(a.last + t * (b.last - a.last)));
        }
    }
    return spans;
}

// ---------------------------------------------------------------------------
// Exact Euclidean distance transform (Felzenszwalb-Huttenlocher)

void distance1d(const std::vector<double> &f, std::vector<double> &d)
{
    const int n = int(f.size());
    std::vector<int> v(n);
    std::vector<double> z(n + 1);
    int k = 0;
    v[0] = 0;
    z[0] = -1e30;
    z[1] = 1e30;
    for (int q = 1; q < n; ++q) {
        double s;
        for (;;) {
            const int p = v[k];
            s = ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * (q - p));
            if (s <= z[k] && k > 0)
                --k;
            else
                break;
        }
        if (s <= z[k]) { // k == 0 and the parabola at v[0] is dominated
            v[0] = q;
            z[0] = -1e30;
            z[1] = 1e30;
            continue;
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = 1e30;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q)
            ++k;
        const double dq = q - v[k];
        d[q] = dq * dq + f[v[k]];
    }
}

// Distance of every opaque pixel to the nearest transparent pixel (a pixel
// next to a transparent one has distance 1). The ground beyond the picture's
// border counts as transparent.
std::vector<double> distanceToGround(const std::vector<uint8_t> &mask)
{
    const int n = kSize + 2; // one transparent pixel of margin on every side
    const double inf = 1e20;
    std::vector<double> grid(size_t(n) * n, 0.0);
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            grid[size_t(r + 1) * n + (c + 1)] = mask[size_t(r) * kSize + c] ? inf : 0.0;
    std::vector<double> f(n), d(n);
    for (int c = 0; c < n; ++c) {
        for (int r = 0; r < n; ++r)
            f[r] = grid[size_t(r) * n + c];
        distance1d(f, d);
        for (int r = 0; r < n; ++r)
            grid[size_t(r) * n + c] = d[r];
    }
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c)
            f[c] = grid[size_t(r) * n + c];
        distance1d(f, d);
        for (int c = 0; c < n; ++c)
            grid[size_t(r) * n + c] = d[c];
    }
    std::vector<double> out(size_t(kSize) * kSize, 0.0);
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            out[size_t(r) * kSize + c] = std::sqrt(grid[size_t(r + 1) * n + (c + 1)]);
    return out;
}

// ---------------------------------------------------------------------------
// Small helpers

double clamp01(double x) { return std::min(1.0, std::max(0.0, x)); }
double lerp(double a, double b, double t) { return a + (b - a) * t; }
double smoothstep(double e0, double e1, double x)
{
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}

// Piecewise linear function through (x, y) knots, constant beyond the ends.
double piecewise(const std::vector<std::pair<double, double>> &k, double x)
{
    if (x <= k.front().first)
        return k.front().second;
    for (size_t i = 0; i + 1 < k.size(); ++i)
        if (x <= k[i + 1].first) {
            const double t = (x - k[i].first) / (k[i + 1].first - k[i].first);
            return lerp(k[i].second, k[i + 1].second, t);
        }
    return k.back().second;
}

// A small deterministic generator (xorshift64*), independent of the standard
// library's distributions so that every platform draws the same grain.
class Grain
{
public:
    explicit Grain(uint64_t seed) : m_state(seed) {}
    double uniform() // in [0, 1)
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return double((m_state * 0x2545F4914F6CDD1DULL) >> 11) * (1.0 / 9007199254740992.0);
    }
    // Bell-shaped noise with standard deviation 1, bounded by +-sqrt(12).
    double bell()
    {
        return (uniform() + uniform() + uniform() + uniform() - 2.0) * std::sqrt(3.0);
    }

private:
    uint64_t m_state;
};

// ---------------------------------------------------------------------------
// Shading parameters

// Mean grey of the opaque pixels in each 100 x 100 square;
// -1 marks a square of which less than a fifth is opaque.
constexpr int kBlockTarget[10][10] = {
    {-1, -1, -1, 120, 114, 110, 135, -1, -1, -1},
    {-1, -1, 133, 167, 138, 112, 104, 134, -1, -1},
    {-1, 130, 182, 238, 151, 106, 102, 109, 155, -1},
    {-1, 134, 221, 231, 130, 106, 142, 134, 146, -1},
    {-1, 130, 210, 184, 114, 108, 201, 171, 148, -1},
    {-1, 121, 153, 136, 106, 108, 201, 161, 155, -1},
    {-1, 112, 116, 113, 99, 106, 167, 140, 164, -1},
    {-1, -1, 100, 98, 91, 98, 119, 150, -1, -1},
    {-1, -1, -1, 87, 87, 93, 131, -1, -1, -1},
    {-1, -1, -1, -1, 86, 104, -1, -1, -1, -1},
};

// Main highlight: a broad, flat-topped ellipse tilted so that it runs from
// the upper right down to the lower left, following the balloon's curve.
constexpr double kH1Col = 324.0, kH1Row = 318.0;
constexpr double kH1Tilt = 0.26; // radians from upright, the lower end to the left
constexpr double kH1MajorUp = 190.0, kH1MajorDown = 226.0, kH1Minor = 112.0;
constexpr double kH1Level = 244.0;
// Outside the core the highlight levels off softly below white.
constexpr double kKnee = 238.0, kKneeRange = 9.0;
// Its saturated core, an upright ellipse.
constexpr double kCoreCol = 314.5, kCoreRow = 321.5;
constexpr double kCoreHalfW = 46.0, kCoreHalfH = 68.0;
constexpr double kCoreBoost = 15.8;

// Second highlight: narrow and upright, right of the centre.
constexpr double kH2Col = 700.0, kH2Row = 490.0;
constexpr double kH2HalfWLeft = 92.0, kH2HalfWRight = 58.0, kH2HalfH = 160.0;
constexpr double kH2Level = 224.0;

// Light thrown back onto the right side, and a soft glow below the second
// highlight.
constexpr double kBackLight = 30.0;
constexpr double kGlowCol = 650.0, kGlowRow = 680.0, kGlowRadius = 100.0, kGlowAmp = 22.0;

// Rim light along the outline.
constexpr double kRimLevel = 209.0, kRimLevelTop = 170.0, kRimLevelBottom = 165.0;
constexpr double kRimLineWidth = 1.8;
constexpr double kRimWidthLeft = 6.0, kRimWidthRight = 30.0;

// Core shadow inside the rim on the lower left.
constexpr double kShadowInset = 22.0, kShadowWidth = 12.0, kShadowDepth = 24.0;

constexpr double kGrain = 2.6; // standard deviation of the grain

constexpr uint64_t kSeed = 0xAE401D3E2024ULL;

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    const QString outPath = QString::fromLocal8Bit(argv[1]);

    const std::array<Span, kSize> spans = makeOutline();
    std::vector<uint8_t> mask(size_t(kSize) * kSize, 0);
    for (int r = 0; r < kSize; ++r)
        for (int c = std::max(0, spans[r].first); c <= std::min(kSize - 1, spans[r].last); ++c)
            mask[size_t(r) * kSize + c] = 1;
    // Two single pixels detached from the outline.
    mask[size_t(10) * kSize + 407] = 1;
    mask[size_t(847) * kSize + 288] = 1;

    const std::vector<double> dist = distanceToGround(mask);

    // --- Smooth layers -----------------------------------------------------
    const size_t count = size_t(kSize) * kSize;
    std::vector<double> base(count, 0.0), h1(count, 0.0), h2(count, 0.0);
    std::vector<double> rim(count, 0.0), rimLevel(count, 0.0), extra(count, 0.0);

    const std::vector<std::pair<double, double>> baseByRow = {
        {0, 110}, {150, 112}, {300, 108}, {450, 104}, {650, 99},
        {750, 91}, {850, 87}, {951, 88},
    };
    const double ct = std::cos(kH1Tilt), st = std::sin(kH1Tilt);

    for (int r = 0; r < kSize; ++r) {
        for (int c = 0; c < kSize; ++c) {
            const size_t i = size_t(r) * kSize + c;
            if (!mask[i])
                continue;
            const double d = dist[i];
            if (r > kBodyLastRow) {
                // Neck and knot: dark rubber, a little lighter to the right.
                const Span &s = spans[r];
                const double u = (s.last > s.first) ? double(c - s.first) / (s.last - s.first) : 0.5;
                const double inKnot = smoothstep(kNeckFirstRow, kKnotFirstRow + 6, r);
                double g = lerp(62.0, 96.0, u) - 18.0 * inKnot * (1.0 - u);
                g -= 10.0 * inKnot * std::exp(-std::pow((r - 990.0) / 6.0, 2.0));
                g += 26.0 * std::exp(-(d - 1.0) / 1.5) * u;
                base[i] = std::max(g, 35.0);
                continue;
            }
            base[i] = piecewise(baseByRow, r);
            // Light thrown back onto the right side, strongest low down.
            {
                const Span &s = spans[r];
                const double u = (c - (s.first + s.last) / 2.0) / std::max(1.0, (s.last - s.first) / 2.0);
                base[i] += kBackLight * smoothstep(0.35, 0.95, u) * (0.25 + 0.75 * smoothstep(300.0, 750.0, r));
                const double gx = (c - kGlowCol) / kGlowRadius, gy = (r - kGlowRow) / kGlowRadius;
                base[i] += kGlowAmp * std::exp(-(gx * gx + gy * gy));
            }

            // Main highlight.
            {
                const double dx = c - kH1Col, dy = r - kH1Row;
                const double along = -dx * st + dy * ct; // down-left positive
                const double across = dx * ct + dy * st;
                const double major = along < 0.0 ? kH1MajorUp : kH1MajorDown;
                const double q = (along / major) * (along / major)
                    + (across / kH1Minor) * (across / kH1Minor);
                h1[i] = std::exp(-q * q * 1.2);
            }
            // Core.
            {
                const double qx = (c - kCoreCol) / kCoreHalfW;
                const double qy = (r - kCoreRow) / kCoreHalfH;
                const double q = qx * qx + qy * qy;
                if (q < 1.0)
                    extra[i] += kCoreBoost * (1.0 - q) * (1.0 - q);
            }
            // Second highlight.
            {
                const double ax = std::abs(c - kH2Col) / (c < kH2Col ? kH2HalfWLeft : kH2HalfWRight);
                const double ay = std::abs(r - kH2Row) / kH2HalfH;
                h2[i] = std::exp(-(ax * ax * ax * ax + ay * ay));
            }
            // Rim: a thin bright line along the whole outline with a broad
            // glow on the right side; it fades toward the neck.
            {
                const Span &s = spans[r];
                const double centre = (s.first + s.last) / 2.0;
                const double half = std::max(1.0, (s.last - s.first) / 2.0);
                const double u = (c - centre) / half;
                const double side = smoothstep(-0.2, 0.8, u);
                const double width = lerp(kRimWidthLeft, kRimWidthRight, side);
                const double glow = lerp(0.35, 0.6, side);
                rim[i] = (1.0 - glow) * std::exp(-(d - 1.0) / kRimLineWidth)
                    + glow * std::exp(-(d - 1.0) / width);
                const double top = (1.0 - side) * (1.0 - smoothstep(0.0, 160.0, r));
                rimLevel[i] = lerp(lerp(kRimLevel, kRimLevelTop, top), kRimLevelBottom,
                                   smoothstep(890.0, 950.0, r));
            }
            // Core shadow: a dark band just inside the rim on the lower left,
            // where the body turns away from the light.
            {
                const Span &s = spans[r];
                const double u = (c - (s.first + s.last) / 2.0) / std::max(1.0, (s.last - s.first) / 2.0);
                const double where = smoothstep(0.2, -0.6, u) * smoothstep(560.0, 820.0, r)
                    * (1.0 - smoothstep(900.0, 945.0, r));
                const double band = (d - kShadowInset) / kShadowWidth;
                extra[i] -= kShadowDepth * where * std::exp(-band * band);
            }
        }
    }

    auto shade = [&](int r, size_t i, double correction) {
        if (r > kBodyLastRow)
            return base[i]; // neck and knot
        double g = base[i];
        g = lerp(g, kH2Level, h2[i]);
        g = lerp(g, kH1Level, h1[i]);
        g += correction;
        // A soft ceiling: only the core of the main highlight reaches white.
        if (g > kKnee)
            g = kKnee + kKneeRange * std::tanh((g - kKnee) / kKneeRange);
        g = lerp(g, rimLevel[i], rim[i]);
        return g + extra[i];
    };

    // --- Correction field fitted to the block means -------------------------
    // One value per 100 x 100 square, placed at the square's centre and
    // interpolated by a Catmull-Rom spline, so that the field has no creases.
    double corr[10][10] = {};
    auto spline = [](double t, double w[4]) {
        const double t2 = t * t, t3 = t2 * t;
        w[0] = (-t3 + 2 * t2 - t) / 2.0;
        w[1] = (3 * t3 - 5 * t2 + 2) / 2.0;
        w[2] = (-3 * t3 + 4 * t2 + t) / 2.0;
        w[3] = (t3 - t2) / 2.0;
    };
    auto correctionAt = [&](int r, int c) {
        const double fy = (r - 49.5) / 100.0, fx = (c - 49.5) / 100.0;
        const int y0 = int(std::floor(fy)), x0 = int(std::floor(fx));
        double wy[4], wx[4];
        spline(fy - y0, wy);
        spline(fx - x0, wx);
        double v = 0.0;
        for (int j = 0; j < 4; ++j) {
            const int y = std::min(9, std::max(0, y0 - 1 + j));
            for (int k = 0; k < 4; ++k) {
                const int x = std::min(9, std::max(0, x0 - 1 + k));
                v += wy[j] * wx[k] * corr[y][x];
            }
        }
        return v;
    };
    for (int round = 0; round < 80; ++round) {
        double sum[10][10] = {}, n[10][10] = {};
        for (int r = 0; r < kSize; ++r)
            for (int c = 0; c < kSize; ++c) {
                const size_t i = size_t(r) * kSize + c;
                if (!mask[i])
                    continue;
                const double g = std::min(double(kMaxGrey), std::max(double(kMinGrey), shade(r, i, correctionAt(r, c))));
                sum[r / 100][c / 100] += g;
                n[r / 100][c / 100] += 1;
            }
        for (int by = 0; by < 10; ++by)
            for (int bx = 0; bx < 10; ++bx)
                if (kBlockTarget[by][bx] >= 0 && n[by][bx] > 0) {
                    const double err = kBlockTarget[by][bx] - sum[by][bx] / n[by][bx];
                    corr[by][bx] = std::min(60.0, std::max(-60.0, corr[by][bx] + 0.8 * err));
                }
        // Squares without a target borrow the mean of their neighbours' values.
        for (int by = 0; by < 10; ++by)
            for (int bx = 0; bx < 10; ++bx)
                if (kBlockTarget[by][bx] < 0) {
                    double s = 0, k = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int y = by + dy, x = bx + dx;
                            if (y >= 0 && y < 10 && x >= 0 && x < 10 && kBlockTarget[y][x] >= 0) {
                                s += corr[y][x];
                                k += 1;
                            }
                        }
                    corr[by][bx] = k > 0 ? s / k : 0.0;
                }
    }

    // --- Grain and the final image -------------------------------------------
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(0u);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    Grain grain(kSeed);
    for (int r = 0; r < kSize; ++r) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(r));
        for (int c = 0; c < kSize; ++c) {
            const size_t i = size_t(r) * kSize + c;
            const double noise = grain.bell() * kGrain; // drawn for every pixel
            if (!mask[i])
                continue;
            double g = shade(r, i, correctionAt(r, c));
            g += noise;
            const int level = std::min(kMaxGrey, std::max(kMinGrey, int(std::lround(g))));
            line[c] = qRgba(level, level, level, 255);
        }
    }

    QImageWriter writer(outPath, QByteArray("png"));
    if (!writer.write(image)) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[1], qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
