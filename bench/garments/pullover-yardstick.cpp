// The pullover bench's yardstick: the men's pullover's geometry (the
// dropped shoulder, the armhole deepened until the sleeve has room, the cap
// balanced against it) and its row profiles (back, front, sleeve) in plain
// C++, with the same series sine and cosine, the same inverse smoothstep and
// the same rounding, half up. Built by bench/garments/pullover with g++ -O2.
//
// Reads one case a line from standard input:
//   profile|time spi rpi ribSpi chest crossBack neckToWrist armholeDepth upperArm A J frontNeckRows cuff
// "profile" answers the half bicep, the armhole's rows and every row
// interval on one line: Wb2 rows back front sleeve, each profile's rows
// split by ';' and a row's intervals written a-b,c-d; "time" drafts the case
// once and answers how long that took, in nanoseconds.
#include <algorithm>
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
  double spi, rpi, rib_spi, chest, cross_back, neck_to_wrist, armhole_depth, upper_arm, A, J, front_neck_rows, cuff;
};

struct Draft {
  double Wb2;
  int armhole_rows;
  std::vector<Row> back, front, sleeve;
};

double round_half_up(double x) { return std::floor(x + 0.5); }

struct Armhole {
  double depth, y_ua, arm_len, cap_h, Wb2;
};

Draft draft(const Case& in, const std::vector<double>& table) {
  const double rpi = in.rpi, spi = in.spi;
  const double circ = in.chest + 3;
  const double D = circ / 4, E = D;
  const double room = (2 * D - in.cross_back) / 2;
  const double drop_cap = std::floor((0.16 * (in.neck_to_wrist - in.cross_back / 2)) / 0.125) * 0.125;
  const double C = in.cross_back + 2 * std::min(room, drop_cap);
  const double C2 = C / 2, A2 = in.A / 2;
  const double o = D - C2;
  const double hem_h = 10 / in.rib_spi, cuff_h = 10 / in.rib_spi;
  const double body_rows = round_half_up((in.J - hem_h) * rpi);
  const double angle = 17 * (kPi / 180);
  const double slope_rows =
      std::min(round_half_up((in.cross_back / 2 - A2) * (series_sin(angle) / series_cos(angle)) * rpi),
               std::floor(((C2 - A2) * spi) / 3));
  const double y_hps = body_rows / rpi;
  const double y_sp = (body_rows - slope_rows) / rpi;
  const double bn = 3 / rpi, fn = in.front_neck_rows / rpi;
  const double step = o <= 0 ? 0 : std::min(std::max(1.0, std::min(o >= 2 ? 3.0 : 2.0, std::trunc(o * spi))) / spi, o);

  const auto armhole_at = [&](int rows) {
    const double depth = rows / rpi;
    const double y_ua = y_sp - depth;
    const double arm_len = polyline_length(armhole_curve(D, y_ua, step, C2, depth));
    const double cap_h = round_half_up(0.1 * depth * rpi) / rpi;
    return Armhole{depth, y_ua, arm_len, cap_h, solve_half_bicep(arm_len, cap_h, table)};
  };
  const int start_rows = static_cast<int>(round_half_up((in.armhole_depth + 0.5) * rpi));
  const int most = static_cast<int>(round_half_up(3 * rpi));
  int added = 0;
  Armhole armhole = armhole_at(start_rows);
  while (2 * armhole.Wb2 < in.upper_arm + 4 && added < most) armhole = armhole_at(start_rows + ++added);

  const double Wb2 = armhole.Wb2, f = 0.25 * Wb2;
  const double SB2 = (round_half_even(in.cuff / 0.85 / 0.25) * 0.25) / 2;
  const double sleeve_rows = round_half_up((in.neck_to_wrist + 0.5 - C2 - cuff_h) * rpi);
  const double y_u = sleeve_rows / rpi - armhole.cap_h;

  const auto body_half = [&](double y) {
    if (y <= armhole.y_ua) return E;
    if (y <= y_sp) {
      const double t = (y - armhole.y_ua) / armhole.depth;
      return D - step - (o - step) * (1 - (1 - t) * (1 - t));
    }
    return C2 - ((y - y_sp) / (y_hps - y_sp)) * (C2 - A2);
  };
  const auto whole = [](double x) { return static_cast<long>(round_half_up(x)); };
  const long base = whole(2 * E * spi);
  const auto panel = [&](double depth) {
    std::vector<Row> rows;
    for (int i = 1; i <= body_rows; i++) {
      const double middle = (i - 0.5) / rpi;
      const long c = whole((E - body_half(middle > y_sp ? (i - 1) / rpi : middle)) * spi);
      double neck = -1;
      const double l = y_hps - middle;
      if (i == body_rows) {
        neck = A2;
      } else if (l < depth) {
        const double t = l / depth;
        neck = A2 * std::sqrt(std::max(0.0, 1 - t * t));
      }
      if (neck < 0) {
        rows.push_back({{c, base - c}});
      } else {
        const long k = whole(base / 2.0 - neck * spi);
        rows.push_back({{c, k}, {base - k, base - c}});
      }
    }
    return rows;
  };
  Draft out{Wb2, start_rows + added, panel(bn), panel(fn), {}};
  const long sleeve_base = whole(2 * SB2 * spi);
  for (int r = 1; r <= sleeve_rows; r++) {
    const double y = (r - 0.5) / rpi;
    const double w = y <= y_u ? SB2 + ((Wb2 - SB2) * y) / y_u
                              : Wb2 - smoothstep_inverse(std::min(1.0, (y - y_u) / armhole.cap_h)) * (Wb2 - f);
    const long c = whole((SB2 - w) * spi);
    out.sleeve.push_back({{c, sleeve_base - c}});
  }
  return out;
}

}  // namespace

int main() {
  return serve(
      [](std::istringstream& words) {
        Case in{};
        words >> in.spi >> in.rpi >> in.rib_spi >> in.chest >> in.cross_back >> in.neck_to_wrist >> in.armhole_depth >>
            in.upper_arm >> in.A >> in.J >> in.front_neck_rows >> in.cuff;
        return in;
      },
      draft, armhole_and_profiles<Draft>);
}
