import { describe, expect, it } from "vitest";
import * as zipTools from "../index";
import { createPattern, FormatError, readChartArchive, type Pattern } from "../index";
import { makePieceKey, pieceKeyOf } from "./manifest";
import { readRawEntries } from "./raw-entries";
import { isGarmentArchive, readChartOrGarment } from "./read";
import { garmentSaveRequest, pieceRuntimesOf, tabPieces, toGarmentDocument, type TabGarment } from "./document";
import type { GarmentSavePiece, GarmentSaveRequest } from "./types";
import { writeGarmentArchive } from "./write";

const piece = (title: string, cols = 3): Pattern => {
  const p = createPattern({ craft: "c2c", cols, rows: 2, id: `id-${title}`, now: new Date("2026-01-02T03:04:05Z") });
  return { ...p, meta: { ...p.meta, title } };
};
const ok = (key: string, name: string, extra: [string, string][] = []): GarmentSavePiece => ({
  key,
  name,
  pattern: piece(name),
  assets: new Map(),
  extraEntries: new Map(extra.map(([n, t]) => [n, new TextEncoder().encode(t)])),
});
const garment = (pieces: GarmentSavePiece[], more: Partial<GarmentSaveRequest> = {}): GarmentSaveRequest => ({
  id: "g1",
  title: "Jumper",
  activePiece: pieces[0].key,
  extensions: { sizes: ["S"] },
  pieces,
  ...more,
});
const threePieces = () => garment([ok("front", "Front"), ok("sleeve", "Sleeve", [["notes.txt", "cast on 40"]]), ok("back", "Back")]);

/** Sets a new CRC for one entry in both its local header and its directory record. */
function breakChecksum(bytes: Uint8Array, name: string): Uint8Array {
  const out = bytes.slice();
  const view = new DataView(out.buffer);
  const encoded = new TextEncoder().encode(name);
  const matches = (at: number) => encoded.every((b, i) => out[at + i] === b);
  for (let at = 0; at < out.length - 46; at++) {
    const sig = view.getUint32(at, true);
    if (sig === 0x04034b50 && view.getUint16(at + 26, true) === encoded.length && matches(at + 30)) {
      view.setUint32(at + 14, view.getUint32(at + 14, true) ^ 1, true);
    }
    if (sig === 0x02014b50 && view.getUint16(at + 28, true) === encoded.length && matches(at + 46)) {
      view.setUint32(at + 16, view.getUint32(at + 16, true) ^ 1, true);
    }
  }
  return out;
}

function withManifest(bytes: Uint8Array, edit: (m: Record<string, unknown>) => void): Uint8Array {
  const read = readChartOrGarment(bytes);
  const manifest = structuredClone(read.garment!.manifest) as unknown as Record<string, unknown>;
  edit(manifest);
  const request = toRequest(bytes);
  const written = writeGarmentArchive(request);
  const text = new TextEncoder().encode(JSON.stringify(manifest, null, 2) + "\n");
  return replaceStoredEntry(written, "garment.json", text);
}

/** The save request a tab would build from the bytes as read. */
function toRequest(bytes: Uint8Array): GarmentSaveRequest {
  const read = readChartOrGarment(bytes);
  const doc = toGarmentDocument(read)!;
  const tab: TabGarment = { id: doc.id, pieces: tabPieces(doc, doc.readOnly), active: doc.activePiece, extensions: doc.extensions };
  return garmentSaveRequest(tab, read.garment!.manifest.title, pieceRuntimesOf(doc), new Date("2026-01-02T03:04:05Z")).request;
}

