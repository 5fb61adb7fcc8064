import type { CellGrid, InstructionSettings, PaletteEntry } from "../../document";
import { InstructionError, InstructionVerificationError } from "../errors";
import { rowDirection, rowSide } from "../model/runs";
import { writeStraightRows } from "../model/straight";
import type { ColorKeyEntry, FoundationRecord, InstructionResult } from "../model/types";
import { filledSettings, positiveOption, headerBase, startWriter, type WriterOptions } from "../model/writer";

/** Filet rows name a block (any colour) by -1 and a space (blank) by 0. */
export const FILET_BLOCK = -1;
export const FILET_SPACE = 0;
const toFilet = (key: number) => (key === 0 ? FILET_SPACE : FILET_BLOCK);

/**
 * The foundation chain of a filet piece `squares` wide: one stitch plus
 * mesh + 1 per square, and 2 more; a first space needs `meshWidth` more.
 * Walking Row 1 over it must end exactly on the last chain.
 */
export function filetFoundation(squares: number, firstIsBlock: boolean, meshWidth: number): FoundationRecord {
  if (!Number.isInteger(squares) || squares < 1)
    throw new InstructionError("invalidOption", `filetFoundation: squares must be ≥ 1 (got ${squares}).`);
  if (!Number.isInteger(meshWidth) || meshWidth < 1) {
    throw new InstructionError("invalidOption", `filetFoundation: meshWidth must be ≥ 1 (got ${meshWidth}).`);
  }
  const chains = 1 + squares * (meshWidth + 1) + 2 + (firstIsBlock ? 0 : meshWidth);
  const firstStitchInChFromHook = firstIsBlock ? 4 : 2 * meshWidth + 4;
  let at = firstStitchInChFromHook + (firstIsBlock ? meshWidth : 0);
  for (let square = 1; square < squares; square++) at += meshWidth + 1;
  if (at !== chains)
    throw new InstructionVerificationError("totalMismatch", 1, "Row 1 does not end in the last foundation chain", {
      expected: chains,
      actual: at,
    });
  return { chains, stitches: 1 + squares * (meshWidth + 1), turningChain: 3, firstStitchInChFromHook, stitch: "dc" };
}

export interface FiletOptions extends WriterOptions {
  /** Stitches a space spans; default 2. */
  readonly meshWidth?: number;
}

/**
 * Filet crochet: every cell is a block or a space, one row per chart row.
 * A row of n squares has 1 + n × (mesh + 1) stitches, which every row is
 * checked against after its blocks and spaces are proved.
 */
export function generateFilet(
  grid: CellGrid,
  palette: readonly PaletteEntry[],
  settings: InstructionSettings,
  options: FiletOptions = {},
): InstructionResult {
  const meshWidth = positiveOption("meshWidth", options.meshWidth, 2);
  const start = startWriter(grid, palette, settings, { ...options, cellStitches: meshWidth + 1, cellRows: 1 });
  const rowOrder = settings.rowOrder ?? "alternating";
  const { rows } = writeStraightRows({
    grid,
    cellStitches: meshWidth + 1,
    cellRows: 1,
    fromStart: start.topDown,
    across: "rows",
    direction: (n) => rowDirection(n, rowOrder, settings.leftHanded === true),
    extras: (n) => ({ side: rowSide(n, rowOrder) }),
    map: toFilet,
  });
  const expected = 1 + grid.cols * (meshWidth + 1);
  const filetRows = rows.map((row) => {
    const total = 1 + row.total;
    if (total !== expected)
      throw new InstructionVerificationError("totalMismatch", row.number, "filet row stitch count", {
        expected,
        actual: total,
      });
    return { ...row, total, expectedTotal: expected };
  });
  const spaces = start.counts.get(0) ?? 0;
  const { wording } = start;
  const keyEntry = (key: number, label: string, cells: number): ColorKeyEntry => ({
    key,
    label,
    letter: label,
    nameLabel: label,
    name: label,
    detail: "",
    yarn: { brand: "", line: "", colorName: "", code: "" },
    cells,
    missing: false,
  });
  return {
    header: {
      kind: "filet",
      craft: "filet",
      ...headerBase(grid, start, filetRows.length),
      settings: filledSettings(settings, { colorNaming: settings.colorNaming ?? "letters" }),
      unit: "squares",
      colorKey: [
        keyEntry(FILET_BLOCK, wording.filetBlockLabel, grid.cols * grid.rows - spaces),
        keyEntry(FILET_SPACE, wording.filetSpaceLabel, spaces),
      ],
      stitch: "dc",
      foundation: filetFoundation(grid.cols, filetRows[0].runs[0].key === FILET_BLOCK, meshWidth),
      filet: { meshWidth },
    },
    rows: filetRows,
    warnings: [],
  };
}
