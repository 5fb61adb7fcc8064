import type { Pattern } from "../../../document";
import type { InstructionWording } from "../../../instructions";
import type { Box } from "../../core/target";
import type { LaidOutPage } from "../document";
import type { PrintInfo } from "../../info/info";
import type { PrintLegend } from "../../legend/types";
import type { PrintFontSet } from "../../fonts/print-fonts";
import { wrapText } from "../../text/print-text";
import type { PrintWording } from "../../wording/wording";
import { INSTRUCTION_LAYOUT as L, instructionSections, PIECE_LAYOUT as P } from "./blocks";
import type { InstructionBlock, WrittenInstructions } from "./types";

/** A page of written instructions. */
export interface InstructionsPage extends LaidOutPage {
  readonly kind: "instructions";
  readonly blocks: readonly InstructionBlock[];
  readonly continued: boolean;
  readonly last: boolean;
  readonly verifiedRows: number;
  readonly pageRows: number;
  readonly range: { readonly first: number; readonly last: number } | null;
  readonly opensSection: string;
  readonly opensSectionIndex: number;
  /** The continuation heading, or "". */
  readonly heading: string;
  readonly lede: readonly string[];
  readonly tag: string;
  readonly refs: readonly string[];
  /** The refusal note; only on a page without blocks. */
  readonly note: readonly string[];
  /** The first and last piece letters of the page's blocks, or null. */
  readonly pieceRange: { readonly first: string; readonly last: string } | null;
}

/** The colour chips above the instructions: how many fit a row and how high the strip is. */
export function keyStripSize(
  legend: Pick<PrintLegend, "rows" | "noStitchCells">,
  width: number,
): { height: number; perRow: number } {
  const entries = legend.rows.length + (legend.noStitchCells > 0 ? 1 : 0);
  const perRow = Math.max(1, Math.floor(width / L.keyItemWidth));
  return { perRow, height: entries === 0 ? 0 : Math.ceil(entries / perRow) * L.keyRow + L.keyGap };
}

/** A block's height: its lines, or for a piece heading the diagram box or the heading and lead, with the space around it. */
export const blockHeight = (block: Pick<InstructionBlock, "lines" | "pieceHeading">): number =>
  block.pieceHeading === undefined
    ? block.lines.length * L.leading
    : P.before + Math.max(P.diagramHeight, P.headingGap + block.lines.length * L.leading) + P.after;

/**
 * The lede of the first instruction page: colours in working order, then
 * how rows are read — for knitted charts the written instructions' sentence
 * for working in the round or flat, else the chart's row order.
 */
export function instructionsLede(
  pattern: Pattern,
  wording: PrintWording,
  info: PrintInfo,
  fonts: PrintFontSet,
  width: number,
  instructionWording: Pick<InstructionWording, "plainKnitRound" | "plainKnitFlatDirections">,
): string[] {
  const order = pattern.instructions.rowOrder;
  const knitted = pattern.craft === "knitStranded" || pattern.craft === "knitIntarsia";
  const direction = knitted
    ? pattern.instructions.knitConstruction === "inTheRound"
      ? instructionWording.plainKnitRound
      : instructionWording.plainKnitFlatDirections
    : order === "leftToRight"
      ? wording.rowOrderLeftToRight
      : order === "rightToLeft"
        ? wording.rowOrderRightToLeft
        : wording.rowOrderAlternating;
  return wrapText(fonts, "sans", L.ledeSize, `${wording.instructionsLede(info.cellNoun)} ${direction}`, width);
}

export interface InstructionPagesContext {
  readonly written: WrittenInstructions;
  readonly blocks: readonly InstructionBlock[];
  readonly content: Box;
  readonly wording: PrintWording;
  readonly info: PrintInfo;
  readonly legend: PrintLegend;
  readonly lede: readonly string[];
}

/**
 * Fills instruction pages with blocks. A block that does not fit what is
 * left starts a new page; one taller than a whole page is cut into runs of
 * lines, only the first keeping its row number. Continued pages repeat the
 * open section's heading with the section's whole row range.
 */
