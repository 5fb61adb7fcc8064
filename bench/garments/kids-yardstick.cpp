// The children's bench's yardstick: the children's block (the front and hem
// widths, the neck reference, the dropped shoulder, the armhole searched
// until the sleeve has room and gathers into its cuff), the jacket's crew
// neck and pocket slit, the pullover's crew, stretch crew or envelope neck,
// the shoulder slope tried on a 60-row body, and the row profiles (back,
// front or left front, sleeve) in plain C++, with the same series sine and
// cosine, inverse smoothstep and rounding (counts half up with a 1e-9
// tolerance, rows and quarters half to even). Built by bench/garments/engines
// with g++ -O2.
//
// Reads one case a line from standard input:
//   profile|time jacket spi rpi ease chest hips crossBack armholeDepth upperArm sleeveToUnderarm
//     backWaistLength sizeBackWaist hipLength floor months group size4 lengthAdjust sleeveAdjust smallPockets
// (jacket, size4 and smallPockets 0 or 1; group 0 baby, 1 toddler, 2 child). "profile" answers the half
// bicep, the armhole's rows and every row interval: w rows back front sleeve; "time" drafts the case once
// and answers how long that took, in nanoseconds.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "yardstick-maths.h"

namespace {

// Flags, months and group are doubles too, so main can read the line in one go. group indexes
// kGroups, so it has to be 0, 1 or 2.
struct Case {
  double jacket, spi, rpi, ease, chest, hips, cross_back, armhole_depth, upper_arm, sleeve_to_underarm, back_waist,
      size_back_waist, hip_length, floor, months, group, size4, length_adjust, sleeve_adjust, small_pockets;
};

struct Draft {
  double Wb2;
  int armhole_rows;
  std::vector<Row> back, front, sleeve;
};

struct Group {
  double waistband, hem, cuff, band, cuff_ratio, trim, envelope_inset;
  bool pockets;
};
constexpr Group kGroups[] = {
    {1.5, 1.5, 1.5, 1, 1, 0.75, 0.75, false},
    {1.75, 1.75, 1.75, 1, 0.92, 1, 1, true},
    {2.25, 2, 2.25, 1.25, 0.88, 1.25, 1.25, true},
};

struct Style {
  double shoulder_ratio, min_drop, armhole_factor, arm_factor, min_bicep, blouse, gather, over_cuff;
};
constexpr Style kJacket{0.8, 0.4, 1.2, 1.45, 1.4, 0.5, 1.3, 1};
constexpr Style kPullover{0.86, 0.25, 1.1, 1.3, 1.25, 0.25, 1.15, 0.5};

long whole(double x) { return static_cast<long>(std::floor(x + 0.5 + 1e-9)); }
double even(double x) { return round_half_even(x); }
double quarter(double x) { return round_half_even(x / 0.25) * 0.25; }

struct Panel {
  int rows, slope;
  double y_hps, y_sp, neck_half, neck_depth;
};

Panel panel_of(int rows, int slope, double rpi, double neck_half, double depth) {
  return {rows, slope, rows / rpi, (rows - slope) / rpi, neck_half, depth};
}

struct Block {
  double E2, D2, C2, o, step, depth, y_ua;
};

// Slope rows are measured at their lower edge, so the first keeps the whole shoulder width. With
// rpi 8, 60 rows and a slope of 4, row 57 is taken at 56 / 8 = 7, which is y_sp.
double row_height(const Panel& p, int i, double rpi) {
  const double middle = (i - 0.5) / rpi;
  return middle > p.y_sp ? (i - 1) / rpi : middle;
}

// From the bottom up: straight from E2 to D2, then step taken off at once and the rest of o along
// a curve that ends at C2, then straight to neck_half, which is measured from the body's middle.
double half_width(const Block& b, const Panel& p, double neck_half, double y) {
  if (y <= b.y_ua) return b.E2 + ((b.D2 - b.E2) * y) / b.y_ua;
  if (y <= p.y_sp) {
    const double t = (y - b.y_ua) / b.depth;
    return b.D2 - b.step - (b.o - b.step) * (1 - (1 - t) * (1 - t));
  }
  return b.C2 - ((y - p.y_sp) / (p.y_hps - p.y_sp)) * (b.C2 - neck_half);
}

// The neck's half width on row i, or −1 below the neck.
double neck_half_at(const Panel& p, int i, double rpi) {
  if (i == p.rows) return p.neck_half;
  const double l = p.y_hps - (i - 0.5) / rpi;
  if (l >= p.neck_depth) return -1;
  const double t = l / p.neck_depth;
  return p.neck_half * std::sqrt(std::max(0.0, 1 - t * t));
}

struct Trial {
  double neck_half, depth, half_band;  // half_band < 0: a whole panel
};

// Starts from the rows an 18 degree slope needs over one shoulder and takes them off one at a time
// until the top row leaves 3 stitches a side in each trial; minimum stands even when that fails.
// For c_neck 10, width 5 and rpi 8 the start is 0.3249 * 2.5 * 8 = 6.498, so 6 rows.
int slope_rows(const Block& b, double c_neck, double width, int minimum, double spi, double rpi,
               const std::vector<Trial>& trials, double tan18) {
  int s = std::max(minimum, static_cast<int>(even(((tan18 * (c_neck - width)) / 2) * rpi)));
  const auto holds = [&](int rows) {
    for (const Trial& t : trials) {
      // The body's length drops out, so 60 rows serve for any. At the top row (rows - 1) / rows of
      // the slope is spent, so fewer slope rows leave a wider shoulder there: 4 leave a quarter of
      // the run from C2 to the neck, 2 leave half.
      const Panel p = panel_of(60, rows, rpi, t.neck_half, t.depth);
      const bool whole_panel = t.half_band < 0;
      const double neck = whole_panel ? p.neck_half : p.neck_half + t.half_band;
      const long c = whole((b.E2 - half_width(b, p, neck, row_height(p, p.rows, rpi))) * spi);
      const long left = whole_panel ? whole(whole(2 * b.E2 * spi) / 2.0 - p.neck_half * spi) - c
                                    : whole((b.E2 - t.half_band) * spi) - c - whole(p.neck_half * spi);
      if (left < 3) return false;
    }
    return true;
  };
  while (s > minimum && !holds(s)) s -= 1;
  return s;
}

Draft draft(const Case& in, const std::vector<double>& table) {
  const bool jacket = in.jacket != 0;
  const Style& style = jacket ? kJacket : kPullover;
  const Group& dims = kGroups[static_cast<int>(in.group)];
  const double spi = in.spi, rpi = in.rpi;
  const double degree = kPi / 180;
  const double sin18 = series_sin(18 * degree), cos18 = series_cos(18 * degree), tan18 = sin18 / cos18;
  const double D = (in.chest + in.ease) / 2;
  const double E = std::max(D, quarter((in.hips + 0.5) / 2));
  const double c_neck = quarter(std::max(style.shoulder_ratio * D, in.cross_back + 2 * style.min_drop));
  const double drop_cap = std::floor((0.16 * (in.sleeve_to_underarm + in.armhole_depth)) / 0.125) * 0.125;
  // Widens the shoulder past cross_back by up to drop_cap a side, but no further than D. With
  // cross_back 10, D 14 and drop_cap 2.5 the 2 a side wins, C is 14 and o is 0, so the armhole is
  // straight.
  const double C = in.cross_back + 2 * std::min((D - in.cross_back) / 2, drop_cap);
  const double drop = (C - in.cross_back) / 2;
  const double D2 = D / 2, E2 = E / 2, C2 = C / 2;
  const double o = D2 - C2;
  const double step = std::min((o < 1.25 ? 1 : 2) / spi, o);
  const double bn = 3 / rpi;
  const double G = in.sleeve_to_underarm + in.armhole_depth + style.blouse - drop + in.sleeve_adjust;
  const double cuff = quarter(in.upper_arm * dims.cuff_ratio);
  const double min_bicep = style.min_bicep * in.upper_arm;

  struct Try {
    int rows;
    double depth, cap_h, w, bottom;
  };
  // Goes from armhole rows to sleeve: the armhole's curve length and the cap height settle the
  // half bicep w, and the gathered bottom is held to about 1.76 w, short of the full bicep of 2 w.
  const auto try_rows = [&](int rows) {
    const double depth = rows / rpi;
    const double cap_h = std::max(3.0, even(0.1 * depth * rpi)) / rpi;
    const double arm_len = polyline_length(armhole_curve(D2, 0, step, C2, depth));
    const double w = solve_half_bicep(arm_len, cap_h, table, 1);
    const double gathered = std::max(cuff * style.gather, cuff + style.over_cuff);
    return Try{rows, depth, cap_h, w, quarter(std::min(gathered, 1.76 * w))};
  };
  const int start_rows = static_cast<int>(
      even(std::max(in.armhole_depth * style.armhole_factor, (in.upper_arm * style.arm_factor) / 2) * rpi));
  const int most = static_cast<int>(even(rpi));
  Try armhole = try_rows(start_rows);
  // Deepens the armhole a row at a time until the bicep has its minimum and the bottom is wide
  // enough to gather into the cuff. After most extra rows the last try stands even if it falls
  // short.
  for (int added = 1; added <= most; added++) {
    if (2 * armhole.w >= min_bicep && armhole.bottom >= 1.1 * cuff) break;
    armhole = try_rows(start_rows + added);
  }
  const double depth = armhole.depth;

  const double band_height = jacket ? dims.waistband : dims.hem;
  const int body_rows = static_cast<int>(
      even((in.hip_length + in.back_waist - in.size_back_waist + bn + in.length_adjust - band_height) * rpi));
  const double half_band = dims.band / 2;
  // Only the top row is measured on this block, above y_sp, so y_ua can stay 0 until the real
  // slope is known.
  const Block trial{E2, D2, C2, o, step, depth, 0};
  const auto seam = [](double half, double d) { return 2 * quarter_ellipse_length(half, d); };

  // The neck: widths and depths of the back and front, and the slope rows of each.
  double back_width, front_width, front_depth;
  int back_slope, front_slope;
  if (jacket) {
    const double k = in.size4 != 0 || in.group == 1 ? 0.5 : in.group == 0 ? 0.54 : 0.46;
    back_width = front_width = quarter(k * c_neck);
    front_depth = even(0.5 * back_width * rpi) / rpi;
    back_slope = slope_rows(trial, c_neck, back_width, 2, spi, rpi,
                            {{back_width / 2, bn, -1}, {front_width / 2 - half_band, front_depth, half_band}}, tan18);
    front_slope = back_slope;
  } else {
    // Leaves at least 1.25 or 16% of c_neck for each shoulder before rounding: 10 leaves 1.6 a
    // side, and 6.8 rounds to 6.75.
    const double n = quarter(c_neck - 2 * std::max(1.25, 0.16 * c_neck));
    const double crew_depth = std::min(even(0.5 * n * rpi), even(0.9 * depth * rpi)) / rpi;
    const double opening = seam(n / 2, bn) + seam(n / 2, crew_depth);
    // The neck seam has to reach floor at 92% of its length; from 48 months 110% will do, and
    // failing both the neck becomes an envelope. For a floor of 18, 19.6 passes strictly, 17
    // passes only from 48 months and 16 needs the envelope.
    const bool strict = 0.92 * opening >= in.floor;
    const bool stretch = !strict && in.months >= 48 && 1.1 * opening >= in.floor;
    if (strict || stretch) {
      back_width = front_width = n;
      front_depth = crew_depth;
      back_slope = std::min(slope_rows(trial, c_neck, n, 2, spi, rpi, {{n / 2, bn, -1}}, tan18),
                            slope_rows(trial, c_neck, n, 2, spi, rpi, {{n / 2, crew_depth, -1}}, tan18));
      front_slope = back_slope;
    } else {
      back_width = quarter(c_neck - 2 * dims.envelope_inset);
      front_width = quarter(0.4 * c_neck);
      const double lap = (back_width - front_width) / 2;
      const double back_seam = seam(back_width / 2, bn);
      const double lap_seam = (2 * lap) / cos18;
      // Deepens the front from 0.28 to 0.5 of c_neck, no further than the armhole's depth, until
      // the seams and laps stretched by 5% clear floor with 0.1 to spare. If none does, the last
      // try is kept.
      for (int k = 0; k < 23; k++) {
        front_depth = std::min(even((0.28 + 0.01 * k) * c_neck * rpi), even(depth * rpi)) / rpi;
        const double front_seam = seam(front_width / 2, front_depth) + lap_seam;
        if (1.05 * (front_seam + back_seam) >= in.floor + 0.1) break;
      }
      back_slope = slope_rows(trial, c_neck, back_width, 1, spi, rpi, {{back_width / 2, bn, -1}}, tan18);
      front_slope = slope_rows(trial, c_neck, front_width, 2, spi, rpi, {{front_width / 2, front_depth, -1}}, tan18);
    }
  }
  const Panel back = panel_of(body_rows, back_slope, rpi, back_width / 2, bn);
  // An envelope front can have a different number of slope rows from its back. The difference goes
  // into its length, so y_sp is at the same height on both and the one Block below fits both
  // panels.
  const Panel front =
      jacket ? panel_of(body_rows, front_slope, rpi, front_width / 2 - half_band, front_depth)
             : panel_of(body_rows - back_slope + front_slope, front_slope, rpi, front_width / 2, front_depth);
  const Block b{E2, D2, C2, o, step, depth, back.y_sp - depth};

  Draft out{armhole.w, armhole.rows, {}, {}, {}};
  const long full_base = whole(2 * E2 * spi);
  const auto full = [&](const Panel& p) {
    std::vector<Row> rows;
    for (int i = 1; i <= p.rows; i++) {
      const long c = whole((E2 - half_width(b, p, p.neck_half, row_height(p, i, rpi))) * spi);
      const double neck = neck_half_at(p, i, rpi);
      if (neck < 0) {
        rows.push_back({{c, full_base - c}});
      } else {
        // The right half mirrors k rather than rounding anew, so both shoulders match even when
        // full_base is odd: 91 with a neck of 15 stitches a side gives k = 31 and a right start of
        // 60.
        const long k = whole(full_base / 2.0 - neck * spi);
        rows.push_back({{c, k}, {full_base - k, full_base - c}});
      }
    }
    return rows;
  };
  out.back = full(back);
  if (jacket) {
    // The pocket slit, when the group has pockets or small ones are asked for.
    int first = 1, last = 0;
    double bottom_x = 0, top_x = 0;
    const bool small = in.small_pockets != 0;
    if (dims.pockets || small) {
      const double top_y = b.y_ua - 0.5;
      const double length = std::min(even(0.27 * D * 2) / 2, std::floor((2 * (top_y - 1)) / cos18) / 2);
      // A slit that comes out too short is left out: first stays above last, so no row below is
      // split.
      if (length >= (small ? 1 / rpi : 3)) {
        const double c = 0.45 * (E2 - half_band);
        bottom_x = c + (length / 2) * sin18;
        top_x = c - (length / 2) * sin18;
        first = static_cast<int>(even((top_y - length * cos18) * rpi)) + 1;
        last = static_cast<int>(even(top_y * rpi));
      }
    }
    const long base = whole((E2 - half_band) * spi);
    for (int i = 1; i <= front.rows; i++) {
      // Stitch 0 is the front's edge, half a band from the body's middle, so half_band is added
      // back before the width is measured.
      const long end =
          base - whole((E2 - half_width(b, front, front.neck_half + half_band, row_height(front, i, rpi))) * spi);
      const double neck = neck_half_at(front, i, rpi);
      const long start = neck < 0 ? 0 : whole(neck * spi);
      if (i >= first && i <= last) {
        // Taken at the row's middle: over 10 rows the split moves from 0.05 to 0.95 of the slant.
        // The two intervals meet at s, so no stitch is lost.
        const double along = (i - first + 0.5) / (last - first + 1);
        const long s = whole((bottom_x + (top_x - bottom_x) * along) * spi);
        out.front.push_back({{start, s}, {s, end}});
      } else {
        out.front.push_back({{start, end}});
      }
    }
  } else {
    out.front = full(front);
  }

  const int sleeve_rows = static_cast<int>(even((G - dims.cuff) * rpi));
  const double y_u = sleeve_rows / rpi - armhole.cap_h;
  // The sleeve reaches its full width this far below the cap and runs straight from there. For a
  // y_u under 5 it is 30% of y_u, which keeps full_to above zero on a short sleeve.
  const double reserve = std::min(1.5, 0.3 * y_u);
  const double w = armhole.w, f = 0.25 * w, bottom = armhole.bottom;
  const long sleeve_base = whole(bottom * spi);
  for (int r = 1; r <= sleeve_rows; r++) {
    const double y = (r - 0.5) / rpi;
    const double full_to = y_u - reserve;
    const double half = y <= full_to ? bottom / 2 + ((w - bottom / 2) * y) / full_to
                        : y <= y_u   ? w
                                     : w - smoothstep_inverse(std::min(1.0, (y - y_u) / armhole.cap_h)) * (w - f);
    // c goes negative where the sleeve is wider than its bottom. With bottom 8, half 6 and spi 5
    // it is -10, and the row runs from -10 to 50 over a base of 40.
    const long c = whole((bottom / 2 - half) * spi);
    out.sleeve.push_back({{c, sleeve_base - c}});
  }
  return out;
}

}  // namespace

int main() {
  return serve(
      [](std::istringstream& words) {
        Case in{};
        words >> in.jacket >> in.spi >> in.rpi >> in.ease >> in.chest >> in.hips >> in.cross_back >> in.armhole_depth >>
            in.upper_arm >> in.sleeve_to_underarm >> in.back_waist >> in.size_back_waist >> in.hip_length >> in.floor >>
            in.months >> in.group >> in.size4 >> in.length_adjust >> in.sleeve_adjust >> in.small_pockets;
        return in;
      },
      draft, armhole_and_profiles<Draft>);
}
