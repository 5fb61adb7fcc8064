// Finding garments saved as one chart file per piece: the open tabs first,
// then the recent charts and the charts folder, read one at a time.
import { nextMacrotask } from "../../base/macrotask/index";
import { ArchiveLimits, readZipDirectory } from "../../document/archive/index";
import { type Pattern } from "../../document/index";
import {
  englishGarmentWording,
  garmentSetPieces,
  inSet,
  pieceRecordOf,
  pieceSetOf,
  type GarmentSet,
  type SetPiece,
} from "../../garments/index";
import { pieceOrder } from "./order";
import type { CandidatePiece, CombineCandidate, CombineCore, SearchOptions } from "./types";

/** The most candidate files one search reads. */
export const MAX_CANDIDATE_FILES = 400;
const SEPARATOR = " · ";
const EMPTY: ReadonlyMap<string, Uint8Array> = new Map();

/** The garment's words and size joined as a separate piece file's name begins. */
export const garmentTitle = (set: GarmentSet) =>
  [englishGarmentWording.text(`garment.${set.garmentId}`), set.size].join(SEPARATOR);

const drafted = new WeakMap<GarmentSet, readonly SetPiece[]>();

/** The drafted pieces of a set, drafted once for each set record (drafting takes a while). */
export function draftedPieces(set: GarmentSet): readonly SetPiece[] {
  let pieces = drafted.get(set);
  if (!pieces) {
    pieces = garmentSetPieces(set) ?? [];
    drafted.set(set, pieces);
  }
  return pieces;
}

const stem = (fileName: string) => fileName.replace(/\.[^.]*$/, "");

/** Whether a chart file's name may be one piece of a garment saved as separate files (of `set`, when given). */
export function isPieceFileName(fileName: string, set?: GarmentSet): boolean {
  const name = stem(fileName);
  if (name.split(SEPARATOR).length < 3) return false;
  return set === undefined || name.startsWith(garmentTitle(set) + SEPARATOR);
}

/** Whether a ZIP's directory names `garment.json`; read within the archive reader's limits, nothing inflated. */
function isGarmentByDirectory(bytes: Uint8Array): boolean {
  if (bytes.length < 4 || bytes[0] !== 0x50 || bytes[1] !== 0x4b) return false;
  return readZipDirectory(bytes, ArchiveLimits.maxEntries, ArchiveLimits.maxTotalBytes).entries.some(
    (e) => e.name.toLowerCase() === "garment.json",
  );
}

const newerFormat = (pattern: Pattern) => pattern.formatVersion > 1;

/** A failure's message as the log keeps it: at most 80 characters. */
export const failureText = (error: unknown) => String((error as Error)?.message ?? error).slice(0, 80);

/** The piece charts of the open single-chart tabs, and the file identities of every open path. */
async function fromTabs(core: CombineCore, now: number) {
  const charts: CandidatePiece[] = [];
  const openKeys = new Set<string>();
  for (const tab of core.documents.getSnapshot().tabs) {
    if (tab.kind !== "chart") continue;
    if (tab.path) openKeys.add(await core.documents.fileKey(tab.path));
    const pattern = tab.garment ? null : tab.doc?.pattern;
    const record = pattern && pieceRecordOf(pattern);
    if (!pattern || !record) continue;
    const files = core.documents.chartFiles(tab.id);
    charts.push({
      pieceId: String(record.pieceId),
      pattern: structuredClone(pattern),
      path: tab.path,
      time: now,
      assets: new Map(files?.assets ?? EMPTY),
      extraEntries: new Map(files?.extraEntries ?? EMPTY),
      readOnly: tab.readOnly === "newerVersion" || tab.readOnly === "incompleteFile" || newerFormat(pattern),
      open: true,
    });
  }
  return { charts, openKeys };
}

/** What a list of candidate paths takes besides the set: how many at most, and paths that go first unfiltered. */
export interface PathOptions {
  readonly limit: number;
  /** Paths taken before the recent charts and the folder, whatever their names. */
  readonly first?: readonly string[];
  /** Compare file identities ignoring letter case (`skip` given so too). */
  readonly foldCase?: boolean;
}

/**
 * The paths to read: `first`, then the recent charts and the charts folder's
 * named like separate piece files (of `set`, when given); each file identity
 * once, those in `skip` (open files) left out, at most `limit`.
 */
export async function candidatePaths(
  core: CombineCore,
  skip: ReadonlySet<string>,
  set: GarmentSet | undefined,
  options: PathOptions,
): Promise<string[]> {
  const files = core.services.files;
  let folder: string[] = [];
  try {
    folder = await files.listCharts(await files.chartsFolder());
  } catch (error) {
    core.log.warn("pm.combine.folderFailed", { kind: (error as { kind?: string }).kind ?? "other" });
  }
  const seen = new Set(skip);
  const paths: string[] = [];
  const named = [...core.recents.list().map((r) => r.path), ...folder].filter((path) =>
    isPieceFileName(files.basename(path), set),
  );
  for (const path of [...(options.first ?? []), ...named]) {
    if (paths.length >= options.limit) break;
    const found = await core.documents.fileKey(path).catch(() => null);
    const key = found !== null && options.foldCase ? found.toLowerCase() : found;
    if (key === null || seen.has(key)) continue;
    seen.add(key);
    paths.push(path);
  }
  return paths;
}

