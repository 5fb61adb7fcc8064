import { describe, expect, it } from "vitest";
import { GARMENT_PIECE_KEY, type Gauge, type InstructionSettings, type PaletteEntry } from "../../document";
import { generateInstructions } from "../generate/entry";
import { renderContext } from "../lines/context";
import type { InstructionResult } from "../model/types";
import { UK_TERMS, US_TERMS } from "../terms/stitch-terms";
import { chartOf, entry } from "../testing/fixtures";
import type { InstructionWording } from "../wording/build";
import { enWording } from "../wording/en-wording";
import { assemblyText, type AssemblyTextRecipe } from "./assembly";
import { garmentContext, type GarmentContext } from "./context";
import { garmentColorLines, garmentGlossary, garmentGraphHeader, garmentHeader, garmentNotes } from "./header";
import type { GarmentInfo } from "./info";
import { GARMENT_ROW_WORDING_UK, GARMENT_ROW_WORDING_US, stitchPlaceholders, text } from "./row-wording";

interface PieceOptions {
  readonly cols?: number;
  readonly rows?: string[];
  readonly gauge?: Partial<Gauge>;
  readonly settings?: Partial<InstructionSettings>;
  readonly palette?: PaletteEntry[];
  readonly notes?: string;
  readonly record?: Record<string, unknown>;
}

/** The rows of a bottom-up garment piece, `cols` stitches of colour 1 in each of 21 rows unless `rows` says. */
function pieceResult(options: PieceOptions = {}): InstructionResult {
  const cols = options.cols ?? 60;
  const rows = options.rows ?? Array<string>(21).fill("1".repeat(cols));
  const gauge = { stitchesPer4in: 16, rowsPer4in: 20, cellStitches: 1, cellRows: 1, ...options.gauge };
  const chart = chartOf("graphghan", rows.join(" "), {
    gauge,
    settings: { colorNaming: "names", ...options.settings },
  });
  Object.assign(chart, { meta: { ...chart.meta, notes: options.notes ?? "" } });
  if (options.palette) Object.assign(chart, { palette: options.palette });
  chart.extensions[GARMENT_PIECE_KEY] = { version: 1, worked: "bottomUp", pieceName: "Back", ...options.record };
  return generateInstructions(chart);
}

function context(
  result: InstructionResult,
  options: { markdown?: boolean; format?: unknown; wording?: InstructionWording; essentials?: boolean } = {},
): GarmentContext {
  const render = renderContext(result, options.format, {
    markdown: options.markdown,
    wording: options.wording,
    includeMakingEssentials: options.essentials,
  });
  return garmentContext(render)!;
}

/** A result whose garment block says `garment`, for the constructions the rows cannot be written for yet. */
const withGarment = (result: InstructionResult, garment: Partial<GarmentInfo>): InstructionResult => ({
  ...result,
  header: { ...result.header, garment: { pieceName: "", ...garment } },
});

const BRITISH = [
  "row.foundationColors",
  "mid.acrossColors",
  "tail.colors",
  "range.repeatFromFoundation",
  "colors.heading",
  "stripes.change",
  "assembly.scarfEnds",
  "assembly.sleeves",
];

