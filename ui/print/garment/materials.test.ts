import { describe, expect, it } from "vitest";
import { GARMENT_PIECE_KEY, type Pattern } from "../../document";
import { entry } from "../../document/testing/fixtures";
import { CHART_SYMBOLS } from "../../render";
import { navy, OAT, oat, piece, yarn } from "../testing/garment-pieces";
import {
  applyMaterialSymbols,
  assignMaterialSymbols,
  collectWrittenColorLabels,
  combineMaterials,
  materialIdentity,
  notesWithQuantity,
  pieceMaterials,
  writtenColorLabelsFor,
} from "./materials";

const countOf = (materials: Pattern & { materialTotals: { counts: ReadonlyMap<number, number> } }, name: string) =>
  materials.materialTotals.counts.get(materials.palette.find((e) => e.name === name)!.key);
const yardsOf = (materials: ReturnType<typeof combineMaterials>, name: string) =>
  materials.materialTotals.yardage?.perColor.find((l) => l.key === materials.palette.find((e) => e.name === name)!.key)
    ?.yards;

describe("combining a garment's materials", () => {
  it("counts a material over every piece times its quantity, one entry per material whatever its key", () => {
    const pieces = [
      piece({ id: "back", qty: 1, cells: "1112", palette: [navy(1), oat(2)] }),
      piece({ id: "sleeve", qty: 2, cells: "3333", palette: [navy(3, { yarn: yarn({ skeinsNeeded: 4 }) })] }),
      piece({ id: "cuff", qty: 2, cells: "0111", palette: [navy(1)] }),
    ];
    const materials = combineMaterials(pieces, { title: "Jacket", essentials: false });
    expect(materials.palette.map((e) => [e.key, e.name, e.order])).toEqual([
      [1, "Navy", 0],
      [2, "Oat", 1],
    ]);
    expect(countOf(materials, "Navy")).toBe(3 + 2 * 4 + 2 * 3);
    expect(materials.materialTotals.counts.get(0)).toBe(2);
    expect(materials.palette[0].yarn).not.toHaveProperty("skeinsNeeded");
    expect(materials).toMatchObject({ grid: { cols: 1, rows: 1 }, meta: { title: "Jacket" } });
    expect([...materials.cells]).toEqual([0]);
    expect(materials.gauge).toBeUndefined();
    expect(Object.keys(materials.extensions)).toEqual([GARMENT_PIECE_KEY]);
  });

  it.each([
    ["without essentials, yards of the pieces that have them", false, { Navy: 2.2 + 2 * 4.4, Oat: 2.2 }],
    ["with essentials, no yards for what a piece without yards per cell uses", true, { Navy: undefined, Oat: 2.2 }],
  ])("yardage %s", (_, essentials, want) => {
    const pieces = [
      piece({ id: "back", cells: "1122", palette: [navy(1), oat(2)], yardsPerCell: 1 }),
      piece({ id: "sleeve", qty: 2, cells: "1111", palette: [navy(1)], yardsPerCell: 1 }),
      piece({ id: "pocket", cells: "1111", palette: [navy(1)] }),
    ];
    const materials = combineMaterials(pieces, { title: "Jacket", essentials });
    expect(yardsOf(materials, "Navy")).toEqual(want.Navy === undefined ? undefined : expect.closeTo(want.Navy));
    expect(yardsOf(materials, "Oat")).toBeCloseTo(want.Oat);
    expect(materials.materialTotals.wasteAllowances).toEqual(
      essentials ? [{ piece: "back", wastePercent: 10 }] : undefined,
    );
  });

  it("adds computed skeins to designer skeins only for the yards of pieces without the override", () => {
    const typed = navy(1, { yarn: yarn({ skeinsNeeded: 3, skeinsNeededOverride: true }) });
    const pieces = [
      piece({ id: "back", qty: 2, cells: "1111", palette: [typed], yardsPerCell: 100 }),
      piece({ id: "sleeve", cells: "1111", palette: [navy(1)], yardsPerCell: 100 }),
    ];
    const materials = combineMaterials(pieces, { title: "Jacket", essentials: false });
    // 3 × 2 typed, and 440 yards of the sleeve in skeins of 200
    expect(materials.palette[0].yarn).toMatchObject({ skeinsNeeded: 6 + 3, skeinsNeededOverride: true });
    expect(materials.materialTotals.yardage!.perColor[0]).toMatchObject({ yards: expect.closeTo(1320), skeins: 7 });
  });

  it("skips the bust span and counts the foundation row once more with essentials", () => {
    const bust = { bustShaping: { rowsAfter: 1, detour: [{ interval: [1, 3], direction: "leftToRight" }] } };
    const front = piece({ id: "front", cells: "1111 1111 1111", record: bust });
    expect(countOf(combineMaterials([front], { title: "", essentials: false }), "Navy")).toBe(12);
    expect(countOf(combineMaterials([front], { title: "", essentials: true }), "Navy")).toBe(10);
    const band = (rowNumbering: "bottomUp" | "topDown") => {
      const chartOf = piece({ cells: "1111 0110", record: { materialExtras: { foundationRow: true } } });
      return { ...chartOf, instructions: { ...chartOf.instructions, rowNumbering } };
    };
    expect(countOf(combineMaterials([band("bottomUp")], { title: "", essentials: true }), "Navy")).toBe(8);
    expect(countOf(combineMaterials([band("topDown")], { title: "", essentials: true }), "Navy")).toBe(10);
    const outside = piece({ cells: "1111", record: { bustShaping: { rowsAfter: 3, detour: [{ interval: [0, 2] }] } } });
    expect(() => combineMaterials([outside], { title: "", essentials: true })).toThrow(
      new RangeError("invalid bust replacement span"),
    );
  });

  it.each([
    ["every piece the same", ["Turn at each row.", "Turn at each row."], false, "Turn at each row."],
    ["each text under its first piece", ["Turn.", "Join.", "Turn."], false, "back\nTurn.\n\nsleeve\nJoin."],
    [
      "shared paragraphs once, the others under their pieces",
      ["Turn.\n\nMake 2.", "Turn.\n\nJoin.", "Turn.\n\nJoin."],
      true,
      "Turn.\n\nback\nMake 2.\n\nsleeve / cuff\nJoin.",
    ],
    [
      "a paragraph ending with a colon keeps the ones after it",
      ["Turn.\r\n\r\nWork:\n\nRow 1.\n\nRow 2.", "Turn.\n\nRow 1.", "Turn."],
      true,
      "Turn.\n\nback\nWork:\n\nRow 1.\n\nRow 2.\n\nsleeve\nRow 1.",
    ],
  ])("merges notes: %s", (_, notes, essentials, want) => {
    const pieces = ["back", "sleeve", "cuff"].slice(0, notes.length).map((id, i) => piece({ id, notes: notes[i] }));
    expect(combineMaterials(pieces, { title: "", essentials }).meta.notes).toBe(want);
  });

  it("refuses a garment without pieces", () => {
    expect(() => combineMaterials([], { title: "", essentials: false })).toThrow(
      new RangeError("a garment has pieces"),
    );
  });
});