/**
 * A candidate file's bytes, stat'ed first: nothing for a file that is gone,
 * is no file or lies above the archive reader's whole-file limit.
 */
export async function candidateBytes(
  core: CombineCore,
  path: string,
): Promise<{ readonly bytes: Uint8Array; readonly mtimeMs: number | null } | null> {
  const status = await core.services.files.stat(path);
  if (!status || status.isFile === false || status.size > ArchiveLimits.maxTotalBytes) return null;
  const bytes = await core.services.files.read(path);
  return bytes.length > ArchiveLimits.maxTotalBytes ? null : { bytes, mtimeMs: status.mtimeMs };
}

/** One candidate file read as a chart; nothing for a garment archive, a file too big or gone, or one that fails. */
async function readPieceFile(core: CombineCore, path: string): Promise<CandidatePiece | null> {
  try {
    const file = await candidateBytes(core, path);
    if (!file || isGarmentByDirectory(file.bytes)) return null;
    const read = await core.documents.readChart(file.bytes);
    const record = read.garment ? undefined : pieceRecordOf(read.pattern);
    if (!record) return null;
    const updated = Date.parse(read.pattern.meta.updatedAt);
    return {
      pieceId: String(record.pieceId),
      pattern: read.pattern,
      path,
      time: file.mtimeMs ?? (Number.isFinite(updated) ? updated : 0),
      assets: read.assets,
      extraEntries: read.extraEntries,
      readOnly: read.readOnly || read.hasDroppedEntries || newerFormat(read.pattern),
      open: false,
    };
  } catch (error) {
    core.log.warn("pm.combine.readFailed", { error: failureText(error) });
    return null;
  }
}

/** The charts of one set made into a candidate: per piece the open chart, else the newest. */
function candidateOf(set: GarmentSet, charts: readonly CandidatePiece[]): CombineCandidate {
  const byPiece = new Map<string, CandidatePiece[]>();
  for (const chart of charts) byPiece.set(chart.pieceId, [...(byPiece.get(chart.pieceId) ?? []), chart]);
  const chosen = [...byPiece.values()].map(
    (copies) => [...copies].sort((a, b) => Number(b.open) - Number(a.open) || b.time - a.time)[0],
  );
  const pieces = draftedPieces(set);
  chosen.sort((a, b) => pieceOrder(pieces, a.pieceId) - pieceOrder(pieces, b.pieceId));
  return {
    ref: set,
    title: garmentTitle(set),
    pieces: chosen,
    olderCopies: charts.length - chosen.length,
    missing: pieces.filter((p) => !byPiece.has(p.id)).map((p) => p.id),
    changedAt: Math.max(...charts.map((c) => c.time)),
  };
}

/**
 * The garments saved as separate piece charts (only `set`'s when given),
 * newest first: each of at least two pieces. The search reads one file at
 * a time, lets the page breathe between files and ends early once
 * `stopped` answers true. Nothing is ever written.
 */
export async function findCombinableGarments(
  core: CombineCore,
  set?: GarmentSet,
  options: SearchOptions = {},
): Promise<CombineCandidate[]> {
  const stopped = options.stopped ?? (() => false);
  const { charts, openKeys } = await fromTabs(core, Date.now());
  for (const path of await candidatePaths(core, openKeys, set, { limit: MAX_CANDIDATE_FILES })) {
    if (stopped()) return [];
    const chart = await readPieceFile(core, path);
    if (chart) charts.push(chart);
    await nextMacrotask();
  }
  if (stopped()) return [];
  const sets = new Map<string, { set: GarmentSet; charts: CandidatePiece[] }>();
  for (const chart of charts) {
    if (set && !inSet(chart.pattern, set)) continue;
    const own = set ?? pieceSetOf(pieceRecordOf(chart.pattern)!);
    const group = sets.get(own.key) ?? { set: own, charts: [] };
    group.charts.push(chart);
    sets.set(own.key, group);
  }
  // Each set is drafted again for its piece list: one at a time, so the page draws between them.
  const candidates: CombineCandidate[] = [];
  for (const group of sets.values()) {
    if (stopped()) return [];
    if (new Set(group.charts.map((c) => c.pieceId)).size < 2) continue;
    candidates.push(candidateOf(group.set, group.charts));
    await nextMacrotask();
  }
  return candidates.sort((a, b) => b.changedAt - a.changedAt);
}
