import { INK_COLORS } from "../../../core/ink";
import type { PrintTarget } from "../../../core/target";
import { drawTextRun } from "../../../text/print-text";
import { placeSizeLineLabels, SIZE_LINE_LAYOUT, type LineSegment } from "../size-lines";
import { clipSegment } from "./geometry";
import type { TileFrame } from "./grid-lines";

/**
 * Each size's outline clipped to the tile, every piece white and wider
 * first so it stands out on any colour, then black with the size's dash;
 * with label room reserved on both sides of the frame, the labels and their
 * leaders beside or under the grid.
 */
export function drawSizeOutlines(target: PrintTarget, frame: TileFrame): void {
  const { doc, tile, x0, y0, gridW, gridH, cw, ch, compact } = frame;
  const lines = doc.sizeLines;
  if (!lines || lines.length === 0) return;
  const [left, top, right, bottom] = [tile.col, tile.row, tile.col + tile.cols, tile.row + tile.rows];
  const drawn = lines.map((line) => ({
    ...line,
    segments: line.segments.flatMap((s): LineSegment[] => {
      const c = clipSegment(s[0], s[1], s[2], s[3], left, top, right, bottom);
      if (!c || (c[0] === c[2] && c[1] === c[3])) return [];
      return [[x0 + (c[0] - left) * cw, y0 + (c[1] - top) * ch, x0 + (c[2] - left) * cw, y0 + (c[3] - top) * ch]];
    }),
  }));
  for (const line of drawn)
    for (const s of line.segments) {
      target.line(s[0], s[1], s[2], s[3], INK_COLORS.white, line.width + 0.8);
      target.line(s[0], s[1], s[2], s[3], INK_COLORS.black, line.width, line.dash);
    }
  const { chart } = doc;
  if (!chart.sizeLabelGutter || !chart.sizeLabelBottom) return;
  const { labels } = placeSizeLineLabels(drawn, doc.fonts, {
    x: x0,
    y: y0,
    w: gridW,
    h: gridH,
    rightRoom: chart.sizeLabelGutter,
    bottomRoom: chart.sizeLabelBottom,
    labelX: chart.area.x,
    labelWidth: chart.area.w,
    labelHeight: chart.area.h,
    rightNumbers: compact ? 0 : chart.rowGutter,
    bottomNumbers: compact ? 0 : chart.colGutter + (chart.startMark === "bottom" ? 20 : 0),
  });
  const L = SIZE_LINE_LAYOUT;
  for (const label of labels) {
    for (let i = 1; i < label.leader.length; i++) {
      const [a, b] = [label.leader[i - 1], label.leader[i]];
      target.line(a[0], a[1], b[0], b[1], INK_COLORS.black, 0.4);
    }
    label.texts.forEach((text, i) =>
      drawTextRun(
        target,
        doc.fonts,
        text,
        label.x,
        label.y + L.labelSize + i * L.labelLeading,
        "sansBold",
        L.labelSize,
        INK_COLORS.black,
      ),
    );
  }
}
