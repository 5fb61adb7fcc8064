// A preview answer for the preview and make tests.
import { ranSettings, type EngineRunResult } from "../../../photo";

/** A two-cell chart in `colors` colours, as the engine answers a run. */
export const result = (colors: number, extra: Partial<EngineRunResult> = {}): EngineRunResult =>
  ({
    cols: 2,
    rows: 1,
    cells: Uint16Array.from([1, colors > 1 ? 2 : 1]),
    colors: Array.from({ length: colors }, (_, i) => ({ rgb: { r: i * 100, g: 0, b: 0 }, count: 1 })),
    stats: {},
    ran: ranSettings({ craft: "c2c", cols: 2, rows: 1 }),
    ...extra,
  }) as unknown as EngineRunResult;
