import { dropTooDeep, MAX_NESTING } from "../format/nesting";

/** The list of a garment's pieces, stored as `garment.json`. */
export interface GarmentManifestPiece {
  readonly key: string;
  readonly name: string;
  /** Only true for a piece that could not be read when the garment was saved. */
  readonly damaged?: true;
}

export interface GarmentManifest {
  readonly format: typeof GARMENT_FORMAT;
  readonly version: number;
  readonly id: string;
  readonly title: string;
  readonly activePiece: string;
  readonly pieces: readonly GarmentManifestPiece[];
  readonly extensions: Readonly<Record<string, unknown>>;
}

export const GARMENT_FORMAT = "marrowlace.garment";
export const GARMENT_VERSION = 1;
export const MAX_GARMENT_PIECES = 64;
const MAX_TEXT = 200;
const PIECE_KEY = /^[a-z0-9][a-z0-9_-]{0,63}$/;

/** A `garment.json` that cannot be read; the message is one of a fixed set. */
export class GarmentManifestError extends Error {
  override readonly name = "GarmentManifestError";
}

export const isPieceKey = (key: unknown): key is string => typeof key === "string" && PIECE_KEY.test(key);

/** The key of `pieces/<key>/<rest>`, else null. */
export function pieceKeyOf(entryName: string): string | null {
  if (!entryName.startsWith("pieces/")) return null;
  const slash = entryName.indexOf("/", 7);
  return slash > 7 ? entryName.slice(7, slash) : null;
}

/** A free key for a piece named `name`: lower case, runs of other characters become "-". */
export function makePieceKey(name: string, takenKeys: Iterable<string>): string {
  const taken = new Set(takenKeys);
  let key = name
    .toLowerCase()
    .replace(/[^a-z0-9_-]+/g, "-")
    .replace(/^[^a-z0-9]+/, "")
    .slice(0, 56);
  if (!isPieceKey(key)) key = "piece";
  if (!taken.has(key)) return key;
  for (let n = 2; ; n++) if (!taken.has(`${key}-${n}`)) return `${key}-${n}`;
}

const utf8 = new TextDecoder("utf-8", { fatal: true });
const cut = (value: unknown, fallback: string) => (typeof value === "string" ? value.slice(0, MAX_TEXT) : fallback);
const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/** Reads `garment.json`, repairing what can be repaired; throws `GarmentManifestError`. */
export function readGarmentManifest(bytes: Uint8Array): { manifest: GarmentManifest; newerVersion: boolean } {
  let value: unknown;
  try {
    value = JSON.parse(utf8.decode(bytes));
  } catch {
    throw new GarmentManifestError("garment.json is not valid JSON");
  }
  if (!isObject(value)) throw new GarmentManifestError("garment.json is not an object");
  // Its extensions are written back as they came, which must not fail on a later save.
  if (dropTooDeep(value).length > 0)
    throw new GarmentManifestError(`garment.json nests more than ${MAX_NESTING} levels deep`);
  if (value.format !== GARMENT_FORMAT) throw new GarmentManifestError("garment.json has an unknown format");
  const version = value.version;
  if (typeof version !== "number" || !Number.isInteger(version) || version < 1)
    throw new GarmentManifestError("garment.json has no version");
  const list = value.pieces;
  if (!Array.isArray(list) || list.length < 1 || list.length > MAX_GARMENT_PIECES)
    throw new GarmentManifestError("garment.json lists no pieces");
  const seen = new Set<string>();
  const pieces = list.map((item: unknown): GarmentManifestPiece => {
    if (!isObject(item) || !isPieceKey(item.key) || seen.has(item.key))
      throw new GarmentManifestError("garment.json has a bad piece key");
    seen.add(item.key);
    const piece = { key: item.key, name: cut(item.name, item.key) };
    return item.damaged === true ? { ...piece, damaged: true } : piece;
  });
  const active =
    typeof value.activePiece === "string" && seen.has(value.activePiece) ? value.activePiece : pieces[0].key;
  return {
    manifest: {
      format: GARMENT_FORMAT,
      version,
      id: cut(value.id, "garment"),
      title: cut(value.title, ""),
      activePiece: active,
      pieces,
      extensions: isObject(value.extensions) ? value.extensions : {},
    },
    newerVersion: version > GARMENT_VERSION,
  };
}

/** The manifest as written: two-space indent, keys in their fixed order, a final line feed. */
export function writeGarmentManifest(manifest: Omit<GarmentManifest, "format" | "version">): string {
  const ordered = {
    format: GARMENT_FORMAT,
    version: GARMENT_VERSION,
    id: manifest.id,
    title: manifest.title,
    activePiece: manifest.activePiece,
    pieces: manifest.pieces.map((p) =>
      p.damaged ? { key: p.key, name: p.name, damaged: true } : { key: p.key, name: p.name },
    ),
    extensions: structuredClone(manifest.extensions ?? {}),
  };
  return JSON.stringify(ordered, null, 2) + "\n";
}
