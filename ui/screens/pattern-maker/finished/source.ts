// The pieces of one garment set gathered for the finished garment: the open
// tabs first, then the saved files of pieces no tab holds, and the scene
// built from them again 120 ms after the pieces' documents stop changing.
import { nextMacrotask } from "../../../base/macrotask";
import {
  candidateBytes,
  candidatePaths,
  failureText,
  MAX_CANDIDATE_FILES,
  type CombineCore,
} from "../../../app/garments";
import type { ChartTab, DocumentsManager, Tab } from "../../../app/manager";
import type { ChartDocument, Pattern } from "../../../document";
import {
  buildGarmentScene,
  garmentSetPieces,
  inSet,
  piecePicture,
  pieceRecordOf,
  pieceSetOf,
  rebuildDraft,
  englishGarmentWording,
  type GarmentSceneResult,
  type GarmentSet,
} from "../../../garments";
import type { PieceChart } from "../../../video/garment";

/** What the finished garment uses of the application object. */
export type FinishedCore = CombineCore & {
  readonly documents: CombineCore["documents"] & Pick<DocumentsManager, "subscribe" | "setActivePiece">;
};

/** The garment a tab shows: its set, and the tab's id when the tab is one garment file holding every piece. */
export interface GarmentRef {
  readonly set: GarmentSet;
  readonly tabId?: string;
}

/** The most saved files one search reads. */
export const MAX_FINISHED_FILES = 80;
/** The quiet after the last change of a piece before the scene is built again. */
export const REBUILD_QUIET_MS = 120;
const HOODIE = "zip-hood-hoodie";

/** The garment of a tab whose chart is a garment piece; nothing for any other. */
export function garmentRefOf(tab: Tab | undefined): GarmentRef | null {
  if (tab?.kind !== "chart" || !tab.doc) return null;
  const record = pieceRecordOf(tab.doc.pattern);
  if (!record) return null;
  const set = pieceSetOf(record);
  return tab.garment ? { set, tabId: tab.id } : { set };
}

/** Where a piece's chart came from. */
export type PieceOrigin = "tab" | "file";

/** Remembered for the run: set key → piece id → the separate chart file the piece was last seen in. */
const rememberedPaths = new Map<string, Map<string, string>>();

function remember(set: GarmentSet, pieceId: string, path: string) {
  const paths = rememberedPaths.get(set.key) ?? new Map<string, string>();
  paths.set(pieceId, path);
  rememberedPaths.set(set.key, paths);
}

const pieceIdOf = (pattern: Pattern) => String(pieceRecordOf(pattern)?.pieceId ?? "");

const tabDocuments = (tab: ChartTab): ChartDocument[] =>
  tab.garment ? tab.garment.pieces.flatMap((p) => (p.doc ? [p.doc] : [])) : tab.doc ? [tab.doc] : [];

/** The pieces the open tabs hold: per piece id its first picture, and every document of the set to watch. */
export function collectFromTabs(tabs: readonly Tab[], ref: GarmentRef) {
  const pictures = new Map<string, PieceChart>();
  const watched: ChartDocument[] = [];
  const paths: string[] = [];
  for (const tab of tabs) {
    if (tab.kind !== "chart" || (ref.tabId !== undefined && tab.id !== ref.tabId)) continue;
    if (tab.path) paths.push(tab.path);
    for (const doc of tabDocuments(tab)) {
      if (!inSet(doc.pattern, ref.set)) continue;
      watched.push(doc);
      const pieceId = pieceIdOf(doc.pattern);
      if (!tab.garment && tab.path) remember(ref.set, pieceId, tab.path);
      if (pictures.has(pieceId)) continue;
      const picture = piecePicture(doc.pattern);
      if (picture) pictures.set(pieceId, picture);
    }
  }
  return { pictures, watched, paths };
}

