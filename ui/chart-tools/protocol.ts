/**
 * Messages of the chart-tool worker and the functions it runs on them. The
 * same functions answer on the calling thread, so a request gives the same
 * answer wherever it runs. One worker script serves every tool; each
 * message names its tool.
 */
import type { GridOffset } from "../base/vocabulary";
import { liveDismissedPairs, type Pattern } from "../document";
import { answerCloseLinesRequest } from "./close-lines/answer";
import type { CloseLinesReply, CloseLinesRequest } from "./close-lines/types";
import { planShading } from "./shading/planner";
import type { ShadingOptions, ShadingResult, ShadingSelection, ShadingSource } from "./shading/types";
import { runColorCheck, type CheckPaletteEntry, type ColorCheckResult, type ColorCheckSettings } from "./color-check";
import type { ChartMetrics } from "./enhance/metrics";
import { planEnhance } from "./enhance/planner";
import { placeTable } from "./enhance/place-table";
import type {
  ColorPassSkipped,
  EnhanceInput,
  EnhanceMerge,
  EnhancePlaceTable,
  EnhanceRetirement,
} from "./enhance/types";

/** A plan asked of the worker: the planner's input with the grid spread out and an id. */
export interface EnhanceRequest extends Omit<EnhanceInput, "grid"> {
  readonly id: number;
  readonly cols: number;
  readonly rows: number;
  /** The cells edits go to; transferred, so the caller passes a copy. */
  readonly cells: Uint16Array;
  /**
   * A copy of the chart as it shows, when that is not `cells` (a plan on one
   * layer of several); transferred. The reply's preview is this with the
   * changes written in.
   */
  readonly shownCells?: Uint16Array;
}

export interface EnhanceReply {
  readonly id: number;
  /** Changed cells, ascending, with their keys before and after; transferred, as are the place table's buffers. */
  readonly indices: Uint32Array;
  readonly before: Uint16Array;
  readonly after: Uint16Array;
  /**
   * The chart as it shows with the plan made, for the review to preview as
   * it is: made where the plan is, so the interface thread never copies a
   * whole chart to show one; transferred. Cells the plan may not change
   * (the request's locked ones, which take in what a layer above covers)
   * hold what the chart shows.
   */
  readonly preview: Uint16Array;
  readonly cellsTidied: number;
  readonly cellsRecolored: number;
  readonly places: EnhancePlaceTable;
  readonly flagged: number;
  readonly retirements: readonly EnhanceRetirement[];
  readonly merges: readonly EnhanceMerge[];
  readonly colorPassSkipped: ColorPassSkipped;
  readonly metricsBefore: ChartMetrics;
  readonly metricsAfter: ChartMetrics;
  readonly hitBudget: boolean;
  /** How long the plan took, in milliseconds. */
  readonly ms: number;
}

export interface ColorCheckRequest {
  readonly id: number;
  readonly cols: number;
  readonly rows: number;
  readonly cells: Uint16Array;
  readonly offset?: GridOffset;
  readonly palette: readonly CheckPaletteEntry[];
  readonly settings: ColorCheckSettings;
  /** Pair keys the user accepted. */
  readonly dismissed: readonly number[];
}

export interface ColorCheckReply {
  readonly id: number;
  readonly result: ColorCheckResult;
}

export type ChartToolMessage =
  | { readonly tool: "enhance"; readonly request: EnhanceRequest }
  | { readonly tool: "colorCheck"; readonly request: ColorCheckRequest }
  | { readonly tool: "closeLines"; readonly request: CloseLinesRequest }
  | { readonly tool: "shading"; readonly request: ShadingRequest };

export type ChartToolReply = EnhanceReply | ColorCheckReply | CloseLinesReply | ShadingReply;

/** Region shading asked of the worker: the chart, the selection and the lighting. */
export interface ShadingRequest {
  readonly id: number;
  readonly grid: ShadingSource;
  readonly selection: ShadingSelection;
  readonly options: ShadingOptions;
}

/** The plan and how long it took, or the text of the failure. */
export type ShadingReply =
  | { readonly id: number; readonly result: ShadingResult; readonly ms: number }
  | { readonly id: number; readonly error: string };

