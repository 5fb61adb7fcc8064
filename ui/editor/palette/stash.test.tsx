// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { Craft } from "../../base/vocabulary";
import { addPaletteEntry, setCells, updatePaletteEntry, type PaletteKey } from "../../document";
import { checkStashEntry } from "../../yarn";
import { StashStore, type MaterialsServices } from "../../yarn/stores";
import { mountEditor } from "../testing/inspector-mount";
import { stubMeasuring } from "../testing/jsdom";

// The program's yarn table is the test fixture's here, so colours can be library shades.
vi.mock("../../document/yarn-library/table", async () => ({
  YARN_TABLE: (await import("../../document/yarn-library/testing/fixture-table")).FIXTURE_TABLE,
}));

beforeAll(stubMeasuring);
afterEach(cleanup);

const TEAL = { brand: "Bernat", line: "Blanket", lineId: "bernat-blanket", colorName: "Test Teal", colorCode: "10012" };
const TEAL_ID = "lib:bernat-blanket:10012";

function materialsWith(stash: StashStore): MaterialsServices {
  return { stash } as Partial<MaterialsServices> as MaterialsServices;
}

/** A chart with Teal (a library shade, key 3) and Rose (own colour, key 4); Teal's colour panel open. */
async function openTeal(craft: Craft, stash: StashStore | null) {
  const { doc, commands } = mountEditor({
    craft,
    cols: 6,
    rows: 2,
    props: stash ? { materials: materialsWith(stash) } : {},
  });
  const myYarn = vi.fn();
  commands.register([{ id: "color.myYarn", labelKey: "cmd.myYarn", run: myYarn }]);
  act(() => {
    doc.execute(addPaletteEntry({ name: "Teal", abbrev: "C", rgb: { r: 42, g: 127, b: 127 }, symbolId: "" }));
    doc.execute(updatePaletteEntry(3 as PaletteKey, { yarn: TEAL }));
    doc.execute(addPaletteEntry({ name: "Rose", abbrev: "D", rgb: { r: 200, g: 30, b: 35 }, symbolId: "" }));
    doc.execute(setCells([0, 1], 3 as PaletteKey));
  });
  await act(() => commands.execute("color.edit", { key: 3 }));
  return { myYarn };
}

const swatch = (key: number) => document.querySelector(`[data-swatch-key="${key}"]`)!;

describe("the stash in the colour panel and the strip", () => {
  it('"I have this" adds the shade at one skein, then the panel says so and "Change" opens My yarn', async () => {
    const stash = new StashStore({ file: null });
    const { myYarn } = await openTeal("graphghan", stash);
    fireEvent.click(screen.getByRole("button", { name: "I have this" }));
    expect(stash.get(TEAL_ID)?.count).toBe(1);
    expect(screen.getByText("In your yarn: 1 skein")).toBeTruthy();
    act(() => stash.setCount(TEAL_ID, "bitLeft"));
    expect(screen.getByText("In your yarn: a bit left")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Change" }));
    expect(myYarn).toHaveBeenCalled();
  });

  it("marks a library shade the stash lacks as to buy, and an own colour as the user's", async () => {
    const stash = new StashStore({ file: null });
    stash.add(checkStashEntry({ kind: "library", lineId: "drops-alaska", code: "1", count: 2 })!);
    await openTeal("graphghan", stash);
    expect(swatch(3).getAttribute("title")).toBe("C · Teal · 10012 · Bernat Blanket · to buy");
    expect(swatch(4).getAttribute("title")).toBe("D · Rose · your own color");
    act(() => void stash.add(checkStashEntry({ kind: "library", lineId: "bernat-blanket", code: "10012", count: 1 })!));
    expect(swatch(3).getAttribute("title")).toBe("C · Teal · 10012 · Bernat Blanket");
  });

  it.each([
    ["without a stash", "graphghan", false],
    ["in a cross-stitch chart", "crossStitch", true],
  ] as const)("shows neither %s", async (_case, craft, withStash) => {
    await openTeal(craft, withStash ? new StashStore({ file: null }) : null);
    expect(screen.queryByRole("button", { name: "I have this" })).toBeNull();
    expect(swatch(3).getAttribute("title")).not.toContain("to buy");
  });
});
