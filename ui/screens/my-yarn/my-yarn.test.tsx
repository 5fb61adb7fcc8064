// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Craft } from "../../base/vocabulary";
import { createPattern, type PaletteEntry, type PaletteKey, type Pattern } from "../../document";
import { createYarnCatalog } from "../../document/yarn-library";
import { FIXTURE_TABLE } from "../../document/yarn-library/testing/fixture-table";
import { SHELL_TABLE_EN } from "../../shell/boot";
import { createTranslator } from "../../shell/text";
import { DEFAULT_STASH_SETTINGS, checkStashEntry, type OwnStashEntry, type StashEntry } from "../../yarn";
import { StashStore } from "../../yarn/stores";
import {
  entryFromForm,
  hueKey,
  lotsDraftOf,
  ownFormErrors,
  ownFormOf,
  readAmount,
  squareKey,
  stashGroups,
  stashSummary,
  type OwnForm,
} from "./model";
import { MyYarnDialog, type MyYarnDialogProps } from "./MyYarnDialog";

afterEach(cleanup);

const t = createTranslator(SHELL_TABLE_EN);
const catalog = createYarnCatalog(FIXTURE_TABLE);
const library = catalog.defaultLibrary;

const lib = (lineId: string, code: string, count: StashEntry["count"] = 1, lots?: unknown) =>
  checkStashEntry({ kind: "library", lineId, code, count, lots })!;
const own = (name: string, extra: Partial<OwnStashEntry> = {}) =>
  checkStashEntry({
    id: `own:${name}`,
    kind: "own",
    name,
    rgb: { r: 10, g: 20, b: 30 },
    count: 1,
    ...extra,
  }) as OwnStashEntry;

function storeOf(entries: readonly StashEntry[]): StashStore {
  const store = new StashStore({ file: null });
  store.addMany(entries);
  return store;
}

function chartOf(craft: Craft, palette: readonly PaletteEntry[], used: readonly number[]): Pattern {
  const pattern = createPattern({ craft, cols: 4, rows: 1, palette });
  used.forEach((key, at) => (pattern.cells[at] = key));
  return pattern;
}

const colour = (key: number, name: string, yarn?: PaletteEntry["yarn"]): PaletteEntry => ({
  key: key as PaletteKey,
  name,
  abbrev: String.fromCharCode(64 + key),
  rgb: { r: key * 40, g: 0, b: 0 },
  symbolId: "",
  order: key,
  ...(yarn ? { yarn } : {}),
});

function open(store: StashStore, props: Partial<MyYarnDialogProps> = {}) {
  const showToast = vi.fn();
  const onClose = vi.fn();
  render(
    <MyYarnDialog
      store={store}
      settings={DEFAULT_STASH_SETTINGS}
      library={library}
      chart={null}
      showToast={showToast}
      t={t}
      onClose={onClose}
      {...props}
    />,
  );
  return { showToast, onClose };
}

const lastToast = (showToast: ReturnType<typeof vi.fn>) => showToast.mock.calls.at(-1)![0];

