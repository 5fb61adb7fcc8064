import { describe, expect, it } from "vitest";
import { builtinAlphabet } from "../../lettering";
import { badgeText, chipCounts, fontGroups, fontListItems, type FontListItem } from "./font-list";
import { nextQuarterTurn, sizeHint, textNotes, type NoteFacts } from "./notes";
import { steppedSize } from "./spec";

const tiny = builtinAlphabet("vq.tiny-sans")!;
const sampler = builtinAlphabet("vq.sampler-block")!;

const outline = (fields: Partial<NoteFacts> & { size: number }): NoteFacts => ({
  spec: { alphabetId: "google:example", sizeRows: fields.size, quarterTurns: 0 },
  name: "Example",
  minRows: null,
  capCells: null,
  exact: false,
  staggered: false,
  squareCells: true,
  userAlphabet: false,
  missing: [],
  ...fields,
});

describe("the Text panel's notes", () => {
  it.each([
    [6, "Tiny Sans"],
    [7, "Sampler Block"],
  ])("below a font's readable size at %i rows suggest %s", (size, suggestion) => {
    const [first] = textNotes(outline({ size, minRows: 8 }));
    expect(first).toMatchObject({ key: "text.warn.small", vars: { min: 8, size, suggestion } });
    expect(first.actions.map((a) => a.vars.name)).toEqual([suggestion]);
  });

  it.each([
    [10, [7, 14]],
    [5, [7]],
    [14, null],
  ])("for a 7-row pixel grid at %i rows offer %o", (size, offered) => {
    const notes = textNotes(outline({ size, capCells: 7 }));
    const grid = notes.find((n) => n.key === "text.warn.grid");
    expect(grid?.actions.map((a) => a.change.sizeRows) ?? null).toEqual(offered);
  });

  it("say nothing of the grid when the draft is exact", () => {
    expect(textNotes(outline({ size: 10, capCells: 7, exact: true }))).toEqual([]);
  });

  it("come in the panel's order", () => {
    const user = { ...tiny, id: "mine", glyphs: { A: tiny.glyphs.A } };
    const keys = (f: NoteFacts) => textNotes(f).map((n) => n.key);
    expect(
      keys({
        ...outline({ size: 10 }),
        spec: { alphabetId: "mine", sizeRows: 10, quarterTurns: 0 },
        alphabet: user,
        staggered: true,
        squareCells: false,
        userAlphabet: true,
        missing: ["é", "ß"],
      }),
    ).toEqual([
      "text.warn.stagger",
      "text.warn.notSquare",
      "text.warn.capitals",
      "text.warn.drawn",
      "text.warn.missingAlphabet",
    ]);
    expect(keys(outline({ size: 5, minRows: 8, squareCells: false, missing: ["é"] }))).toEqual([
      "text.warn.small",
      "text.warn.shaped",
      "text.warn.missingOutline",
    ]);
    expect(textNotes({ ...outline({ size: 10 }), missing: ["é", "ß"] })[0].vars.chars).toBe("é ß");
  });

  it.each([
    [{ quarterTurns: 1 }, "text.hint.turned"],
    [{ alphabet: tiny }, "text.hint.alphabet"],
    [{ minRows: 8 }, "text.hint.outline"],
    [{}, "text.hint.capitals"],
  ] as const)("hint under the size for %o: %s", (fields, key) => {
    const base = outline({ size: 10 });
    const { quarterTurns, ...rest } = fields as { quarterTurns?: number };
    expect(sizeHint({ ...base, ...rest, spec: { ...base.spec, quarterTurns: quarterTurns ?? 0 } }).key).toBe(key);
  });

  it("step Tiny Sans by whole blocks: Smaller from 10 gives 5 and stops, Bigger gives 15", () => {
    expect(steppedSize(10, tiny, -1)).toBe(5);
    expect(steppedSize(5, tiny, -1)).toBe(5);
    expect(steppedSize(10, tiny, 1)).toBe(15);
    expect(steppedSize(10, undefined, 1)).toBe(11);
  });

  it("turn back to the first orientation after four quarter turns", () => {
    let q = 0;
    const seen = [];
    for (let i = 0; i < 4; i++) seen.push((q = nextQuarterTurn(q)));
    expect(seen).toEqual([1, 2, 3, 0]);
  });
});

