import { describe, expect, it } from "vitest";
import { initialUiState, type EditorUiState } from "../core/ui-state";
import { initialGradientState } from "../gradients/draft";
import { editorHarness } from "../testing/harness";
import { choosePanel, closeInspector, closeShownPanel, currentPanel, type PanelFacts } from "./panel";

const NOTHING: PanelFacts = {
  craft: "tapestry",
  shadingOpen: false,
  closeLinesOpen: false,
  enhanceOpen: false,
  outlineOpen: false,
  colorCheckOpen: false,
  sharedWithTesters: false,
  hasSelection: false,
  colorKeyKnown: false,
};

/** Everything that can claim the inspector, all at once. */
const EVERYTHING_UI: EditorUiState = {
  ...initialUiState(1, false, initialGradientState()),
  notesOpen: true,
  instructionsOpen: true,
  progressOpen: true,
  testerNotesOpen: true,
  historyOpen: true,
  libraryOpen: true,
  materialsOpen: true,
  layersOpen: true,
  chartFocus: "show",
  floating: {},
};
const EVERYTHING_FACTS: PanelFacts = {
  ...NOTHING,
  shadingOpen: true,
  closeLinesOpen: true,
  enhanceOpen: true,
  outlineOpen: true,
  colorCheckOpen: true,
  sharedWithTesters: true,
  hasSelection: true,
  colorKeyKnown: true,
};

/**
 * Each row turns off every claim above it: the panel shown is the row's own,
 * so the table proves the whole order, not only each condition.
 */
const ORDER: readonly [string, (ui: EditorUiState, f: PanelFacts) => [EditorUiState, PanelFacts]][] = [
  ["shading", (u, f) => [u, f]],
  ["closeLines", (u, f) => [u, { ...f, shadingOpen: false }]],
  ["enhance", (u, f) => [u, { ...f, closeLinesOpen: false }]],
  ["outline", (u, f) => [u, { ...f, enhanceOpen: false }]],
  ["notes", (u, f) => [u, { ...f, outlineOpen: false }]],
  ["instructions", (u, f) => [{ ...u, notesOpen: false }, f]],
  ["progress", (u, f) => [{ ...u, instructionsOpen: false }, f]],
  ["testerNotes", (u, f) => [{ ...u, progressOpen: false }, f]],
  ["color", (u, f) => [{ ...u, testerNotesOpen: false }, f]],
  ["history", (u, f) => [u, { ...f, colorKeyKnown: false }]],
  ["library", (u, f) => [{ ...u, historyOpen: false }, f]],
  ["materials", (u, f) => [{ ...u, libraryOpen: false }, f]],
  ["layers", (u, f) => [{ ...u, materialsOpen: false }, f]],
  ["chart", (u, f) => [{ ...u, layersOpen: false }, f]],
  ["colorcheck", (u, f) => [{ ...u, chartFocus: null }, f]],
  ["selection", (u, f) => [u, { ...f, colorCheckOpen: false }]],
  [
    "default",
    (u, f) => [
      { ...u, floating: null },
      { ...f, hasSelection: false },
    ],
  ],
];

describe("the inspector's panel choice", () => {
  it.each(ORDER.map(([panel], i) => [i + 1, panel] as const))(
    "row %i: %s, once everything above it is off",
    (row, panel) => {
      const state = ORDER.slice(0, row).reduce<[EditorUiState, PanelFacts]>(
        (s, [, step]) => step(...s),
        [EVERYTHING_UI, EVERYTHING_FACTS],
      );
      expect(choosePanel(...state)).toBe(panel);
    },
  );

  it.each([
    ["progress of an overlay mosaic", { progressOpen: true }, { craft: "mosaicOverlay" }, "default"],
    ["tester notes of a chart not shared", { testerNotesOpen: true }, {}, "default"],
    ["a selection the tool works over", { toolOverSelection: true }, { hasSelection: true }, "default"],
    ["a selection with the text tool, which keeps its panel", { tool: "text" }, { hasSelection: true }, "default"],
    ["a selection while a draft is open", { draftOpen: true }, { hasSelection: true }, "default"],
    ["a floating piece with the draw tool", { floating: {} }, {}, "selection"],
  ] as const)("does not let %s claim it", (_name, ui, facts, panel) => {
    expect(choosePanel({ ...initialUiState(1, false, initialGradientState()), ...ui }, { ...NOTHING, ...facts })).toBe(
      panel,
    );
  });

  it.each(["crossStitch", "diamondPainting"] as const)(
    "opens the instructions of a %s chart, whose panel says how the craft is worked instead",
    (craft) => {
      const ui = { ...initialUiState(1, false, initialGradientState()), instructionsOpen: true };
      expect(choosePanel(ui, { ...NOTHING, craft })).toBe("instructions");
    },
  );
});

describe("opening and closing panels", () => {
  it("the colour panel wins over history; going back returns to history, then to the tools", () => {
    const h = editorHarness();
    const core = h.ctl.core;
    const key = core.pattern.palette[0].key;
    core.store.set({ historyOpen: true, colorOpenKey: key, replaceFor: key });
    expect(currentPanel(core)).toBe("color");
    closeShownPanel(core);
    expect([currentPanel(core), core.ui.replaceFor]).toEqual(["history", null]);
    closeShownPanel(core);
    expect(currentPanel(core)).toBe("default");
  });

  it("a colour panel in its shade picker first leaves the picker", () => {
    const h = editorHarness();
    const core = h.ctl.core;
    const key = core.pattern.palette[0].key;
    core.store.set({ colorOpenKey: key, shadePickFor: key });
    closeShownPanel(core);
    expect([currentPanel(core), core.ui.shadePickFor]).toEqual(["color", null]);
  });

  it("closing the inspector forgets every open panel", () => {
    const h = editorHarness();
    const core = h.ctl.core;
    core.store.set({ inspectorOpen: true, historyOpen: true, notesOpen: true, chartFocus: "size" });
    closeInspector(core);
    expect([
      core.ui.inspectorOpen,
      core.ui.historyOpen,
      core.ui.notesOpen,
      core.ui.chartFocus,
      currentPanel(core),
    ]).toEqual([false, false, false, null, "default"]);
  });
});
