import type { Craft } from "../../base/vocabulary";
import { describe, expect, it } from "vitest";
import { ChartDocument, createPattern, relativeLuminance, type PaletteEntry, type Pattern } from "../../document";
import { entry } from "../../document/testing/fixtures";
import {
  allowedFinishedEdges,
  darkestPaletteKey,
  FINISHED_LOOK_KEY,
  finishedRowStitch,
  readFinishedLook,
  resolveFinishedLookEdge,
  setFinishedLook,
  type FinishedEdgeKind,
  type FinishedLookEdge,
} from "./record";

const NAVY = { r: 20, g: 30, b: 90 };
const CREAM = { r: 240, g: 230, b: 200 };
const RUST = { r: 180, g: 70, b: 30 };

/** A chart of the craft with the given palette and stored record (left out when undefined). */
function chartWith(
  craft: Craft,
  stored?: unknown,
  palette: readonly PaletteEntry[] = [entry(1, { rgb: CREAM }), entry(2, { rgb: NAVY }), entry(3, { rgb: RUST })],
): Pattern {
  const pattern = createPattern({ craft, cols: 4, rows: 3, palette: [...palette] });
  if (stored !== undefined) pattern.extensions[FINISHED_LOOK_KEY] = stored;
  return pattern;
}

const DEFAULTS: Readonly<Record<string, unknown>> = {
  version: 1,
  edge: "plain",
  borderKey: null,
  rounds: 2,
  fringeKey: null,
  fringeLength: "short",
  fabric: true,
};

describe("reading the finished-look record", () => {
  it.each<[string, Craft, unknown, Readonly<Record<string, unknown>>]>([
    ["no record", "c2c", undefined, {}],
    ["a record that is not an object", "c2c", ["border"], {}],
    ["a border on cross stitch, which only has plain and the hoop", "crossStitch", { edge: "border" }, {}],
    ["a hoop on cross stitch", "crossStitch", { edge: "hoop" }, { edge: "hoop" }],
    ["a hoop on crochet", "graphghan", { edge: "hoop" }, {}],
    ["a fringe on a bead loom", "beadLoom", { edge: "fringe" }, {}],
    ["an edge of another case", "c2c", { edge: "Border" }, {}],
    ["four rounds", "c2c", { edge: "border", rounds: 4 }, { edge: "border" }],
    ["keys of 0 and 2.5", "c2c", { borderKey: 0, fringeKey: 2.5 }, {}],
    ["a key given as text", "c2c", { borderKey: "2" }, {}],
    ["a length in capitals", "tapestry", { fringeLength: "LONG" }, {}],
    ["a fabric flag given as text", "tapestry", { fabric: "false" }, {}],
    [
      "another stored version",
      "tapestry",
      { version: 7, edge: "fringe", fringeKey: 3, fringeLength: "long", fabric: false, rounds: 1, borderKey: 2 },
      { edge: "fringe", fringeKey: 3, fringeLength: "long", fabric: false, rounds: 1, borderKey: 2 },
    ],
  ])("%s", (_, craft, stored, expected) => {
    expect(readFinishedLook(chartWith(craft, stored))).toEqual({ ...DEFAULTS, ...expected });
  });

  it("gives each caller a copy of the defaults", () => {
    const first = readFinishedLook(chartWith("c2c")) as { edge: string };
    first.edge = "fringe";
    expect(readFinishedLook(chartWith("c2c")).edge).toBe("plain");
  });

  it.each<[Craft, readonly FinishedEdgeKind[]]>([
    ["crossStitch", ["plain", "hoop"]],
    ["diamondPainting", ["plain"]],
    ["beadPeyote", ["plain"]],
    ["weaving", ["plain"]],
    ["knitStranded", ["plain", "border", "fringe"]],
    ["filet", ["plain", "border", "fringe"]],
  ])("lets %s be finished with %j", (craft, edges) => {
    expect(allowedFinishedEdges(craft)).toEqual(edges);
  });
});

