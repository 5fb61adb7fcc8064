/**
 * The lines branch of the conversion: a one-colour line chart from an edge
 * mask. The picture itself only says which cells are opaque; the line cells
 * come from the edge mask. Key 1 is the line colour (when there are line
 * cells), a background fill takes the next key.
 */
import type { Rgb } from "../../base/vocabulary";
import { lassoOutsideCells } from "../masks/lasso";
import { cropToPixels } from "../picture/geometry";
import { sampleArea } from "../picture/sample";
import { applyTone } from "../picture/tone";
import type { RgbaPicture } from "../types";
import { relay, type ConversionSteps } from "../convert/progress";
import type { ConversionResult, ConvertedColor } from "../convert/result";
import type { ConversionSettings, CroppedSettings } from "../convert/settings";
import { linesFromEdges } from "./line-cells";

/** Whether the chart's craft joins line steps at corners whatever the setting (c2c tiles meet at corners). */
const diagonalsFor = (s: ConversionSettings) => (s.craft === "c2c" ? "corner" : (s.lines?.diagonals ?? "connect"));

/** The effective line options of a lines-mode conversion (c2c keeps corner joins). */
function lineOptionsOf(s: ConversionSettings): { closeGaps: boolean; diagonals: "connect" | "corner" } {
  return { closeGaps: s.lines?.closeGaps ?? true, diagonals: diagonalsFor(s) };
}

/** Step-wise; the settings are checked, and the crop made, by the caller (`convertPicture`). */
export function* convertLines(source: RgbaPicture, s: CroppedSettings): ConversionSteps<ConversionResult> {
  const lineSettings = s.lines!;
  const { cols, rows, crop } = s;
  yield { stage: "sample", fraction: 0 };
  const picture = yield* relay(applyTone(source, s), "sample", (done) => 0.05 * done);
  const rect = cropToPixels(crop, picture.width, picture.height);
  const grid = yield* relay(sampleArea(picture, rect, cols, rows), "sample", (done) => 0.05 + 0.05 * done);
  yield { stage: "sample", fraction: 0.1 };
  const n = cols * rows;
  let transparentCells = 0;
  for (let i = 0; i < n; i++) if (grid.alpha[i] < 128) transparentCells++;
  yield { stage: "background", fraction: 0.4 };

  const subject = s.removeBackground && s.backgroundMethod === "subject" ? (s.subjectMask ?? null) : null;
  const lines = lineSettings.edges
    ? linesFromEdges(lineSettings.edges, crop, cols, rows, {
        thickness: lineSettings.thickness,
        detail: lineSettings.detail,
        cleanTiny: lineSettings.cleanTiny,
        subjectEdge: lineSettings.subjectEdge,
        subject,
        ...lineOptionsOf(s),
      })
    : new Uint8Array(n);
  const outside = lassoOutsideCells(s.lasso, crop, cols, rows);
  for (let i = 0; i < n; i++) if (outside[i]) lines[i] = 0;
  yield { stage: "assign", fraction: 0.85 };

  const cells = new Uint16Array(n);
  let lineCells = 0;
  for (let i = 0; i < n; i++) {
    if (grid.alpha[i] >= 128 && lines[i]) {
      cells[i] = 1;
      lineCells++;
    }
  }
  const colors: ConvertedColor[] = lineCells > 0 ? [{ rgb: lineSettings.color, count: lineCells }] : [];
  const backgroundCells = n - transparentCells - lineCells;
  const fill: Rgb | null | undefined = s.backgroundFill;
  if (fill && backgroundCells > 0) {
    colors.push({ rgb: fill, count: backgroundCells, background: true });
    const key = colors.length;
    for (let i = 0; i < n; i++) if (grid.alpha[i] >= 128 && !cells[i]) cells[i] = key;
  }
  yield { stage: "finish", fraction: 1 };
  return {
    cols,
    rows,
    cells,
    colors,
    stats: { transparentCells, backgroundCells, confettiCells: 0, exactColors: false, lineCells },
  };
}