describe("the font list", () => {
  const items = fontListItems({ chartAlphabets: [{ ...sampler, id: "mine", name: "My Letters" }] });
  const words = (item: FontListItem) => ({
    kind: item.kind ?? "",
    group: item.home === "yours" ? "your fonts" : "made for stitching",
  });
  const ids = (groups: ReturnType<typeof fontGroups>) => groups.map((g) => [g.id, g.items.length]);

  it("lists the alphabets first, then the built-in fonts, then the chart's alphabets", () => {
    expect(items.slice(0, 2).map((i) => i.name)).toEqual(["Sampler Block", "Tiny Sans"]);
    expect(items.at(-1)).toMatchObject({ id: "mine", home: "yours", note: "chart", kind: "blocky" });
    expect(items.find((i) => i.name === "Archivo Black")).toMatchObject({ kind: "sans", minRows: 10 });
    expect(items.find((i) => i.name === "Jersey 10")).toMatchObject({ kind: "blocky" });
    expect(chipCounts(items).all).toBe(items.length);
  });

  it("lists the library's alphabets as made by you before the chart's, each id once", () => {
    const made = { ...sampler, id: "lib", name: "Made" };
    const yours = fontListItems({ libraryAlphabets: [made], chartAlphabets: [made, { ...sampler, id: "c" }] }).filter(
      (i) => i.home === "yours",
    );
    expect(yours.map((i) => [i.id, i.note])).toEqual([
      ["lib", "made"],
      ["c", "chart"],
    ]);
  });

  it.each([
    [7, "Sampler Block", "clear at 7"],
    [5, "Sampler Block", "clear from 7"],
    [9, "Archivo Black", "clear from 10"],
  ])("badges at %i rows: %s is %s", (size, name, text) => {
    const item = items.find((i) => i.name === name)!;
    const b = badgeText(item, size);
    expect(b.key === "fonts.badge.clearAt" ? `clear at ${b.vars.size}` : `clear from ${b.vars.min}`).toBe(text);
  });

  it("groups favourites, the five recent, made for stitching and your fonts, through the filters", () => {
    const prefs = {
      favorites: [items.find((i) => i.kind === "script")!.id],
      recents: ["vq.tiny-sans", "google:anton", "x:gone"],
    };
    const all = fontGroups(items, { kind: "all", query: "", onlyClear: false, size: 7 }, prefs, 5, words);
    expect(ids(all)).toEqual([
      ["favorites", 1],
      ["recent", 2],
      ["stitching", items.length - 1],
      ["yours", 1],
    ]);
    const clear = fontGroups(items, { kind: "all", query: "", onlyClear: true, size: 7 }, prefs, 5, words);
    expect(clear.flatMap((g) => g.items).every((i) => (i.minRows ?? 99) <= 7)).toBe(true);
    const query = fontGroups(items, { kind: "all", query: "LETTERS your", onlyClear: false, size: 7 }, prefs, 5, words);
    expect(ids(query)).toEqual([["yours", 1]]);
    const script = fontGroups(items, { kind: "script", query: "", onlyClear: false, size: 7 }, prefs, 1, words);
    expect(ids(script)).toEqual([
      ["favorites", 1],
      ["stitching", chipCounts(items).script],
      ["yours", 0],
    ]);
  });

  it("adds the user's files, the chart's files and the installed families, measured or checking", () => {
    const file = `user:${"a".repeat(32)}`;
    const carried = `user:${"b".repeat(32)}`;
    const face = (key: string, style: "normal" | "italic", weight: number) => ({ key, style, weight, stretch: 5 });
    const more = fontListItems({
      chartAlphabets: [],
      userFonts: [
        {
          id: file,
          family: "Loop",
          style: "Regular",
          fileName: "loop.ttf",
          format: "truetype",
          embedding: "installable",
          bytes: 1,
          addedAt: "",
          licence: {},
        },
      ],
      carriedFonts: [
        { id: file, family: "Loop again" },
        { id: carried, family: "Came along" },
      ],
      systemFamilies: [
        {
          family: "Ember",
          kind: "serif",
          faces: [face("k1", "italic", 400), face("k2", "normal", 700), face("k3", "normal", 400)],
        },
        { family: "Odd", kind: "weird", faces: [face("k4", "normal", 400)] },
      ],
      measured: (key) =>
        key === "sys:k3" ? { minRows: 12, pixel: false } : key === carried ? { minRows: 6, pixel: true } : undefined,
    });
    const extra = more.filter((i) => i.home !== "stitching");
    expect(extra.map((i) => [i.name, i.home, i.kind, i.styles, i.minRows, i.measureKey])).toEqual([
      ["Loop", "yours", null, 1, undefined, file],
      ["Came along", "yours", "blocky", 1, 6, carried],
      ["Ember", "computer", "serif", 3, 12, "sys:k3"],
      ["Odd", "computer", "sans", 1, undefined, "sys:k4"],
    ]);
    const [loop, , ember] = extra;
    expect([badgeText(loop, 10).key, badgeText(loop, 10, true).key, badgeText(ember, 10)]).toEqual([
      "fonts.badge.checking",
      "fonts.badge.cantRead",
      { key: "fonts.badge.clearFrom", vars: { min: 12 } },
    ]);
    const prefs = { favorites: [], recents: [] };
    const onlyClear = fontGroups(more, { kind: "all", query: "", onlyClear: true, size: 10 }, prefs, 5, words);
    expect(onlyClear.find((g) => g.id === "computer")?.items.map((i) => i.name)).toEqual(["Odd"]);
    expect(onlyClear.find((g) => g.id === "yours")?.items.map((i) => i.name)).toEqual(["Loop", "Came along"]);
  });
});

