// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { addPhotoLayer, ChartDocument, createPattern, listLayers } from "../../document";
import { RENDER_THEME_DEFAULTS } from "../../render";
import { createCommandRegistry } from "../../shell/commands";
import { Editor } from "../component/Editor";
import { EDITOR_SETTINGS_DEFAULTS, type EditorProps } from "../host/props";
import { t } from "../testing/harness";
import { stubMeasuring } from "../testing/jsdom";

beforeAll(stubMeasuring);
afterEach(cleanup);

function mount() {
  const doc = new ChartDocument(createPattern({ craft: "graphghan", cols: 20, rows: 10, title: "Owl" }));
  const props: EditorProps = {
    doc,
    commands: createCommandRegistry(),
    docId: "tab",
    readOnly: false,
    uiMode: "advanced",
    settings: EDITOR_SETTINGS_DEFAULTS,
    t,
    renderTheme: RENDER_THEME_DEFAULTS,
    active: true,
    onStatus: () => undefined,
    platform: "linux",
  };
  render(<Editor {...props} />);
  fireEvent.click(screen.getByRole("button", { name: "Layers: 1 layer · on Background" }));
  return doc;
}

const PHOTO = {
  image: { dataUrl: "data:image/png;base64,", width: 1, height: 1 },
  placement: { x: 0, y: 0, w: 1, h: 1 },
  opacity: 0.4,
};
const names = (doc: ChartDocument) => listLayers(doc.pattern).map((l) => l.name);
const rows = () => within(screen.getByRole("listbox", { name: "Layers, top first" })).getAllByRole("option");

function addLayer(): void {
  fireEvent.click(screen.getByRole("button", { name: "Add a layer" }));
  fireEvent.click(screen.getByRole("menuitem", { name: /^Layer to draw on/ }));
}

describe("the layers panel", () => {
  it("shows one line for a chart of one layer, and the list, top first, once a layer is added", () => {
    const doc = mount();
    expect(screen.getByText("All on one layer")).toBeTruthy();
    addLayer();
    expect(rows().map((r) => r.getAttribute("aria-label"))).toEqual([
      "Layer 2, stitches layer, active, shown, unlocked, 1 of 2 from the top",
      "Background, stitches layer, shown, unlocked, 2 of 2 from the top",
    ]);
    expect(names(doc)).toEqual(["Background", "Layer 2"]);
  });

  it("chooses, moves, hides, duplicates and renames layers from the list's keys", () => {
    const doc = mount();
    addLayer();
    const list = screen.getByRole("listbox");
    fireEvent.keyDown(list, { key: "ArrowDown" });
    expect(doc.activeLayerId).toBe("L1");
    fireEvent.keyDown(list, { key: "ArrowUp", ctrlKey: true });
    expect(names(doc)).toEqual(["Layer 2", "Background"]);
    fireEvent.keyDown(list, { key: " " });
    expect(listLayers(doc.pattern).find((l) => l.id === "L1")?.visible).toBe(false);
    fireEvent.keyDown(list, { key: "j", ctrlKey: true });
    expect(names(doc)).toEqual(["Layer 2", "Background", "Background copy"]);
    fireEvent.keyDown(list, { key: "F2" });
    const field = screen.getByRole("textbox", { name: "Layer name" });
    fireEvent.change(field, { target: { value: "  Sky  " } });
    fireEvent.keyDown(field, { key: "Enter" });
    expect(names(doc)).toEqual(["Layer 2", "Background", "Sky"]);
    fireEvent.keyDown(list, { key: "F2" });
    fireEvent.keyDown(screen.getByRole("textbox", { name: "Layer name" }), { key: "Escape" });
    expect(names(doc)).toEqual(["Layer 2", "Background", "Sky"]);
  });

  it("says why a key's layer command cannot act on the active layer", () => {
    const doc = mount();
    addLayer();
    fireEvent.keyDown(screen.getByRole("listbox"), { key: "ArrowUp", ctrlKey: true });
    expect(screen.getByText("Already at the top.")).toBeTruthy();
    expect(names(doc)).toEqual(["Background", "Layer 2"]);
  });

  it("shows the only stitch layer's Delete disabled with its reason in the layer menu", () => {
    const doc = mount();
    act(() => void doc.execute(addPhotoLayer({ reference: PHOTO, name: "Cat" })));
    fireEvent.click(screen.getByRole("button", { name: "Layer menu for Background" }));
    const only = screen.getByRole("menuitem", { name: /^Delete layer/ });
    expect([only.getAttribute("aria-disabled"), only.getAttribute("aria-description")]).toEqual([
      "true",
      "A chart needs at least one layer.",
    ]);
    fireEvent.click(only);
    expect(names(doc)).toEqual(["Background", "Cat"]);
  });

  it("stops the see-through control at 90 percent", () => {
    const doc = mount();
    act(() => void doc.execute(addPhotoLayer({ reference: { ...PHOTO, opacity: 0.8 }, name: "Cat" })));
    fireEvent.click(screen.getByRole("option", { name: /^Cat, tracing photo layer/ }));
    act(() => void doc.setActiveLayer(listLayers(doc.pattern)[1].id));
    const more = screen.getByRole("button", { name: "More see-through" }) as HTMLButtonElement;
    expect(more.disabled).toBe(false);
    fireEvent.click(more);
    expect([more.disabled, listLayers(doc.pattern)[1].opacity]).toEqual([true, 0.9]);
  });
});