describe("material symbols", () => {
  const palettes = (abbrevs: readonly string[]) =>
    abbrevs.map((abbrev, i) => piece({ palette: [entry(1, { abbrev, rgb: { r: i, g: 0, b: 0 } })] }));

  it("gives the built-in symbols in order, then overflow labels without a symbol", () => {
    const pieces = [piece({ palette: Array.from({ length: 121 }, (_, i) => entry(i + 1, { abbrev: `x${i}` })) })];
    const symbols = assignMaterialSymbols(pieces);
    const applied = applyMaterialSymbols(pieces[0], symbols).palette;
    expect(applied[0]).toMatchObject({ symbolId: CHART_SYMBOLS[0].id, abbrev: "x0" });
    expect(applied[119]).toMatchObject({ symbolId: CHART_SYMBOLS[119].id, abbrev: "x119" });
    expect(applied[120]).toMatchObject({ symbolId: "", abbrev: "A1" });
  });

  it.each([
    ["as they are without options", {}, ["A", "a", "", "B"]],
    ["free letters", { uniqueKeyLetters: true }, ["A", "C", "D", "B"]],
    ["the wording's numbered form", { dedupeLabel: (l: string, n: number) => `${l} (${n})` }, ["A", "a (2)", "C", "B"]],
  ])("makes duplicate abbreviations unique: %s", (_, options, want) => {
    const pieces = palettes(["A", "a", "", "B"]);
    const symbols = assignMaterialSymbols(pieces, options);
    expect(pieces.map((p) => applyMaterialSymbols(p, symbols).palette[0].abbrev)).toEqual(want);
  });

  it("refuses a palette entry that has no material symbols", () => {
    const symbols = assignMaterialSymbols([piece()]);
    expect(() => applyMaterialSymbols(piece({ palette: [oat(1)] }), symbols)).toThrow(
      new RangeError("missing print material identity"),
    );
  });

  it("keeps one material across typed skeins but not across colours", () => {
    const typed = navy(1, { yarn: yarn({ skeinsNeeded: 2, skeinsNeededOverride: true }) });
    expect(materialIdentity(typed)).toBe(materialIdentity(navy(7)));
    expect(materialIdentity(navy(1))).not.toBe(materialIdentity(navy(1, { rgb: OAT })));
  });
});

