// Garment files made and damaged in code, for the tests of the garment
// archive and of the documents manager.
import { clampZipTime, createPattern, layoutZip, openArchive, readZipEntry, type Pattern } from "../index";
import type { GarmentSavePiece, GarmentSaveRequest } from "./types";
import { writeGarmentArchive } from "./write";

export function piecePattern(title: string, cols = 3): Pattern {
  const p = createPattern({ craft: "c2c", cols, rows: 2, id: `id-${title}`, now: new Date("2026-01-02T03:04:05Z") });
  return { ...p, meta: { ...p.meta, title } };
}

export function readablePiece(key: string, name: string, extra: [string, string][] = []): GarmentSavePiece {
  return {
    key,
    name,
    pattern: piecePattern(name),
    assets: new Map(),
    extraEntries: new Map(extra.map(([n, t]) => [n, new TextEncoder().encode(t)])),
  };
}

export function garmentRequest(pieces: GarmentSavePiece[], more: Partial<GarmentSaveRequest> = {}): GarmentSaveRequest {
  return { id: "g1", title: "Jumper", activePiece: pieces[0].key, extensions: { sizes: ["S"] }, pieces, ...more };
}

/** Front, sleeve (with a notes entry) and back. */
export const threePieceGarment = () =>
  writeGarmentArchive(
    garmentRequest([
      readablePiece("front", "Front"),
      readablePiece("sleeve", "Sleeve", [["notes.txt", "cast on 40"]]),
      readablePiece("back", "Back"),
    ]),
  );

/** Sets a wrong CRC for one entry in both its local header and its directory record, so the headers still agree. */
export function breakChecksum(bytes: Uint8Array, name: string): Uint8Array {
  const out = bytes.slice();
  const view = new DataView(out.buffer);
  const encoded = new TextEncoder().encode(name);
  const named = (at: number) => encoded.every((b, i) => out[at + i] === b);
  for (let at = 0; at < out.length - 46; at++) {
    const sig = view.getUint32(at, true);
    if (sig === 0x04034b50 && view.getUint16(at + 26, true) === encoded.length && named(at + 30)) {
      view.setUint32(at + 14, view.getUint32(at + 14, true) ^ 1, true);
    }
    if (sig === 0x02014b50 && view.getUint16(at + 28, true) === encoded.length && named(at + 46)) {
      view.setUint32(at + 16, view.getUint32(at + 16, true) ^ 1, true);
    }
  }
  return out;
}

/** The archive with one entry's content replaced (every entry rewritten deflated). */
export function replaceEntry(bytes: Uint8Array, name: string, data: Uint8Array): Promise<Uint8Array> {
  const entries = openArchive(bytes).entries.map((e) => ({
    name: e.name,
    data: e.name === name ? data : readZipEntry(bytes, e, 1 << 26),
    level: 6 as const,
  }));
  return layoutZip(entries, clampZipTime("2026-01-02T03:04:05Z"));
}

/** The garment with its `garment.json` edited. */
export function withManifest(
  bytes: Uint8Array,
  edit: (manifest: Record<string, unknown>) => void,
): Promise<Uint8Array> {
  const entry = openArchive(bytes).entries.find((e) => e.name === "garment.json")!;
  const manifest = JSON.parse(new TextDecoder().decode(readZipEntry(bytes, entry, 1 << 26))) as Record<string, unknown>;
  edit(manifest);
  return replaceEntry(bytes, "garment.json", new TextEncoder().encode(JSON.stringify(manifest, null, 2) + "\n"));
}
