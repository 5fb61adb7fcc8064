// @vitest-environment jsdom
import type { Craft } from "../../base/vocabulary";
import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { ChartDocument, createPattern, type PaletteEntry, type PaletteKey, type YarnInfo } from "../../document";
import { stubMeasuring } from "../testing/jsdom";
import { mountEditor } from "../testing/inspector-mount";
import { t } from "../testing/harness";
import { DEFAULT_STASH_SETTINGS, TypicalYardage, checkStashEntry } from "../../yarn";
import { PriceStore, StashStore, type MaterialsServices } from "../../yarn/stores";

beforeAll(stubMeasuring);

afterEach(cleanup);

const colour = (key: number, name: string, yarn?: YarnInfo): PaletteEntry => ({
  key: key as PaletteKey,
  name,
  abbrev: String.fromCharCode(64 + key),
  rgb: { r: key * 60, g: 40, b: 90 },
  symbolId: "",
  order: key,
  ...(yarn ? { yarn } : {}),
});

/** A 20 × 10 chart: 150 cells of Oat (1), 40 of Moss (2) and 10 of Rust (3). */
function chartDoc(craft: Craft, yarn?: YarnInfo, readOnly = false): ChartDocument {
  const palette = [colour(1, "Oat", yarn), colour(2, "Moss", yarn), colour(3, "Rust", yarn)];
  const pattern = createPattern({ craft, cols: 20, rows: 10, palette });
  pattern.cells.fill(1, 0, 150);
  pattern.cells.fill(2, 150, 190);
  pattern.cells.fill(3, 190, 200);
  return new ChartDocument(pattern, { readOnly });
}

function open(craft: Craft, yarn?: YarnInfo) {
  const doc = chartDoc(craft, yarn);
  const { commands } = mountEditor({ props: { doc } });
  act(() => void commands.execute("color.materials"));
  const panel = screen.getByRole("region", { name: "Materials and cost" });
  return { doc, commands, panel };
}

const rowOf = (panel: HTMLElement, name: string) => within(panel).getByText(name).closest("li")!;

