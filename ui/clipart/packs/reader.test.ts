import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { paletteKey, type PaletteEntry } from "../../document";
import { packArtToBlock } from "./block";
import { PACK_REASONS, readGraphicPack, type PackReadCode } from "./reader";
import { packArt, samplePack } from "./testing/sample-pack";

const valid = samplePack;
const art = packArt;
type Pack = ReturnType<typeof valid>;
const refusal = (edit: (p: Pack) => unknown) => {
  const p = valid();
  const out = edit(p) ?? p;
  const result = readGraphicPack(typeof out === "string" ? out : JSON.stringify(out));
  return result.ok ? "ok" : [result.code, result.reason];
};

describe("readGraphicPack", () => {
  it("reads a valid pack from text or bytes, with a byte-order mark, names trimmed and colours in lower case", () => {
    const bytes = new TextEncoder().encode(`\ufeff${JSON.stringify(valid())}`);
    const result = readGraphicPack(bytes);
    expect(result.ok).toBe(true);
    if (!result.ok) return;
    expect(result.pack.name).toBe("Spring logos");
    expect(result.pack.graphics[0].sizes[0].full.palette[0].hex).toBe("#d02030");
    expect([...result.pack.graphics[0].sizes[0].full.cells]).toEqual([0, 0, 0, 255, 1, 1]);
  });

  const G1 = "Graphic 1 (“Tulip”), size 1, full colours";
  it.each<[string, (p: Pack) => unknown, PackReadCode, string]>([
    [
      "one character short",
      (p) => void (p.graphics[0].sizes[0].full.cells = "AAAA"),
      "INVALID_PACK",
      `${G1}: the stitch grid is the wrong length for 3 × 2.`,
    ],
    [
      "index 16 of 16 colours",
      (p) => {
        p.graphics[0].sizes[0].full = art(
          Array.from({ length: 16 }, (_, i) => ({ hex: "#000000", name: `C${i}` })),
          [16, 0, 0, 0, 0, 0],
        );
      },
      "INVALID_PACK",
      `${G1}: a stitch uses colour 16, but there are only 16 colours.`,
    ],
    ["version 2", (p) => void (p.version = 2), "NEWER_VERSION", PACK_REASONS.NEWER_VERSION],
    ["version 0", (p) => void (p.version = 0), "NOT_A_PACK", PACK_REASONS.NO_VERSION],
    ['version "1"', (p) => void ((p as { version: unknown }).version = "1"), "NOT_A_PACK", PACK_REASONS.NO_VERSION],
    ["another format", (p) => void (p.format = "other"), "NOT_A_PACK", PACK_REASONS.NOT_A_PACK],
    ["empty text", () => "  \n", "NOT_A_PACK", PACK_REASONS.EMPTY],
    ["broken JSON", () => "{", "INVALID_JSON", PACK_REASONS.INVALID_JSON],
    [
      "a bad pack id",
      (p) => void (p.packId = "Spring Logos"),
      "INVALID_PACK",
      "The pack has a missing or badly formed id.",
    ],
    [
      "an 81-character name",
      (p) => void (p.name = "x".repeat(81)),
      "INVALID_PACK",
      "The pack: the name is longer than 80 characters.",
    ],
    [
      "a control character",
      (p) => void (p.graphics[0].name = "Tu\u0007lip"),
      "INVALID_PACK",
      "Graphic 1: the name has characters that can't be shown.",
    ],
    [
      "13 graphics",
      (p) => void (p.graphics = Array(13).fill(p.graphics[0])),
      "INVALID_PACK",
      "The pack has 13 graphics; the most allowed is 12.",
    ],
    [
      "two graphics alike",
      (p) => void (p.graphics[1] = p.graphics[0]),
      "INVALID_PACK",
      "The pack has two graphics with the same id.",
    ],
    [
      "201 columns",
      (p) => void (p.graphics[0].sizes[0].cols = 201),
      "INVALID_PACK",
      'Graphic 1 (“Tulip”), size 1: "cols" must be a whole number from 1 to 200.',
    ],
    [
      "a bad colour",
      (p) => void (p.graphics[0].sizes[0].simple.palette[1].hex = "blue"),
      "INVALID_PACK",
      "Graphic 1 (“Tulip”), size 1, simple colours, colour 2 is not a #rrggbb colour.",
    ],
    [
      "six simple colours",
      (p) => {
        p.graphics[0].sizes[0].simple = art(Array.from({ length: 6 }, (_, i) => ({ hex: "#000000", name: `C${i}` })));
      },
      "INVALID_PACK",
      "Graphic 1 (“Tulip”), size 1, simple colours has 6 colours; the most allowed is 5.",
    ],
    [
      "a damaged grid",
      (p) => void (p.graphics[0].sizes[0].full.cells = "AA=AAAAA"),
      "INVALID_PACK",
      `${G1}: the stitch grid is damaged.`,
    ],
    [
      "no stitches",
      (p) => void (p.graphics[0].sizes[0].full = art(undefined, [255, 255, 255, 255, 255, 255])),
      "INVALID_PACK",
      `${G1} has no stitches.`,
    ],
    [
      "another kind",
      (p) => void (p.graphics[0].kind = "photo"),
      "INVALID_PACK",
      'Graphic 1 (“Tulip”): "kind" must be "art" or "logo".',
    ],
    [
      "a logo without slots",
      (p) => void (p.graphics[1].logo!.slots = []),
      "INVALID_PACK",
      "Graphic 2 (“Team”) is a logo but has no text slots.",
    ],
    [
      "art with slots",
      (p) => void ((p.graphics[0] as { logo?: unknown }).logo = p.graphics[1].logo),
      "INVALID_PACK",
      "Graphic 1 (“Tulip”) has text slots but is not a logo.",
    ],
    [
      "two slots alike",
      (p) => void p.graphics[1].logo!.slots.push(p.graphics[1].logo!.slots[0]),
      "INVALID_PACK",
      "Graphic 2 (“Team”) has two text slots with the same id.",
    ],
    [
      "a slot wider than its size",
      (p) => void (p.graphics[1].logo!.slots[0].x = 1),
      "INVALID_PACK",
      'Graphic 2 (“Team”), text slot 1: "w" must be a whole number from 1 to 2.',
    ],
    [
      "41 letters",
      (p) => void (p.graphics[1].logo!.slots[0].maxChars = 41),
      "INVALID_PACK",
      'Graphic 2 (“Team”), text slot 1: "maxChars" must be a whole number from 1 to 40.',
    ],
  ])("refuses %s", (_, edit, code, reason) => {
    expect(refusal(edit)).toEqual([code, reason]);
  });

  it("refuses what is not text, not a pack or too large before reading it", () => {
    expect(readGraphicPack(Uint8Array.from([0x7b, 0xff, 0x7d]))).toMatchObject({ code: "NOT_TEXT" });
    expect(readGraphicPack(42)).toMatchObject({ code: "NOT_A_PACK", reason: PACK_REASONS.NOT_A_PACK });
    expect(readGraphicPack(new Uint8Array(8 * 1024 * 1024 + 1))).toMatchObject({ code: "TOO_LARGE" });
    expect(readGraphicPack("é".repeat(4 * 1024 * 1024 + 1))).toMatchObject({ code: "TOO_LARGE" });
  });

  it("reads or refuses with a code every one of thousands of mutations of a valid pack", () => {
    const base = new TextEncoder().encode(JSON.stringify(valid()));
    const codes = new Set(["TOO_LARGE", "NOT_A_PACK", "NOT_TEXT", "INVALID_JSON", "NEWER_VERSION", "INVALID_PACK"]);
    fc.assert(
      fc.property(
        fc.array(
          fc.tuple(fc.nat(base.length - 1), fc.integer({ min: 0, max: 255 }), fc.constantFrom("set", "cut", "insert")),
          {
            minLength: 1,
            maxLength: 6,
          },
        ),
        (edits) => {
          const bytes = Array.from(base);
          for (const [at, value, how] of edits) {
            const i = Math.min(at, bytes.length);
            if (how === "set") bytes[i] = value;
            else if (how === "cut") bytes.splice(i, 1);
            else bytes.splice(i, 0, value);
          }
          const result = readGraphicPack(Uint8Array.from(bytes));
          return result.ok ? result.pack.graphics.length >= 1 : codes.has(result.code) && result.reason.length > 0;
        },
      ),
      { numRuns: 3000 },
    );
  });
});

