import { spawnSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { FormatError, readChartArchive } from "../index";
import { createSerializerClient } from "../serializer/index";
import { loadingChartSerializer } from "./lazy-serializer";
import { garmentAwareSerializer } from "./serializer";
import { breakChecksum, garmentRequest, piecePattern, readablePiece, threePieceGarment, withManifest } from "./testing";
import { makePieceKey, pieceKeyOf } from "./manifest";
import { readRawEntries } from "./raw-entries";
import { isGarmentArchive, readChartOrGarment } from "./read";
import { garmentSaveRequest, pieceRuntimesOf, tabPieces, toGarmentDocument, type TabGarment } from "./document";
import type { GarmentSaveRequest } from "./types";
import { writeGarmentArchive } from "./write";

const ok = readablePiece;
const garment = garmentRequest;

/** The save request a tab would build from the bytes as read. */
function toRequest(bytes: Uint8Array): GarmentSaveRequest {
  const read = readChartOrGarment(bytes);
  const doc = toGarmentDocument(read)!;
  const tab: TabGarment = {
    id: doc.id,
    pieces: tabPieces(doc, doc.readOnly),
    active: doc.activePiece,
    extensions: doc.extensions,
  };
  return garmentSaveRequest(tab, read.garment!.manifest.title, pieceRuntimesOf(doc), new Date("2026-01-02T03:04:05Z"))
    .request;
}

describe("garment archive", () => {
  it("reads back what it wrote, and a chart-only reader sees the first piece", async () => {
    const bytes = await threePieceGarment();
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
    expect(await writeGarmentArchive(toRequest(bytes))).toEqual(bytes);
  });

  it("keeps a piece with a bad checksum, opens writable and writes the piece back byte for byte", async () => {
    const broken = breakChecksum(await threePieceGarment(), "pieces/sleeve/pattern.json");
    const read = readChartOrGarment(broken);
    expect(read.readOnly).toBe(false);
    const sleeve = read.garment!.pieces[1];
    expect(sleeve.status).toBe("damaged");
    expect(sleeve.status === "damaged" && sleeve.reason).toBe("does not match its checksum");
    expect(read.warnings).toContain("1 piece could not be read and was kept as it was.");

    const saved = await writeGarmentArchive(toRequest(broken));
    const names = ["pieces/sleeve/pattern.json", "pieces/sleeve/notes.txt"];
    const before = readRawEntries(broken, names)!;
    const after = readRawEntries(saved, names)!;
    for (const name of names) {
      expect({ ...after.get(name)!, flags: 0 }).toEqual({ ...before.get(name)!, flags: 0 });
    }
    const again = readChartOrGarment(saved);
    expect(again.garment!.manifest.pieces[1]).toEqual({ key: "sleeve", name: "Sleeve", damaged: true });
    expect(again.garment!.pieces[1].status === "damaged" && again.garment!.pieces[1].reason).toBe(
      "marked damaged when it was saved",
    );
  });

  it("writes an archive that unzip reads whole, with only the kept damage reported", async () => {
    const saved = await writeGarmentArchive(
      toRequest(breakChecksum(await threePieceGarment(), "pieces/sleeve/pattern.json")),
    );
    const file = join(mkdtempSync(join(tmpdir(), "garment-")), "jumper.zip");
    writeFileSync(file, saved);
    const test = spawnSync("unzip", ["-t", file], { encoding: "utf8" });
    const lines = test.stdout.split("\n").filter((l) => l.includes("testing:"));
    expect(lines).toHaveLength(5);
    expect(lines.filter((l) => !/OK$/.test(l.trim()))).toEqual([
      expect.stringContaining("pieces/sleeve/pattern.json   bad CRC"),
    ]);
  });

  it.each([
    [
      "a newer version",
      (m: Record<string, unknown>) => (m.version = 2),
      "Garment from a newer version (2); opened view-only.",
      true,
    ],
    [
      "an unknown format",
      (m: Record<string, unknown>) => (m.format = "other"),
      "Opened view-only: garment.json has an unknown format.",
      false,
    ],
    [
      "extensions nested too deep to write again",
      (m: Record<string, unknown>) =>
        (m.extensions = { deep: Array.from({ length: 100 }).reduce<unknown[]>((inner) => [inner], []) }),
      "Opened view-only: garment.json nests more than 64 levels deep.",
      false,
    ],
  ])("opens a manifest of %s read-only", async (_what, edit, warning, isGarment) => {
    const read = readChartOrGarment(await withManifest(await threePieceGarment(), edit));
    expect(read.readOnly).toBe(true);
    expect(read.warnings).toContain(warning);
    expect(read.garment !== null).toBe(isGarment);
    expect(read.pattern.meta.title).toBe("Front");
  });

  it("keeps entries of an unlisted piece key with the first piece and writes them back", async () => {
    const bytes = await writeGarmentArchive(
      garment([ok("front", "Front", [["pieces/ghost/pattern.json", "{}"]]), ok("back", "Back")]),
    );
    const read = readChartOrGarment(bytes);
    expect(read.readOnly).toBe(false);
    expect([...read.extraEntries.keys()]).toEqual(["pieces/ghost/pattern.json"]);
    expect(
      readChartOrGarment(await writeGarmentArchive(toRequest(bytes))).extraEntries.has("pieces/ghost/pattern.json"),
    ).toBe(true);
  });

  it.each([
    ["no pieces", garment([ok("front", "Front")], { pieces: [] }), "A garment needs at least one piece."],
    [
      "65 pieces",
      garment(Array.from({ length: 65 }, (_, i) => ok(`p${i}`, `P${i}`))),
      "A garment has at most 64 pieces.",
    ],
    [
      "a damaged first piece",
      garment([{ key: "front", name: "Front", damaged: new Map() }, ok("back", "Back")]),
      "The first piece of a garment must be readable (older builds open it).",
    ],
    [
      "an unsafe key",
      garment([ok("front", "Front"), ok("../x", "X")]),
      'Unsafe piece key "../x".',
      "INVALID_ENTRY_NAME",
    ],
    ["a repeated key", garment([ok("front", "Front"), ok("front", "Again")]), 'Two pieces share the key "front".'],
    [
      "an unknown piece in front",
      garment([ok("front", "Front")], { activePiece: "back" }),
      "The piece in front is not one of the pieces.",
    ],
  ])("refuses a request with %s", async (_what, request, message, code = "INVALID_PATTERN") => {
    await expect(writeGarmentArchive(request)).rejects.toThrow(new FormatError(code as "INVALID_PATTERN", message));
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

describe("the serializer that loads its code on first use", () => {
  it("writes and reads charts and garments as the serializer it loads does", async () => {
    const loading = loadingChartSerializer();
    loading.dispose(); // before anything loaded: nothing to end
    const chart = piecePattern("Scarf", 4);
    const written = await loading.serialize({ pattern: chart });
    const direct = await garmentAwareSerializer(createSerializerClient()).serialize({ pattern: chart });
    expect(written.bytes).toEqual(direct.bytes);
    expect((await loading.deserialize(written.bytes)).pattern.meta.title).toBe("Scarf");

    const garment = await threePieceGarment();
    const read = await loading.deserialize(garment);
    expect(read.garment!.pieces.map((p) => p.key)).toEqual(["front", "sleeve", "back"]);
    await expect(loading.load!()).resolves.toBeDefined();
    loading.dispose();
  });
});
