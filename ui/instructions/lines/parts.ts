import { TURNING_CHAIN, type RowStitch } from "../crochet/rows";
import type { ColorRun, InstructionRow } from "../model/types";
import { capitalise } from "../spoken/wording";
import type { RenderContext } from "./context";
import { colorLabel, runsBody } from "./run-text";

/** A sentence before or after a shaped row's runs; `noStitch` marks stitches that are not worked. */
export interface RowPart {
  readonly text: string;
  readonly tag: "noStitch" | "info";
}

export interface RowParts {
  readonly summary: string;
  readonly before: readonly RowPart[];
  readonly runs: string;
  readonly after: readonly RowPart[];
  readonly end: string;
}

/**
 * The parts of a shaped row: how its piece starts, the shaping before the
 * runs, the runs with their gaps, the shaping and division after them, and
 * how the piece ends. Knitting words them with casting on and binding off.
 * Without `shaping`, the increases and decreases at the row's ends are left
 * for the caller to word.
 */
export function shapedParts(
  ctx: RenderContext,
  row: InstructionRow,
  run: (run: ColorRun) => string,
  { shaping: withShaping = true }: { readonly shaping?: boolean } = {},
): RowParts {
  const { wording, terms, result } = ctx;
  const knit = result.header.kind === "knit";
  const pieces = result.header.pieces ?? [];
  const nameOf = (index: number) => ctx.name(pieces[index]?.name ?? "");
  const stitch = result.header.stitch as RowStitch;
  const turningChain = TURNING_CHAIN[stitch] ?? 0;
  const side = row.side ?? "RS";
  const color = (key: number) => colorLabel(ctx, key);
  const before: RowPart[] = [];
  const after: RowPart[] = [];
  let summary = "";
  const lead = row.lead;
  const piece = row.piece;

  if (lead?.kind === "continue" && row.divide && piece !== undefined) {
    summary = wording.divideSummary(pieces[lead.from]?.children.length ?? 0, nameOf(piece));
  } else if (lead?.kind === "join" && piece !== undefined) {
    summary = wording.joinSummary(nameOf(piece));
    const join = { skip: lead.skip, side, color: color(lead.key) };
    before.push({
      text: knit
        ? wording.knitJoinSkip(join)
        : wording.joinSkip({ ...join, belowRow: lead.belowRow, fromStart: lead.after === null }),
      tag: "noStitch",
    });
  } else if (lead?.kind === "merge") {
    summary = wording.mergeSummary(lead.parents.map(nameOf));
    const first = nameOf(lead.parents[0]);
    const start = knit
      ? wording.knitMergeStart(side, color(lead.key), first)
      : wording.mergeStart(side, color(lead.key), first);
    const across: string[] = [];
    lead.parents.forEach((parent, i) => {
      across.push(wording.mergeAcross(nameOf(parent), i === 0));
      const bridge = lead.bridges[i] ?? 0;
      if (bridge > 0) across.push(knit ? wording.knitMergeBridge(bridge) : wording.mergeBridge(bridge, stitch, terms));
    });
    before.push({ text: `${start} ${capitalise(across.join(wording.thenSeparator))}.`, tag: "noStitch" });
  }

  const shaping = withShaping ? row.shaping : undefined;
  if (shaping?.startDec) {
    before.push({
      text: knit
        ? wording.knitStartDec(shaping.startDec)
        : wording.shapeStartDec(shaping.startDec, turningChain, terms),
      tag: "noStitch",
    });
  }
  if (shaping?.startInc) {
    const text = knit
      ? wording.knitStartInc(shaping.startInc)
      : wording.shapeStartInc(
          shaping.startInc,
          { turningChain, stitch, firstStitchInChFromHook: turningChain + 1 },
          terms,
        );
    before.push({ text, tag: "info" });
  }
  if (shaping?.endInc && !knit) before.push({ text: wording.shapeEndInc(shaping.endInc, stitch, terms), tag: "info" });
  for (const gap of row.overGaps ?? []) {
    before.push({
      text: knit ? wording.knitOverGap(gap.after, gap.count) : wording.overGapChain(gap.after, gap.count, terms),
      tag: "info",
    });
  }

  const gapAt = new Map((row.gaps ?? []).map((gap) => [gap.at, gap.count]));
  const runs = row.runs.map((r, i) => {
    const gap = gapAt.get(i);
    const text = run(r);
    return gap
      ? `${knit ? wording.knitGapBindOff(gap) : wording.gapChain(gap, terms)}${ctx.text(ctx.format.runSeparator)}${text}`
      : text;
  });

  if (shaping?.endInc && knit) after.push({ text: wording.knitEndInc(shaping.endInc), tag: "info" });
  if (shaping?.endDec)
    after.push({
      text: knit ? wording.knitEndDec(shaping.endDec) : wording.shapeEndDec(shaping.endDec),
      tag: "noStitch",
    });
  if (row.divide) {
    const later = row.divide.later.map(nameOf);
    after.push({
      text: knit ? wording.knitDivideStop(row.divide.leave, later) : wording.divideStop(row.divide.leave, later),
      tag: "noStitch",
    });
  }
  const end =
    row.end === "fastenOff"
      ? knit
        ? wording.knitEndBindOff
        : wording.endFastenOff
      : row.end === "hold"
        ? knit
          ? wording.knitEndHold
          : wording.endHold
        : "";

  let runsText = runsBody(ctx, row, runs);
  if ((after.length > 0 || end) && !ctx.format.endMarker && !/[.!?]$/.test(runsText)) runsText += ".";
  return { summary, before, runs: runsText, after, end };
}
