import { describe, expect, it } from "vitest";
import type { Pattern } from "../../document";
import type { GarmentGauge } from "../../garments";
import { enWording } from "../../instructions";
import { checkOtherSizes } from "../garment/other-sizes";
import { readPrintLanguageChoice } from "../languages/languages";
import { printLanguagePack } from "../languages/pack";
import type { PrintDocument, PrintPage } from "../pages/document";
import type { PrintSections } from "../settings/print-settings";
import { decoratedJacket } from "../testing/graded-garment";
import { patternSettings } from "../testing/pattern-document";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { translatePrintEnglish as translate } from "../wording/default-wording";
import { composeGarmentSizes, dropPrintedNoteLines, suggestedYarn, type GarmentSizesRequest } from "./garment-sizes";
import { gradeGarmentSizes, gradingBudgetFor, type GradedSize, type GradingResult } from "./grading";

const fonts = loadTestPrintFonts();
const ALL: PrintSections = { cover: true, notes: true, materials: true, chart: true, instructions: true, terms: true };
const saved = decoratedJacket();
const source = checkOtherSizes(saved);
const graded = gradeGarmentSizes(source, ["S", "M", "L"], gradingBudgetFor(source));

interface Case {
  readonly saved?: readonly Pattern[];
  readonly sizes?: readonly GradedSize[];
  readonly sections?: Partial<PrintSections>;
  readonly spanish?: boolean;
}

function compose({ saved: pieces = saved, sizes = graded.sizes, sections = {}, spanish = false }: Case = {}) {
  const settings = patternSettings(4, { sections: { ...ALL, ...sections } });
  const resolved: GradingResult[] = [];
  const inputFor = (chart: Pattern) => {
    const language = printLanguagePack(translate, "en-US", chart, readPrintLanguageChoice(chart));
    return {
      pattern: chart,
      settings,
      fonts,
      includeMakingEssentials: true,
      ...(spanish ? { language: { ...language, algorithmWording: { ...enWording(), language: "es" as const } } } : {}),
    };
  };
  const request: GarmentSizesRequest = {
    saved: pieces,
    result: { sizes, excluded: [] },
    inputFor,
    settings,
    title: "Varsity jacket",
    t: translate,
    locale: "en-US",
    onResolved: (result) => resolved.push(result),
  };
  const docs = composeGarmentSizes(request);
  return { docs, resolved };
}

type Open = PrintPage & Readonly<Record<string, unknown>>;
const pagesOf = (docs: readonly PrintDocument[], kind: string) =>
  docs.flatMap((doc) => doc.pages).filter((page) => page.kind === kind) as Open[];
const lineTexts = (page: Open): string[] => {
  if (Array.isArray(page.lines))
    return (page.lines as unknown[]).map((l) => (typeof l === "string" ? l : String((l as { text: string }).text)));
  if (Array.isArray(page.blocks))
    return (page.blocks as { lines: { text: string }[] }[]).flatMap((block) => block.lines.map((l) => l.text));
  return [];
};
const textOf = (docs: readonly PrintDocument[], kind: string) => pagesOf(docs, kind).flatMap(lineTexts).join("\n");
const sheetOf = (docs: readonly PrintDocument[]) => {
  const [page] = pagesOf(docs, "sizeTable");
  return {
    lede: (page.lede as string[]).join(" "),
    rows: (page.rows as string[][][]).map((row) => row.map((cell) => cell.join(" "))),
  };
};

const withSize = (name: string, edit: (size: GradedSize) => GradedSize) =>
  graded.sizes.map((size) => (size.size === name ? edit(size) : size));
const withNotion = (counts: readonly number[]) =>
  graded.sizes.map((size, i) => ({
    ...size,
    patterns: {
      ...size.patterns,
      assembly: {
        ...size.patterns.assembly,
        pieces: [...size.patterns.assembly.pieces, { name: "Snaps", qty: counts[i] }],
      },
    },
  }));