describe("the font list's downloaded web fonts", () => {
  const record = (familyId: string, name: string, files: Record<string, string>, categories = ["SERIF"]) => ({
    familyId,
    name,
    license: "OFL-1.1",
    designer: "",
    categories,
    files: files as { regular: string },
    bytes: 1,
    downloadedAt: "",
  });
  const entry = (id: string, fields: object) => ({
    id,
    family: id,
    subsets: ["latin"],
    weights: [400, 700],
    defSubset: "latin",
    category: "serif",
    license: "OFL-1.1" as const,
    ...fields,
  });

  it("lists them under Downloaded, once, with their styles, kind and measure key", () => {
    const items = fontListItems({
      chartAlphabets: [],
      downloaded: [
        record("lora", "Lora", { regular: "latin-400-normal.ttf", bold: "latin-700-normal.ttf", licence: "LICENSE" }),
        record("opensans", "Open Sans", { regular: "latin-400-normal.ttf" }, ["SANS_SERIF"]),
        record("tinypix", "Tiny Pix", { regular: "latin-400-normal.ttf" }, ["DISPLAY"]),
        // A built-in family stays under "Made for stitching".
        record("anton", "Anton", { regular: "latin-400-normal.ttf" }),
        // Without its regular file the family is not downloaded.
        record("gone", "Gone", { regular: "" }),
      ],
      webEntry: (id) =>
        id === "opensans"
          ? entry("open-sans", { styles: ["normal", "italic"] })
          : id === "tinypix"
            ? entry("tiny-pix", { pixel: true })
            : null,
      measured: (key) => (key === "dl:lora" ? { minRows: 14, pixel: false } : undefined),
    });
    const downloaded = items.filter((i) => i.home === "downloaded");
    expect(downloaded.map((i) => [i.id, i.name, i.kind, i.styles, i.minRows, i.measureKey])).toEqual([
      ["google:lora", "Lora", "serif", 2, 14, "dl:lora"],
      ["google:opensans", "Open Sans", "sans", 4, undefined, "dl:opensans"],
      ["google:tinypix", "Tiny Pix", "blocky", 1, undefined, "dl:tinypix"],
    ]);
    expect(items.filter((i) => i.id === "google:anton").map((i) => i.home)).toEqual(["stitching"]);
    const groups = fontGroups(
      items,
      { kind: "all", query: "", onlyClear: false, size: 10 },
      { favorites: [], recents: [] },
      5,
      () => ({ kind: "", group: "" }),
    );
    expect(groups.map((g) => g.id)).toEqual(["stitching", "yours", "downloaded"]);
  });
});
