import { describe, expect, test } from "vitest";
import { SIZE_SHEETS } from "./builtin";
import { blanketSizePresets, GENERIC_TEMPLATES, zonePreviewSvg } from "./generic";
import { BLANK_SIZE_RECIPE_KEY, blankChartFromSizeTemplate, readBlankSizeRecipe, templateChartSize } from "./sizes";
import { previewProblem, validateTemplate, type Template, type TemplateSize } from "./template";

const SVG = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 120"><rect width="10" height="10" fill="#d9d4cc"/></svg>`;

/** A valid generic template; each case changes a part of it. */
const base = (): Record<string, unknown> => ({
  schemaVersion: 1,
  id: "throw-blanket",
  version: 1,
  name: "Throw",
  category: "blanket",
  description: "",
  construction: "flat",
  suggestedCrafts: ["graphghan"],
  notes: "",
  status: "placeholder",
  generic: true,
  repeatRules: null,
  sizes: [{ id: "throw", label: "Throw", unit: "in", measure: "flat", width: 50, length: 60 }],
  zones: [{ id: "chart", label: "Charted area", kind: "charted", rect: { x: 0, y: 0, width: 1, height: 1 } }],
  preview: { svg: SVG },
});
const sizeTemplate = (): Record<string, unknown> => ({ ...(SIZE_SHEETS[2] as unknown as Record<string, unknown>) });

describe("validateTemplate", () => {
  test.each<[string, () => unknown, string[]]>([
    ["not an object", () => [], ["template must be an object"]],
    [
      "a size template worked in C2C",
      () => ({ ...sizeTemplate(), construction: "c2c" }),
      ["a size template is worked flat, row by row"],
    ],
    [
      "a size in tiles on a flat template",
      () => ({ ...base(), sizes: [{ id: "a", label: "A", unit: "tiles", measure: "flat", width: 5, length: 5 }] }),
      ["sizes[0]: tiles are only valid on C2C templates"],
    ],
    [
      "a preview with onload",
      () => ({ ...base(), preview: { svg: SVG.replace("<rect", '<rect onload="x()"') } }),
      ["preview.svg must not contain scripts, event handlers, links or foreignObject"],
    ],
    [
      "a preview that is not inline",
      () => ({ ...base(), preview: { svg: SVG.replace("<svg ", "<svg>") } }),
      ["preview.svg must be an inline <svg> ≤ 20 KB"],
    ],
    [
      "an img with a handler after a slash",
      () => ({ ...base(), preview: { svg: SVG.replace("<rect", "<img/onerror=alert(1)><rect") } }),
      ["preview.svg must not contain scripts, event handlers, links or foreignObject"],
    ],
    [
      "a set writing a link",
      () => ({
        ...base(),
        preview: { svg: SVG.replace("</svg>", '<set attributeName="href" to="javascript:x"/></svg>') },
      }),
      ["preview.svg must not contain scripts, event handlers, links or foreignObject"],
    ],
    [
      "stitches on a file template, duplicate crafts, an in-the-round size measured flat without repeat rules",
      () => ({ ...base(), stitches: ["sc"], suggestedCrafts: ["c2c", "c2c"], construction: "in-the-round" }),
      [
        "suggestedCrafts has duplicates",
        "only a size template lists stitches",
        "in-the-round templates must state repeatRules",
        "sizes[0]: in-the-round sizes are measured as a circumference",
      ],
    ],
    [
      "size-template sizes that are not stitch counts",
      () => ({
        ...sizeTemplate(),
        sizes: [
          { id: "a", label: "A", unit: "in", measure: "flat", width: 60, length: 60, cols: 60, rows: 60 },
          { id: "a", label: "B", unit: "stitches", measure: "flat", width: 10, length: 10, cols: 2001, rows: 10 },
        ],
      }),
      [
        "sizes[0]: cols × rows must equal width × length in stitches, flat",
        'sizes[1].id "a" is duplicated',
        "sizes[1]: a size template gives whole cols (1–2000) and rows (1–2000)",
      ],
    ],
    [
      "zones outside the piece or repeated",
      () => ({
        ...base(),
        zones: [
          { id: "z", label: "Z", kind: "charted", rect: { x: 0.5, y: 0, width: 0.6, height: 1 } },
          { id: "z", label: " ", kind: "quilted", rect: { x: 0, y: 0, width: 0.5, height: 0.5 + 1e-10 } },
        ],
      }),
      [
        "zones[0].rect must lie inside the piece (fractions 0–1)",
        "zones[1].id must be unique kebab-case",
        "zones[1].label is required",
        "zones[1].kind must be one of charted, plain, shaping, border, fringe",
      ],
    ],
    [
      "the header fields, in the order checked",
      () => ({ ...base(), schemaVersion: 2, id: "Throw", version: 0, name: " ", category: "rug", generic: "yes" }),
      [
        "schemaVersion must be 1",
        "id must be kebab-case, ≤ 64 chars",
        "version must be an integer ≥ 1",
        "name must be 1–80 chars",
        "category must be one of blanket, scarf, hat, pillow, bag, decor, garment-panel, accessory",
        "generic must be a boolean",
      ],
    ],
  ])("%s", (_, make, errors) => {
    expect(validateTemplate(make())).toEqual({ ok: false, errors });
  });

  test("the built-in size sheets are valid size templates with their previews", () => {
    for (const sheet of SIZE_SHEETS) expect(validateTemplate(sheet)).toEqual({ ok: true, template: sheet });
    expect(SIZE_SHEETS.map((s) => s.sizes.length)).toEqual([12, 6, 6]);
    expect(SIZE_SHEETS[1]!.sizes[0]!.label).toBe("Child (5+) — 150 sts × 25 rows");
    expect(SIZE_SHEETS[0]!.sizes[4]!.label).toBe("Afghan / twin — portrait · 150 sts × 200 rows");
    expect(previewProblem(SIZE_SHEETS[1]!.preview)).toBeUndefined();
  });
});

