// What the garment drafting yardsticks share: the series sine and cosine,
// the split cube and the inverse smoothstep, the rounding half to even, and
// the polylines of the curves, the armhole curve and
// the half bicep solved for a cap, and the row intervals as text, each as
// the interface computes it; and the loop that answers the bench.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kSegments = 200;
constexpr double kPi = 3.14159265358979323846;

double round_half_even(double x) {
  if (!std::isfinite(x)) return x;
  const double floor = std::floor(x);
  const double rest = x - floor;
  if (rest < 0.5) return floor;
  if (rest > 0.5) return floor + 1;
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

double series_sin(double x) {
  const double x2 = x * x;
  double s = 1;
  for (int k = 25; k >= 3; k -= 2) s = 1 - (x2 / (k * (k - 1))) * s;
  return x * s;
}

double series_cos(double x) {
  const double x2 = x * x;
  double c = 1;
  for (int k = 26; k >= 2; k -= 2) c = 1 - (x2 / (k * (k - 1))) * c;
  return c;
}

// x³ as split products and their rounding errors (Dekker).
void exact_product(double a, double b, double& product, double& error) {
  constexpr double kSplit = 134217729;
  product = a * b;
  const double ca = kSplit * a;
  const double a_high = ca - (ca - a);
  const double a_low = a - a_high;
  const double cb = kSplit * b;
  const double b_high = cb - (cb - b);
  const double b_low = b - b_high;
  error = a_high * b_high - product + a_high * b_low + a_low * b_high + a_low * b_low;
}

double split_cube(double x) {
  double square, square_error, cube, cube_error;
  exact_product(x, x, square, square_error);
  exact_product(square, x, cube, cube_error);
  return cube + (cube_error + square_error * x);
}

double smoothstep_inverse(double y) {
  double lo = 0, hi = 1;
  for (int i = 0; i < 60; i++) {
    const double mid = (lo + hi) / 2;
    if (3 * mid * mid - 2 * split_cube(mid) < y)
      lo = mid;
    else
      hi = mid;
  }
  return (lo + hi) / 2;
}

struct Point {
  double x, y;
};

double segment(const Point& a, const Point& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

double polyline_length(const std::vector<Point>& points) {
  double length = 0;
  for (size_t i = 1; i < points.size(); i++) length += segment(points[i - 1], points[i]);
  return length;
}

// The armhole from the underarm (half_width, y_ua), its step in, then 200
// points up to (half_shoulder, y_ua + depth).
std::vector<Point> armhole_curve(double half_width, double y_ua, double step, double half_shoulder, double depth) {
  std::vector<Point> arm{{half_width, y_ua}};
  if (step > 0) arm.push_back({half_width - step, y_ua});
  for (int k = 1; k <= kSegments; k++) {
    const double c = static_cast<double>(k) / kSegments;
    arm.push_back(
        {half_width - step - (half_width - half_shoulder - step) * (1 - (1 - c) * (1 - c)), y_ua + c * depth});
  }
  return arm;
}

// The length of the quarter ellipse of half width a and depth b: 61 points
// (a sin θ, −b cos θ) for θ = (π / 2) i / 60.
double quarter_ellipse_length(double a, double b) {
  double length = 0;
  Point last{0, -b};
  for (int i = 1; i <= 60; i++) {
    const double theta = ((kPi / 2) * i) / 60;
    const Point next{a * series_sin(theta), -b * series_cos(theta)};
    length += segment(last, next);
    last = next;
  }
  return length;
}

// The half bicep (lo to 30 in, 80 halvings; lo is 2 unless said) whose half
// cap seam, the cap's curve of height cap_h from the inverse smoothstep
// table and a quarter of the bicep's flat top, is as long as half_seam.
double solve_half_bicep(double half_seam, double cap_h, const std::vector<double>& table, double lo = 2) {
  double hi = 30;
  for (int i = 0; i < 80; i++) {
    const double a = (lo + hi) / 2;
    const double inward = (1 - 0.25) * a;
    double length = 0, x = a, y = 0;
    for (int k = 1; k <= kSegments; k++) {
      const double nx = a - table[k] * inward, ny = (static_cast<double>(k) / kSegments) * cap_h;
      const double dx = nx - x, dy = ny - y;
      length += std::sqrt(dx * dx + dy * dy);
      x = nx;
      y = ny;
    }
    if (length + 0.25 * a < half_seam)
      lo = a;
    else
      hi = a;
  }
  return (lo + hi) / 2;
}

// A row's stitch intervals [start, end).
using Row = std::vector<std::pair<long, long>>;

// Every row interval of a profile: rows split by ';', a row's intervals written a-b,c-d.
std::string rows_text(const std::vector<Row>& rows) {
  std::string text;
  for (size_t r = 0; r < rows.size(); r++) {
    if (r > 0) text += ';';
    for (size_t i = 0; i < rows[r].size(); i++) {
      if (i > 0) text += ',';
      text += std::to_string(rows[r][i].first) + '-' + std::to_string(rows[r][i].second);
    }
  }
  return text;
}

// The armhole's rows and the back's, front's and sleeve's row intervals, as a garment's "profile" answers them.
template <typename Draft>
std::string armhole_and_profiles(const Draft& d) {
  return std::to_string(d.armhole_rows) + ' ' + rows_text(d.back) + ' ' + rows_text(d.front) + ' ' +
         rows_text(d.sleeve);
}

// Every digit a double holds, as the yardsticks write their figures ("%.17g").
std::string exact(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}

/**
 * Answers the bench line by line on standard input: "<ask> <case>" with
 * `answer` of the draft, anything else with the nanoseconds one draft took.
 * `read` takes a case's figures from the rest of the line, `make` drafts it.
 * The exit status hangs on `kept` of each timed draft (a size of it), so
 * that the compiler keeps the drafts.
 */
template <typename Read, typename Make, typename Answer, typename Kept>
int serve(const std::string& ask, Read read, Make make, Answer answer, Kept kept) {
  std::string line;
  long checksum = 0;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    const auto in = read(words);
    if (command == ask) {
      std::cout << answer(make(in)) << std::endl;
    } else {
      const auto start = std::chrono::steady_clock::now();
      const auto d = make(in);
      const auto ns =
          std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
      checksum += static_cast<long>(kept(d));
      std::cout << ns << std::endl;
    }
  }
  return checksum < 0 ? 1 : 0;
}

/**
 * The drafting yardsticks' bench: "profile <case>" with the draft's half
 * bicep (17 digits) and `profile_text` of the draft, anything else with the
 * nanoseconds one draft took; `make` drafts a case with the inverse
 * smoothstep's table.
 */
template <typename Read, typename Make, typename Text>
int serve(Read read, Make make, Text profile_text) {
  std::vector<double> table;
  for (int k = 0; k <= kSegments; k++) table.push_back(smoothstep_inverse(static_cast<double>(k) / kSegments));
  return serve(
      "profile", read, [&](const auto& in) { return make(in, table); },
      [&](const auto& d) { return exact(d.Wb2) + ' ' + profile_text(d); },
      [](const auto& d) { return d.back.size() + d.sleeve.size(); });
}

}  // namespace