/** Plans region shading; a failure is answered, never thrown. */
export function answerShadingRequest(request: ShadingRequest, clock: () => number = Date.now): ShadingReply {
  const start = clock();
  try {
    const result = planShading(request.grid, request.selection, request.options);
    return { id: request.id, result, ms: clock() - start };
  } catch (error) {
    return { id: request.id, error: error instanceof Error ? error.message : String(error) };
  }
}

const optional = <K extends keyof EnhanceRequest>(
  request: EnhanceRequest,
  keys: readonly K[],
): Partial<Pick<EnhanceRequest, K>> =>
  Object.fromEntries(keys.filter((k) => request[k] !== undefined).map((k) => [k, request[k]])) as Partial<
    Pick<EnhanceRequest, K>
  >;

/** Plans on the request's cells; a failure of the planner is not caught here. */
export function answerEnhanceRequest(request: EnhanceRequest, clock: () => number = Date.now): EnhanceReply {
  const start = clock();
  const plan = planEnhance({
    grid: { cols: request.cols, rows: request.rows, cells: request.cells },
    palette: request.palette,
    settings: request.settings,
    locked: request.locked ?? null,
    scoped: request.scoped,
    ...optional(request, [
      "yardsPerCell",
      "wastePercent",
      "craft",
      "startCorner",
      "offset",
      "backgroundKey",
      "keepColorKeys",
    ]),
  });
  const places = placeTable(plan.places);
  const n = plan.changes.length;
  const indices = new Uint32Array(n);
  const before = new Uint16Array(n);
  const after = new Uint16Array(n);
  const preview = request.shownCells ?? plan.cells;
  plan.changes.forEach((c, i) => {
    indices[i] = c.index;
    before[i] = c.from;
    after[i] = c.to;
    preview[c.index] = c.to;
  });
  return {
    id: request.id,
    indices,
    before,
    after,
    preview,
    cellsTidied: plan.cellsTidied,
    cellsRecolored: plan.cellsRecolored,
    places,
    flagged: plan.flagged,
    retirements: plan.retirements,
    merges: plan.merges,
    colorPassSkipped: plan.colorPassSkipped,
    metricsBefore: plan.before,
    metricsAfter: plan.after,
    hitBudget: plan.hitBudget,
    ms: clock() - start,
  };
}

export function answerColorCheckRequest(request: ColorCheckRequest): ColorCheckReply {
  const result = runColorCheck({
    grid: { cols: request.cols, rows: request.rows, cells: request.cells },
    palette: request.palette,
    settings: request.settings,
    ...(request.offset ? { offset: request.offset } : {}),
    dismissed: new Set(request.dismissed),
  });
  return { id: request.id, result };
}

/** The worker's whole job: the answer to one message, and the buffers to transfer with it. */
export function answerChartToolMessage(
  message: ChartToolMessage,
  clock?: () => number,
): { reply: ChartToolReply; transfer: Transferable[] } {
  if (message.tool === "colorCheck") return { reply: answerColorCheckRequest(message.request), transfer: [] };
  if (message.tool === "closeLines") return { reply: answerCloseLinesRequest(message.request), transfer: [] };
  if (message.tool === "shading") {
    const reply = answerShadingRequest(message.request, clock);
    return { reply, transfer: "result" in reply ? [reply.result.source.cells.buffer] : [] };
  }
  const reply = answerEnhanceRequest(message.request, clock);
  const { kinds, rects, starts, cells } = reply.places;
  return {
    reply,
    transfer: [
      reply.indices.buffer,
      reply.before.buffer,
      reply.after.buffer,
      reply.preview.buffer,
      kinds.buffer,
      rects.buffer,
      starts.buffer,
      cells.buffer,
    ],
  };
}

/** A colour check request for a chart as it stands (cells of the flattened chart, the dismissals still in force). */
export function colorCheckRequestOf(pattern: Pattern, settings: ColorCheckSettings): Omit<ColorCheckRequest, "id"> {
  return {
    cols: pattern.grid.cols,
    rows: pattern.grid.rows,
    cells: pattern.cells,
    ...(pattern.grid.offset ? { offset: pattern.grid.offset } : {}),
    palette: pattern.palette.map((e) => ({ key: e.key, rgb: { ...e.rgb }, symbolId: e.symbolId })),
    settings,
    dismissed: [...liveDismissedPairs(pattern)],
  };
}