export function layoutInstructionPages(context: InstructionPagesContext): InstructionsPage[] {
  const { content, wording, info, legend, lede } = context;
  const sections = instructionSections(context.written.rows, wording);
  const ledeHeight = lede.length * L.ledeLeading + L.ledeGap;
  const foot = L.footGap + L.footLines * L.footLeading;
  const strip = keyStripSize(legend, content.w).height;
  const available = (first: boolean) =>
    Math.max(L.leading, content.h - L.headingHeight - strip - foot - (first ? ledeHeight : L.sectionHeight));

  const tags = new Map((context.written.pieces ?? []).map((p) => [p.index, p.tag]));
  const headings = new Map(
    context.blocks.filter((b) => b.pieceHeading !== undefined).map((b) => [b.piece, b.pieceHeading as string]),
  );
  const pages: InstructionsPage[] = [];
  let blocks: InstructionBlock[] = [];
  let used = 0;
  let section = "";
  let sectionIndex = -1;
  let piece: number | undefined;
  let opens = { label: "", index: -1, piece: undefined as number | undefined };

  const close = (last: boolean) => {
    const rows = blocks.filter((b) => b.row !== null);
    const numbers = rows.map((b) => b.row as number);
    const continued = pages.length > 0;
    const firstLabelled = blocks.find((b) => b.section !== "");
    let heading = "";
    const first = blocks[0];
    const pieceOpen = opens.piece !== undefined ? headings.get(opens.piece) : undefined;
    const pageTags = blocks.flatMap((b) =>
      b.piece !== undefined && tags.has(b.piece) ? [tags.get(b.piece) as string] : [],
    );
    if (
      continued &&
      first &&
      first.pieceHeading === undefined &&
      first.piece !== undefined &&
      first.piece === opens.piece &&
      pieceOpen !== undefined
    ) {
      heading = wording.pieceHeadingContinued(pieceOpen);
    } else if (continued && opens.label !== "" && firstLabelled && firstLabelled.sectionIndex === opens.index) {
      // Section indexes count the same label runs as the section list, so a page holding only the middle of a
      // split row (no row number of its own) still names its section.
      const record = sections[opens.index];
      if (record) heading = wording.sectionHeadingContinued(record.label, record.first, record.last);
    }
    pages.push({
      kind: "instructions",
      blocks,
      continued,
      last,
      verifiedRows: rows.filter((b) => b.verified).length,
      pageRows: rows.length,
      range: numbers.length > 0 ? { first: Math.min(...numbers), last: Math.max(...numbers) } : null,
      opensSection: opens.label,
      opensSectionIndex: opens.index,
      heading,
      lede: continued ? [] : lede,
      tag: info.instructionsTag,
      refs: [],
      note: [],
      pieceRange: pageTags.length > 0 ? { first: pageTags[0], last: pageTags[pageTags.length - 1] } : null,
    });
    blocks = [];
    used = 0;
    opens = { label: section, index: sectionIndex, piece };
  };
  const take = (block: InstructionBlock, need: number) => {
    blocks.push(block);
    used += need;
    if (block.section !== "") {
      section = block.section;
      sectionIndex = block.sectionIndex;
    }
    if (block.piece !== undefined) piece = block.piece;
  };

  context.blocks.forEach((block, i) => {
    const heading = block.section !== "" && block.sectionIndex !== sectionIndex ? L.sectionHeight : 0;
    // A piece heading keeps the start of what follows with it, so it never ends a page alone.
    const next = context.blocks[i + 1];
    const keep = block.pieceHeading !== undefined && next ? Math.min(blockHeight(next), 25) : 0;
    const need = blockHeight(block) + heading;
    if (blocks.length > 0 && used + need + keep > available(pages.length === 0)) close(false);
    const room = available(pages.length === 0);
    if (need <= room) {
      take(block, need);
      return;
    }
    // Taller than a whole page: runs of lines, each filling a page.
    const perRun = Math.max(1, Math.floor((room - heading) / L.leading));
    for (let at = 0; at < block.lines.length; at += perRun) {
      if (blocks.length > 0) close(false);
      const first = at === 0;
      const run = {
        ...block,
        row: first ? block.row : null,
        verified: first && block.verified,
        lines: block.lines.slice(at, at + perRun),
      };
      take(run, blockHeight(run) + (first ? heading : 0));
    }
  });
  if (blocks.length > 0 || pages.length === 0) close(true);
  else pages[pages.length - 1] = { ...pages[pages.length - 1], last: true };
  return pages;
}

/** The one page that says why written rows could not be printed. */
export function refusedInstructionsPage(
  reason: string,
  content: Box,
  fonts: PrintFontSet,
  wording: PrintWording,
  info: PrintInfo,
): InstructionsPage {
  return {
    kind: "instructions",
    blocks: [],
    continued: false,
    last: true,
    verifiedRows: 0,
    pageRows: 0,
    range: null,
    opensSection: "",
    opensSectionIndex: -1,
    heading: "",
    lede: [],
    tag: info.instructionsTag,
    refs: [],
    note: wrapText(fonts, "sans", L.size, wording.noStitchRefused(reason), content.w),
    pieceRange: null,
  };
}