describe("the list", () => {
  it("leaves out and does not count an entry of a hidden line, which stays in the stash", () => {
    const store = storeOf([lib("bernat-blanket", "10012", 3), lib("drops-alaska", "1", "bitLeft")]);
    const hidden = catalog.libraryWithout(["bernat-blanket"]);
    expect(stashSummary(store.entries, hidden, DEFAULT_STASH_SETTINGS)).toEqual({ shades: 1, skeins: 1 });
    open(store, { library: hidden });
    expect(screen.getByText("1 shade · about 1 skein")).toBeTruthy();
    expect(screen.queryByText("Test Teal")).toBeNull();
    expect(store.entries).toHaveLength(2);
  });

  it.each([
    ["one bit left", [lib("drops-alaska", "1", "bitLeft")], "1 shade · about 1 skein"],
    [
      "3 skeins and a bit",
      [lib("drops-alaska", "1", 3), own("Spare", { count: "bitLeft" })],
      "2 shades · about 3 skeins",
    ],
  ])("sums the skeins: %s", (_case, entries, text) => {
    open(storeOf(entries));
    expect(screen.getByText(text)).toBeTruthy();
  });

  it("groups by line by name with the own items last, each row with its code or label", () => {
    const entries = [
      own("Zigzag", { itemKind: "thread", strands: 2 }),
      own("Beady", { itemKind: "beads", beadSize: "11/0", beadFinish: "matte" }),
      own("Plain"),
      lib("drops-alaska", "B5200"),
      lib("bernat-blanket", "16110100001"),
      lib("bernat-blanket", "10006"),
    ];
    const groups = stashGroups(entries, library, t);
    expect(groups.map((g) => [g.heading, g.rows.map((r) => r.name)])).toEqual([
      ["Bernat Blanket · Super bulky (6)", ["Test Item", "Test Retired"]],
      ["DROPS Alaska · Medium (4)", ["Test Black"]],
      ["Your own yarn", ["Beady", "Plain", "Zigzag"]],
    ]);
    open(storeOf(entries));
    for (const text of ["Item # 16110100001", "Test Retired · no longer made", "2-strand", "11/0 · matte", "no label"])
      expect(screen.getByText(text)).toBeTruthy();
  });

  it("shows the empty stash's words once loaded", () => {
    open(storeOf([]));
    expect(screen.getByText("You haven't added any yarn yet.")).toBeTruthy();
    expect(screen.queryByText(/shades? · about/)).toBeNull();
  });
});

describe("the stepper and removing", () => {
  it("the minus button lowers a count, removes a bit left, and waits for Dye lots when every skein has a lot", () => {
    const store = storeOf([own("Two", { count: 2 }), own("Bit", { count: "bitLeft" }), own("Lotted", { count: 3 })]);
    store.setLots("own:Lotted", [{ lot: "A1", skeins: 3 }], 0);
    const { showToast } = open(store);
    fireEvent.click(screen.getByRole("button", { name: "Less Two" }));
    expect(store.get("own:Two")?.count).toBe(1);
    const lotted = screen.getByRole("button", { name: "Less Lotted" });
    expect(lotted.getAttribute("aria-disabled")).toBe("true");
    fireEvent.click(lotted);
    expect(store.get("own:Lotted")?.count).toBe(3);
    fireEvent.click(screen.getByRole("button", { name: "Remove Bit" }));
    expect(store.get("own:Bit")).toBeUndefined();
    expect(lastToast(showToast).message).toBe("Removed Bit");
  });

  it("Undo of a removal puts the entry back where it stood", () => {
    const store = storeOf([own("A"), own("B"), own("C")]);
    const { showToast } = open(store);
    fireEvent.click(screen.getByRole("button", { name: "More for B" }));
    fireEvent.click(screen.getByRole("menuitem", { name: "Remove" }));
    expect(store.entries.map((e) => e.id)).toEqual(["own:A", "own:C"]);
    lastToast(showToast).action.run();
    expect(store.entries.map((e) => e.id)).toEqual(["own:A", "own:B", "own:C"]);
  });
});

