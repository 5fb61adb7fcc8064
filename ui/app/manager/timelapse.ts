import {
  readTimelapseJournal,
  TIMELAPSE_JOURNAL_ENTRY,
  TimelapseRecorder,
  writeTimelapseJournal,
  type ChartDocument,
} from "../../document/index";
import type { ManagerCore } from "./core";
import type { DocumentRuntime } from "./runtime";

/**
 * Each recorder's step that stores its journal, when it changed, as the
 * chart's extra entry. A journal grows to megabytes, so it is encoded when a
 * save, snapshot or copy asks for the entries, never at every stroke.
 */
const writers = new WeakMap<TimelapseRecorder, () => void>();

/**
 * Gives every document of a tab (its chart, or each loaded garment piece) a
 * time-lapse recorder fed with the journal its file carried. The journal is
 * stored as the chart's extra entry when the entries are flushed, so the
 * next save writes it; storing it never marks the chart changed. Recorders
 * start paused when the setting `timelapseRecording` is off; a read-only
 * document counts as paused.
 */
export function startRecorders(core: ManagerCore, id: string, runtime: DocumentRuntime): void {
  const tab = core.chart(id);
  if (!tab) return;
  const startPaused = core.deps.getSettings?.().timelapseRecording === false;
  const attach = (doc: ChartDocument, entries: () => Map<string, Uint8Array> | undefined) => {
    const journal = readTimelapseJournal(entries()?.get(TIMELAPSE_JOURNAL_ENTRY));
    let unwritten = false;
    const recorder = new TimelapseRecorder(doc, journal, { startPaused, onChange: () => (unwritten = true) });
    // The entries are looked up at each write: a reload puts new maps in their place.
    writers.set(recorder, () => {
      if (!unwritten) return;
      unwritten = false;
      entries()?.set(TIMELAPSE_JOURNAL_ENTRY, writeTimelapseJournal(recorder.journal));
    });
    runtime.recorders.set(doc, recorder);
  };
  if (!tab.garment) {
    if (tab.doc) attach(tab.doc, () => runtime.extraEntries);
    return;
  }
  for (const piece of tab.garment.pieces) {
    if (piece.doc) attach(piece.doc, () => runtime.pieces?.get(piece.key)?.extraEntries);
  }
}

/** Flushes and lets go of every recorder of a tab. */
export function stopRecorders(runtime: DocumentRuntime): void {
  for (const recorder of runtime.recorders.values()) {
    recorder.dispose();
    writers.get(recorder)?.();
  }
  runtime.recorders.clear();
}

/** Turns every recorder's pending edits into journal steps now (before a save request or handing out files). */
export function flushRecorders(runtime: DocumentRuntime): void {
  for (const recorder of runtime.recorders.values()) {
    recorder.flush();
    writers.get(recorder)?.();
  }
}
