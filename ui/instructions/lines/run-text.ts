import { FILET_BLOCK, FILET_SPACE } from "../crochet/filet";
import type { ColorRun, InstructionRow } from "../model/types";
import type { RenderContext } from "./context";

/** The printed label of a palette key; "#" and the key when the key has none. */
export const colorLabel = (ctx: RenderContext, key: number) => ctx.labels.get(key) ?? ctx.name(`#${key}`);

/** One run as printed under the format's run style. */
export function runText(ctx: RenderContext, run: ColorRun, row?: InstructionRow): string {
  const { wording, format, result } = ctx;
  const header = result.header;
  if (header.kind === "filet") {
    const n = run.count / header.cellStitches;
    if (run.key !== FILET_BLOCK && run.key !== FILET_SPACE) return wording.runCountFirst(n, "?");
    const block = run.key === FILET_BLOCK;
    const named = ctx.name(block ? wording.filetBlockLabel : wording.filetSpaceLabel);
    switch (format.runStyle) {
      case "countFirst":
        return block ? wording.block(n) : wording.space(n);
      case "countAfterX":
        return wording.runCountAfterX(n, named);
      case "braced":
        return wording.runBraced(n, named);
      case "countFirstCompact":
        return wording.runCompact(n, block ? wording.filetBlockAbbr : wording.filetSpaceAbbr);
    }
  }
  const name = colorLabel(ctx, run.key);
  if (header.kind === "knit" && (format.runStyle === "countFirst" || format.runStyle === "countFirstCompact")) {
    const st = ctx.terms.abbr[row?.knitStitch ?? "knit"];
    return format.runStyle === "countFirst"
      ? wording.knitRunCountFirst(st, run.count, name)
      : wording.knitRunCompact(st, run.count, name);
  }
  switch (format.runStyle) {
    case "countFirst":
      return wording.runCountFirst(run.count, name);
    case "countAfterX":
      return wording.runCountAfterX(run.count, name);
    case "braced":
      return wording.runBraced(run.count, name);
    case "countFirstCompact":
      return wording.runCompact(run.count, name);
  }
}

/** A row's total as printed: by unit, or the bare number. */
export function totalText(ctx: RenderContext, row: InstructionRow): string {
  const { wording, result } = ctx;
  const header = result.header;
  // A filet row counts its squares; its stitch total includes the closing stitch.
  const total = header.kind === "filet" ? header.chartCols : row.total;
  if (ctx.format.totalStyle === "number" || header.kind === "knit") return wording.knitTotal(total);
  switch (header.unit) {
    case "tiles":
      return wording.countTiles(total);
    case "squares":
      return wording.countSquares(total);
    case "stitches":
      return wording.countStitches(total, ctx.terms.abbr[header.stitch]);
    case "beads":
      return wording.countBeads(total);
    case "ends":
      return wording.countEnds(total);
  }
}

/** The runs joined, with the total and the end marker the format asks for. */
export function runsBody(ctx: RenderContext, row: InstructionRow, runs: readonly string[]): string {
  const { format, wording } = ctx;
  return (
    runs.join(ctx.text(format.runSeparator)) +
    (format.showTotal ? wording.totalSuffix(totalText(ctx, row)) : "") +
    ctx.text(format.endMarker)
  );
}
