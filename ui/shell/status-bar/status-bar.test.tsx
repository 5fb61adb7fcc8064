// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import {
  ChartDocument,
  constructionForWorked,
  createPattern,
  type CreatePatternOptions,
  type Pattern,
} from "../../document";
import type { ChartTab } from "../../app/manager";
import type { EditorStatus } from "../stores";
import { chartTab, testCore } from "../tabs/testing/core";
import { finishedSize } from "./finished-size";
import { StatusBar } from "./StatusBar";
import { STATUS_TEXT_EN } from "./text.en";

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const pattern = (options: Partial<CreatePatternOptions> = {}): Pattern =>
  createPattern({ craft: "crossStitch", cols: 140, rows: 98, ...options });
const withoutFabric = ({ fabric: _fabric, ...rest }: Pattern): Pattern => rest;
const docOf = (p: Pattern = pattern({ fabric: { count: 14, color: { r: 255, g: 255, b: 255 } } })) =>
  new ChartDocument(p);
const status = (fields: Partial<EditorStatus> = {}): EditorStatus => ({
  toolId: "pencil",
  zoomPercent: 100,
  blockPx: 12,
  cursor: null,
  colorUnderPointer: null,
  selection: null,
  ...fields,
});

function bar(tab: ChartTab, editor?: EditorStatus) {
  const harness = testCore({ tabs: [tab], texts: [STATUS_TEXT_EN] });
  if (editor) harness.status.set(tab.id, editor);
  const onFix = vi.fn();
  const view = render(harness.wrap(<StatusBar tab={tab} onFix={onFix} />));
  const show = (next: ChartTab) => view.rerender(harness.wrap(<StatusBar tab={next} onFix={onFix} />));
  const footer = () => screen.getByRole("contentinfo", { name: "Status" });
  return { ...harness, onFix, show, footer };
}

describe("finished size", () => {
  const gauge = { stitchesPer4in: 20, rowsPer4in: 28, cellStitches: 1, cellRows: 1 };
  const sideways = {
    "marrowlace.patternMaker": {
      version: 1,
      chartOrientation: "asWorn",
      constructionDirection: constructionForWorked("sideways"),
    },
  };
  it.each([
    [
      "140 × 98 on 14-count",
      pattern({ fabric: { count: 14, color: { r: 0, g: 0, b: 0 } } }),
      "imperial",
      { width: 10, height: 7, unit: "in" },
    ],
    [
      "the same in metric (17.78 rounds to 18)",
      pattern({ fabric: { count: 14, color: { r: 0, g: 0, b: 0 } } }),
      "metric",
      { width: 25, height: 18, unit: "cm" },
    ],
    ["cross stitch without fabric", withoutFabric(pattern()), "imperial", null],
    [
      "knitting by its gauge",
      pattern({ craft: "knitStranded", cols: 40, rows: 56, gauge }),
      "imperial",
      { width: 8, height: 8, unit: "in" },
    ],
    [
      "a sideways band swaps stitches and rows",
      { ...pattern({ craft: "knitStranded", cols: 40, rows: 56, gauge }), extensions: sideways },
      "imperial",
      { width: 6, height: 11, unit: "in" },
    ],
  ] as const)("%s", (_case, p, units, expected) => {
    expect(finishedSize(p, units)).toEqual(expected);
  });
});