describe("garment row wording tables", () => {
  it("holds 279 sentences; the UK table differs in eight, spelt the British way", () => {
    expect(Object.keys(GARMENT_ROW_WORDING_US)).toHaveLength(279);
    expect(Object.keys(GARMENT_ROW_WORDING_UK)).toEqual(Object.keys(GARMENT_ROW_WORDING_US));
    const differing = Object.keys(GARMENT_ROW_WORDING_US).filter(
      (key) => GARMENT_ROW_WORDING_UK[key] !== GARMENT_ROW_WORDING_US[key],
    );
    expect(differing.sort()).toEqual([...BRITISH].sort());
    for (const key of differing) {
      const british = GARMENT_ROW_WORDING_US[key].replace(/([Cc])olor/g, "$1olour").replace("center", "centre");
      expect(GARMENT_ROW_WORDING_UK[key]).toBe(british);
    }
    expect(GARMENT_ROW_WORDING_UK["tail.colors"]).toBe("Colours, in the order worked: {runs}.");
    expect(Object.isFrozen(GARMENT_ROW_WORDING_US) && Object.isFrozen(GARMENT_ROW_WORDING_UK)).toBe(true);
  });

  it.each<[string, string, Record<string, string | number>, string]>([
    ["fills the placeholders it has parameters for", "count.total", { n: 12 }, "(12 sts)"],
    [
      "leaves a placeholder without a parameter in braces",
      "range.repeat",
      { from: 1, to: 2 },
      "Repeat Rows 1-2 until you have {rows} rows.",
    ],
    ["prints a key it lacks", "row.sideways", {}, "row.sideways"],
    ["knows only its own keys", "toString", {}, "toString"],
    ["takes only a parameter's own value", "count.total", Object.create({ n: 3 }), "({n} sts)"],
  ])("text %s", (_case, key, params, expected) => {
    expect(text(GARMENT_ROW_WORDING_US, key, params)).toBe(expected);
  });

  it.each([
    [US_TERMS, "sc", ["sc", "Sc", "single crochet", "sc2tog", "fsc", "ch", "Ch", "sl st", "Sl st"]],
    [UK_TERMS, "sc", ["dc", "Dc", "double crochet", "dc2tog", "fdc", "ch", "Ch", "sl st", "Sl st"]],
    [US_TERMS, "dc", ["dc", "Dc", "double crochet", "dc2tog", "fdc", "ch", "Ch", "sl st", "Sl st"]],
  ] as const)("stitch placeholders in %s terms for %s", (terms, stitch, words) => {
    expect(Object.values(stitchPlaceholders(terms, stitch))).toEqual(words);
  });
});

describe("garment context", () => {
  const spanish: InstructionWording = { ...enWording(), language: "es", locale: "es-ES" };
  it.each<[string, InstructionResult, InstructionWording | undefined, boolean]>([
    ["a piece in English", pieceResult(), undefined, true],
    ["a piece in British English", pieceResult(), { ...enWording(), locale: "en-GB" }, true],
    ["a piece in a wording without a locale", pieceResult(), { ...enWording(), locale: "" }, true],
    // A Spanish wording writes a garment piece's rows as ordinary runs.
    ["a piece in Spanish", pieceResult(), spanish, false],
    ["a chart without a garment block", generateInstructions(chartOf("graphghan", "12")), undefined, false],
  ])("%s", (_case, result, wording, garment) => {
    expect(garmentContext(renderContext(result, undefined, { wording })) !== undefined).toBe(garment);
  });

  it("speaks UK terms in every sentence, and heads the colours so", () => {
    const uk = context(pieceResult({ settings: { terms: "UK" } }));
    expect([uk.say("row.foundation"), uk.say("start.dec1", { n: 1 }), uk.say("colors.heading")]).toEqual([
      "Dc in 2nd ch from hook and in each ch across.",
      "Ch 1, dc in first st, dc2tog",
      "Colours",
    ]);
    expect(context(pieceResult()).say("colors.heading")).toBe("Colors");
  });

  it("gives the bust passes' colour runs only with the making essentials", () => {
    const result = pieceResult({ cols: 4, rows: ["1122"] });
    expect(context(result).colorRuns).toBeUndefined();
    expect(context(result, { essentials: true }).colorRuns?.(result.rows[0])).toBe("2 Colour 2, 2 Colour 1");
  });
});

