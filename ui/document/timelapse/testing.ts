// A recorder on a manual queue and clock, and the colour-by-cell view that
// says whether a journal's replay shows the chart.
import { ChartDocument } from "../chart-document/document";
import type { PaletteEntry, Pattern } from "../pattern/types";
import { replayJournal, type TimelapseJournal, type TimelapseJournalV2 } from "./journal";
import { canonicalJson } from "./keys";
import { TimelapseRecorder, type TimelapseRecorderOptions } from "./recorder";

export function recording(pattern: Pattern, journal?: TimelapseJournal, options: TimelapseRecorderOptions = {}) {
  const doc = new ChartDocument(pattern);
  const queue: (() => void)[] = [];
  let clock = 1_000;
  let changes = 0;
  const recorder = new TimelapseRecorder(doc, journal, {
    now: () => clock,
    schedule: (run) => queue.push(run),
    onChange: () => changes++,
    ...options,
  });
  return {
    doc,
    recorder,
    /** How many times the recorder said its journal changed. */
    changes: () => changes,
    /** Runs the queued flushes (the end of the task), then lets `ms` pass. */
    tick(ms = 1_000) {
      while (queue.length > 0) queue.shift()!();
      clock += ms;
    },
    kinds: () => recorder.journal.steps.map((s) => s.kind),
  };
}

/** Each cell's colour (its palette entry without the key), or "" for empty: what a viewer sees. */
export function colours(cells: ArrayLike<number>, palette: readonly PaletteEntry[]): string[] {
  const byKey = new Map(palette.map((e) => [e.key as number, canonicalJson({ ...e, key: undefined })]));
  return Array.from(cells, (k) => (k === 0 ? "" : (byKey.get(k) ?? `missing ${k}`)));
}

/** The replay's geometry and colours against the chart's; equal when the journal shows the chart. */
export function replayView(pattern: Pattern, journal: TimelapseJournalV2) {
  const replay = replayJournal(pattern, journal);
  return {
    replay: {
      cols: replay.cols,
      rows: replay.rows,
      aspect: replay.cellAspect,
      colours: colours(replay.cells, replay.palette),
    },
    chart: {
      cols: pattern.grid.cols,
      rows: pattern.grid.rows,
      aspect: pattern.grid.cellAspect,
      colours: colours(pattern.cells, pattern.palette),
    },
  };
}