describe("templateChartSize", () => {
  const generic = (size: Partial<TemplateSize>, template: Partial<Template> = {}) => {
    const t = { ...base(), ...template } as unknown as Template;
    return templateChartSize(t, { id: "s", label: "S", measure: "flat", unit: "in", width: 1, length: 1, ...size });
  };
  test.each([
    [
      "90 × 60 in at 56 per 4 in",
      generic({ width: 90, length: 60 }, { suggestedCrafts: ["crossStitch"] }),
      [1260, 840, false, "crossStitch"],
    ],
    [
      "150 in wide is clamped",
      generic({ width: 150, length: 60 }, { suggestedCrafts: ["crossStitch"] }),
      [2000, 840, true, "crossStitch"],
    ],
    [
      "centimetres go through inches",
      generic({ unit: "cm", width: 45, length: 30 }, { suggestedCrafts: ["crossStitch"] }),
      [248, 165, false, "crossStitch"],
    ],
    [
      "stitches on a two-stitch cell",
      generic({ unit: "stitches", width: 21, length: 96 }, { suggestedCrafts: ["c2c"] }),
      [21, 96, false, "c2c"],
    ],
    [
      "tiles are rounded",
      generic({ unit: "tiles", width: 50, length: 66 }, { suggestedCrafts: ["c2c"], construction: "c2c" }),
      [50, 66, false, "c2c"],
    ],
    [
      "a c2c construction without a listed craft",
      generic({ unit: "tiles", width: 1, length: 1 }, { suggestedCrafts: ["filet"], construction: "c2c" }),
      [1, 1, false, "c2c"],
    ],
  ] as const)("%s", (_, result, [cols, rows, clamped, craft]) => {
    expect(result).toEqual({ cols, rows, clamped, craft });
  });

  test("a size template's own counts, on graphghan", () => {
    const sheet = SIZE_SHEETS[0]!;
    expect(templateChartSize(sheet, sheet.sizes[5]!)).toEqual({
      cols: 200,
      rows: 150,
      clamped: false,
      craft: "graphghan",
    });
  });
});

describe("readBlankSizeRecipe", () => {
  const sheet = SIZE_SHEETS[2]!;
  test.each([
    ["a recipe of a size it holds", { version: 1, definition: sheet, sizeId: "medium-80x100" }, true],
    ["a size id not in its definition", { version: 1, definition: sheet, sizeId: "huge-900x900" }, false],
    ["another version", { version: 2, definition: sheet, sizeId: "medium-80x100" }, false],
    ["a template of another kind", { version: 1, definition: base(), sizeId: "throw" }, false],
    [
      "a definition that does not validate",
      { version: 1, definition: { ...sheet, construction: "c2c" }, sizeId: "small-60x60" },
      false,
    ],
    ["nothing", null, false],
  ])("%s", (_, stored, kept) => {
    expect(readBlankSizeRecipe(stored) !== undefined).toBe(kept);
  });
});

