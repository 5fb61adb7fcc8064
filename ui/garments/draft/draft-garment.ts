// The one pipeline from a garment choice to its charts: draft as worn,
// apply the garment-wide options, make every piece chart with the assembly
// recipe, store the input with every chart, and estimate the yarn.
import { GARMENT_PIECE_KEY, type GarmentPieceRecord, type Pattern } from "../../document";
import {
  applyGarmentOptions,
  assertGarmentInput,
  splitRightSleeve,
  withUnexportedDirection,
  type GarmentDraft,
  type GarmentEngine,
  type GarmentInput,
} from "../framework";
import type { GarmentColorChoices } from "../charts";
import { assembleGarment, type AssembledGarment } from "../assembly";
import { estimateGarmentYarn, type GarmentYarnEstimate, type YarnOverrides } from "../yarn";
import { englishGarmentWording, type GarmentWording } from "../wording";

export interface DraftGarmentOptions {
  readonly wording?: GarmentWording;
  /** Charts as worn; else from the input's `chartOrientation`. */
  readonly asWorn?: boolean;
  readonly exportMetadata?: boolean;
  readonly yarn?: YarnOverrides;
  readonly title?: string;
  readonly idFor?: (pieceId: string) => string;
  readonly now?: Date;
}

/** A drafted garment with its charts and its yarn. */
export interface GarmentChartSet {
  readonly draft: GarmentDraft;
  readonly patterns: AssembledGarment;
  readonly yarn: GarmentYarnEstimate;
}

/** The stored input of a record: the caller's input through JSON, oriented as the charts are. */
function storedInput(input: GarmentInput, asWorn: boolean): Record<string, unknown> {
  const stored = JSON.parse(JSON.stringify(input)) as Record<string, unknown>;
  if (asWorn) stored.chartOrientation = "asWorn";
  else delete stored.chartOrientation;
  return stored;
}

function withInput(pattern: Pattern, input: Record<string, unknown>): void {
  const record = pattern.extensions[GARMENT_PIECE_KEY] as GarmentPieceRecord;
  pattern.extensions[GARMENT_PIECE_KEY] = { ...record, input: structuredClone(input) } satisfies GarmentPieceRecord;
}

/**
 * A garment from an engine and an input: every piece chart with its record, the assembly recipe and the
 * yarn estimate. The engine always drafts as worn; legacy charts are drawn from that draft. The caller's
 * input is never changed, and the same input and colours give the same charts every time.
 */
export function draftGarment(
  engine: GarmentEngine,
  input: GarmentInput,
  colors: GarmentColorChoices = {},
  options: DraftGarmentOptions = {},
): GarmentChartSet {
  const wording = options.wording ?? englishGarmentWording;
  assertGarmentInput(input, wording);
  const asWorn = options.asWorn ?? input.chartOrientation === "asWorn";
  const drafted = engine.draft(
    { ...input, chartOrientation: "asWorn", ...(options.exportMetadata && { exportMetadata: true }) },
    wording,
  );
  let draft = applyGarmentOptions(splitRightSleeve(drafted, input.separateRightSleeve === true), input, wording);
  if (!asWorn) draft = { ...draft, pieces: draft.pieces.map(withUnexportedDirection) };
  const patterns = assembleGarment(draft, colors, {
    wording,
    asWorn,
    exportMetadata: options.exportMetadata,
    title: options.title,
    idFor: options.idFor,
    now: options.now,
  });
  const stored = storedInput(input, asWorn);
  for (const chart of patterns.pieces) {
    withInput(chart.pattern, stored);
    if (chart.bust) withInput(chart.bust.pattern, stored);
  }
  return { draft, patterns, yarn: estimateGarmentYarn(draft, colors, options.yarn) };
}

/** `draftGarment` with charts as worn: what the pattern maker makes. */
export function draftGarmentAsWorn(
  engine: GarmentEngine,
  input: GarmentInput,
  colors: GarmentColorChoices = {},
  options: DraftGarmentOptions = {},
): GarmentChartSet {
  return draftGarment(engine, { ...input, chartOrientation: "asWorn" }, colors, { ...options, asWorn: true });
}
