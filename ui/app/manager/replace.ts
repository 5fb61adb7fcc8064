import { replacePatternCommand } from "../../document/index";
import type { ChartOrGarmentReadResult } from "../../document/garment/index";
import type { ManagerCore } from "./core";
import type { Revisions } from "./save-request";
import { startRecorders, stopRecorders } from "./timelapse";
import type { ChartTab } from "./types";

/** Whether a read file can replace a tab's content: chart for chart, or the same pieces with the same readability. */
export function sameShape(tab: ChartTab, read: ChartOrGarmentReadResult): boolean {
  if (!tab.garment || !read.garment) return !tab.garment && !read.garment;
  const theirs = read.garment.pieces;
  return (
    theirs.length === tab.garment.pieces.length &&
    tab.garment.pieces.every((p, i) => (p.doc !== null) === (theirs[i].status === "ok"))
  );
}

/**
 * Replaces the tab's content by a read file as one undoable step per
 * document, with the file's entries when `withEntries`. Answers the
 * documents' revisions right after, so the caller can tell whether they
 * still equal the file.
 */
export function replaceContent(
  core: ManagerCore,
  tab: ChartTab,
  read: ChartOrGarmentReadResult,
  label: string,
  type: string,
  withEntries: boolean,
): Revisions {
  const runtime = core.runtimes.get(tab.id)!;
  const revisions: Revisions = new Map();
  // With the file's entries comes the file's journal: recording goes on from it, not from ours.
  if (withEntries) stopRecorders(runtime);
  if (!tab.garment || !read.garment) {
    tab.doc!.execute(replacePatternCommand(read.pattern, type, label));
    revisions.set(tab.doc!, tab.doc!.revision);
    if (withEntries) {
      runtime.assets = new Map(read.assets);
      runtime.extraEntries = new Map(read.extraEntries);
    }
  } else {
    read.garment.pieces.forEach((theirs, i) => {
      const ours = tab.garment!.pieces[i];
      const pieceRuntime = runtime.pieces?.get(ours.key);
      if (ours.doc && theirs.status === "ok") {
        ours.doc.execute(replacePatternCommand(theirs.pattern, type, label));
        revisions.set(ours.doc, ours.doc.revision);
        if (withEntries && pieceRuntime) {
          pieceRuntime.assets = new Map(theirs.assets);
          pieceRuntime.extraEntries = new Map(theirs.extraEntries);
        }
      } else if (theirs.status === "damaged" && pieceRuntime && withEntries) {
        pieceRuntime.damaged = new Map(theirs.damaged);
        pieceRuntime.raw = theirs.raw ?? null;
      }
    });
    if (withEntries) {
      const extensions = structuredClone({ ...read.garment.manifest.extensions });
      core.updateChart(tab.id, (t) => ({ garment: t.garment && { ...t.garment, extensions } }));
    }
  }
  if (withEntries && read.thumbnail) runtime.thumbnail = read.thumbnail;
  if (withEntries) startRecorders(core, tab.id, runtime);
  return revisions;
}

/** Marks each document saved when it is still at the revision noted. */
export function markSavedAt(revisions: Revisions): boolean {
  let allCurrent = true;
  for (const [doc, revision] of revisions) {
    if (doc.revision === revision) doc.markSaved();
    else allCurrent = false;
  }
  return allCurrent;
}