describe("status bar", () => {
  it("shows the finished size in the unit of the settings", () => {
    const { settings } = bar(chartTab("c", { doc: docOf() }), status());
    expect(screen.getByText("about 10 × 7 in")).toBeTruthy();
    act(() => settings.update((s) => ({ ...s, editor: { ...s.editor, units: "metric" } })));
    expect(screen.getByText("about 25 × 18 cm")).toBeTruthy();
  });

  it("a save of 300 ms never says Saving…; one of 600 ms says it from 500 ms until it ends", () => {
    vi.useFakeTimers({ now: 1_000_000 });
    const idle = chartTab("c", { doc: docOf(), unsaved: true });
    const saving = (since: number): ChartTab => ({
      ...idle,
      save: { ...idle.save, state: "saving", savingSince: since },
    });
    const saved = (at: number): ChartTab => ({
      ...idle,
      unsaved: false,
      save: { state: "saved", savingSince: null, lastSavedAt: at, error: null },
    });
    const { show, footer } = bar(idle, status());
    expect(footer().textContent).toContain("Changes not saved");

    show(saving(Date.now()));
    act(() => void vi.advanceTimersByTime(300));
    expect(footer().textContent).toContain("Changes not saved");
    show(saved(Date.now()));
    expect(footer().textContent).toContain("Saved");

    show({ ...saving(Date.now()), unsaved: true });
    act(() => void vi.advanceTimersByTime(500));
    expect(footer().textContent).not.toContain("Saving…");
    act(() => void vi.advanceTimersByTime(250));
    expect(footer().textContent).toContain("Saving…");
    show(saved(Date.now()));
    expect(footer().textContent).not.toContain("Saving…");
  });

  it("a new chart says Not saved yet; after its first save Saved with its time as tooltip", () => {
    const fresh = chartTab("c", { doc: docOf(), path: null });
    const { show } = bar(fresh);
    expect(screen.getByText("Not saved yet")).toBeTruthy();
    const at = new Date(2026, 0, 2, 9, 5).getTime();
    show({ ...fresh, path: "/c.marrowlace", save: { ...fresh.save, lastSavedAt: at } });
    const time = new Date(at).toLocaleTimeString(undefined, { hour: "numeric", minute: "2-digit" });
    expect(screen.getByText("Saved").getAttribute("title")).toBe(`Saved at ${time}`);
  });

  it("a failed save says Not saved with Fix; a read-only chart says so", () => {
    const failedTab = chartTab("c", {
      doc: docOf(),
      save: { state: "failed", lastSavedAt: null, savingSince: null, error: "diskFull" },
    });
    const { onFix, show } = bar(failedTab);
    fireEvent.click(screen.getByRole("button", { name: "Fix" }));
    expect(onFix).toHaveBeenCalledTimes(1);
    show(chartTab("c", { doc: docOf(), readOnly: "newerVersion" }));
    expect(screen.getByText("This chart is read-only")).toBeTruthy();
  });

  it.each([
    [150, "150%"],
    [149.6, "150%"],
    [99, null],
  ])("at zoom %s the menu checks %s", (zoomPercent, checked) => {
    const { registry } = bar(chartTab("c", { doc: docOf() }), status({ zoomPercent }));
    registry.register(["view.zoomIn", "view.setZoom"].map((id) => ({ id, labelKey: id, run: () => undefined })));
    act(() => fireEvent.click(screen.getByRole("button", { name: "Zoom presets" })));
    const checkedItems = screen.queryAllByRole("menuitemcheckbox", { checked: true }).map((item) => item.textContent);
    expect(checkedItems).toEqual(checked ? [checked] : []);
    expect(screen.getAllByRole("menuitemcheckbox")).toHaveLength(14);
    expect(screen.getAllByRole("menuitem").map((item) => item.textContent)).toEqual(["view.zoomIn"]);
  });

  it("hiding one of three layers shows the chip with 1; Show all layers clears it", () => {
    const { registry, status: store } = bar(
      chartTab("c", { doc: docOf() }),
      status({ layerName: "Sky", hiddenLayers: 1 }),
    );
    registry.register([
      { id: "layers.showAll", labelKey: "layers.showAll", run: () => store.set("c", status({ layerName: "Sky" })) },
    ]);
    expect(screen.getByText("tool.pencil.name · on Sky")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "1 hidden" }));
    expect(screen.getByRole("menuitem", { name: "Show me which" }).getAttribute("aria-disabled")).toBe("true");
    act(() => fireEvent.click(screen.getByRole("menuitem", { name: "Show all layers" })));
    return vi.waitFor(() => expect(screen.queryByRole("button", { name: /hidden/ })).toBeNull());
  });

  it("the position follows the pointer's cell, in its place, through moves, a zoom and the pointer leaving", () => {
    const tab = chartTab("c", { doc: docOf() });
    const { status: store, footer } = bar(tab, status({ cursor: { col: 4, row: 9 } }));
    const items = () => [...footer().querySelectorAll(".vq-status-bar__item")].map((item) => item.textContent);
    const position = () => items().filter((text) => text?.startsWith("Row"));
    const move = (fields: Partial<EditorStatus>) => act(() => store.set(tab.id, status(fields)));
    const drawn = items();
    expect(drawn[0]).toBe("Row 9 · Column 4");

    move({ cursor: { col: 5, row: 9 } });
    move({ cursor: { col: 6, row: 10 } });
    expect(items()).toEqual(["Row 10 · Column 6", ...drawn.slice(1)]);

    move({ cursor: { col: 7, row: 10 }, zoomPercent: 200 });
    expect(position()).toEqual(["Row 10 · Column 7"]);
    expect(screen.getByRole("button", { name: "Zoom presets" }).textContent).toBe("200%");

    move({ cursor: null, zoomPercent: 200 });
    expect(position()).toEqual([]);
    move({ cursor: { col: 1, row: 2 }, zoomPercent: 200 });
    expect(items()[0]).toBe("Row 2 · Column 1");
  });

  it("the compact layout drops tool, cell size and zoom and shortens the position", () => {
    const { layout, footer } = bar(
      chartTab("c", { doc: docOf() }),
      status({ cursor: { col: 4, row: 9 }, blockPx: 1.5 }),
    );
    expect(footer().textContent).toContain("Row 9 · Column 4");
    expect(footer().textContent).toContain("1 noun.cell.crossStitch = 1.5 px");
    act(() => layout.update(500, 800, 1));
    expect(footer().textContent).toContain("Row 9 · Col 4");
    expect(footer().textContent).not.toContain("tool.pencil.name");
    expect(footer().textContent).not.toContain("px");
    expect(screen.queryByRole("button", { name: "Zoom presets" })).toBeNull();
  });

  it("mirror and highlight chips turn their feature off", () => {
    const ran: string[] = [];
    const { registry } = bar(
      chartTab("c", { doc: docOf() }),
      status({ mirror: "both", spotlight: { colorName: "Red", joins: 1 } }),
    );
    registry.register(
      ["tool.mirrorOff", "view.spotlight"].map((id) => ({ id, labelKey: id, run: () => void ran.push(id) })),
    );
    expect(screen.getByText("Mirror: Both")).toBeTruthy();
    expect(screen.getByText("Highlighting Red · 1 corner-only join")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Turn off mirror" }));
    fireEvent.click(screen.getByRole("button", { name: "Turn off Highlight color" }));
    return vi.waitFor(() => expect(ran).toEqual(["tool.mirrorOff", "view.spotlight"]));
  });
});

describe("listening", () => {
  it("shows while any tab's microphone is open, and a click stops them all", () => {
    const tab = chartTab("a", { doc: docOf() });
    const { listening } = bar(tab);
    const button = () => screen.queryByRole("button", { name: "Listening for voice commands. Click to stop." });
    expect(button()).toBeNull();
    const stops = { a: 0, b: 0 };
    const stopper = (id: "a" | "b") => () => {
      stops[id]++;
      listening.set(id, null);
    };
    act(() => {
      listening.set("b", stopper("b"));
      listening.set("a", stopper("a"));
    });
    expect(button()?.textContent).toBe("Listening");
    expect(button()?.getAttribute("title")).toBe("Listening for voice commands. Click to stop.");
    act(() => listening.set("a", null));
    expect(button()).not.toBeNull();
    fireEvent.click(button() as HTMLElement);
    expect(stops).toEqual({ a: 0, b: 1 });
    expect(button()).toBeNull();
  });
});
