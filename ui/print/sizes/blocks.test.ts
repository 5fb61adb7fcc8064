import { describe, expect, it } from "vitest";
import type { PaletteEntry } from "../../document";
import { generateInstructions } from "../../instructions";
import { materialIdentity } from "../garment/materials";
import { checkOtherSizes } from "../garment/other-sizes";
import { decoratedJacket, HEART } from "../testing/graded-garment";
import type { LegendRow, PrintLegend } from "../legend/types";
import { testPrintDocument } from "../testing/test-print-document";
import { patternSettings, ringChart } from "../testing/pattern-document";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { translatePrintEnglish as translate } from "../wording/default-wording";
import {
  colourRowLabel,
  paletteYarnValues,
  sameInstructions,
  sizePieces,
  sizeYarnMap,
  textDocument,
  withMaterialsLedeSuffix,
  exclusionNote,
  numberDocuments,
  sizeDisplayName,
  sizeListText,
  yarnLabel,
  yarnTotalText,
} from "./blocks";
import { gradeGarmentSizes, gradingBudgetFor, type GradedSize } from "./grading";

const entry = (name: string, yarn?: PaletteEntry["yarn"]): PaletteEntry =>
  ({ key: 1, name, abbrev: "A", rgb: { r: 10, g: 20, b: 30 }, yarn }) as PaletteEntry;

describe("size document texts", () => {
  it.each([
    [["M"], "M"],
    [[], ""],
    [["M", "L", "XL"], "M (L, XL)"],
  ])("lists %j as %j", (values, text) => expect(sizeListText(values)).toBe(text));

  it.each([
    ["a sum off a whole number by rounding noise", [{ yards: 12.000000000000002 }], "12 yd"],
    ["parts that add to noise over 12", [{ yards: 0.1 }, { yards: 0.2 }, { yards: 11.7 }], "12 yd"],
    ["a fraction", [{ yards: 12.2 }], "13 yd"],
    ["a colour without yardage", [{ yards: 10 }, {}], "—"],
    ["no colour", [], "—"],
    [
      "skeins known for all",
      [
        { yards: 5, skeins: 1 },
        { yards: 6, skeins: 2 },
      ],
      "11 yd; skeins: 3",
    ],
    ["typed skeins", [{ yards: 5, manual: 2 }, { manual: 1 }], "— Designer supplied: 3 skeins."],
  ])("totals %s", (_name, values, text) => expect(yarnTotalText(values, translate, "en-US", false)).toBe(text));

  it("totals metres from yards", () => {
    expect(yarnTotalText([{ yards: 100 }], translate, "en-US", true)).toBe("92 m");
  });

  it("labels a yarn with each part once", () => {
    const label = yarnLabel(
      entry("Navy", {
        brand: "Woolco",
        lineId: "soft",
        colorName: "Navy",
        colorCode: "N1",
        weight: "4",
        yardsPerSkein: 200,
      }),
      translate,
    );
    expect(label).toBe("Navy · Woolco · soft · N1 · worsted (medium, 4) · 200 yd");
  });

  it("shortens a colour name past 300 characters to its key letter and first 100 characters", () => {
    const long = entry(`${"x".repeat(99)} ${"y".repeat(201)}`);
    const legend = { rows: [{ entry: long, letter: "C" } as LegendRow] } as unknown as PrintLegend;
    const docs = [testPrintDocument({}, 1), testPrintDocument({ legend }, 1)];
    const id = materialIdentity(long);
    expect(colourRowLabel(id, long.name, docs)).toBe(`C · ${"x".repeat(99)}…`);
    expect(colourRowLabel(id, long.name.slice(0, 300), docs)).toBe(long.name.slice(0, 300));
    expect(colourRowLabel("other", long.name, docs)).toBe(` · ${"x".repeat(99)}…`);
  });

  it("names the lettered sizes in words unless the garment has size words", () => {
    expect(["XS", "M", "XL", "2X"].map((s) => sizeDisplayName(translate, undefined, s))).toEqual([
      "Extra small",
      "Medium",
      "Extra large",
      "2X",
    ]);
    expect(sizeDisplayName(translate, { sizeWords: ["M"] }, "S")).toBe("S");
  });

  it("notes excluded sizes, a piece left empty when the issue has none", () => {
    expect(exclusionNote([], translate)).toBe("");
    expect(
      exclusionNote(
        [
          { code: "draftFailed", message: "x", size: "M" },
          { code: "artworkTooLarge", message: "y", size: "L", pieceId: "Back" },
        ],
        translate,
      ).split("\n"),
    ).toEqual([
      "Excluded sizes",
      "M · : This size could not be drafted safely. This size is excluded.",
      `L · Back: ${translate("print.sizes.issue.artworkTooLarge")}`,
    ]);
  });

  it("numbers pages across documents and drops the empty ones", () => {
    const docs = numberDocuments([testPrintDocument({}, 2), testPrintDocument({}, 0), testPrintDocument({}, 3)]);
    expect(docs.map((d) => [d.pageOffset, d.totalPages])).toEqual([
      [0, 5],
      [2, 5],
    ]);
  });

  it("gives each material with stitches its amount, or nothing", () => {
    const chart = ringChart(4, 4, 3);
    const keys = chart.palette.map((e) => e.key);
    const materials = {
      ...chart,
      materialTotals: {
        counts: new Map([
          [keys[0], 0],
          [keys[1], 5],
          [keys[2], 4],
        ]),
        yardage: { perColor: [{ key: keys[1], cells: 5, yards: 2.5, meters: 2.3, skeins: 1 }], wastePercent: 10 },
      },
    };
    expect(paletteYarnValues(materials)).toEqual([{ yards: 2.5, skeins: 1 }, {}]);
  });
});

