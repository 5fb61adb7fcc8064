import { pieceProgressKey } from "../../document/garment/index";
import type { ManagerCore } from "./core";
import type { ProgressSubjectRef } from "./ports";
import type { ChartTab } from "./types";

/** The key of a chart's work progress: its path, or its tab id while it has none. */
export const progressKey = (tab: ChartTab): string => tab.path ?? tab.id;

/** The chart's own subject and, for a garment, one per piece, each with the name its record carries. */
function subjects(tab: ChartTab, key: string, name = tab.name): { subject: ProgressSubjectRef; name: string }[] {
  const chart = { subject: { kind: "chart" as const, key }, name };
  const pieces = (tab.garment?.pieces ?? []).map((piece) => ({
    subject: { kind: "chart" as const, key: pieceProgressKey(key, piece.key) },
    name: `${name} · ${piece.name}`,
  }));
  return [chart, ...pieces];
}

/** Freezes the chart's progress records (and its pieces') until the answer is called. */
export function freezeProgress(core: ManagerCore, tab: ChartTab): () => void {
  return core.deps.progress.freezeMutations(subjects(tab, progressKey(tab)).map((s) => s.subject));
}

/** Carries the chart's progress records (and its pieces') from the key `from` to the key `to`, under the name `name`. */
export function moveProgress(core: ManagerCore, tab: ChartTab, from: string, to: string, name: string): void {
  const moved = subjects(tab, to, name);
  subjects(tab, from).forEach((old, i) => core.deps.progress.move(old.subject, moved[i].subject, moved[i].name));
}