describe("adding the chart's colours", () => {
  const palette = [
    colour(1, "Red", { brand: "DMC", colorName: "Christmas red" }),
    colour(2, "Teal", { lineId: "bernat-blanket", colorCode: "10012" }),
    colour(3, "Unused"),
  ];

  it("is not offered when every used colour is in the stash", () => {
    const store = storeOf([own("Christmas red"), lib("bernat-blanket", "10012")]);
    open(store, { chart: { name: "Fox", pattern: chartOf("c2c", palette, [1, 2]) } });
    expect(screen.queryByRole("button", { name: "Add this chart's colors" })).toBeNull();
  });

  it("adds thread for a diamond painting, and Undo removes exactly what was added", () => {
    const store = storeOf([own("Mine")]);
    const { showToast } = open(store, { chart: { name: "Fox", pattern: chartOf("diamondPainting", palette, [1, 2]) } });
    fireEvent.click(screen.getByRole("button", { name: "Add this chart's colors" }));
    const added = store.entries.slice(1);
    expect(added.map((e) => [e.kind, e.kind === "own" ? e.itemKind : e.id])).toEqual([
      ["own", "thread"],
      ["library", "lib:bernat-blanket:10012"],
    ]);
    expect(lastToast(showToast).message).toBe("Added 2 shades from Fox");
    lastToast(showToast).action.run();
    expect(store.entries.map((e) => e.id)).toEqual(["own:Mine"]);
  });
});

describe("search and the line picker", () => {
  it('"#0123" finds code 123, and "I have this" adds it at one skein', () => {
    const store = storeOf([]);
    open(store);
    fireEvent.change(screen.getByRole("searchbox"), { target: { value: "#0123" } });
    const shades = within(screen.getByRole("region", { name: "Shades" }));
    expect(shades.getByText("Test Cloud")).toBeTruthy();
    fireEvent.click(shades.getByRole("button", { name: "I have this" }));
    expect(store.entries).toEqual([lib("yarn-bee-eternal-bliss", "123")]);
    expect(shades.getByText("In your yarn")).toBeTruthy();
  });

  it("says when nothing matches", () => {
    open(storeOf([]));
    fireEvent.change(screen.getByRole("searchbox"), { target: { value: "zebra" } });
    expect(screen.getByText("Nothing matches “zebra”. Try a shade name, or its shade or item number.")).toBeTruthy();
  });

  it("unticking a discontinued shade removes it and its pill; current shades can be ticked on", () => {
    const store = storeOf([lib("bernat-blanket", "10006")]);
    open(store);
    fireEvent.change(screen.getByRole("searchbox"), { target: { value: "blanket" } });
    fireEvent.click(screen.getByRole("button", { name: "Pick shades from Bernat Blanket…" }));
    const pills = () => within(screen.getByRole("group", { name: "Shades of Bernat Blanket you have" }));
    fireEvent.click(pills().getByRole("checkbox", { name: "Test Teal" }));
    expect(store.get("lib:bernat-blanket:10012")?.count).toBe(1);
    fireEvent.click(pills().getByRole("checkbox", { name: "Test Retired" }));
    expect(store.get("lib:bernat-blanket:10006")).toBeUndefined();
    expect(pills().queryByRole("checkbox", { name: "Test Retired" })).toBeNull();
  });
});