/** The charts a read file holds: a garment's readable pieces, else its one chart. */
const chartsOfRead = (read: Awaited<ReturnType<CombineCore["documents"]["readChart"]>>): Pattern[] =>
  read.garment ? read.garment.pieces.flatMap((p) => (p.status === "ok" ? [p.pattern] : [])) : [read.pattern];

/**
 * The missing pieces found in saved files: the remembered paths first, then
 * the recent charts and the charts folder's files named like separate piece
 * files; open files skipped, at most 80 read, stopping once every piece is
 * found. A file that cannot be read is logged and skipped.
 */
export async function findSavedPieces(
  core: FinishedCore,
  set: GarmentSet,
  missing: readonly string[],
  stopped: () => boolean,
): Promise<Map<string, PieceChart>> {
  const openKeys = new Set<string>();
  for (const tab of core.documents.getSnapshot().tabs)
    if (tab.kind === "chart" && tab.path) openKeys.add((await core.documents.fileKey(tab.path)).toLowerCase());
  const remembered = rememberedPaths.get(set.key);
  const first = missing.flatMap((id) => remembered?.get(id) ?? []);
  const paths = await candidatePaths(core, openKeys, set, { limit: MAX_CANDIDATE_FILES, first, foldCase: true });
  const wanted = new Set(missing);
  const found = new Map<string, PieceChart>();
  let reads = 0;
  for (const path of paths) {
    if (wanted.size === 0 || reads >= MAX_FINISHED_FILES || stopped()) break;
    try {
      const file = await candidateBytes(core, path);
      if (file) reads++;
      const read = file && (await core.documents.readChart(file.bytes));
      for (const pattern of read ? chartsOfRead(read) : []) {
        const pieceId = pieceIdOf(pattern);
        if (!wanted.has(pieceId) || !inSet(pattern, set)) continue;
        const picture = piecePicture(pattern);
        if (!picture) continue;
        found.set(pieceId, picture);
        wanted.delete(pieceId);
        if (!read?.garment) remember(set, pieceId, path);
      }
    } catch (error) {
      core.log.warn("pm.finished.readFailed", { error: failureText(error) });
    }
    await nextMacrotask();
  }
  return found;
}

/** What the finished garment shows of a set at a time. */
export interface GarmentSceneState {
  /** The scene with its missing pieces, or null when none could be built (yet). */
  readonly built: GarmentSceneResult | null;
  /** Pieces are being read from saved files. */
  readonly loading: boolean;
  /** The set's stored settings fail their checks. */
  readonly settingsOutOfRange: boolean;
  readonly origins: ReadonlyMap<string, PieceOrigin>;
}

/** The set drafted with the hood pose chosen in the preview, for the hoodie. */
const withHoodPose = (set: GarmentSet, hoodUp: boolean): GarmentSet =>
  set.garmentId === HOODIE && set.input ? { ...set, input: { ...set.input, hoodUp } } : set;

/** The hood pose a set was saved with. */
export const savedHoodUp = (set: GarmentSet): boolean => set.input?.hoodUp === true;

export const isHoodie = (set: GarmentSet): boolean => set.garmentId === HOODIE;

/**
 * The finished garment of one set, kept up to date: collects the pieces
 * from the tabs (and, for separate piece files, from saved files), builds
 * the scene, and builds it again 120 ms after the last change of an open
 * piece or of the tabs. The file search runs again only when the list of
 * pieces no tab holds changes.
 */
export class GarmentScenePreview {
  private state: GarmentSceneState;
  private readonly listeners = new Set<() => void>();
  private readonly stops: (() => void)[] = [];
  private watched: (() => void)[] = [];
  private timer: ReturnType<typeof setTimeout> | null = null;
  private fromFiles = new Map<string, PieceChart>();
  private searchedFor: string | null = null;
  private stopped = false;
  private readonly drafted: readonly string[];

