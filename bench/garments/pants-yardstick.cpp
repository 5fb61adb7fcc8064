// The lounge pants bench's yardstick: the leg block and its search in plain
// C++ — the knee and fork bisections, the crotch curves, the search over
// the front shares and back-rise rows, the inseam correction and the two
// panels' rows — with the same rounding, half to even, as the interface.
// Built by bench/garments/pants with g++ -O2.
//
// Reads one case a line from standard input:
//   block|time adult spi rpi B C D E F G H I rise crotchFront crotchBack
//              J K lean wider riseLo riseHi shares s1 s2 ...
// "block" answers the chosen share, depth, fork and back-rise rows, then the
// front's and the back's rows (a-b split by ';'), or "none"; "time" builds
// the block once and answers how long that took, in nanoseconds.
#include "yardstick-maths.h"

namespace {

struct Case {
  int adult;
  double spi, rpi, B, C, D, E, F, G, H, I, rise, crotch_front, crotch_back, J, K, lean, wider, rise_lo, rise_hi;
  std::vector<double> shares;
};

struct Pt {
  double x, y;
};

double dist(Pt a, Pt b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

// Expects holds to be true up to some point and false beyond it; returns the highest value found
// to hold, or the untested starting lo if none did.
template <typename Test>
double bisect(double lo, double hi, Test holds) {
  for (int i = 0; i < 60; i++) {
    const double mid = (lo + hi) / 2;
    if (holds(mid)) lo = mid;
    else hi = mid;
  }
  return lo;
}

// Width by height above the hem: a straight line up to G at the knee, then another to F at thigh.
// Above thigh the second line runs on, up to the fork.
struct Leg {
  double hem, knee, thigh, G, F;
  double at(double y) const {
    if (y <= knee) return hem + ((G - hem) * y) / knee;
    return G + ((F - G) * (y - knee)) / (thigh - knee);
  }
};

constexpr int kInseamPoints = 241;
constexpr int kCurvePoints = 161;

template <typename X>
double seam_length(X x, double from, double to) {
  double length = 0;
  Pt previous{x(from), from};
  for (int i = 1; i < kInseamPoints; i++) {
    const double y = from + ((to - from) * i) / (kInseamPoints - 1);
    const Pt point{x(y), y};
    length += dist(previous, point);
    previous = point;
  }
  return length;
}

// Matches seam_length over a quarter of the leg's width, up to rounding, without walking each
// step: samples on a straight stretch add up to one distance, so only the step spanning the knee
// is measured by itself.
double inseam_line_length(const Leg& leg, double from, double to) {
  const int last = kInseamPoints - 1;
  auto height = [&](int i) { return from + ((to - from) * i) / last; };
  auto point = [&](int i) { return Pt{leg.at(height(i)) / 4, height(i)}; };
  // The division can land one sample off, so the loops settle below as the last sample not above
  // the knee.
  int below = static_cast<int>(std::floor(((leg.knee - from) / (to - from)) * last));
  while (below >= 0 && height(below) > leg.knee) below--;
  while (below < last && height(below + 1) <= leg.knee) below++;
  if (below < 0 || below >= last) return dist(point(0), point(last));
  const Pt a = point(below), b = point(below + 1);
  return dist(point(0), a) + dist(a, b) + dist(b, point(last));
}

// With thigh 1 below the fork, the bound fork - 1.5 in knee_for keeps its trial knees clear of a
// zero division in Leg::at.
Leg leg_of(const Case& c, double knee, double fork) { return {1.3 * c.H, knee, fork - 1, c.G, c.F}; }

// Relies on the line getting shorter as the knee rises, and returns the highest knee that keeps it
// above half of I.
double knee_for(const Case& c, double fork) {
  return bisect(1, fork - 1.5, [&](double knee) {
    return inseam_line_length(leg_of(c, knee, fork), knee, fork) > c.I / 2;
  });
}

struct Split {
  double share, hf, hb, Wf, Wb;
};

struct Frame {
  Leg leg;
  double fork, at_fork;
};

struct Curve {
  std::vector<Pt> points;
  double length;
};

// The hip lies 0.8 of the depth below the waist, in whole rows: depth 10 at rpi 7 gives 56 rows,
// or 8, so 2 above the fork.
double hip_line(const Case& c, const Frame& f, double depth) {
  return f.fork + depth - round_half_even(0.8 * depth * c.rpi) / c.rpi;
}

// The side runs straight from xk at the knee to 0 at the hip, passing the fork at n * xk. With
// knee 15, fork 30, hip 33 and widths 20 and 26, n is 1/6 and the offsets are 1.8 and 0.3, a shift
// of a quarter of the growth.
std::pair<double, double> side_offsets(const Case& c, const Frame& f, double hip) {
  const double n = (hip - f.fork) / (hip - f.leg.knee);
  const double xk = (f.at_fork - c.G) / (4 * (1 - n));
  return {xk, n * xk};
}

// Traces downwards: a straight line from the waist to the hip line, then a cubic Bézier curve to
// the fork. The depth bisection needs only the length, so it passes keep as false.
Curve crotch(const Case& c, const Frame& f, const Split& s, double depth, bool back, double rise, bool keep) {
  const double o = hip_line(c, f, depth);
  const double top = f.fork + depth + (back ? rise : 0);
  const double l = back ? s.hb : s.hf;
  const double u = (back ? s.Wb : s.Wf) + side_offsets(c, f, o).second;
  const double lean = back ? c.lean : 0;
  const double m = std::sqrt(lean * lean + (top - o) * (top - o));
  const double reach = 0.55 * (o - f.fork);
  // p1 continues the straight line and p2 is level with the fork, so the curve leaves without a
  // corner and arrives horizontally.
  const Pt p1{l + (lean / m) * reach, o - ((top - o) / m) * reach};
  const Pt p2{u - 0.55 * (u - l), f.fork};
  const int n = kCurvePoints - 1;
  Curve curve{{}, 0};
  Pt previous{l - lean, top};
  if (keep) curve.points.push_back(previous);
  for (int i = 0; i <= n; i++) {
    const double t = static_cast<double>(i) / n;
    const double r = 1 - t;
    const double w0 = r * r * r, w1 = 3 * r * r * t, w2 = 3 * r * t * t, w3 = t * t * t;
    const Pt point{w0 * l + w1 * p1.x + w2 * p2.x + w3 * u, w0 * o + w1 * p1.y + w2 * p2.y + w3 * f.fork};
    curve.length += dist(previous, point);
    previous = point;
    if (keep) curve.points.push_back(point);
  }
  return curve;
}

// Needs points ordered from top to bottom, as crotch stores them. Heights beyond either end take
// that end's x.
double x_on_curve(const std::vector<Pt>& points, double y) {
  if (y >= points[0].y) return points[0].x;
  for (size_t i = 1; i < points.size(); i++) {
    if (points[i].y <= y) {
      const Pt a = points[i - 1], b = points[i];
      return a.y == b.y ? b.x : a.x + ((b.x - a.x) * (y - a.y)) / (b.y - a.y);
    }
  }
  return points.back().x;
}

// While ok is false both row lists are empty. A positive miss means the drafted inseam is longer
// than I - K.
struct Block {
  bool ok = false;
  double share = 0, depth = 0, fork = 0, miss = 0;
  long rise_rows = 0;
  std::vector<Row> front, back;
};

struct Chosen {
  Split split;
  long rise_rows;
  double depth;
  Curve front, back;
};

std::vector<Row> panel(const Case& c, const Frame& f, const Chosen& ch, bool back, double hip, double side_waist,
                       double top, long rows, long front_rows, double projection, double& inseam) {
  const Split& s = ch.split;
  const double knee = f.leg.knee;
  const double xk = side_offsets(c, f, hip).first;
  const double waist_end = back ? s.hb - c.lean - projection : s.hf - c.B / 4;
  const double centre_top = s.hb - c.lean;
  auto side_at = [&](double y) {
    if (y <= knee) return xk + (c.G - f.leg.at(y)) / 4;
    if (y <= hip) return (xk * (hip - y)) / (hip - knee);
    if (y <= side_waist || !back) return (waist_end * (y - hip)) / (side_waist - hip);
    return waist_end + ((centre_top - waist_end) * (y - side_waist)) / (top - side_waist);
  };
  // The back gains half of this and the front loses half, so their widths still sum to the leg's.
  // At the fork it is Wb - Wf, which makes inseam_at meet the crotch curve's end.
  auto extra = [&](double y) {
    return y <= knee ? c.wider : c.wider + ((s.Wb - s.Wf - c.wider) * (y - knee)) / (f.fork - knee);
  };
  const Curve& curve = back ? ch.back : ch.front;
  auto inseam_at = [&](double y) {
    if (y >= f.fork) return x_on_curve(curve.points, std::min(y, back ? top : side_waist));
    return side_at(y) + (f.leg.at(y) + (back ? extra(y) : -extra(y))) / 2;
  };
  // The first row's side edge becomes stitch 0, so rows reaching further out start at negative
  // numbers.
  const double origin = side_at(0.5 / c.rpi);
  std::vector<Row> out;
  for (long r = 0; r < rows; r++) {
    const double y = (r + 0.5) / c.rpi;
    // Back rows above the side waist take the side at their lower edge, so the first still starts
    // at waist_end, not half a row along the slant.
    const double side = side_at(back && r >= front_rows ? r / c.rpi : y);
    out.push_back({{static_cast<long>(round_half_even((side - origin) * c.spi)),
                    static_cast<long>(round_half_even((inseam_at(y) - origin) * c.spi))}});
  }
  inseam = seam_length(inseam_at, 0, f.fork);
  return out;
}

Block build_once(const Case& c, double offset) {
  const double worked = c.I - c.K + offset;
  const double highest = bisect(worked - 1, worked + 3, [&](double fork) {
    return inseam_line_length(leg_of(c, knee_for(c, fork), fork), 0, fork) <= worked;
  });
  const double fork = round_half_even(highest * c.rpi) / c.rpi;
  const double knee = round_half_even(knee_for(c, fork) * c.rpi) / c.rpi;
  const Leg leg = leg_of(c, knee, fork);
  const Frame f{leg, fork, leg.at(fork)};
  const long rise_first = std::max(1L, static_cast<long>(round_half_even(c.rise_lo * c.rpi)));
  const long rise_last = static_cast<long>(round_half_even(c.rise_hi * c.rpi));
  Block out;
  // The negated comparisons also turn away NaN.
  if (!(knee > 0 && knee < fork) || !(f.at_fork - c.C / 2 > 0) || rise_last < rise_first) return out;
  bool found = false;
  Chosen best{};
  for (double share : c.shares) {
    const double extension = f.at_fork - c.C / 2;
    const double back_extension = share * extension;
    const double hf = c.C / 4, hb = c.C / 2 - hf;
    // The share is the back's. With C 40, at_fork 26 and share 0.75, the extension is 6 and 4.5 of
    // it goes to the back: Wf is 11.5 and Wb 14.5, together 26 again.
    const Split split{share, hf, hb, hf + extension - back_extension, hb + back_extension};
    double best_score = 0;
    for (long rows = rise_first; rows <= rise_last; rows++) {
      const double rise = rows / c.rpi;
      // For adults, the depth at which both curves together come up to D + E - 2 * J. Either depth
      // is then rounded up to whole rows: 7.5 at rpi 7 is 52.5 rows, so 53.
      const double reached =
          c.adult ? bisect(3, 40,
                           [&](double depth) {
                             return crotch(c, f, split, depth, false, rise, false).length +
                                        crotch(c, f, split, depth, true, rise, false).length <
                                    c.D + c.E - 2 * c.J;
                           })
                  : c.rise + 1.5;
      const double depth = std::ceil(reached * c.rpi) / c.rpi;
      Curve front = crotch(c, f, split, depth, false, rise, true);
      Curve back = crotch(c, f, split, depth, true, rise, true);
      if (c.adult && (front.length + c.J < c.crotch_front + 1 || back.length + c.J < c.crotch_back + 1)) continue;
      const double score = c.adult ? std::abs(front.length + c.J - c.D) : 0;
      // The strict comparison keeps the fewer rows on a tie. When adult is 0 the scores are all 0,
      // so the first row count stands.
      if (!found || score < best_score) {
        best = {split, rows, depth, std::move(front), std::move(back)};
        best_score = score;
        found = true;
      }
    }
    // The first share with an acceptable row count ends the search, so the order of shares is a
    // ranking.
    if (found) break;
  }
  if (!found) return out;
  const double side_waist = fork + best.depth;
  const double rise = best.rise_rows / c.rpi;
  const double back_width = c.B / 2 - c.B / 4;
  const long front_rows = static_cast<long>(round_half_even(side_waist * c.rpi));
  const double hip = hip_line(c, f, best.depth);
  // The back waist is a slant of length back_width that climbs by rise, and this is its horizontal
  // reach: 8 with rise 3 gives about 7.42. The 0.01 keeps the root real when rise is the larger.
  const double projection = std::sqrt(std::max(back_width * back_width - rise * rise, 0.01));
  double front_inseam = 0, back_inseam = 0;
  out.front = panel(c, f, best, false, hip, side_waist, side_waist, front_rows, front_rows, projection, front_inseam);
  out.back = panel(c, f, best, true, hip, side_waist, side_waist + rise, front_rows + best.rise_rows, front_rows,
                   projection, back_inseam);
  out.ok = true;
  out.share = best.split.share;
  out.depth = best.depth;
  out.fork = fork;
  out.rise_rows = best.rise_rows;
  out.miss = (front_inseam + back_inseam) / 2 - (c.I - c.K);
  return out;
}

// The fork is set from a straight-line inseam, which the finished panels need not match, so each
// pass shifts the target by the last miss: 0.3 too long aims 0.3 shorter. The smallest miss wins,
// and a failed later pass falls back on the best so far.
Block build(const Case& c) {
  const double half_row = 0.5 / c.rpi;
  Block best;
  double offset = 0;
  for (int b = 0; b < 3; b++) {
    Block block = build_once(c, offset);
    if (!block.ok) return best.ok ? best : block;
    const double miss = block.miss;
    if (!best.ok || std::abs(miss) < std::abs(best.miss)) best = std::move(block);
    if (std::abs(miss) <= half_row) break;
    offset -= miss;
  }
  return best;
}

// panel gives each row one interval, so only the first is written. A negative start keeps its
// sign, as in -3-57.
std::string rows_of(const std::vector<Row>& rows) {
  std::string text;
  for (size_t i = 0; i < rows.size(); i++) {
    if (i > 0) text += ';';
    text += std::to_string(rows[i][0].first) + '-' + std::to_string(rows[i][0].second);
  }
  return text;
}

}  // namespace

int main() {
  return serve(
      "block",
      [](std::istringstream& words) {
        Case c{};
        double shares = 0;
        words >> c.adult >> c.spi >> c.rpi >> c.B >> c.C >> c.D >> c.E >> c.F >> c.G >> c.H >> c.I >> c.rise >>
            c.crotch_front >> c.crotch_back >> c.J >> c.K >> c.lean >> c.wider >> c.rise_lo >> c.rise_hi >> shares;
        c.shares.resize(static_cast<size_t>(shares));
        for (double& share : c.shares) words >> share;
        return c;
      },
      build,
      [](const Block& b) {
        if (!b.ok) return std::string("none");
        return exact(b.share) + ' ' + exact(b.depth) + ' ' + exact(b.fork) + ' ' + std::to_string(b.rise_rows) + ' ' +
               rows_of(b.front) + ' ' + rows_of(b.back);
      },
      [](const Block& b) { return b.front.size(); });
}