describe("garment header, colour lines, notes and glossary", () => {
  it.each<[string, InstructionResult, string[]]>([
    [
      "60 sts at 16 sts per 4 in, one colour",
      pieceResult(),
      [
        "Worked in rows of single crochet (sc), in US crochet terms.",
        "Finished size: about 15 in wide and 4 in long.",
        "Gauge: 16 sts and 20 rows to 4 in over sc.",
        "Worked throughout in Colour 1.",
      ],
    ],
    [
      "60 sts at 17 sts per 4 in (14.12 to the nearest half), UK terms, two colours",
      pieceResult({
        gauge: { stitchesPer4in: 17, rowsPer4in: 18 },
        rows: Array<string>(21).fill("1".repeat(59) + "2"),
        settings: { terms: "UK" },
      }),
      [
        "Worked in rows of double crochet (dc), in UK crochet terms.",
        "Finished size: about 14 in wide and 4.5 in long.",
        "Tension: 17 sts and 18 rows to 4 in over dc.",
      ],
    ],
    [
      "a folded strip",
      withGarment(pieceResult({ cols: 8, rows: Array<string>(10).fill("11111112") }), {
        worked: "folded",
        gauge: { stitchesPer4in: 16, rowsPer4in: 20 },
      }),
      [
        "Worked in rows of single crochet (sc), in US crochet terms.",
        "Strip before folding: about 2 in wide and 2 in long.",
        "Gauge: 16 sts and 20 rows to 4 in over sc.",
      ],
    ],
    [
      "a piece without a gauge",
      withGarment(pieceResult({ cols: 2, rows: ["12"] }), { worked: "bottomUp" }),
      ["Worked in rows of single crochet (sc), in US crochet terms."],
    ],
    [
      "a bust chart",
      withGarment(pieceResult(), { bust: { row: 10, lead: 2, total: 30, passes: true } }),
      ["The bust is shaped with short rows worked inside row 10, pass by pass:"],
    ],
  ])("the header of %s", (_case, result, paragraphs) => {
    expect(garmentHeader(context(result))).toEqual(paragraphs);
  });

  const rose = entry(1, {
    name: "Rose*",
    yarn: { brand: "Knotty", line: "Soft", colorCode: "12" } as PaletteEntry["yarn"],
  });
  it.each<[string, PieceOptions, { markdown?: boolean; format?: unknown }, boolean, string[]]>([
    ["a named colour in Markdown", { palette: [rose] }, { markdown: true }, true, ["**Rose\\***: 1,260 sts"]],
    [
      "a lettered colour with its yarn, as text",
      { palette: [rose], settings: { colorNaming: "letters" } },
      { format: { keyShowsYarn: true } },
      false,
      ["A - Rose*: 1,260 sts (Knotty Soft #12)"],
    ],
  ])("the colour lines of %s", (_case, piece, options, bold, lines) => {
    expect(garmentColorLines(context(pieceResult(piece), options), bold)).toEqual(lines);
  });

  it("escapes the notes for Markdown, turns them into UK terms and spelling, and explains stripes", () => {
    const result = pieceResult({
      cols: 4,
      rows: ["1122"],
      settings: { terms: "UK" },
      notes: "Work sc2tog in the main color\n*Colors* of the band",
      record: { sectionByColumn: ["a", "a", "b", "b"], keyOfSection: { a: 1, b: 2 } },
    });
    expect(garmentNotes(context(result, { markdown: true }))).toEqual([
      "Work dc2tog in the main colour",
      "\\*Colours\\* of the band",
      "Stripes, one label for each of the 4 sts across: Colour 1, Colour 1, Colour 2, Colour 2.",
      "Change colour where the list changes, and carry each yarn up the edge of its own stripe.",
      "On right-side rows read the list from its end; on wrong-side rows from its start.",
    ]);
  });

  it("glosses the decrease in the chart's terms and the back loop", () => {
    expect(garmentGlossary(context(pieceResult({ settings: { terms: "UK" } })))).toEqual([
      { abbr: "dc2tog", meaning: "double crochet 2 together: work 2 sts into one, decreasing 1 st" },
      { abbr: "BLO", meaning: "back loop only" },
    ]);
  });
});