describe("the own-item form", () => {
  const form = (change: Partial<OwnForm>): OwnForm => ({ ...ownFormOf(null, "yarn"), name: "Blue", ...change });

  it.each([
    ["0", null],
    ["100001", null],
    ["abc", null],
    ["12,5", 12.5],
    ["100000", 100_000],
  ])("reads the amount %j as %j", (text, n) => expect(readAmount(text)).toBe(n));

  it.each([
    ["yarn yards 0", { yards: "0" }, ["yards"]],
    ["yarn yards 100001", { yards: "100001" }, ["yards"]],
    ["yarn yards abc", { yards: "abc" }, ["yards"]],
    ["beads by grams without grams", { kind: "beads", beadUnit: "grams", grams: "" }, ["grams"]],
    ["beads by grams of 0", { kind: "beads", beadUnit: "grams", grams: "0" }, ["grams"]],
    ["thread of 13 strands, no name", { kind: "thread", strands: "13", name: " " }, ["name", "strands"]],
  ] as const)("marks %s", (_case, change, fields) =>
    expect(Object.keys(ownFormErrors(form(change), t)).sort()).toEqual([...fields].sort()),
  );

  it("focuses an empty name, and adds a new item at one skein", () => {
    const store = storeOf([]);
    open(store);
    fireEvent.click(screen.getByRole("button", { name: "A yarn that isn't in the list" }));
    fireEvent.click(screen.getByRole("button", { name: "Add to my yarn" }));
    expect(document.activeElement).toBe(screen.getByRole("textbox", { name: "Name" }));
    expect(store.entries).toHaveLength(0);
    fireEvent.change(screen.getByRole("textbox", { name: "Name" }), { target: { value: "  Grandma's blue " } });
    fireEvent.change(screen.getByRole("textbox", { name: "Yards per skein" }), { target: { value: "218,5" } });
    fireEvent.click(screen.getByRole("button", { name: "Add to my yarn" }));
    expect(store.entries).toMatchObject([{ kind: "own", name: "Grandma's blue", yardsPerSkein: 218.5, count: 1 }]);
  });

  it("editing thread into beads counted by grams counts 1 and drops the lots; the id and brand stay", () => {
    const thread = own("Floss", { itemKind: "thread", strands: 6, brand: "DMC", count: 4 });
    const store = storeOf([thread]);
    store.setLots(thread.id, [{ lot: "L1", skeins: 4 }], 0);
    const editing = store.get(thread.id) as OwnStashEntry;
    const next = entryFromForm(
      { ...ownFormOf(editing, "yarn"), kind: "beads", beadUnit: "grams", grams: "10" },
      editing,
      t,
    )!;
    store.replaceOwn(next);
    expect(store.get(thread.id)).toMatchObject({ id: thread.id, brand: "DMC", count: 1, weightGrams: 10 });
    expect(store.get(thread.id)?.lots).toBeUndefined();
  });

  it("keeps the exact stored yards when the shown text is unchanged", () => {
    const yarn = own("Exact", { yardsPerSkein: 109.3613 });
    const shown = ownFormOf(yarn, "yarn");
    expect(shown.yards).toBe("109.4");
    expect(entryFromForm(shown, yarn, t)).toMatchObject({ yardsPerSkein: 109.3613 });
    expect(entryFromForm({ ...shown, yards: "109.5" }, yarn, t)).toMatchObject({ yardsPerSkein: 109.5 });
  });

  it("offers the kinds only with thread and beads allowed", () => {
    open(storeOf([]), { settings: { ...DEFAULT_STASH_SETTINGS, threadBeads: false } });
    fireEvent.click(screen.getByRole("button", { name: "A yarn that isn't in the list" }));
    expect(screen.queryByRole("radio", { name: "Beads" })).toBeNull();
  });
});

describe("the colour square's keys", () => {
  const at = { h: 100, s: 0.5, v: 0.5 };
  it.each([
    [squareKey, "ArrowRight", false, { s: 0.52, v: 0.5 }],
    [squareKey, "ArrowUp", true, { s: 0.5, v: 0.6 }],
    [squareKey, "ArrowLeft", true, { s: 0.4, v: 0.5 }],
    [hueKey, "ArrowRight", false, { h: 105 }],
    [hueKey, "ArrowLeft", true, { h: 70 }],
    [hueKey, "Home", false, { h: 0 }],
    [hueKey, "End", false, { h: 359 }],
  ])("%o %s (Shift %s)", (step, key, shift, change) => expect(step(at, key, shift)).toEqual({ ...at, ...change }));

  it("stops at the edges and ignores other keys", () => {
    expect(squareKey({ h: 0, s: 0.99, v: 0.05 }, "ArrowRight", true)).toEqual({ h: 0, s: 1, v: 0.05 });
    expect(hueKey({ h: 350, s: 1, v: 1 }, "ArrowUp", true)).toEqual({ h: 359, s: 1, v: 1 });
    expect(hueKey(at, "a", false)).toBeNull();
  });

  it("takes a typed hex and RGB", () => {
    open(storeOf([]));
    fireEvent.click(screen.getByRole("button", { name: "A yarn that isn't in the list" }));
    fireEvent.change(screen.getByRole("textbox", { name: "Hex" }), { target: { value: "#1F3A5F" } });
    expect((screen.getByRole("textbox", { name: "Red" }) as HTMLInputElement).value).toBe("31");
    fireEvent.change(screen.getByRole("textbox", { name: "Blue" }), { target: { value: "255" } });
    expect((screen.getByRole("textbox", { name: "Hex" }) as HTMLInputElement).value).toBe("#1F3AFF");
  });
});