describe("the edge a chart is drawn with", () => {
  const twin = { r: 90, g: 30, b: 20 };
  it.each<[string, Pattern, FinishedEdgeKind | undefined, FinishedLookEdge]>([
    [
      "a border in its chosen colour",
      chartWith("c2c", { edge: "border", borderKey: 3, rounds: 3 }),
      undefined,
      { kind: "border", colour: RUST, rounds: 3 },
    ],
    [
      "a border whose colour left the palette takes the darkest",
      chartWith("c2c", { edge: "border", borderKey: 9 }),
      undefined,
      { kind: "border", colour: NAVY, rounds: 2 },
    ],
    [
      "a border without a chosen colour takes the darkest",
      chartWith("c2c", { edge: "border" }),
      undefined,
      { kind: "border", colour: NAVY, rounds: 2 },
    ],
    ["a border of an empty palette is plain", chartWith("c2c", { edge: "border" }, []), undefined, { kind: "plain" }],
    [
      "a fringe without a colour leaves it to the renderer",
      chartWith("c2c", { edge: "fringe", fringeLength: "long" }),
      undefined,
      { kind: "fringe", colour: null, length: "long" },
    ],
    [
      "a fringe whose colour left the palette has none",
      chartWith("c2c", { edge: "fringe", fringeKey: 9 }),
      undefined,
      { kind: "fringe", colour: null, length: "short" },
    ],
    [
      "a fringe in its colour",
      chartWith("c2c", { edge: "fringe", fringeKey: 1 }),
      undefined,
      { kind: "fringe", colour: CREAM, length: "short" },
    ],
    ["the hoop of a cross-stitch chart", chartWith("crossStitch", { edge: "hoop" }), undefined, { kind: "hoop" }],
    [
      "an override instead of the stored edge",
      chartWith("c2c", { edge: "fringe" }),
      "border",
      { kind: "border", colour: NAVY, rounds: 2 },
    ],
    [
      "an override the craft cannot have is plain",
      chartWith("crossStitch", { edge: "hoop" }),
      "fringe",
      { kind: "plain" },
    ],
    ["the plain override of a bordered chart", chartWith("c2c", { edge: "border" }), "plain", { kind: "plain" }],
  ])("%s", (_, pattern, override, expected) => {
    expect(resolveFinishedLookEdge(pattern, readFinishedLook(pattern), override)).toEqual(expected);
  });

  it("picks the first of two equally dark colours, and none from an empty palette", () => {
    const pattern = chartWith("c2c", undefined, [
      entry(4, { rgb: CREAM }),
      entry(7, { rgb: twin }),
      entry(2, { rgb: twin }),
    ]);
    expect(darkestPaletteKey(pattern)).toBe(7);
    expect(darkestPaletteKey(chartWith("c2c", undefined, []))).toBeNull();
  });

  it("measures luminance with the sRGB curve's linear toe", () => {
    expect([relativeLuminance({ r: 0, g: 0, b: 0 }), relativeLuminance({ r: 255, g: 255, b: 255 })]).toEqual([0, 1]);
    expect(relativeLuminance({ r: 10, g: 0, b: 0 })).toBeCloseTo((0.2126 * 10) / 255 / 12.92, 12);
    expect(relativeLuminance({ r: 0, g: 128, b: 0 })).toBeCloseTo(0.7152 * ((128 / 255 + 0.055) / 1.055) ** 2.4, 12);
  });

  it("draws rows in the chart's written row stitch, single crochet when it has none", () => {
    const pattern = chartWith("graphghan");
    expect(finishedRowStitch(pattern)).toBe("sc");
    expect(finishedRowStitch({ ...pattern, instructions: { ...pattern.instructions, rowStitch: "dc" } })).toBe("dc");
  });
});

describe("changing the finished look", () => {
  it("adds one undo step for a change and none when it is made again", () => {
    const doc = new ChartDocument(chartWith("c2c"));
    doc.execute(setFinishedLook({ edge: "border" }, "Edge"));
    doc.execute(setFinishedLook({ edge: "border" }, "Edge"));
    expect(doc.history.entries.map((e) => [e.label, e.type])).toEqual([["Edge", "setFinishedLook"]]);
    expect(doc.pattern.extensions[FINISHED_LOOK_KEY]).toEqual({ ...DEFAULTS, edge: "border" });
    doc.undo();
    expect(doc.pattern.extensions).not.toHaveProperty(FINISHED_LOOK_KEY);
  });

  it("lays the change over the record as it reads, so unusable stored fields are repaired", () => {
    const doc = new ChartDocument(chartWith("c2c", { version: 3, edge: "hoop", rounds: 9, fringeKey: 2, extra: true }));
    doc.execute(setFinishedLook({ fabric: false }, "Drape"));
    expect(doc.pattern.extensions[FINISHED_LOOK_KEY]).toEqual({ ...DEFAULTS, fringeKey: 2, fabric: false });
  });

  it("adds no step when the stored record already says the same in another key order", () => {
    const stored = {
      fabric: true,
      fringeLength: "short",
      fringeKey: null,
      rounds: 2,
      borderKey: null,
      edge: "fringe",
      version: 1,
    };
    const doc = new ChartDocument(chartWith("c2c", stored));
    doc.execute(setFinishedLook({ edge: "fringe" }, "Edge"));
    expect([doc.history.entries.length, doc.dirty]).toEqual([0, false]);
  });
});