describe("the garment header beside a chart", () => {
  const base = pieceResult({ cols: 12, rows: ["1".repeat(11) + "2", "1".repeat(12)] });
  const WORKED = "Worked in rows of single crochet (sc), in US crochet terms.";
  it.each<[string, Partial<GarmentInfo>, string[]]>([
    ["a piece in rows", { worked: "bottomUp" }, [WORKED, "Foundation: ch 13."]],
    [
      "a circle poncho whose rounds grow by 12",
      { worked: "inRound", instructionConstruction: "ponchoCircle", foundationStitches: 12 },
      [
        "Worked in rounds of single crochet (sc), in US crochet terms; the chart shows each round as a row.",
        "Ch 12, join with a sl st to the first ch without twisting. Mark the centre back at the join and place three more markers at equal quarter points.",
        "Work in joined rounds from the neck ring outward, without turning.",
        "Every round that grows adds 12 sts: 3 in each quarter between the markers.",
      ],
    ],
    [
      "a cardigan band",
      {
        cardiganBand: {
          pickupSections: [10, 4, 3, 3, 4, 10],
          counts: [34, 32, 34, 32, 34, 32],
          holeStarts: [2, 6],
          holeStitches: 2,
        },
      },
      [
        WORKED,
        "With the right side facing, work 34 sc evenly around the fronts and neck: 10 up the left front, 4 along the left V-neck, 6 across the back neck, 4 along the right V-neck and 10 down the right front. Place a marker in the st at each shoulder seam.",
        "The band is worked in six rows over 34 picked-up sts, with 2 buttonholes of 2 sts starting at sts 3, 7.",
      ],
    ],
    [
      "a casing with eyelets, a jacket front's neckline and back-loop work",
      {
        worked: "round",
        roundEyelets: [3, 4],
        frontNeckAttachment: { frontPieceId: "front_right", edgeStitches: 5, advances: [1, 2, 2] },
        backLoopFromRow: 2,
      },
      [
        "Worked in rounds of single crochet (sc), in US crochet terms.",
        "Join yarn at the back seam and work 12 sc evenly around the edge; join with a sl st to the first st.",
        "Work the rounds onto the picked-up sts, joining each round with a sl st.",
        "Rounds 3 and 4 make the eyelets for the drawstring.",
        "Join the rows to the right front's neckline edge with sl sts as the chart shows, over 5 sts in all.",
        "From row 2, work every stitch in the back loop only (BLO).",
      ],
    ],
  ])("%s", (_case, garment, paragraphs) => {
    expect(garmentGraphHeader(context(withGarment(base, garment)))).toEqual(paragraphs);
  });
});

describe("assemblyText", () => {
  it("heads the steps, lists the pieces and numbers the steps with their numbers filled in", () => {
    const recipe: AssemblyTextRecipe = {
      pieces: [
        { name: "Back", qty: 1 },
        { name: "Sleeve", qty: 2 },
      ],
      steps: [
        { key: "assembly.block" },
        { key: "assembly.shoulders", params: { back: "back", shoulder: 14 } },
        { key: "assembly.hoodieZip", params: { length: 18.5, buy: 20 } },
      ],
    };
    expect(assemblyText(recipe)).toBe(
      [
        "Putting it together",
        "Before you sew, check each piece against the stitch counts of its last rows.",
        "Pieces: Back (1), Sleeve (2).",
        "1. Block every piece to the measurements of its schematic and let it dry.",
        "2. Sew the fronts to the back at the shoulders, over 14 sts each.",
        "3. Sew a 18.5 in zip (buy one 20 in long) into the front opening behind the placket.",
      ].join("\n"),
    );
    expect(assemblyText({ pieces: [], steps: [{ key: "assembly.sleeves" }] }, GARMENT_ROW_WORDING_UK)).toContain(
      "1. Sew the sleeves into the armholes, matching the centre of each sleeve top to the shoulder seam.",
    );
  });
});