describe("blankChartFromSizeTemplate", () => {
  const [blankets, scarves] = [SIZE_SHEETS[0]!, SIZE_SHEETS[1]!];
  test.each([
    [blankets, "afghan-150x200", "sc", "US", false, ["Afghan / twin — portrait 150×200 sc", "graphghan", 150, 200]],
    [scarves, "child-150x25", "hdc", "UK", true, ["Child (5+) 150×25 htr", "tapestry", 150, 25]],
  ] as const)("%#: %s in %s (%s terms)", (template, sizeId, stitch, terms, tapestry, [title, craft, cols, rows]) => {
    const chart = blankChartFromSizeTemplate(template, { sizeId, stitch, terms, tapestry, units: "metric" });
    expect([chart.meta.title, chart.craft, chart.grid.cols, chart.grid.rows]).toEqual([title, craft, cols, rows]);
    expect([chart.instructions.terms, chart.instructions.rowStitch, chart.units]).toEqual([terms, stitch, "metric"]);
    expect(readBlankSizeRecipe(chart.extensions[BLANK_SIZE_RECIPE_KEY])).toEqual({
      version: 1,
      definition: template,
      sizeId,
    });
  });

  test("a template of another kind, or a stitch it does not offer, is refused", () => {
    const choice = { sizeId: "throw", stitch: "sc", terms: "US", units: "imperial" } as const;
    expect(() => blankChartFromSizeTemplate(base() as unknown as Template, choice)).toThrow(
      "throw-blanket is not a size template",
    );
    const scOnly = { ...blankets, stitches: ["sc"] } as Template;
    expect(() => blankChartFromSizeTemplate(scOnly, { ...choice, sizeId: "crib-120x120", stitch: "hdc" })).toThrow(
      "blanket-sizes is not offered in hdc",
    );
  });
});

describe("generic templates", () => {
  test("all twelve are valid, their pictures drawn by the zone preview", () => {
    expect(GENERIC_TEMPLATES).toHaveLength(12);
    for (const template of GENERIC_TEMPLATES) expect(validateTemplate(template)).toEqual({ ok: true, template });
  });

  test("the zone preview: the piece in the largest size's proportions, zones by kind, a dashed edge in the round", () => {
    const svg = zonePreviewSvg({
      name: "Hat & co",
      construction: "in-the-round",
      sizes: [
        { id: "a", label: "A", unit: "in", measure: "circumference", width: 10, length: 5 },
        { id: "b", label: "B", unit: "in", measure: "circumference", width: 20, length: 8 },
      ],
      zones: [{ id: "z", label: "Z", kind: "shaping", rect: { x: 0, y: 0, width: 1, height: 1 / 3 } }],
    });
    expect(svg).toBe(
      '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 120" width="120" height="120"><title>Hat &amp; co</title>' +
        '<rect x="10" y="40" width="100" height="40" fill="#f7f5f1"/><rect x="10" y="40" width="100" height="13.33" fill="#b9b2a6"/>' +
        '<rect x="10" y="40" width="100" height="40" fill="none" stroke="#6f685e"/>' +
        '<line x1="110" y1="40" x2="110" y2="80" stroke="#6f685e" stroke-dasharray="3 2"/></svg>',
    );
  });

  test("blanket presets come from the flat blanket templates, in the order asked, unknown ids skipped", () => {
    expect(blanketSizePresets()).toEqual([
      { id: "baby", label: "Baby", width: 40, length: 40, unit: "in" },
      { id: "throw", label: "Throw", width: 50, length: 60, unit: "in" },
      { id: "twin", label: "Twin", width: 66, length: 90, unit: "in" },
      { id: "queen", label: "Queen", width: 90, length: 100, unit: "in" },
    ]);
    expect(blanketSizePresets(["king", "small", "stroller"]).map((p) => p.id)).toEqual(["king", "stroller"]);
  });
});