  constructor(
    private readonly core: FinishedCore,
    private readonly ref: GarmentRef,
    private hoodUp: boolean,
  ) {
    this.drafted = (garmentSetPieces(ref.set) ?? []).map((p) => p.id);
    this.state = { built: null, loading: false, settingsOutOfRange: false, origins: new Map() };
    this.stops.push(core.documents.subscribe(() => this.schedule()));
    this.rebuild();
  }

  getSnapshot = (): GarmentSceneState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  setHoodUp(hoodUp: boolean) {
    if (hoodUp === this.hoodUp) return;
    this.hoodUp = hoodUp;
    this.rebuild();
  }

  dispose() {
    this.stopped = true;
    if (this.timer !== null) clearTimeout(this.timer);
    for (const stop of [...this.stops, ...this.watched]) stop();
    this.listeners.clear();
  }

  private schedule() {
    if (this.stopped) return;
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.timer = null;
      this.rebuild();
    }, REBUILD_QUIET_MS);
  }

  private publish(state: GarmentSceneState) {
    this.state = state;
    for (const listener of this.listeners) listener();
  }

  private rebuild() {
    if (this.stopped) return;
    const { pictures, watched } = collectFromTabs(this.core.documents.getSnapshot().tabs, this.ref);
    for (const stop of this.watched) stop();
    this.watched = watched.map((doc) => doc.subscribe(() => this.schedule()));
    const origins = new Map<string, PieceOrigin>([...pictures.keys()].map((id) => [id, "tab"]));
    const missing = this.drafted.filter((id) => !pictures.has(id));
    // A garment tab holds every piece it has; only separate piece files are looked for on disk.
    if (this.ref.tabId === undefined) {
      const key = missing.join("\n");
      if (key !== this.searchedFor) {
        this.searchedFor = key;
        this.fromFiles = new Map();
        if (missing.length > 0) this.search(missing);
      }
      for (const [id, picture] of this.fromFiles)
        if (!pictures.has(id)) {
          pictures.set(id, picture);
          origins.set(id, "file");
        }
    }
    this.publish({ ...this.build(pictures), loading: this.state.loading, origins });
  }

  private search(missing: readonly string[]) {
    const key = this.searchedFor;
    this.publish({ ...this.state, loading: true });
    findSavedPieces(this.core, this.ref.set, missing, () => this.stopped || this.searchedFor !== key).then(
      (found) => {
        if (this.stopped || this.searchedFor !== key) return;
        this.fromFiles = found;
        this.state = { ...this.state, loading: false };
        this.rebuild();
      },
      (error: unknown) => {
        this.core.log.warn("pm.finished.readFailed", { error: failureText(error) });
        if (!this.stopped && this.searchedFor === key) this.publish({ ...this.state, loading: false });
      },
    );
  }

  private build(pictures: ReadonlyMap<string, PieceChart>): Pick<GarmentSceneState, "built" | "settingsOutOfRange"> {
    const set = withHoodPose(this.ref.set, this.hoodUp);
    let built: GarmentSceneResult | undefined;
    try {
      built = buildGarmentScene(set, pictures);
    } catch (error) {
      this.core.log.warn("pm.finished.buildFailed", {
        error: String((error as Error)?.message ?? error).slice(0, 120),
      });
    }
    if (built) return { built, settingsOutOfRange: false };
    const rebuilt = set.input ? rebuildDraft(set, false, englishGarmentWording) : undefined;
    return { built: null, settingsOutOfRange: rebuilt?.inferred === true };
  }
}

/** A dialog's garment parameter when it is one this folder made; else nothing. */
export function asGarmentRef(value: unknown): GarmentRef | null {
  if (typeof value !== "object" || value === null) return null;
  const { set, tabId } = value as { set?: Partial<GarmentSet>; tabId?: unknown };
  if (typeof set?.key !== "string" || typeof set.garmentId !== "string" || typeof set.size !== "string") return null;
  return typeof tabId === "string" ? { set: set as GarmentSet, tabId } : { set: set as GarmentSet };
}
