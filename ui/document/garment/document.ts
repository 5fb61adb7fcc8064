import { TIMELAPSE_JOURNAL_ENTRY } from "../archive/names";
import { ChartDocument } from "../chart-document/index";
import { type Pattern } from "../pattern/index";
import type { RawEntry } from "./raw-entries";
import type {
  ChartOrGarmentReadResult,
  EntryMap,
  GarmentDocument,
  GarmentSavePiece,
  GarmentSaveRequest,
} from "./types";

/** A garment as a tab holds it: one document per readable piece. */
export interface TabGarmentPiece {
  readonly key: string;
  readonly name: string;
  readonly doc: ChartDocument | null;
}

export interface TabGarment {
  readonly id: string;
  readonly pieces: readonly TabGarmentPiece[];
  readonly active: string;
  readonly extensions: Record<string, unknown>;
}

/** What a tab keeps beside each piece's document: its entries, or a damaged piece's kept bytes. */
export interface PieceRuntime {
  assets: Map<string, Uint8Array>;
  extraEntries: Map<string, Uint8Array>;
  damaged: Map<string, Uint8Array> | null;
  raw: ReadonlyMap<string, RawEntry> | null;
}

export function toGarmentDocument(result: ChartOrGarmentReadResult): GarmentDocument | null {
  const garment = result.garment;
  if (!garment) return null;
  return {
    id: garment.manifest.id,
    readOnly: result.readOnly,
    activePiece: garment.manifest.activePiece,
    extensions: structuredClone({ ...garment.manifest.extensions }),
    pieces: garment.pieces.map((p) =>
      p.status === "ok"
        ? { key: p.key, name: p.name, pattern: p.pattern, assets: p.assets, extraEntries: p.extraEntries }
        : { key: p.key, name: p.name, pattern: null, damaged: p.damaged, ...(p.raw ? { raw: p.raw } : {}) },
    ),
  };
}

export function readablePatterns(garment: GarmentDocument): Pattern[] {
  return garment.pieces.flatMap((p) => (p.pattern ? [p.pattern] : []));
}

export function tabPieces(garment: GarmentDocument, readOnly: boolean): TabGarmentPiece[] {
  return garment.pieces.map((p) => ({
    key: p.key,
    name: p.name,
    doc: p.pattern ? new ChartDocument(p.pattern, { readOnly }) : null,
  }));
}

/** The piece with that key when it has a document, else the first with one, else the first. */
export function pickActivePiece(pieces: readonly TabGarmentPiece[], key: string | null | undefined): TabGarmentPiece {
  return pieces.find((p) => p.key === key && p.doc) ?? pieces.find((p) => p.doc) ?? pieces[0];
}

/** The runtime entries of each piece, as read. */
export function pieceRuntimesOf(garment: GarmentDocument): Map<string, PieceRuntime> {
  return new Map(
    garment.pieces.map((p) => [
      p.key,
      p.pattern
        ? { assets: new Map(p.assets), extraEntries: new Map(p.extraEntries), damaged: null, raw: null }
        : { assets: new Map(), extraEntries: new Map(), damaged: new Map(p.damaged), raw: p.raw ?? null },
    ]),
  );
}

const withoutJournal = (entries: EntryMap, strip: boolean) =>
  strip ? new Map([...entries].filter(([name]) => name !== TIMELAPSE_JOURNAL_ENTRY)) : new Map(entries);

/**
 * The save request of a garment tab, with the revision of each document at
 * the moment its record was copied, so the caller marks saved exactly what
 * was written.
 */
export function garmentSaveRequest(
  tab: TabGarment,
  title: string,
  runtimes: ReadonlyMap<string, PieceRuntime>,
  savedAt: Date,
  options: { readonly stripTimelapse?: boolean; readonly withAssets?: boolean } = {},
): { request: GarmentSaveRequest; revisions: Map<string, number> } {
  const strip = options.stripTimelapse ?? false;
  const withAssets = options.withAssets ?? true;
  const revisions = new Map<string, number>();
  const pieces: GarmentSavePiece[] = tab.pieces.map((piece) => {
    const runtime = runtimes.get(piece.key);
    if (!piece.doc) {
      const keep = (name: string) =>
        !(strip && name === TIMELAPSE_JOURNAL_ENTRY) && (withAssets || !name.toLowerCase().startsWith("assets/"));
      const damaged = new Map([...(runtime?.damaged ?? [])].filter(([n]) => keep(n)));
      const raw = runtime?.raw ? new Map([...runtime.raw].filter(([n]) => keep(n))) : undefined;
      return { key: piece.key, name: piece.name, damaged, ...(raw ? { raw } : {}) };
    }
    revisions.set(piece.key, piece.doc.revision);
    const pattern = structuredClone(piece.doc.pattern);
    (pattern as { meta: Pattern["meta"] }).meta = { ...pattern.meta, updatedAt: savedAt.toISOString() };
    return {
      key: piece.key,
      name: piece.name,
      pattern,
      assets: withAssets ? new Map(runtime?.assets ?? []) : new Map(),
      extraEntries: withoutJournal(runtime?.extraEntries ?? new Map(), strip),
    };
  });
  const first = pieces.findIndex((p) => "pattern" in p);
  if (first > 0) pieces.unshift(...pieces.splice(first, 1));
  return {
    request: { id: tab.id, title, activePiece: tab.active, extensions: structuredClone({ ...tab.extensions }), pieces },
    revisions,
  };
}

/** The key under which work progress keeps a garment piece's progress. */
export const pieceProgressKey = (path: string, key: string) => `${path}#piece=${key}`;