const sameGauges = graded.sizes.map((size) => ({
  ...size,
  draft: { ...size.draft, ribGauge: size.draft.gauge as GarmentGauge },
}));

describe("a garment printed in several sizes", () => {
  it("prints the documents in order, every size kept and resolved once", () => {
    const { docs, resolved } = compose();
    expect(resolved.map((r) => r.sizes.map((s) => s.size))).toEqual([["S", "M", "L"]]);
    expect(
      docs.map((doc) => `${[...new Set(doc.pages.map((page) => page.kind))].join(",")} · ${doc.info.title}`),
    ).toEqual([
      "cover,materials · Varsity jacket",
      "sizeTable · Varsity jacket",
      "notes · Varsity jacket",
      "chart · Back",
      "chart · Collar",
      "chart · Cuff",
      "chart · Waistband",
      "instructions · Varsity jacket",
    ]);
    const total = docs.reduce((sum, doc) => sum + doc.pages.length, 0);
    expect(docs.every((doc) => doc.totalPages === total)).toBe(true);
    expect(docs[0].info.exportSizes).toMatchObject({ label: "Sizes", text: "S (M, L)" });
    expect(docs[0].info.totalText).toMatch(/ \(size L\)$/);
    const text = textOf(docs, "instructions");
    for (const name of ["Back", "Left front", "Sleeve (make 2)", "Assembly and finishing"])
      expect(text.split("\n").filter((line) => line === name)).toHaveLength(1);
    expect(sheetOf(docs).rows[0][0]).toBe("Neck width");
  });

  it.each<[string, Case, (out: ReturnType<typeof compose>) => void]>([
    [
      "a size whose stored rows differ from the regenerated ones is excluded",
      {
        sizes: withSize("M", (size) => ({
          ...size,
          instructions: size.instructions.map((v, i) =>
            i === 0 ? { ...v, result: { ...v.result, rows: v.result.rows.slice(1) } } : v,
          ),
        })),
      },
      ({ docs, resolved }) => {
        expect(resolved[0].sizes.map((s) => s.size)).toEqual(["S", "L"]);
        expect(resolved[0].excluded).toMatchObject([{ code: "verificationFailed", size: "M", pieceId: "back" }]);
        const notes = textOf(docs, "notes");
        expect(notes).toContain("Excluded sizes");
        expect(notes).toContain("Medium · Back: Written rows could not be verified. This size is excluded.");
        expect(docs[0].info.exportSizes?.text).toBe("S (L)");
      },
    ],
    [
      "one size prints an ordinary pattern with Sizes on the cover",
      { sizes: graded.sizes.slice(1, 2) },
      ({ docs }) => {
        expect(docs[0].info.exportSizes).toMatchObject({ label: "Sizes", text: "M" });
        expect(pagesOf(docs, "sizeTable")).toHaveLength(0);
      },
    ],
    [
      "equal body and band gauges give one gauge line and no gauge rows",
      { sizes: sameGauges },
      ({ docs }) => {
        const { lede, rows } = sheetOf(docs);
        expect(lede).toContain("Gauge: 14 sts × 16 rows = 4 in.");
        expect(rows.some((row) => row[0] === "Body gauge" || row[0] === "Band gauge")).toBe(false);
      },
    ],
    [
      "a notion of 2 in every size prints its one count",
      { sizes: withNotion([2, 2, 2]) },
      ({ docs }) => expect(docs[0].info.notionsText).toBe("Snap pairs: 7; Snaps: 2; tapestry needle; stitch markers"),
    ],
    [
      "a notion of 2, 3 and 3 prints the counts of every size",
      { sizes: withNotion([2, 3, 3]) },
      ({ docs }) =>
        expect(docs[0].info.notionsText).toBe("Snap pairs: 7; Snaps: 2 (3, 3); tapestry needle; stitch markers"),
    ],
    [
      "the right front mirrors the printed left front",
      {},
      ({ docs }) => {
        const blocks = textOf(docs, "instructions").split("\n\n");
        const right = blocks.find((block) => block.startsWith("Right front"))!;
        expect(right).toContain("Work as the Left front, mirrored:");
        expect(right).not.toMatch(/^Row \d/m);
      },
    ],
    [
      "with the instructions off every piece prints as combined charts",
      { sections: { instructions: false } },
      ({ docs }) => {
        expect(pagesOf(docs, "instructions")).toHaveLength(0);
        const titles = docs
          .filter((doc) => doc.pages.some((page) => page.kind === "chart"))
          .map((doc) => doc.info.title);
        expect(titles).toEqual(expect.arrayContaining(["Back", "Left front", "Right front", "Sleeve", "Pocket welt"]));
        expect(textOf(docs, "notes")).toContain(translate("print.sizes.combinedCharts"));
      },
    ],
    [
      "a Spanish first piece prints its construction in English, tagged, with the fallback line",
      { spanish: true },
      ({ docs }) => {
        const [written] = docs.filter((doc) => doc.pages.some((page) => page.kind === "instructions"));
        expect(written.info.instructionsTag).toBe("English construction · US terms");
        expect(textOf(docs, "instructions").split("\n")[0]).toBe(translate("print.sizes.constructionFallback"));
      },
    ],
  ])("%s", (_name, input, check) => check(compose(input)));
});