describe("the written colour labels", () => {
  it("names each material as the pieces' written rows do, scoped by piece, a letter alone unscoped", () => {
    const lettered = (p: Pattern): Pattern => ({
      ...p,
      instructions: { ...p.instructions, format: { colorLabel: "letter" } },
    });
    const back = piece({ id: "back", cells: "1122", palette: [navy(1), oat(2)] });
    const sleeve = lettered(piece({ id: "sleeve", cells: "1111", palette: [navy(1)] }));
    const sources = [
      { pattern: back, scope: "Back" },
      { pattern: sleeve, scope: "Sleeve" },
    ];
    const materials = combineMaterials([back, sleeve], { title: "Jacket", essentials: false });
    expect([...writtenColorLabelsFor(materials, sources)]).toEqual([
      [1, ["Back · Navy", "Sleeve · N"]],
      [2, ["Back · Oat"]],
    ]);
    expect(collectWrittenColorLabels(sources, false).get(materialIdentity(navy(1)))).toEqual(["Back · Navy", "N"]);
  });
});

describe("the quantity note", () => {
  const backLoop = "Work every stitch in the back loop only (BLO).";
  it.each([
    ["a drafted quantity's note for the piece's own", 3, "Turn.\nMake 2.", {}, "Turn.\nMake 3."],
    ["dropped for one", 1, "Turn.\nMake 2.", {}, "Turn."],
    ["added when missing", 2, "Turn.", {}, "Turn.\nMake 2."],
    ["the back-loop note only for back-loop pieces", 1, `Turn.\n${backLoop}`, { backLoopOnly: false }, "Turn."],
    [
      "the hat yarn note without its buying advice",
      1,
      "The yarn estimate is a range: small pieces vary most with your tension. Buy the high end or the published minimum for this size, whichever is larger.",
      {},
      "The yarn estimate is a range: small pieces vary most with your tension.",
    ],
  ])("%s", (_, qty, notes, record, want) => {
    expect(notesWithQuantity(piece({ qty, notes, record })).meta.notes).toBe(want);
  });
});

describe("one piece's materials", () => {
  const bust = { bustShaping: { rowsAfter: 1, detour: [{ interval: [1, 3], direction: "leftToRight" }] } };
  const front = () => piece({ id: "front", qty: 2, cells: "1111 1111 1111", record: bust, yardsPerCell: 1 });
  const companion = (extra: Readonly<Record<string, unknown>> = {}) =>
    piece({
      id: "front_bust",
      cols: 2,
      cells: "12 21 25",
      palette: [oat(1), navy(2)],
      record: { plainRows: true, ...extra },
      yardsPerCell: 1,
    });

  it("refuses a bust-shaped piece without its companion", () => {
    expect(() => pieceMaterials(front())).toThrow(new RangeError("missing matching bust companion"));
    expect(() => pieceMaterials(front(), { bustCompanion: companion({ size: "L" }) })).toThrow(
      "missing matching bust companion",
    );
  });

  it("refuses a companion whose new colours find no free key", () => {
    const full = Array.from({ length: 65535 }, (_, i) => entry(i + 1, { rgb: { r: i % 256, g: i >> 8, b: 7 } }));
    const crowded = { ...front(), palette: full };
    const newColour = { ...companion(), palette: [entry(1, { rgb: { r: 1, g: 2, b: 3 } })] };
    expect(() => pieceMaterials(crowded, { bustCompanion: newColour })).toThrow(
      new RangeError("too many bust materials"),
    );
  });

  it("joins the companion's colours to the key and counts its rows in place of the span", () => {
    const made = pieceMaterials(front(), { bustCompanion: companion() });
    expect(made.palette.map((e) => [e.key, e.name])).toEqual([
      [1, "Navy"],
      [2, "Oat"],
    ]);
    const counts = made.materialTotals.counts;
    // The piece's 12 stitches less the span's 2, and the companion's 3 Navy, times 2; its 2 Oat times 2.
    expect([counts.get(1), counts.get(2), counts.get(0)]).toEqual([26, 4, 2]);
    expect(made.meta.notes).toBe("Make 2.");
    expect(made.materialTotals.wasteAllowances).toEqual([
      { piece: "front", wastePercent: 10 },
      { piece: "front_bust", wastePercent: 10 },
    ]);
    expect(made.materialTotals).not.toHaveProperty("noStitchCells");
  });

  it("adds cut yarn to its section's key and keeps the single piece's waste", () => {
    const scarf = piece({ record: { materialExtras: { cutYarn: [{ section: "body", yards: 12 }] } }, yardsPerCell: 1 });
    const made = pieceMaterials(scarf, { additionalYards: new Map([[1, 3]]) });
    expect(made.materialTotals.yardage!.perColor[0].yards).toBeCloseTo(4 * 1.1 + 15);
    expect(made.materialTotals.wastePercent).toBe(10);
  });
});
