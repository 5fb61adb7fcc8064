// Tests only: a drafted men's varsity jacket as chart tabs and files, and the application object over files in
// memory that keeps the reads and the log lines.
import { vi } from "vitest";
import { garmentTitle } from "../../../app/garments";
import type { ChartTab, Tab } from "../../../app/manager";
import { ChartDocument, type Pattern } from "../../../document";
import { readChartOrGarment } from "../../../document/garment";
import { draftedSet } from "../../../garments/scene/testing/sets";
import { SHELL_TABLE_EN } from "../../../shell/boot";
import { chartTab } from "../../../shell/tabs/testing/fixtures";
import { createTranslator } from "../../../shell/text";
import type { FinishedCore } from "./source";

export const jacket = draftedSet("varsity-jacket-mens");
export const t = createTranslator(SHELL_TABLE_EN);
export const pieceIdOf = (pattern: Pattern) =>
  String((pattern.extensions["marrowlace.patternMaker"] as { pieceId: string }).pieceId);
export const chartOf = (pieceId: string) => jacket.charts.find((c) => pieceIdOf(c) === pieceId)!;
export const fileName = (name: string) => `${garmentTitle(jacket.set)} · ${name}.marrowlace`;

/** One chart tab a piece file shows, or a garment tab holding `pieces` (null: damaged). */
export function pieceTab(id: string, pattern: Pattern, path: string | null): ChartTab {
  return chartTab(id, { doc: new ChartDocument(pattern), path });
}
export function garmentTab(id: string, pieces: readonly (Pattern | null)[]): ChartTab {
  const held = pieces.map((pattern, k) => ({
    key: `piece-${k}`,
    name: pattern ? pieceIdOf(pattern) : "damaged",
    doc: pattern && new ChartDocument(pattern),
  }));
  const first = held.find((p) => p.doc)!;
  return chartTab(id, {
    doc: first.doc,
    path: "/work/jacket.marrowlace",
    garment: { id: "g", pieces: held, active: first.key, extensions: {} },
  });
}

/** The application object over files in memory: the reads and the logs are kept. */
export function fakeCore(files: Record<string, Uint8Array>, tabs: Tab[], recents: string[] = []) {
  const reads: string[] = [];
  const logs: string[] = [];
  const listeners = new Set<() => void>();
  const snapshot = { tabs, activeId: tabs[0]?.id ?? null };
  const core = {
    services: {
      files: {
        stat: async (path: string) => (files[path] ? { size: files[path].length, mtimeMs: 1, isFile: true } : null),
        read: async (path: string) => (reads.push(path), files[path]),
        chartsFolder: async () => "/charts",
        listCharts: async () => Object.keys(files).filter((p) => p.startsWith("/charts/")),
        basename: (path: string) => path.slice(path.lastIndexOf("/") + 1),
      },
    },
    documents: {
      getSnapshot: () => snapshot,
      subscribe: (listener: () => void) => (listeners.add(listener), () => void listeners.delete(listener)),
      fileKey: async (path: string) => path,
      chartFiles: () => null,
      createChart: async () => null,
      setActivePiece: vi.fn(),
      readChart: async (bytes: Uint8Array) => readChartOrGarment(bytes),
    },
    recents: { list: () => recents.map((path) => ({ path })) },
    log: { info: () => undefined, warn: (event: string) => void logs.push(event) },
    overlays: { showToast: () => undefined },
    t,
  } as unknown as FinishedCore;
  return { core, reads, logs };
}