describe("the materials panel", () => {
  it("shows a small cross-stitch amount as less than 1 yd", () => {
    const { panel } = open("crossStitch");
    expect(within(panel).getByText(/Estimate for 14-count fabric/)).toBeTruthy();
    // 10 crosses on 14-count in 2 strands: about 0.12 yd.
    expect(rowOf(panel, "Rust").textContent).toContain("less than 1 yd");
    expect(rowOf(panel, "Oat").textContent).toContain("about 2 yd");
  });

  it("shows the swatch form with its lead on My swatch, and one undo step for the same swatch entered twice", () => {
    const { doc, panel } = open("graphghan");
    expect(within(panel).getByText(/Typical for worsted graphghan: about 0\.06 yd a block/)).toBeTruthy();
    const before = rowOf(panel, "Oat").textContent;
    fireEvent.click(within(panel).getByRole("radio", { name: "My swatch" }));
    expect(within(panel).getByText("Tell us about a small swatch and every color gets a yarn amount.")).toBeTruthy();
    const amount = within(panel).getByRole("textbox", { name: "Yarn used" });
    const count = within(panel).getByRole("textbox", { name: "Number of blocks" });
    fireEvent.change(amount, { target: { value: "12" } });
    fireEvent.change(count, { target: { value: "400" } });
    fireEvent.keyDown(count, { key: "Enter" });
    fireEvent.keyDown(count, { key: "Enter" });
    fireEvent.blur(amount);
    expect(doc.history.entries.map((e) => e.label)).toEqual(["Set your swatch"]);
    expect(doc.pattern.gauge?.yardsPerCell).toBeCloseTo(0.03, 12);
    // 150 blocks × 0.03 yd × 1.1
    expect(rowOf(panel, "Oat").textContent).toContain("about 5 yd");
    expect(rowOf(panel, "Oat").textContent).not.toBe(before);
    expect(within(panel).getByText("About 0.03 yd a block, plus 10% for tails.")).toBeTruthy();
    act(() => void doc.undo());
    expect(doc.pattern.gauge?.yardsPerCell).toBeUndefined();
  });

  it("opens a colour without a skein size at its skein-length field, and Back returns to the panel", () => {
    const { panel } = open("graphghan");
    fireEvent.click(within(rowOf(panel, "Moss")).getByRole("button", { name: "add the skein size ›" }));
    expect(document.activeElement).toBe(screen.getByRole("textbox", { name: "Yards per skein" }));
    fireEvent.click(screen.getByRole("button", { name: "‹ Back" }));
    expect(screen.getByRole("region", { name: "Materials and cost" })).toBeTruthy();
  });

  it("marks skeins set by hand, and the Yarn needed row gives them with no estimate tag", () => {
    const { panel } = open("graphghan", { yardsPerSkein: 200, skeinsNeeded: 2, skeinsNeededOverride: true });
    expect(rowOf(panel, "Moss").textContent).toContain("2 skeins (set by you)");
    expect(within(panel).getByRole("heading", { name: /Yarn · 6 skeins/ })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "‹ Back" }));
    fireEvent.click(screen.getByRole("button", { name: /^Chart settings:/ }));
    const row = screen.getByRole("button", { name: "Yarn needed: about 6 skeins. Open Materials and cost" });
    fireEvent.click(row);
    expect(screen.getByRole("region", { name: "Materials and cost" })).toBeTruthy();
  });

  it("says what the stash holds, what to buy, and warns when no one dye lot covers a colour", async () => {
    const stash = new StashStore({ file: null });
    await stash.load();
    const lots = { count: 3, lots: [{ lot: "A7", skeins: 2 }] };
    stash.add(checkStashEntry({ kind: "own", id: "own:oat", name: "Oat", rgb: { r: 1, g: 2, b: 3 }, ...lots })!);
    stash.add(
      checkStashEntry({ kind: "own", id: "own:moss", name: "Moss", rgb: { r: 1, g: 2, b: 3 }, count: "bitLeft" })!,
    );
    const doc = chartDoc("graphghan", { yardsPerSkein: 2 });
    const materials = { stash, stashSettings: () => DEFAULT_STASH_SETTINGS, typicalYardage: () => TypicalYardage };
    const { commands } = mountEditor({
      props: { doc, materials: materials as Partial<MaterialsServices> as MaterialsServices },
    });
    act(() => void commands.execute("color.materials"));
    const panel = screen.getByRole("region", { name: "Materials and cost" });
    // Oat: 150 blocks × 0.0584 yd × 1.1 = 9.6 yd, 5 skeins of 2 yd.
    expect(within(rowOf(panel, "Oat")).getByText("5 skeins · have 3 · buy 2 · lot A7")).toBeTruthy();
    expect(
      within(rowOf(panel, "Oat")).getByText(
        "Needs 5 skeins; you have 2 from lot A7 and 1 with no lot number, so buy 3 more of lot A7 if you can.",
      ),
    ).toBeTruthy();
    expect(within(rowOf(panel, "Moss")).getByText("2 skeins · have a bit · buy 2")).toBeTruthy();
    expect(within(rowOf(panel, "Rust")).getByText("1 skein · to buy")).toBeTruthy();
    expect(within(panel).getByText("We count “a bit left” as about 33% of a skein.")).toBeTruthy();
  });

  it("gives filet one row and its whole-project skeins", () => {
    const { doc, panel } = open("filet");
    expect(
      within(panel)
        .getAllByRole("listitem")
        .map((li) => li.textContent),
    ).toEqual(["AFilet yarn (whole project)"]);
    const field = within(panel).getByRole("textbox", { name: "Whole-project skeins (set by you)" });
    fireEvent.change(field, { target: { value: "4" } });
    fireEvent.keyDown(field, { key: "Enter" });
    expect(doc.history.entries.map((e) => e.label)).toEqual(["Set filet yarn amount"]);
    expect(rowOf(panel, "Filet yarn (whole project)").textContent).toContain("4 skeins (set by you)");
  });
});

describe("Use yarn from…", () => {
  it.each<[string, Craft, boolean, string]>([
    ["cross stitch", "crossStitch", false, "This chart is worked in thread or beads, not yarn."],
    ["a read-only chart", "graphghan", true, "This chart is read-only"],
    ["a build without yarn lines", "graphghan", false, "The yarn library has no yarn lines in this build."],
  ])("is disabled on %s", (_case, craft, readOnly, reason) => {
    const { commands } = mountEditor({ props: { doc: chartDoc(craft, undefined, readOnly) } });
    const command = commands.get("color.useYarnFrom")!;
    expect([command.isEnabled?.(), t(command.disabledReasonKey?.() ?? "")]).toEqual([false, reason]);
    act(() => void commands.execute("color.materials"));
    const panel = screen.getByRole("region", { name: "Materials and cost" });
    const controls = within(panel).queryAllByRole("textbox");
    if (readOnly) {
      expect(within(panel).getByText(t("toast.readOnlyEdit"))).toBeTruthy();
      expect(controls.every((control) => (control as HTMLInputElement).disabled)).toBe(true);
    }
  });
});

