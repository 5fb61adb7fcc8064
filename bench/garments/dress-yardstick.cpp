// The fit-and-flare dresses' yardstick: the rounded circumferences, the
// bodice outline (61 side points, the armhole and neck Béziers), the
// straight or bell skirt and the scanline rasteriser in plain C++, with the
// same split cube, series logarithm and exponential and rounding half to
// even as the interface. Built by bench/garments/engines with g++ -O2.
//
// Reads one case a line from standard input:
//   profile|time spi rpi bust waist hips crossBack armholeDepth backWaistLength skirtLength hipDepth bell
//     bustEase waistEase hipEase hemFlare bellHemFlare backNeckDepth frontNeckDepth neckFraction slope inset
// "profile" answers the hem circumference and the front's, back's and
// skirt's row intervals (the skirt's top row the front's first, centred);
// "time" drafts the case once and answers how long that took, in nanoseconds.
#include <algorithm>

#include "yardstick-maths.h"

namespace {

struct Case {
  double spi, rpi, bust, waist, hips, cross_back, armhole_depth, back_waist, skirt_length, hip_depth, bell;
  double bust_ease, waist_ease, hip_ease, hem_flare, bell_flare, back_neck, front_neck, neck_fraction, slope, inset;
};

struct Dress {
  double hem;
  std::vector<Row> front, back, skirt;
};

// Runs from 0 at u = 0 to 1 at u = 1, level at both ends. It does not clamp, so u has to lie in
// that range.
double smoothstep(double u) { return 3 * u * u - 2 * split_cube(u); }

constexpr double kLn2 = 0.6931471805599453;
constexpr double kSqrt2 = 1.4142135623730951;

// Writes x as m times 2^k with m between √½ and √2, then sums the series in s, which stays small
// there. For x = 8 the halvings leave m = 1 and k = 3, so the result is 3 kLn2. x must be above
// zero: doubling zero would never end the second loop, which is why series_power answers for zero
// itself.
double series_log(double x) {
  double m = x;
  int k = 0;
  while (m >= kSqrt2) {
    m /= 2;
    k += 1;
  }
  while (m < kSqrt2 / 2) {
    m *= 2;
    k -= 1;
  }
  const double s = (m - 1) / (m + 1), s2 = s * s;
  double sum = 0;
  for (int j = 13; j >= 0; j--) sum = 1.0 / (2 * j + 1) + s2 * sum;
  return k * kLn2 + 2 * s * sum;
}

// Splits y into k kLn2 + r with r at most half of kLn2 either way, where the series converges
// fast, then doubles or halves the sum k times.
double series_exp(double y) {
  // Halves up, as the interface rounds them.
  const double k = std::floor(y / kLn2 + 0.5);
  const double r = y - k * kLn2;
  double sum = 1;
  for (int n = 20; n >= 1; n--) sum = 1 + (r / n) * sum;
  double scale = 1;
  for (int i = 0; i < std::abs(static_cast<int>(k)); i++) scale *= 2;
  return k >= 0 ? sum * scale : sum / scale;
}

double series_power(double x, double p) { return x == 0 ? (p == 0 ? 1 : 0) : series_exp(p * series_log(x)); }

std::vector<Point> bezier(Point p0, Point p1, Point p2, Point p3, int n) {
  std::vector<Point> points;
  for (int i = 0; i <= n; i++) {
    const double t = static_cast<double>(i) / n, s = 1 - t;
    const double w0 = s * s * s, w1 = 3 * s * s * t, w2 = 3 * s * t * t, w3 = t * t * t;
    points.push_back({w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y});
  }
  return points;
}

// Fills the outline by crossing parity: row i is cut at its middle, and the sorted crossings are
// paired into intervals. The bottom row is cut just above y = 0 instead, so it takes the width of
// the outline's bottom edge.
std::vector<Row> rasterise(const std::vector<Point>& outline, double rows, double spi, double rpi) {
  std::vector<Row> out;
  std::vector<double> xs;
  for (int i = 0; i < rows; i++) {
    const double y = i == 0 ? 1e-7 : (i + 0.5) / rpi;
    xs.clear();
    for (size_t k = 0; k < outline.size(); k++) {
      const Point& p = outline[k];
      const Point& q = outline[(k + 1) % outline.size()];
      // Counting a point on the cut as below it makes a corner count once where the outline passes
      // through, and leaves out level edges, so the division never meets a zero.
      if ((p.y <= y) != (q.y <= y)) xs.push_back(p.x + ((y - p.y) * (q.x - p.x)) / (q.y - p.y));
    }
    std::sort(xs.begin(), xs.end());
    Row row;
    for (size_t j = 0; j + 1 < xs.size(); j += 2) {
      const long start = static_cast<long>(round_half_even(xs[j] * spi));
      const long end = static_cast<long>(round_half_even(xs[j + 1] * spi));
      if (end > start) row.push_back({start, end});
    }
    out.push_back(row);
  }
  return out;
}

// The side points, then `top` across, then the side mirrored down.
std::vector<Point> symmetric(const std::vector<Point>& side, const std::vector<Point>& top) {
  // The side runs up the right, so top has to carry on from right to left or the outline would
  // cross itself. No closing point is needed, as rasterise joins the last point to the first.
  std::vector<Point> polygon(side);
  polygon.insert(polygon.end(), top.begin(), top.end());
  for (auto it = side.rbegin(); it != side.rend(); ++it) polygon.push_back({-it->x, it->y});
  return polygon;
}

Dress draft(const Case& in) {
  const double spi = in.spi, rpi = in.rpi;
  // Rounds to a multiple of 4 stitches, at least 8, so that a quarter of the round is whole
  // stitches. At spi 5, 33.3 is 166.5 stitches or 41.625 fours, rounded to 42: 168 stitches, or
  // 33.6.
  const auto circumference = [spi](double x) { return (4 * std::max(2.0, round_half_even((x * spi) / 4))) / spi; };
  const double flare = in.bell != 0 ? in.bell_flare : in.hem_flare;
  const double bust = circumference(in.bust + in.bust_ease);
  const double waist = circumference(in.waist + in.waist_ease);
  const double hip = circumference(std::max(in.hips + in.hip_ease, waist));
  const double hem = circumference(std::max(hip + flare, waist + flare));
  const double bodice_rows = round_half_even((in.back_waist + in.back_neck) * rpi);
  const double skirt_rows = round_half_even(in.skirt_length * rpi);
  const double height = bodice_rows / rpi, skirt_height = skirt_rows / rpi;
  const double half_shoulder = in.cross_back / 2, half_neck = (in.cross_back * in.neck_fraction) / 2;
  const double underarm = height - in.armhole_depth;
  // Full bust width is reached 1 below the underarm, or a quarter of the way down when the
  // underarm is lower than 4: at 2 the line lies at 1.5.
  const double bust_line = underarm - std::min(1.0, underarm / 4);
  const double shoulder = height - in.slope;
  const auto armhole = bezier({bust / 4, underarm}, {half_shoulder - in.inset, underarm + 0.5},
                              {half_shoulder - in.inset, shoulder - 1}, {half_shoulder, shoulder}, 60);
  const auto side = [&](double y) {
    if (y < bust_line) return waist / 4 + (bust / 4 - waist / 4) * smoothstep(y / bust_line);
    if (y <= underarm) return bust / 4;
    if (y <= shoulder) {
      for (size_t i = 1; i < armhole.size(); i++) {
        const Point &a = armhole[i - 1], &b = armhole[i];
        if (y <= b.y) return b.y == a.y ? b.x : a.x + ((b.x - a.x) * (y - a.y)) / (b.y - a.y);
      }
      return armhole.back().x;
    }
    return half_shoulder;
  };
  std::vector<Point> side_points;
  // Heights are spaced evenly up to the shoulder point, not the full height; the edge from there
  // to the neck's end draws the shoulder slope.
  for (int t = 0; t <= 60; t++) {
    const double y = (shoulder * t) / 60;
    side_points.push_back({side(y), y});
  }
  const auto bodice = [&](double depth) {
    auto neck = bezier({-half_neck, height}, {-0.75 * half_neck, height - 1.33 * depth},
                       {0.75 * half_neck, height - 1.33 * depth}, {half_neck, height}, 40);
    std::reverse(neck.begin(), neck.end());
    return symmetric(side_points, neck);
  };

  const double w = waist / 4, h = hip / 4, m = hem / 4, H = skirt_height, hd = in.hip_depth;
  std::vector<Point> skirt_side;
  if (in.bell != 0) {
    const double n = hd / H, r = m - w, i = h - w;
    // Fits w + a e² + o e through the hip's gain i at e = n and the hem's gain r at e = 1. With n
    // = 0.5, r = 6 and i = 2, a is 4 and o is 2.
    const double a = (i - r * n) / (n * n - n), o = r - a;
    // A hip at the waist or at the hem makes the divisor zero, and 2a + o below 0 means a curve
    // narrowing at the hem; both fall back to two smooth steps that meet at the hip.
    const bool eased = !std::isfinite(a) || !std::isfinite(o) || 2 * a + o < 0;
    // A negative o would pull the skirt in just below the waist, so a power curve through the same
    // hip gain takes over: n = 0.5 and i / r = 0.125 give a power of 3.
    const double power = o < 0 && 0 < i && i < r ? series_log(i / r) / series_log(n) : 0;
    const auto width = [&](double t) {
      if (eased) return t <= hd ? w + (h - w) * smoothstep(t / hd) : h + (m - h) * smoothstep((t - hd) / (H - hd));
      if (o < 0) {
        if (0 < i && i < r) return w + r * series_power(t / H, power);
        const double past = std::max(0.0, (t / H - n) / (1 - n));
        return w + r * past * past;
      }
      const double e = t / H;
      return w + a * e * e + o * e;
    };
    for (int k = 0; k <= 128; k++) {
      const double y = (skirt_height * k) / 128;
      skirt_side.push_back({width(skirt_height - y), y});
    }
  } else {
    skirt_side = {{m, 0}, {h, skirt_height - hd}, {w, skirt_height}};
  }

  Dress out{hem, rasterise(bodice(in.front_neck), bodice_rows, spi, rpi),
            rasterise(bodice(in.back_neck), bodice_rows, spi, rpi),
            rasterise(symmetric(skirt_side, {}), skirt_rows, spi, rpi)};
  long waist_sts = 0;
  if (!out.front.empty())
    for (const auto& [a, b] : out.front[0]) waist_sts += b - a;
  const long start = -static_cast<long>(std::floor(waist_sts / 2.0));
  // Rows run from the hem up, so the last is the waist. It takes the stitch count of the bodice
  // front's bottom row so that the two match, centred with an odd stitch to the right: 5 would run
  // from -2 to 3.
  if (!out.skirt.empty()) out.skirt.back() = {{start, start + waist_sts}};
  return out;
}

}  // namespace

int main() {
  return serve(
      "profile",
      [](std::istringstream& words) {
        Case in{};
        words >> in.spi >> in.rpi >> in.bust >> in.waist >> in.hips >> in.cross_back >> in.armhole_depth >>
            in.back_waist >> in.skirt_length >> in.hip_depth >> in.bell >> in.bust_ease >> in.waist_ease >>
            in.hip_ease >> in.hem_flare >> in.bell_flare >> in.back_neck >> in.front_neck >> in.neck_fraction >>
            in.slope >> in.inset;
        return in;
      },
      draft,
      [](const Dress& d) {
        return exact(d.hem) + ' ' + rows_text(d.front) + ' ' + rows_text(d.back) + ' ' + rows_text(d.skirt);
      },
      [](const Dress& d) { return d.front.size() + d.skirt.size(); });
}