describe("the key's written colour labels", () => {
  const letteredSaved = saved.map((chart) => ({
    ...chart,
    instructions: { ...chart.instructions, format: { colorLabel: "letter" as const } },
  }));
  const letteredSource = checkOtherSizes(letteredSaved);
  const lettered = gradeGarmentSizes(letteredSource, ["S", "M", "L"], gradingBudgetFor(letteredSource)).sizes;
  const keyLabels = (docs: readonly PrintDocument[]) =>
    docs[0].legend!.rows.map((row) => [row.label, ...(row.writtenLabels ?? [])].join(" = "));

  it("shows the letters the combined rows use, and none where the rows use the palette's names", () => {
    const letters = keyLabels(compose({ saved: letteredSaved, sizes: lettered }).docs);
    expect(letters.length).toBeGreaterThan(1);
    for (const row of letters) expect(row).toMatch(/ = [A-Z]$/);
    for (const row of keyLabels(compose().docs)) expect(row).not.toContain(" = ");
    const charts = compose({ saved: letteredSaved, sizes: lettered, sections: { instructions: false } });
    expect(keyLabels(charts.docs).join()).not.toContain(" = ");
  });
});

describe("the yarn suggestion", () => {
  it.each([
    [8, 6],
    [12, 4],
    [16, 3],
    [20, 2],
    [33, undefined],
  ])("%s sts in 4 in suggest weight %s", (stitches, weight) => expect(suggestedYarn(stitches)?.weight).toBe(weight));

  it("suggests a hook only for charts without their own", () => {
    expect(compose().docs[0].info.hookText).toBe("5.5–6.5 mm (to verify)");
    const hooked = graded.sizes.map((size) => ({
      ...size,
      patterns: {
        ...size.patterns,
        pieces: size.patterns.pieces.map((p) => ({
          ...p,
          pattern: { ...p.pattern, meta: { ...p.pattern.meta, hook: "5 mm" } },
        })),
      },
    }));
    expect(compose({ sizes: hooked }).docs[0].info.hookText).toBe("5 mm");
  });
});

describe("note lines another text printed", () => {
  it("drops them by their words, numbers and bullets aside, keeping each block's first line", () => {
    const notes = "Back · S (M, L)\n- Work 20 (22, 24) rows.\nBlock to size.\n\nSleeve\n• Make 2.";
    expect(dropPrintedNoteLines(notes, "Work 18 rows.\nMake 3.")).toBe("Back · S (M, L)\nBlock to size.");
  });
});