describe("written results compared", () => {
  const a = generateInstructions(ringChart(6, 5, 2));
  const b = generateInstructions(ringChart(6, 5, 2));
  const rows = (result: typeof a, edit: (row: (typeof a.rows)[number]) => object) => ({
    ...result,
    rows: result.rows.map((row, i) => (i === 2 ? { ...row, ...edit(row) } : row)),
  });

  it.each([
    ["the same chart written twice", b, true],
    ["a row with other runs", rows(b, (row) => ({ runs: [...row.runs].reverse() })), false],
    ["a row fewer", { ...b, rows: b.rows.slice(1) }, false],
    ["another header", { ...b, header: { ...b.header, rows: 99 } }, false],
  ])("%s: %s", (_name, other, same) => expect(sameInstructions(a, other as typeof a)).toBe(same));

  it("refuses a result whose row is not verified", () => {
    const unverified = rows(a, () => ({ verified: false }));
    expect(sameInstructions(unverified as typeof a, unverified as typeof a)).toBe(false);
  });
});

describe("text documents", () => {
  const fonts = loadTestPrintFonts();
  const input = { pattern: ringChart(8, 8, 2), settings: patternSettings(4), fonts };

  it.each([
    ["notes", false, false, "notes"],
    ["instructions", true, false, "instructions"],
    ["instructions on an empty chart", true, true, "instructions"],
  ])("carries %s", (_name, asInstructions, emptyChart, kind) => {
    const doc = textDocument(
      input,
      input.settings,
      "Back · M (L)",
      "Row 1: sc across.\nRow 2: sc across.",
      asInstructions,
      emptyChart,
    );
    expect(doc.info.title).toBe("Back · M (L)");
    expect(doc.pages.map((p) => p.kind)).toEqual([kind]);
    expect(doc.info.notes === "").toBe(asInstructions);
    expect(JSON.stringify(doc.pages)).toContain("Row 2: sc across.");
    if (emptyChart)
      expect([doc.pattern.grid.cols, doc.pattern.grid.rows, doc.pattern.palette.length]).toEqual([1, 1, 0]);
  });

  it("adds a text to the materials lede and leaves an empty part out", () => {
    const plain = withMaterialsLedeSuffix(input, "").language!.wording;
    const suffixed = withMaterialsLedeSuffix(input, "Sizes XS to 5X.").language!.wording;
    const lede = plain.materialsLede("yarn", "worsted", 2);
    expect(lede).not.toBe("");
    expect(suffixed.materialsLede("yarn", "worsted", 2)).toBe(`${lede} Sizes XS to 5X.`);
  });
});

describe("a graded size's yarn", () => {
  const source = checkOtherSizes(decoratedJacket());
  const { sizes } = gradeGarmentSizes(source, ["M", "3X"], gradingBudgetFor(source));
  const [m, large] = ["M", "3X"].map((s) => sizes.find((graded) => graded.size === s)!);

  it("counts every material of the pieces, more in a larger size, and names it by its yarn", () => {
    const small = sizeYarnMap(m);
    const big = sizeYarnMap(large, translate);
    expect(small.size).toBeGreaterThan(1);
    expect([...big.keys()]).toEqual([...small.keys()]);
    const gold = [...small.values()].find((v) => v.name === "Gold")!;
    expect(gold.stitches).toBe(HEART.join("").split("#").length - 1);
    for (const [id, value] of small) {
      expect(value.stitches).toBeGreaterThan(0);
      if (value.name !== "Gold") expect(big.get(id)!.stitches).toBeGreaterThan(value.stitches);
      expect(big.get(id)!.name.startsWith(value.name)).toBe(true);
      expect(value.yards !== undefined).toBe(sizePieces(m).every((c) => (c.gauge?.yardsPerCell ?? 0) > 0));
    }
  });

  it("keeps typed skeins for the saved size only, and an empty size gives nothing", () => {
    const typed = (size: GradedSize): GradedSize => ({
      ...size,
      patterns: {
        ...size.patterns,
        pieces: size.patterns.pieces.map((p) => ({
          ...p,
          pattern: {
            ...p.pattern,
            palette: p.pattern.palette.map((e) => ({
              ...e,
              yarn: { ...e.yarn, skeinsNeeded: 4, skeinsNeededOverride: true },
            })),
          },
        })),
      },
    });
    expect([...sizeYarnMap(typed(m)).values()].every((v) => v.manual === 4)).toBe(true);
    expect([...sizeYarnMap(typed(large)).values()].some((v) => v.manual !== undefined)).toBe(false);
    expect(sizeYarnMap({ ...m, patterns: { ...m.patterns, pieces: [] } }).size).toBe(0);
  });
});
