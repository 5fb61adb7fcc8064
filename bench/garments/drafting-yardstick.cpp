// The drafting bench's yardstick: the men's varsity jacket's geometry and
// row profiles (back, left and right front, sleeve) in plain C++, with the
// same series sine and cosine, the same inverse smoothstep and the same
// rounding, half to even; and the women's, its armhole deepened a row at a
// time until the bicep has room and its counts rounded halves up. Built by
// bench/garments/drafting with g++ -O2.
//
// Reads one case a line from standard input:
//   profile|time spi rpi D E C A J G H L armholeDepthVertical sleeveBottom slopeRows frontNeckRows
//     womens pocketBottom armholeStartRows minimumBicep
// (womens 0 for the men's jacket, whose last two figures are not read; 1 for
// the women's, whose armhole depth vertical is not read)
// "profile" answers the half bicep and every row interval on one line:
//   Wb2 back front_left front_right sleeve, each profile's rows split by ';'
//   and a row's intervals written a-b,c-d; "time" drafts the case once and
//   answers how long that took, in nanoseconds.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "yardstick-maths.h"

namespace {

struct Case {
  double spi, rpi, D, E, C, A, J, G, H, L, ahdv, sleeve_bottom, slope_rows, front_neck_rows;
  double womens, pocket_bottom, armhole_start_rows, minimum_bicep;
};

struct Draft {
  double Wb2;
  std::vector<Row> back, front_left, front_right, sleeve;
};

double round_half_up(double x) { return std::floor(x + 0.5); }

Draft draft(const Case& in, const std::vector<double>& table) {
  const bool womens = in.womens != 0;
  const auto round = [womens](double x) { return womens ? round_half_up(x) : round_half_even(x); };
  const double rpi = in.rpi, spi = in.spi;
  const double body_rows = round((in.J - 2.5) * rpi);
  const double sleeve_rows = round((in.G - in.H) * rpi);
  const double y_hps = body_rows / rpi;
  const double y_sp = (body_rows - in.slope_rows) / rpi;
  const double bn = 3 / rpi;
  const double fn = in.front_neck_rows / rpi;
  const double D2 = in.D / 2, E2 = in.E / 2, C2 = in.C / 2, A2 = in.A / 2;
  const double o = D2 - C2;
  const double step_sts = o >= 1.5 ? 2 : 1;
  const double step = std::min(step_sts / spi, o);

  double y_ua, ahd, cap_h, Wb2;
  if (womens) {
    // One row deeper at a time, at most 3 in worth, until the bicep reaches its minimum.
    const double most = round_half_up(3 * rpi);
    for (double added = 0;; added++) {
      ahd = (in.armhole_start_rows + added) / rpi;
      y_ua = y_sp - ahd;
      cap_h = std::max(1.0, round_half_up(0.1 * ahd * rpi)) / rpi;
      Wb2 = solve_half_bicep(polyline_length(armhole_curve(D2, y_ua, step, C2, ahd)), cap_h, table);
      if (2 * Wb2 >= in.minimum_bicep || added >= most) break;
    }
  } else {
    const double ahd_rows = round_half_even(in.ahdv * rpi);
    y_ua = (body_rows - in.slope_rows - ahd_rows) / rpi;
    ahd = ahd_rows / rpi;
    cap_h = round_half_even(0.1 * in.ahdv * rpi) / rpi;
    Wb2 = solve_half_bicep(polyline_length(armhole_curve(D2, y_ua, step, C2, ahd)), cap_h, table);
  }
  const double f = 0.25 * Wb2;
  const double y_top = sleeve_rows / rpi;
  const double y_u = y_top - cap_h;
  const double SB2 = in.sleeve_bottom / 2;

  const double Wf_hem = E2 - 0.625;
  const double angle = 18 * (kPi / 180);
  const double centre = 0.45 * Wf_hem;
  const Point slit_bottom{centre + (in.L / 2) * series_sin(angle), in.pocket_bottom};
  const Point slit_top{centre - (in.L / 2) * series_sin(angle), in.pocket_bottom + in.L * series_cos(angle)};

  const auto body_half = [&](double y) {
    if (y <= y_ua) return E2 + (D2 - E2) * std::min(1.0, y / std::max(y_ua - 1, 1e-6));
    if (y <= y_sp) {
      const double r = (y - y_ua) / ahd;
      return D2 - step - (o - step) * (1 - (1 - r) * (1 - r));
    }
    return C2 - ((y - y_sp) / (y_hps - y_sp)) * (C2 - A2);
  };
  const auto row_height = [&](int n) {
    const double middle = (n - 0.5) / rpi;
    return middle > y_sp ? (n - 1) / rpi : middle;
  };
  // A neckline's half width, or a negative value below it.
  const auto neck_half = [&](double half, double depth, double y) {
    const double below = y_hps - y;
    if (below >= depth) return -1.0;
    const double t = below / depth;
    return half * std::sqrt(std::max(0.0, 1 - t * t));
  };
  const auto sleeve_half = [&](double y) {
    if (y <= y_u) return SB2 + (Wb2 - SB2) * std::min(1.0, y / std::max(y_u - 1.5, 1e-6));
    return Wb2 - smoothstep_inverse(std::min(1.0, (y - y_u) / cap_h)) * (Wb2 - f);
  };

  Draft out{Wb2, {}, {}, {}, {}};
  const auto whole = [&round](double x) { return static_cast<long>(round(x)); };
  const long back_base = whole(2 * E2 * spi);
  const long front_base = whole(Wf_hem * spi);
  const long first = whole(slit_bottom.y * rpi) + 1, last = whole(slit_top.y * rpi);
  for (int n = 1; n <= body_rows; n++) {
    const double half = body_half(row_height(n));
    const long inset = whole((E2 - half) * spi);
    const double neck = neck_half(A2, bn, (n - 0.5) / rpi);
    if (neck < 0) {
      out.back.push_back({{inset, back_base - inset}});
    } else {
      const long k = whole(back_base / 2.0 - neck * spi);
      out.back.push_back({{inset, k}, {back_base - k, back_base - inset}});
    }
    const long side_end = front_base - whole((Wf_hem - (half - 0.625)) * spi);
    const double front_neck = neck_half(A2 - 0.625, fn, (n - 0.5) / rpi);
    const long start = front_neck < 0 ? 0 : whole(front_neck * spi);
    Row row;
    if (n >= first && n <= last) {
      const double e = (n - first + 0.5) / (last - first + 1);
      const long split = whole((slit_bottom.x + (slit_top.x - slit_bottom.x) * e) * spi);
      row = {{start, split}, {split, side_end}};
    } else {
      row = {{start, side_end}};
    }
    Row mirrored;
    for (auto it = row.rbegin(); it != row.rend(); ++it)
      mirrored.push_back({front_base - it->second, front_base - it->first});
    out.front_left.push_back(row);
    out.front_right.push_back(mirrored);
  }
  const long sleeve_base = whole(2 * SB2 * spi);
  for (int n = 1; n <= sleeve_rows; n++) {
    const long inset = whole((SB2 - sleeve_half((n - 0.5) / rpi)) * spi);
    out.sleeve.push_back({{inset, sleeve_base - inset}});
  }
  return out;
}

}  // namespace

int main() {
  return serve(
      [](std::istringstream& words) {
        Case in{};
        words >> in.spi >> in.rpi >> in.D >> in.E >> in.C >> in.A >> in.J >> in.G >> in.H >> in.L >> in.ahdv >>
            in.sleeve_bottom >> in.slope_rows >> in.front_neck_rows >> in.womens >> in.pocket_bottom >>
            in.armhole_start_rows >> in.minimum_bicep;
        return in;
      },
      draft,
      [](const Draft& d) {
        return rows_text(d.back) + ' ' + rows_text(d.front_left) + ' ' + rows_text(d.front_right) + ' ' +
               rows_text(d.sleeve);
      });
}
