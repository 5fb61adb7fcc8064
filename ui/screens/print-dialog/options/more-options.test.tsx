// @vitest-environment jsdom
import { cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Pattern } from "../../../document";
import { chart, entry } from "../../../document/testing/fixtures";
import { instructionsForPrint, PRINT_SETTINGS_KEY, type PrintPdfRequest } from "../../../print";
import { patternSettings, ringChart } from "../../../print/testing/pattern-document";
import { SECTION_PRESETS } from "../choices";
import { inMoreOptions, openDialog } from "../testing/dialog";

afterEach(cleanup);

/** A 30 × 30 graphghan chart in three colours whose rows can be written, with these stored print settings. */
function rowsChart(stored?: object): Pattern {
  const pattern = chart({ cols: 30, rows: 30, colors: 3, craft: "graphghan", cells: "123".repeat(300) });
  return stored ? { ...pattern, extensions: { ...pattern.extensions, [PRINT_SETTINGS_KEY]: stored } } : pattern;
}

const previewed = () => screen.findByRole("img", { name: /^print\.preview\.alt/ }, { timeout: 10000 });
const spin = (label: string) => screen.getByRole("spinbutton", { name: label });
const press = (name: string) => fireEvent.click(screen.getByRole("button", { name }));
const chooseSize = (size: string) => fireEvent.change(screen.getByLabelText("print.size"), { target: { value: size } });

/** The request the buyer copies dialog would be handed (the print dialog closes for it). */
async function handedOver(opened: ReturnType<typeof openDialog>): Promise<PrintPdfRequest> {
  await previewed();
  await waitFor(() =>
    expect(screen.getByRole("button", { name: "print.action.buyerCopies" })).toHaveProperty("disabled", false),
  );
  press("print.action.buyerCopies");
  return opened.onBuyerCopies.mock.calls[0][0];
}

describe("More options' steppers", () => {
  it("stop at their ends, step by their steps and say None for no overlap", async () => {
    openDialog(rowsChart());
    await previewed();
    await inMoreOptions(() => {
      expect(spin("print.overlap").getAttribute("aria-valuetext")).toBe('print.overlap.count {"count":2}');
      press('print.stepper.less {"label":"print.overlap"}');
      press('print.stepper.less {"label":"print.overlap"}');
      expect(spin("print.overlap").textContent).toBe("print.overlap.none");
      expect(screen.getByRole("button", { name: 'print.stepper.less {"label":"print.overlap"}' })).toHaveProperty(
        "disabled",
        true,
      );

      chooseSize("perPage");
      const across = () => spin("print.perPage");
      fireEvent.keyDown(across(), { key: "End" });
      expect(across().getAttribute("aria-valuenow")).toBe("300");
      expect(screen.getByRole("button", { name: 'print.stepper.more {"label":"print.perPage"}' })).toHaveProperty(
        "disabled",
        true,
      );
      fireEvent.keyDown(across(), { key: "Home" });
      fireEvent.keyDown(across(), { key: "ArrowUp" });
      expect(across().getAttribute("aria-valuetext")).toBe('print.perPage.count {"count":10,"cellsPlural":"blocks"}');

      // Custom starts from medium's 7 per inch and goes by halves up to 10.
      chooseSize("custom");
      const perInch = () => spin("print.size.custom.perInch");
      expect(perInch().getAttribute("aria-valuenow")).toBe("7");
      fireEvent.keyDown(perInch(), { key: "ArrowRight" });
      expect(perInch().getAttribute("aria-valuetext")).toBe(
        'print.size.custom.count {"count":"7.5","cellsPlural":"blocks"}',
      );
    });
  });
});

describe("storing the settings", () => {
  it("stores nothing when written rows ruled out the stored package and the user changed nothing", async () => {
    const stored = { ...patternSettings(3.6), sections: SECTION_PRESETS.pattern };
    // Empty cells: the rows cannot be written.
    const blank = chart({ cols: 30, rows: 30, colors: 3, craft: "graphghan" });
    const { doc, onClose } = openDialog({ ...blank, extensions: { [PRINT_SETTINGS_KEY]: stored } });
    await previewed();
    expect(screen.getByRole("radio", { name: /^print\.exportChoice\.graph/ }).getAttribute("aria-checked")).toBe(
      "true",
    );
    press("action.close");
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(doc.history.entries).toHaveLength(0);
  });

  it("stores nothing for a change taken back, and one Print settings step that Undo takes away for a change", async () => {
    const first = openDialog(rowsChart());
    await previewed();
    await inMoreOptions(() => {
      press('print.stepper.more {"label":"print.overlap"}');
      press('print.stepper.less {"label":"print.overlap"}');
    });
    press("action.close");
    expect(first.doc.history.entries).toHaveLength(0);
    cleanup();

    const { doc } = openDialog(rowsChart());
    await previewed();
    await inMoreOptions(() => {
      fireEvent.change(screen.getByLabelText("print.margin"), { target: { value: "wide" } });
      fireEvent.click(screen.getByRole("button", { name: "print.include.more" }));
      fireEvent.click(screen.getByRole("switch", { name: "print.include.keyOnChartPages" }));
    });
    press("action.close");
    expect(doc.history.entries.map((e) => e.label)).toEqual(["print.history"]);
    expect(doc.pattern.extensions[PRINT_SETTINGS_KEY]).toMatchObject({ margin: "wide", keyOnChartPages: true });
    doc.undo();
    expect(doc.pattern.extensions[PRINT_SETTINGS_KEY]).toBeUndefined();
  });

  it("stores them before handing over to the colour check", async () => {
    // A red and a green that some eyes cannot tell apart, side by side in every row.
    const pattern = chart({ cols: 20, rows: 20, colors: 2, craft: "graphghan", cells: "12".repeat(200) });
    const reds = {
      ...pattern,
      palette: [entry(1, { rgb: { r: 200, g: 60, b: 60 } }), entry(2, { rgb: { r: 90, g: 130, b: 40 } })],
    };
    const onCheckColors = vi.fn();
    const { doc } = openDialog(reds, { onCheckColors });
    await previewed();
    fireEvent.click(await screen.findByRole("button", { name: "print.more.open" }));
    await screen.findByText('colorCheck.printNote {"count":1}');
    press('print.stepper.more {"label":"print.overlap"}');
    press("colorCheck.printNote.check");
    expect(onCheckColors).toHaveBeenCalledTimes(1);
    expect(doc.history.entries.map((e) => e.label)).toEqual(["print.history"]);
  });
});