describe("the dye-lots editor", () => {
  it("lots A1 × 3 and an unnamed row × 2 save as one lot and 2 skeins without a number (count 5), with Undo", () => {
    const store = storeOf([own("Wool", { count: 3 })]);
    expect(lotsDraftOf(store.get("own:Wool")!).rows).toMatchObject([{ lot: "", skeins: 3 }]);
    const { showToast } = open(store);
    fireEvent.click(screen.getByRole("button", { name: "More for Wool" }));
    fireEvent.click(screen.getByRole("menuitem", { name: "Dye lots…" }));
    fireEvent.change(screen.getByRole("textbox", { name: "Lot number" }), { target: { value: "A1" } });
    fireEvent.click(screen.getByRole("button", { name: "Add a lot" }));
    fireEvent.click(screen.getAllByRole("button", { name: "More: this lot" })[0]);
    expect(screen.getByText("5 skeins in all")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(store.get("own:Wool")).toMatchObject({ count: 5, lots: [{ lot: "A1", skeins: 3 }] });
    expect(
      screen.getByRole("button", { name: "Dye lots of Wool: Lot A1 · 3 skeins, 2 with no lot number. Change them" }),
    ).toBeTruthy();
    expect(lastToast(showToast).message).toBe("Saved the dye lots of Wool");
    lastToast(showToast).action.run();
    expect(store.get("own:Wool")).toEqual(own("Wool", { count: 3 }));
  });

  it("changes nothing when no lot is named and the entry had none", () => {
    const store = storeOf([own("Wool", { count: 3 })]);
    const { showToast } = open(store);
    fireEvent.click(screen.getByRole("button", { name: "More for Wool" }));
    fireEvent.click(screen.getByRole("menuitem", { name: "Dye lots…" }));
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(store.get("own:Wool")).toEqual(own("Wool", { count: 3 }));
    expect(showToast).not.toHaveBeenCalled();
  });
});

describe("banners and closing", () => {
  it.each([
    ["partly", true, "Some of your yarn list couldn't be read."],
    ["unreadable", true, "It was saved as a backup copy."],
    ["unreadable", false, "a backup copy couldn't be made"],
    ["newer", false, "saved by a newer version"],
  ] as const)("problem %s (persistent %s) says so, and closing acknowledges it", (problem, persistent, text) => {
    const store = storeOf([]);
    const snapshot = { ...store.getSnapshot(), problem, persistent };
    vi.spyOn(store, "getSnapshot").mockImplementation(() => snapshot);
    const acknowledge = vi.spyOn(store, "acknowledgeProblem");
    const { onClose } = open(store);
    expect(screen.getByRole("alert").textContent).toContain(text);
    expect(
      screen.getByText(
        persistent
          ? "Kept on this computer only. Colors are approximate."
          : "Kept for this session only: your yarn list can't be saved on this computer right now. Colors are approximate.",
      ),
    ).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Done" }));
    expect(acknowledge).toHaveBeenCalled();
    expect(onClose).toHaveBeenCalled();
  });

  it("says when the latest change could not be saved", () => {
    const store = storeOf([]);
    const snapshot = { ...store.getSnapshot(), saveFailed: true };
    vi.spyOn(store, "getSnapshot").mockImplementation(() => snapshot);
    open(store);
    expect(screen.getByRole("alert").textContent).toBe(
      "Your latest change to My yarn couldn't be saved. It's still here until you close the app.",
    );
  });
});
