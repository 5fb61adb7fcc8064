import { clampZipTime, isSafeEntryName, layoutZip, type ZipInput } from "../archive/index";
import { FormatError, writePatternBytes } from "../format/index";
import { isPieceKey, MAX_GARMENT_PIECES, pieceKeyOf, writeGarmentManifest } from "./manifest";
import { appendRawEntries, type RawEntry } from "./raw-entries";
import { isReadablePiece, type EntryMap, type GarmentSaveRequest } from "./types";

const FAST_LEVEL_ABOVE = 4_194_304;
const utf8 = new TextEncoder();
const json = JSON.stringify;

function refuse(message: string, code: "INVALID_PATTERN" | "INVALID_ENTRY_NAME" = "INVALID_PATTERN"): never {
  throw new FormatError(code, message);
}

function checkRequest(request: GarmentSaveRequest): void {
  const { pieces } = request;
  if (pieces.length < 1) refuse("A garment needs at least one piece.");
  if (pieces.length > MAX_GARMENT_PIECES) refuse("A garment has at most 64 pieces.");
  if (!isReadablePiece(pieces[0])) refuse("The first piece of a garment must be readable (older builds open it).");
  const keys = new Set<string>();
  for (const { key } of pieces) {
    if (!isPieceKey(key)) refuse(`Unsafe piece key ${json(key)}.`, "INVALID_ENTRY_NAME");
    if (keys.has(key)) refuse(`Two pieces share the key ${json(key)}.`);
    keys.add(key);
  }
  if (!keys.has(request.activePiece)) refuse("The piece in front is not one of the pieces.");
}

function chartText(data: Uint8Array): ZipInput {
  return { name: "pattern.json", data, level: data.length > FAST_LEVEL_ABOVE ? 1 : 6 };
}

function assetInputs(prefix: string, assets: EntryMap): ZipInput[] {
  return [...assets].map(([name, data]) => {
    if (!isSafeEntryName(name)) refuse(`Unsafe asset name ${json(name)}.`, "INVALID_ENTRY_NAME");
    return { name: `${prefix}assets/${name}`, data, level: 0 };
  });
}

/**
 * The garment file's bytes: the first piece at the root as a chart, the
 * others under `pieces/<key>/`, damaged pieces copied byte for byte from
 * their stored entries, `garment.json` last. Every check runs before
 * anything is laid out; a failing copy fails the whole write. Throws `FormatError`.
 */
export async function writeGarmentArchive(request: GarmentSaveRequest): Promise<Uint8Array> {
  checkRequest(request);
  const [first, ...rest] = request.pieces;
  if (!isReadablePiece(first)) refuse("The first piece of a garment must be readable (older builds open it).");
  const otherKeys = new Set(rest.map((p) => p.key));
  const inputs: ZipInput[] = [chartText(writePatternBytes(first.pattern)), ...assetInputs("", first.assets)];
  for (const [name, data] of first.extraEntries) {
    const lower = name.toLowerCase();
    if (lower === "garment.json") continue;
    if (name.startsWith("pieces/")) {
      const key = pieceKeyOf(name);
      if (key !== null && otherKeys.has(key)) continue;
      if (!isSafeEntryName(name)) refuse(`Unsafe archive entry ${json(name)}.`, "INVALID_ENTRY_NAME");
    } else if (
      !isSafeEntryName(name) ||
      lower === "pattern.json" ||
      lower === "thumbnail.png" ||
      name.startsWith("assets/")
    ) {
      refuse(`Unsafe or reserved archive entry ${json(name)}.`, "INVALID_ENTRY_NAME");
    }
    inputs.push({ name, data, level: 6 });
  }
  if (request.thumbnail) inputs.push({ name: "thumbnail.png", data: request.thumbnail, level: 0 });

  const copies: { name: string; raw: RawEntry }[] = [];
  for (const piece of rest) {
    const prefix = `pieces/${piece.key}/`;
    if (isReadablePiece(piece)) {
      inputs.push(
        { ...chartText(writePatternBytes(piece.pattern)), name: `${prefix}pattern.json` },
        ...assetInputs(prefix, piece.assets),
      );
      for (const [name, data] of piece.extraEntries) {
        if (!isSafeEntryName(name) || name.toLowerCase() === "pattern.json" || name.startsWith("assets/")) {
          refuse(`Unsafe or reserved archive entry ${json(name)}.`, "INVALID_ENTRY_NAME");
        }
        inputs.push({ name: prefix + name, data, level: 6 });
      }
      continue;
    }
    for (const [name, raw] of piece.raw ?? []) {
      if (!isSafeEntryName(name)) refuse(`Unsafe archive entry ${json(name)}.`, "INVALID_ENTRY_NAME");
      copies.push({ name: prefix + name, raw });
    }
    for (const [name, data] of piece.damaged) {
      if (piece.raw?.has(name)) continue;
      if (!isSafeEntryName(name)) refuse(`Unsafe archive entry ${json(name)}.`, "INVALID_ENTRY_NAME");
      inputs.push({ name: prefix + name, data, level: 6 });
    }
  }
  const manifest = writeGarmentManifest({
    id: request.id,
    title: request.title,
    activePiece: request.activePiece,
    pieces: request.pieces.map((p) =>
      isReadablePiece(p) ? { key: p.key, name: p.name } : { key: p.key, name: p.name, damaged: true },
    ),
    extensions: request.extensions ?? {},
  });
  inputs.push({ name: "garment.json", data: utf8.encode(manifest), level: 6 });
  try {
    return appendRawEntries(await layoutZip(inputs, clampZipTime(first.pattern.meta.updatedAt)), copies);
  } catch (error) {
    throw new FormatError("INVALID_PATTERN", `The garment could not be written whole: ${(error as Error).message}`, {
      cause: error,
    });
  }
}
