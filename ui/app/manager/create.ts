import { ChartDocument, newId, withoutTimelapseJournal, type Pattern } from "../../document/index";
import {
  pickActivePiece,
  pieceRuntimesOf,
  readablePatterns,
  tabPieces,
  toGarmentDocument,
  type ChartOrGarmentReadResult,
} from "../../document/garment/index";
import { sanitizeChartName, uniqueChartName, withChartExtension } from "../persistence/index";
import { attachRuntime } from "./attach";
import { SAVED, type ManagerCore } from "./core";
import { refuseWhileLeaving } from "./leaving-guard";
import { queueSnapshot } from "./snapshots";
import { readOnlyToastKey } from "./texts-en";
import type { ChartTab, CreateOptions, ReadOnlyReason } from "./types";

/** A blank chart: no feature records and every cell alike. */
export function isBlankPattern(pattern: Pattern): boolean {
  if (pattern.extensions && Object.keys(pattern.extensions).length > 0) return false;
  const first = pattern.cells[0];
  return pattern.cells.every((c) => c === first);
}

interface Reservation {
  readonly name: string;
  readonly fileName: string;
  release(): void;
}

/**
 * Finds a free name for a new chart and holds it until the tab exists. A
 * name is taken by an open tab's file name (any case), by another
 * reservation, or by a file of that name in the charts folder.
 */
export function reserveName(core: ManagerCore, baseName: string, numbered: boolean): Promise<Reservation> {
  return core.names.run(async () => {
    const base = sanitizeChartName(baseName, core.t("newChart.blankName"));
    let folder: string | null = null;
    try {
      folder = await core.files.chartsFolder();
    } catch (error) {
      core.log.warn("chart.create.folderFailed", { kind: (error as { kind?: string }).kind ?? "other" });
    }
    let folderWorks = folder !== null;
    const isTaken = async (name: string) => {
      const fileName = withChartExtension(name).toLowerCase();
      if (core.reserved.has(fileName) || core.charts().some((t) => t.fileName.toLowerCase() === fileName)) return true;
      if (!folderWorks) return false;
      try {
        return (await core.files.stat(core.files.join(folder!, withChartExtension(name)))) !== null;
      } catch (error) {
        folderWorks = false;
        core.log.warn("chart.create.nameFailed", { kind: (error as { kind?: string }).kind ?? "other" });
        return false;
      }
    };
    const name = numbered ? await uniqueChartName.numbered(base, isTaken) : await uniqueChartName.plain(base, isTaken);
    const fileName = withChartExtension(name);
    const held = fileName.toLowerCase();
    core.reserved.add(held);
    return { name, fileName, release: () => core.reserved.delete(held) };
  });
}

/** A new tab for a chart that has no file yet. Answers its id, or null when refused. */
export async function createChart(
  core: ManagerCore,
  options: CreateOptions,
  replaceTabId?: string,
): Promise<string | null> {
  if (refuseWhileLeaving(core)) return null;
  const garment = options.garment ?? null;
  if (garment && readablePatterns(garment).length === 0) {
    core.log.warn("chart.create.garmentUnreadable");
    return null;
  }
  const reservation = await reserveName(core, options.baseName, options.numbered !== false);
  try {
    if (options.canInsert && !options.canInsert()) return null;
    if (core.leaving) return null;
    const pattern: Pattern = garment
      ? options.pattern
      : { ...options.pattern, meta: { ...options.pattern.meta, title: reservation.name } };
    const reason: ReadOnlyReason | null =
      options.protectedRecovery?.reason ??
      (options.hasDroppedEntries
        ? "incompleteFile"
        : options.verbatimReadOnly || garment?.readOnly
          ? "newerVersion"
          : null);
    const readOnly = reason !== null || options.protectedRecovery !== undefined;
    const startedBlank = !garment && options.newPattern !== false && !options.initialCommand && isBlankPattern(pattern);
    const id = core.newTabId();
    let doc: ChartDocument | null;
    let tabGarment: ChartTab["garment"] = null;
    if (garment) {
      const pieces = tabPieces(garment, readOnly);
      const active = pickActivePiece(pieces, garment.activePiece);
      doc = active.doc;
      tabGarment = { id: garment.id, pieces, active: active.key, extensions: garment.extensions };
    } else {
      doc = new ChartDocument(pattern, { readOnly });
    }
    core.insert(
      {
        kind: "chart",
        id,
        doc,
        garment: tabGarment,
        path: null,
        fileName: reservation.fileName,
        name: reservation.name,
        readOnly: reason,
        save: { ...SAVED, state: readOnly ? "readOnly" : "saved" },
        notice: reason ? { kind: "readOnly", reason, version: options.protectedRecovery?.version ?? null } : null,
        canRevert: false,
        unsaved: !startedBlank,
        loading: null,
        pendingTool: null,
        trackingLocked: false,
        recoveryFailed: false,
        lastRecoveryAt: null,
        firstChartTipsEligible: startedBlank,
        notesSourcePath: options.notesSourcePath ?? null,
      },
      replaceTabId,
    );
    attachRuntime(core, id, {
      thumbnail: options.thumbnail,
      assets: options.assets,
      extraEntries: options.extraEntries,
      pieces: garment ? pieceRuntimesOf(garment) : null,
      onDisk: false,
      startedBlank,
      rawRecoveryBytes: options.protectedRecovery?.bytes ?? null,
      verbatim: options.verbatimReadOnly ?? null,
    });
    if (options.initialCommand && doc && !garment) doc.execute(options.initialCommand);
    core.log.info("chart.created", {
      craft: pattern.craft,
      cols: pattern.grid.cols,
      rows: pattern.grid.rows,
      pieces: garment?.pieces.length ?? 1,
    });
    if (!startedBlank) void queueSnapshot(core, id);
    if (core.getSnapshot().activeId === id) core.deps.ui.chartReady(id);
    return id;
  } finally {
    reservation.release();
  }
}