/** The archive with one entry's content replaced. */
function replaceStoredEntry(bytes: Uint8Array, name: string, data: Uint8Array): Uint8Array {
  const { layoutZip, clampZipTime, openArchive, readZipEntry } = zipTools;
  const entries = openArchive(bytes).entries.map((e) => ({ name: e.name, data: e.name === name ? data : readZipEntry(bytes, e, 1 << 26), level: 6 as const }));
  return layoutZip(entries, clampZipTime("2026-01-02T03:04:05Z"));
}
describe("garment archive", () => {
  it("reads back what it wrote, and a chart-only reader sees the first piece", () => {
    const bytes = writeGarmentArchive(threePieces());
    expect(isGarmentArchive(bytes)).toBe(true);
    const read = readChartOrGarment(bytes);
    expect(read.readOnly).toBe(false);
    expect(read.garment!.pieces.map((p) => [p.key, p.status])).toEqual([
      ["front", "ok"],
      ["sleeve", "ok"],
      ["back", "ok"],
    ]);
    const sleeve = read.garment!.pieces[1];
    expect(sleeve.status === "ok" && new TextDecoder().decode(sleeve.extraEntries.get("notes.txt"))).toBe("cast on 40");
    expect(readChartArchive(bytes).pattern.meta.title).toBe("Front");
    expect(writeGarmentArchive(toRequest(bytes))).toEqual(bytes);
  });

  it("keeps a piece with a bad checksum, opens writable and writes the piece back byte for byte", () => {
    const broken = breakChecksum(writeGarmentArchive(threePieces()), "pieces/sleeve/pattern.json");
    const read = readChartOrGarment(broken);
    expect(read.readOnly).toBe(false);
    const sleeve = read.garment!.pieces[1];
    expect(sleeve.status).toBe("damaged");
    expect(sleeve.status === "damaged" && sleeve.reason).toBe("does not match its checksum");
    expect(read.warnings).toContain("1 piece could not be read and was kept as it was.");

    const saved = writeGarmentArchive(toRequest(broken));
    const names = ["pieces/sleeve/pattern.json", "pieces/sleeve/notes.txt"];
    const before = readRawEntries(broken, names)!;
    const after = readRawEntries(saved, names)!;
    for (const name of names) {
      expect({ ...after.get(name)!, flags: 0 }).toEqual({ ...before.get(name)!, flags: 0 });
    }
    const again = readChartOrGarment(saved);
    expect(again.garment!.manifest.pieces[1]).toEqual({ key: "sleeve", name: "Sleeve", damaged: true });
    expect(again.garment!.pieces[1].status === "damaged" && again.garment!.pieces[1].reason).toBe("marked damaged when it was saved");
  });

  it.each([
    ["a newer version", (m: Record<string, unknown>) => (m.version = 2), "Garment from a newer version (2); opened view-only.", true],
    ["an unknown format", (m: Record<string, unknown>) => (m.format = "other"), "Opened view-only: garment.json has an unknown format.", false],
  ])("opens a manifest of %s read-only", (_what, edit, warning, isGarment) => {
    const read = readChartOrGarment(withManifest(writeGarmentArchive(threePieces()), edit));
    expect(read.readOnly).toBe(true);
    expect(read.warnings).toContain(warning);
    expect(read.garment !== null).toBe(isGarment);
    expect(read.pattern.meta.title).toBe("Front");
  });

  it("keeps entries of an unlisted piece key with the first piece and writes them back", () => {
    const bytes = writeGarmentArchive(garment([ok("front", "Front", [["pieces/ghost/pattern.json", "{}"]]), ok("back", "Back")]));
    const read = readChartOrGarment(bytes);
    expect(read.readOnly).toBe(false);
    expect([...read.extraEntries.keys()]).toEqual(["pieces/ghost/pattern.json"]);
    expect(readChartOrGarment(writeGarmentArchive(toRequest(bytes))).extraEntries.has("pieces/ghost/pattern.json")).toBe(true);
  });

  it.each([
    ["no pieces", garment([ok("front", "Front")], { pieces: [] }), "A garment needs at least one piece."],
    ["65 pieces", garment(Array.from({ length: 65 }, (_, i) => ok(`p${i}`, `P${i}`))), "A garment has at most 64 pieces."],
    [
      "a damaged first piece",
      garment([{ key: "front", name: "Front", damaged: new Map() }, ok("back", "Back")]),
      "The first piece of a garment must be readable (older builds open it).",
    ],
    ["an unsafe key", garment([ok("front", "Front"), ok("../x", "X")]), 'Unsafe piece key "../x".', "INVALID_ENTRY_NAME"],
    ["a repeated key", garment([ok("front", "Front"), ok("front", "Again")]), 'Two pieces share the key "front".'],
    ["an unknown piece in front", garment([ok("front", "Front")], { activePiece: "back" }), "The piece in front is not one of the pieces."],
  ])("refuses a request with %s", (_what, request, message, code = "INVALID_PATTERN") => {
    expect(() => writeGarmentArchive(request)).toThrow(new FormatError(code as "INVALID_PATTERN", message));
  });
});

describe("piece keys", () => {
  it.each([
    ["Left Sleeve", ["left-sleeve"], "left-sleeve-2"],
    ["Left Sleeve!", [], "left-sleeve-"],
    ["***", [], "piece"],
    ["  Back", ["back", "back-2"], "back-3"],
  ])("makePieceKey(%j) with %j taken gives %j", (name, taken, key) => {
    expect(makePieceKey(name, taken)).toBe(key);
  });

  it.each([
    ["pieces/back/pattern.json", "back"],
    ["pieces//x", null],
    ["pieces/back", null],
    ["assets/a.png", null],
  ])("pieceKeyOf(%j) is %j", (name, key) => expect(pieceKeyOf(name)).toBe(key));
});