describe("packArtToBlock", () => {
  const chart = (key: number, hex: string, name: string): PaletteEntry => ({
    key: paletteKey(key),
    name,
    abbrev: name[0],
    rgb: { r: parseInt(hex.slice(1, 3), 16), g: parseInt(hex.slice(3, 5), 16), b: parseInt(hex.slice(5, 7), 16) },
    symbolId: "heart",
    order: key,
  });
  it("shares one key between two colours close to one chart colour, and makes new entries for the rest", () => {
    const { block, reused } = packArtToBlock(
      {
        palette: [
          { hex: "#d02030", name: "Red" },
          { hex: "#d12131", name: "Red too" },
          { hex: "#2040c0", name: "Blue" },
        ],
        cells: Uint8Array.from([0, 1, 2, 255]),
      },
      2,
      2,
      [chart(9, "#d02131", "Poppy")],
    );
    expect([reused, [...block.cells], [...block.mask!]]).toEqual([1, [1, 1, 2, 0], [1, 1, 1, 0]]);
    expect(block.palette.map((e) => [e.key, e.name, e.abbrev, e.symbolId !== ""])).toEqual([
      [1, "Poppy", "P", true],
      [2, "Blue", "B", true],
    ]);
    expect(block.palette[0].symbolId).toBe("heart");
    expect(() => packArtToBlock({ palette: [], cells: new Uint8Array(3) }, 2, 2, [])).toThrow(
      new RangeError("Pack art does not match its size."),
    );
  });
});