describe("the chart's direction", () => {
  it("is chosen as one undo step of the chart, and the written rows follow it", async () => {
    const writeRows = vi.fn(async (pattern: Pattern) => instructionsForPrint(pattern, { section: true }));
    const { doc } = openDialog(rowsChart(), { writeRows });
    await previewed();
    await inMoreOptions(async () => {
      const direction = screen.getByLabelText("print.direction") as HTMLSelectElement;
      // A chart that may be worked side to side and has no direction yet asks for one.
      expect([direction.value, direction.options[0].textContent]).toEqual(["", "print.direction.choose"]);
      fireEvent.change(direction, { target: { value: "topDown" } });
      expect(doc.history.entries.map((e) => e.label)).toEqual(["workIt.history.chose"]);
      expect(doc.pattern.instructions).toMatchObject({ workDirection: "rows", rowNumbering: "topDown" });
      await waitFor(() => expect(writeRows).toHaveBeenCalledTimes(2));
      expect((screen.getByLabelText("print.direction") as HTMLSelectElement).value).toBe("topDown");
    });
    press("action.close");
    expect(doc.history.entries).toHaveLength(1);
  });
});

describe("what goes with the pages", () => {
  it.each([
    ["printed", true, { 1: "A12" }],
    ["switched off", false, undefined],
  ])("lot numbers from the stash are offered and, %s, go with the pages", async (_name, on, lots) => {
    const lotOf = (e: { key: number }) => (e.key === 1 ? "A12" : "");
    const opened = openDialog(rowsChart(), { lotOf });
    await previewed();
    await inMoreOptions(() => {
      const lotsSwitch = screen.getByRole("switch", { name: "print.include.dyeLots" });
      if (!on) fireEvent.click(lotsSwitch);
    });
    expect((await handedOver(opened)).lots).toEqual(lots);
  });

  it("offers no lot numbers without a stash that has them", async () => {
    openDialog(rowsChart(), { lotOf: () => "" });
    await previewed();
    await inMoreOptions(() => expect(screen.queryByRole("switch", { name: "print.include.dyeLots" })).toBeNull());
  });

  it.each([
    ["the finished piece with the redesign", true, null, true],
    ["the chart when chosen", true, "print.cover.picture.chart", false],
    ["the chart without the redesign", false, null, false],
  ])("the cover shows %s", async (_name, finishedRedesign, choose, finished) => {
    const opened = openDialog(rowsChart(), { finishedRedesign });
    await previewed();
    await inMoreOptions(() => {
      expect(screen.queryByRole("radiogroup", { name: "print.cover.picture" }) !== null).toBe(finishedRedesign);
      if (choose) fireEvent.click(screen.getByRole("radio", { name: choose }));
    });
    const cover = (await handedOver(opened)).coverPicture;
    expect(cover ? [cover.width > 0, cover.data.length === cover.width * cover.height * 4] : null).toEqual(
      finished ? [true, true] : null,
    );
  });
});

describe("symbols too small for their cells", () => {
  it("are said to be, block the symbol sheets, and are made to fit by the note's button", async () => {
    const big = ringChart(150, 150, 3);
    const stored = { ...patternSettings(3.6), mode: "blocksSymbols", sizing: "fitPage" };
    openDialog({ ...big, extensions: { [PRINT_SETTINGS_KEY]: stored } });
    await previewed();
    fireEvent.click(await screen.findByRole("button", { name: "print.more.open" }));
    expect(screen.getByText("print.style.tooSmall")).toBeTruthy();
    const sheets = screen.getByRole("switch", { name: "print.include.bwSheet" });
    expect(sheets.getAttribute("aria-disabled")).toBe("true");
    expect(screen.getByText("print.include.bwSheet.tooSmall")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: /^print\.style\.fit/ }));
    await waitFor(() => expect(screen.queryByText("print.style.tooSmall")).toBeNull(), { timeout: 10000 });
    expect(screen.getByRole("switch", { name: "print.include.bwSheet" }).getAttribute("aria-disabled")).toBeNull();
  });
});