/** A chart of 1-skein colours Oat, Moss and Rust with a price store (none chosen unless given) and a stash. */
async function priced({
  currency = "USD",
  prices = {},
  owned = false,
  hours,
  skeinSize = { Oat: 200, Moss: 200, Rust: 200 } as Record<string, number | undefined>,
  readOnly = false,
}: {
  currency?: string | null;
  prices?: Record<string, [number, string]>;
  owned?: boolean;
  hours?: number;
  skeinSize?: Record<string, number | undefined>;
  readOnly?: boolean;
} = {}) {
  const store = new PriceStore({ file: null, defaultCurrency: () => currency });
  const stash = new StashStore({ file: null });
  await stash.load();
  if (owned) {
    stash.add(checkStashEntry({ kind: "own", id: "own:oat", name: "Oat", rgb: { r: 1, g: 2, b: 3 }, count: 1 })!);
  }
  const doc = chartDoc("graphghan", undefined, readOnly);
  for (const entry of doc.pattern.palette) {
    const size = skeinSize[entry.name];
    if (size !== undefined) (entry as { yarn?: YarnInfo }).yarn = { yardsPerSkein: size };
    const price = prices[entry.name];
    if (price) store.setPrice(entry, price[0], price[1]);
  }
  if (hours !== undefined) doc.pattern.extensions["marrowlace.cost"] = { version: 1, hours };
  const materials = {
    stash,
    prices: store,
    stashSettings: () => DEFAULT_STASH_SETTINGS,
    typicalYardage: () => TypicalYardage,
  };
  const { commands } = mountEditor({
    props: { doc, materials: materials as Partial<MaterialsServices> as MaterialsServices },
  });
  act(() => void commands.execute("color.materials"));
  return { doc, store, panel: screen.getByRole("region", { name: "Materials and cost" }) };
}

/** The panel's sentences, with the white space between their parts made one space. */
const sentences = (panel: HTMLElement) =>
  [...panel.querySelectorAll("p")].map((p) => p.textContent!.replace(/\s+/g, " ").trim());

