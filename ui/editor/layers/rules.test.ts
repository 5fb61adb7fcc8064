import { describe, expect, it } from "vitest";
import {
  addLayer,
  addPhotoLayer,
  addTextLayer,
  listLayers,
  lockLayer,
  setLayerVisible,
  type LayerSummary,
  type NotPaintableReason,
} from "../../document";
import { textRecord } from "../../document/testing/fixtures";
import { buildEditorCommands } from "../commands/table";
import { pointerDriver } from "../pointer/testing/pointer-driver";
import { editorHarness, t, type HarnessOptions } from "../testing/harness";
import type { ToolId } from "../core/tool-state";
import { layerMenuItems } from "./menus";
import { activeLayer } from "./operations";
import { PAINT_REFUSALS, toolLayerRefusal } from "./rules";

const PHOTO = {
  image: { dataUrl: "data:image/png;base64,AAAA", width: 4, height: 2 },
  placement: { x: 0, y: 0, w: 10, h: 5 },
  opacity: 0.4,
};
const TOOLS: readonly ToolId[] = [
  "draw",
  "fill",
  "erase",
  "noStitch",
  "select",
  "pick",
  "shapes",
  "gradient",
  "fractional",
  "backstitch",
  "text",
  "border",
];

type Harness = ReturnType<typeof setup>;

function setup(options: HarnessOptions = {}) {
  const h = editorHarness({ cols: 10, rows: 8, craft: "graphghan", ...options });
  h.ctl.store.set({ currentKey: 1 });
  return { ...h, core: h.ctl.core, drive: pointerDriver(h.ctl) };
}

/** A second layer, made active, in the state the case names. */
const arrange: Readonly<Record<string, (h: Harness) => void>> = {
  "a shown, unlocked stitch layer": (h) => h.doc.execute(addLayer()),
  "a locked stitch layer": (h) => {
    h.doc.execute(addLayer());
    h.doc.execute(lockLayer(h.doc.activeLayerId!, true));
  },
  "a hidden stitch layer": (h) => {
    h.doc.execute(addLayer());
    h.doc.execute(setLayerVisible(h.doc.activeLayerId!, false));
  },
  "a text layer": (h) => h.doc.execute(addTextLayer({ text: textRecord("1"), aboveId: "L1", name: "Hello" })),
  "a tracing photo": (h) => {
    h.doc.execute(addPhotoLayer({ reference: PHOTO, name: "Cat" }));
    h.doc.setActiveLayer(listLayers(h.doc.pattern).find((l) => l.kind === "reference")!.id);
  },
};

const active = (h: Harness): LayerSummary => listLayers(h.doc.pattern).find((l) => l.id === h.doc.activeLayerId)!;

describe("the layer rules decide which layers a tool may draw on", () => {
  // Only the tools that paint into the active layer are refused, each with the layer's reason.
  it.each<[string, NotPaintableReason | null]>([
    ["a shown, unlocked stitch layer", null],
    ["a locked stitch layer", "locked"],
    ["a hidden stitch layer", "hidden"],
    ["a text layer", "text"],
    ["a tracing photo", "reference"],
  ])("on %s", (state, reason) => {
    const h = setup();
    arrange[state](h);
    const refused = TOOLS.filter((tool) => toolLayerRefusal(tool, active(h)) !== null);
    expect(refused).toEqual(reason === null ? [] : ["draw", "fill", "erase", "shapes"]);
    expect(new Set(TOOLS.map((tool) => toolLayerRefusal(tool, active(h))))).toEqual(
      new Set(reason === null ? [null] : [reason, null]),
    );
  });

  // The canvas refuses a press with the hint the rules give for the reason; tools the rules let through start.
  it.each<[string, ToolId, string | null]>([
    ["a locked stitch layer", "draw", PAINT_REFUSALS.locked.hintKey],
    ["a locked stitch layer", "erase", PAINT_REFUSALS.locked.hintKey],
    ["a hidden stitch layer", "fill", PAINT_REFUSALS.hidden.hintKey],
    ["a hidden stitch layer", "shapes", PAINT_REFUSALS.hidden.hintKey],
    ["a locked stitch layer", "select", null],
    ["a hidden stitch layer", "pick", null],
  ])("on %s the %s tool", (state, tool, hintKey) => {
    const h = setup();
    arrange[state](h);
    h.ctl.store.set({ tool });
    const started = h.drive.press(1, 1);
    h.drive.release();
    const hints = Object.values(PAINT_REFUSALS).map((r) => t(r.hintKey, { name: "Layer 2" }));
    expect(started).toBe(hintKey === null);
    expect(h.toastTexts().filter((text) => hints.includes(text))).toEqual(
      hintKey === null ? [] : [t(hintKey, { name: "Layer 2" })],
    );
  });
});

describe("the layer commands and the layers panel's menu give the same reasons", () => {
  it.each<[string, HarnessOptions, (h: Harness) => void, string, string, string, string]>([
    [
      "a read-only chart",
      { docReadOnly: true },
      () => {},
      "layers.duplicate",
      "duplicate",
      "This chart is read-only",
      "This chart is read-only",
    ],
    [
      "the only stitch layer under a photo",
      {},
      (h) => h.doc.execute(addPhotoLayer({ reference: PHOTO, name: "Cat" })),
      "layers.delete",
      "delete",
      "A chart needs at least one layer.",
      "A chart needs at least one layer.",
    ],
    [
      "the bottom layer",
      {},
      (h) => {
        h.doc.execute(addLayer());
        h.doc.setActiveLayer("L1");
      },
      "layers.transform",
      "transform",
      "This is the bottom layer: select an area of it and drag it instead.",
      "This is the bottom layer: select an area of it and drag it instead.",
    ],
    [
      "one layer",
      {},
      () => {},
      "layers.mergeAll",
      "mergeAll",
      "There’s only one layer to merge.",
      "There’s only one layer to merge.",
    ],
    // The menu names the layer in the way; the command's reason needs no name.
    [
      "a hidden upper layer",
      {},
      (h) => {
        h.doc.execute(addLayer());
        h.doc.execute(setLayerVisible(h.doc.activeLayerId!, false));
      },
      "layers.mergeDown",
      "mergeDown",
      "Show both layers to merge them.",
      "Layer 2 is hidden. Show it to merge.",
    ],
  ])("on %s, %s", (_name, options, arrangeCase, commandId, itemId, commandReason, menuReason) => {
    const h = setup(options);
    arrangeCase(h);
    const command = buildEditorCommands(h.core).find((c) => c.id === commandId)!;
    const item = layerMenuItems(h.core, activeLayer(h.core)!.id, () => {}).find((i) => i.id === itemId)!;
    expect([command.isEnabled!(), t(command.disabledReasonKey!()!)]).toEqual([false, commandReason]);
    expect(item.reason).toBe(menuReason);
  });
});
