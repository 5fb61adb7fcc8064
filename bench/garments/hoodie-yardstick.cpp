// The hoodie bench's yardstick: the zip hoodie's block (body, raglan and the
// sleeve whose raglan edge is as long as the body's), its row profiles (back,
// left front, sleeve) and the block-letter layout of its four lettering areas
// in plain C++, with the same rounding, half to even. Built by
// bench/garments/hoodie with g++ -O2.
//
// Reads one case a line from standard input:
//   profile|time spi rpi chest hips armholeDepth upperArm neckToWrist backWaistLength neckWidth cuff
//                lengthAdjust sleeveAdjust (width height text) x 4
// a text written with '_' for each blank and '-' when empty. "profile"
// answers the half bicep, then the back, front and sleeve rows and the cells
// of every letter patch (rows bottom first split by ';', F fill, O outline,
// '.' empty), each split by a blank; "time" drafts the case once and answers
// how long that took, in nanoseconds.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "yardstick-maths.h"

namespace {

struct Area {
  double width, height;
  std::string text;
};

struct Case {
  double spi, rpi, chest, hips, armhole_depth, upper_arm, neck_to_wrist, back_waist, neck_width, cuff, length_adjust,
      sleeve_adjust;
  Area areas[4];
};

struct Draft {
  double Wb2;
  std::vector<Row> back, front, sleeve;
  std::vector<std::string> letters;
};

const std::map<char, const char*> kGlyphs = {
    {'A', "01110110111101111111110111101111011"}, {'B', "11110110111101111110110111101111110"},
    {'C', "01111110001100011000110001100001111"}, {'D', "11110110111101111011110111101111110"},
    {'E', "11111110001100011110110001100011111"}, {'F', "11111110001100011110110001100011000"},
    {'G', "01111110001100011011110011101101110"}, {'H', "11011110111101111111110111101111011"},
    {'I', "11111001000010000100001000010011111"}, {'J', "01111000110001100011110111101101110"},
    {'K', "11011110101110011100110101101111011"}, {'L', "11000110001100011000110001100011111"},
    {'M', "11011111111111110101101011000110001"}, {'N', "11001111011110110111101111001110011"},
    {'O', "01110110111101111011110111101101110"}, {'P', "11110110111101111110110001100011000"},
    {'Q', "01110110111101111011111110111000011"}, {'R', "11110110111101111110111001101011011"},
    {'S', "01111110001100001110000110001111110"}, {'T', "11111001000010000100001000010000100"},
    {'U', "11011110111101111011110111101101110"}, {'V', "11011110111101111011010100101000100"},
    {'W', "10001100011000110101101011101101010"}, {'X', "11011110110101000100010101101111011"},
    {'Y', "11011110110101000100001000010000100"}, {'Z', "11111000110011000100011001100011111"},
    {'0', "01110110111111111111110111101101110"}, {'1', "00100011000010000100001000010001110"},
    {'2', "11110000110001101110110001100011111"}, {'3', "11110000110001101110000110001111110"},
    {'4', "11011110111101111111000110001100011"}, {'5', "11111110001100011110000110001111110"},
    {'6', "01111110001100011110110111101101110"}, {'7', "11111000110001000100001000110001100"},
    {'8', "01110110111101101110110111101101110"}, {'9', "01110110111101101111000110001111110"},
};

// One letter's patch at scale p: the glyph with a cell of margin, its outline, from its first stitch.
std::string letter_cells(char c, long p) {
  const char* glyph = kGlyphs.at(c);
  const long cols = 5 * p + 2, rows = 7 * p + 2;
  const auto filled = [&](long top, long col) {
    const long gr = top - 1, gc = col - 1;
    if (gr < 0 || gc < 0 || gr >= 7 * p || gc >= 5 * p) return false;
    return glyph[(gr / p) * 5 + gc / p] == '1';
  };
  std::vector<std::string> grid(rows, std::string(cols, '.'));
  long first = cols, last = 0;
  for (long r = 0; r < rows; r++) {
    const long top = rows - 1 - r;
    for (long col = 0; col < cols; col++) {
      char cell = '.';
      if (filled(top, col)) {
        cell = 'F';
      } else {
        for (long dr = -1; dr <= 1 && cell == '.'; dr++)
          for (long dc = -1; dc <= 1; dc++)
            if (filled(top + dr, col + dc)) cell = 'O';
      }
      grid[r][col] = cell;
      if (cell != '.') first = std::min(first, col), last = std::max(last, col + 1);
    }
  }
  std::string text;
  for (long r = 0; r < rows; r++) {
    if (r > 0) text += ';';
    text += grid[r].substr(first, last - first);
  }
  return text;
}

Draft draft(const Case& in, const std::vector<double>&) {
  const double spi = in.spi, rpi = in.rpi;
  const double W = (std::max(in.chest, in.hips) + 6) / 2;
  const double height = in.back_waist + 8 + in.length_adjust - 2.5;
  const double depth = in.armhole_depth + 0.75;
  const double run = (W - in.neck_width) / 2;
  const double seam = std::sqrt(depth * depth + run * run);
  const double bicep = in.upper_arm + 3, b = (bicep - 4) / 2;
  const double cap = std::sqrt(seam * seam - b * b);
  const double underarm = in.neck_to_wrist - in.neck_width / 2 + in.sleeve_adjust - cap - 5.5;
  const auto whole = [](double x) { return static_cast<long>(round_half_even(x)); };

  Draft out{bicep / 2, {}, {}, {}, {}};
  const long rows = whole(height * rpi), start = whole((height - depth) * rpi);
  const long s = 2 * whole(W * spi / 2), c = 2 * whole(in.neck_width * spi / 2);
  for (long t = 0; t < rows; t++) {
    const double f = std::max(0.0, static_cast<double>(t + 1 - start) / (rows - start));
    const long r = whole((s - c) * f / 2);
    out.back.push_back({{r, s - r}});
    out.front.push_back({{0, s - r - s / 2}});
  }
  const long sleeve_rows = whole((underarm + cap) * rpi), u = whole(underarm * rpi);
  const long bottom = whole((in.cuff + 2) * spi), y = whole(bicep * spi), x = whole(4 * spi);
  for (long t = 0; t < sleeve_rows; t++) {
    const long n = t + 1 <= u ? whole(bottom + (y - bottom) * static_cast<double>(t) / (u - 1))
                              : whole(y - (y - x) * static_cast<double>(t + 1 - u) / (sleeve_rows - u));
    const long from = static_cast<long>(std::floor((y - n) / 2.0));
    out.sleeve.push_back({{from, from + n}});
  }

  for (const Area& area : in.areas) {
    const long cols = static_cast<long>(std::floor(area.width * spi + 1e-9));
    const long high = static_cast<long>(std::floor(area.height * rpi + 1e-9));
    const long n = static_cast<long>(area.text.size());
    if (n == 0) continue;
    const long p = std::min(static_cast<long>(std::floor(static_cast<double>(cols - 3 * n + 1) / (5 * n))),
                            static_cast<long>(std::floor((high - 2) / 7.0)));
    for (char ch : area.text)
      if (ch != ' ') out.letters.push_back(letter_cells(static_cast<char>(std::toupper(ch)), p));
  }
  return out;
}

}  // namespace

int main() {
  return serve(
      [](std::istringstream& words) {
        Case in{};
        words >> in.spi >> in.rpi >> in.chest >> in.hips >> in.armhole_depth >> in.upper_arm >> in.neck_to_wrist >>
            in.back_waist >> in.neck_width >> in.cuff >> in.length_adjust >> in.sleeve_adjust;
        for (Area& area : in.areas) {
          words >> area.width >> area.height >> area.text;
          if (area.text == "-") area.text.clear();
          std::replace(area.text.begin(), area.text.end(), '_', ' ');
        }
        return in;
      },
      draft,
      [](const Draft& d) {
        std::string text = rows_text(d.back) + ' ' + rows_text(d.front) + ' ' + rows_text(d.sleeve);
        for (const std::string& letter : d.letters) text += ' ' + letter;
        return text;
      });
}