/**
 * A new chart holding a file's content: the other version of a conflict,
 * recovered work. A read-only file is written back as it is; `recovered`
 * work that is read-only or incomplete is also kept exactly in its
 * snapshots.
 */
export function createFromRead(
  core: ManagerCore,
  read: ChartOrGarmentReadResult,
  bytes: Uint8Array,
  baseName: string,
  recovered = false,
): Promise<string | null> {
  const garment = toGarmentDocument(read);
  const reason: ReadOnlyReason = read.hasDroppedEntries ? "incompleteFile" : "newerVersion";
  return createChart(core, {
    pattern: read.pattern,
    baseName,
    numbered: false,
    newPattern: false,
    assets: read.assets,
    extraEntries: read.extraEntries,
    ...(read.thumbnail ? { thumbnail: read.thumbnail } : {}),
    ...(garment ? { garment } : {}),
    ...(read.readOnly && !read.hasDroppedEntries ? { verbatimReadOnly: bytes } : {}),
    ...(recovered && read.readOnly
      ? { protectedRecovery: { bytes, reason, version: String(read.fileFormatVersion) } }
      : {}),
    hasDroppedEntries: read.hasDroppedEntries,
  });
}

const renamed = (pattern: Pattern): Pattern => ({ ...structuredClone(pattern), id: newId() });

/** A copy of the chart (every piece of a garment) in a new, unsaved tab named "{name} copy". */
export async function duplicate(core: ManagerCore, id: string): Promise<string | null> {
  const tab = core.chart(id);
  const runtime = core.runtimes.get(id);
  if (!tab?.doc || !runtime) return null;
  if (tab.readOnly === "newerVersion" || tab.readOnly === "incompleteFile" || runtime.rawRecoveryBytes) {
    core.deps.ui.toast({ message: core.t(readOnlyToastKey(tab.readOnly)), kind: "info" });
    return null;
  }
  const baseName = core.t("shell.duplicateName", { name: tab.name });
  if (!tab.garment) {
    return createChart(core, { pattern: renamed(tab.doc.pattern), baseName, numbered: false });
  }
  const pieces = tab.garment.pieces.map((p) => {
    const entries = runtime.pieces?.get(p.key);
    return p.doc
      ? {
          key: p.key,
          name: p.name,
          pattern: renamed(p.doc.pattern),
          assets: new Map(entries?.assets ?? []),
          extraEntries: new Map(withoutTimelapseJournal(entries?.extraEntries ?? new Map())),
        }
      : {
          key: p.key,
          name: p.name,
          pattern: null,
          damaged: new Map(entries?.damaged ?? []),
          ...(entries?.raw ? { raw: new Map(entries.raw) } : {}),
        };
  });
  const front = pieces.find((p) => p.key === tab.garment!.active && p.pattern) ?? pieces.find((p) => p.pattern)!;
  const ordered = [front, ...pieces.filter((p) => p !== front)];
  return createChart(core, {
    pattern: front.pattern!,
    baseName,
    numbered: false,
    garment: {
      id: newId(),
      readOnly: false,
      activePiece: front.key,
      extensions: structuredClone({ ...tab.garment.extensions }),
      pieces: ordered,
    },
  });
}