describe("the materials panel's prices and cost", () => {
  it("lists a price in euros on a dollar chart as left out and counts it in the note", async () => {
    const { panel } = await priced({ prices: { Oat: [4, "EUR"], Moss: [5, "USD"] } });
    expect(within(rowOf(panel, "Oat")).getByText("EUR 4.00 each · left out")).toBeTruthy();
    expect(within(rowOf(panel, "Moss")).getByText("$5.00")).toBeTruthy();
    expect(within(rowOf(panel, "Rust")).getByText("add a price")).toBeTruthy();
    expect(within(panel).getByText("1 price is in another currency, so it's left out.")).toBeTruthy();
    expect(within(panel).getByText("1 color has no price, so it's left out.")).toBeTruthy();
  });

  it.each<[string, Parameters<typeof priced>[0], string[], string[]]>([
    [
      "without a stash",
      { prices: { Oat: [4.5, "USD"], Moss: [5, "USD"], Rust: [1, "USD"] } },
      ["Yarn for this project $10.50", "Counted in whole skeins."],
      ["You'll spend", "The rest is yarn you have."],
    ],
    [
      "with the stash holding Oat",
      { owned: true, prices: { Oat: [4.5, "USD"], Moss: [5, "USD"], Rust: [1, "USD"] } },
      ["Yarn for this project $10.50", "You'll spend $6.00", "The rest is yarn you have."],
      [],
    ],
    [
      "in yen, with no decimals",
      { currency: "JPY", prices: { Oat: [1200, "JPY"] } },
      ["Yarn for this project ¥1,200"],
      [],
    ],
    [
      "in dinars, with three",
      { currency: "BHD", prices: { Oat: [1.25, "BHD"] } },
      ["Yarn for this project BHD 1.250"],
      [],
    ],
    [
      "with several in another currency",
      { prices: { Oat: [2, "USD"], Moss: [3, "EUR"], Rust: [3, "EUR"] } },
      ["Yarn for this project $2.00", "2 prices are in another currency, so they're left out."],
      ["2 colors have no"],
    ],
    [
      "with several without a price",
      { prices: { Oat: [2, "USD"] } },
      ["2 colors have no price, so they're left out."],
      ["2 colors have no skein size"],
    ],
    [
      "with colours without price or skein size",
      { prices: { Oat: [2, "USD"] }, skeinSize: { Oat: 200 } },
      ["2 colors have no skein size, so they're left out."],
      ["Add a price for each yarn to see what it costs."],
    ],
    [
      "without prices",
      { skeinSize: { Oat: 200 } },
      ["Add a price for each yarn to see what it costs."],
      ["Yarn for this project", "2 colors have no skein size, so they're left out."],
    ],
  ])("sums the yarn %s", async (_case, options, shown, hidden) => {
    const { panel } = await priced(options);
    const sums = sentences(panel);
    for (const text of shown) expect(sums).toContain(text);
    for (const text of hidden) expect(sums.some((sum) => sum.startsWith(text))).toBe(false);
  });

  it("keeps a typed price for the colour's yarn, reading a comma as the decimal point", async () => {
    const { panel, store, doc } = await priced();
    const field = within(panel).getByRole("textbox", { name: "Price of one skein of Moss" });
    fireEvent.change(field, { target: { value: "3,456" } });
    fireEvent.keyDown(field, { key: "Enter" });
    expect(store.priceOf(doc.pattern.palette[1])).toMatchObject({ amount: 3.46, currency: "USD" });
    expect(within(rowOf(panel, "Moss")).getByText("$3.46")).toBeTruthy();
    expect(within(panel).getByText(/^Yarn for this project/).parentElement!.textContent).toContain("$3.46");
  });

  it("steps the hours down to 0 and no further, refuses 100001, and undoes Set your time", async () => {
    const { panel, doc } = await priced({ hours: 0.5 });
    const hours = within(panel).getByRole("textbox", { name: "Hours" }) as HTMLInputElement;
    const less = within(panel).getByRole("button", { name: "One hour less" }) as HTMLButtonElement;
    fireEvent.click(less);
    expect([hours.value, less.disabled]).toEqual(["0", true]);
    fireEvent.change(hours, { target: { value: "100001" } });
    fireEvent.keyDown(hours, { key: "Enter" });
    expect(hours.getAttribute("aria-invalid")).toBe("true");
    fireEvent.click(within(panel).getByRole("button", { name: "One hour more" }));
    expect(doc.history.entries.map((e) => e.label)).toEqual(["Set your time", "Set your time"]);
    expect(doc.pattern.extensions["marrowlace.cost"]).toEqual({ version: 1, hours: 1 });
    act(() => void doc.undo());
    expect(hours.value).toBe("0");
  });

  it("adds the time only while its section is open, and leaves out a rate in another currency", async () => {
    const { panel, store } = await priced({ prices: { Oat: [4, "USD"] } });
    act(() => store.setRate({ amount: 20, currency: "USD" }));
    const total = () => within(panel).queryByText("Yarn and your time")?.parentElement?.textContent;
    fireEvent.click(within(panel).getByRole("button", { name: "Add your time" }));
    expect(total()).toBeUndefined();
    fireEvent.click(within(panel).getByRole("button", { name: "One hour more" }));
    fireEvent.click(within(panel).getByRole("button", { name: "One hour more" }));
    expect(within(panel).getByRole("textbox", { name: "Your hourly rate" })).toHaveProperty("value", "20.00");
    expect(total()).toBe("Yarn and your time $44.00");
    act(() => store.setRate({ amount: 20, currency: "EUR" }));
    expect(total()).toBeUndefined();
    expect(within(panel).getByText("Your hourly rate is in another currency, so it's left out.")).toBeTruthy();
    expect(within(panel).getByText(/^Yarn for this project/).parentElement!.textContent).toContain("$4.00");
  });

  it("edits no price, hours, rate or money on a read-only chart", async () => {
    const { panel } = await priced({ hours: 2, readOnly: true });
    expect(within(panel).getByText(t("toast.readOnlyEdit"))).toBeTruthy();
    const controls = [
      within(panel).getByRole("textbox", { name: "Price of one skein of Oat" }),
      within(panel).getByRole("textbox", { name: "Hours" }),
      within(panel).getByRole("textbox", { name: "Your hourly rate" }),
      within(panel).getByRole("button", { name: "One hour more" }),
      within(panel).getByRole("button", { name: "Change" }),
    ];
    expect(controls.map((control) => (control as HTMLInputElement).disabled)).toEqual([true, true, true, true, true]);
  });

  it("offers Choose… first while no money is chosen, then names the chosen one", async () => {
    const { panel, store } = await priced({ currency: null });
    expect(within(panel).queryByRole("textbox", { name: /^Price of one skein/ })).toBeNull();
    const chooser = within(panel).getByRole("combobox", { name: "Money shown in" }) as HTMLSelectElement;
    expect([...chooser.options].slice(0, 1).map((o) => o.text)).toEqual(["Choose…"]);
    expect([...chooser.options].some((o) => o.text === "Euro (EUR)")).toBe(true);
    fireEvent.change(chooser, { target: { value: "EUR" } });
    expect(store.getSnapshot().currency).toBe("EUR");
    expect(
      within(panel).getByText(/Prices are remembered for each yarn, in every chart\. Money shown in Euro \(EUR\)\./),
    ).toBeTruthy();
    fireEvent.click(within(panel).getByRole("button", { name: "Change" }));
    const again = within(panel).getByRole("combobox", { name: "Money shown in" }) as HTMLSelectElement;
    expect([again.options[0].text, again.value]).not.toContain("Choose…");
  });
});
