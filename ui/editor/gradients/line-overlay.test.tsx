// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import type { GradientStop } from "../../document";
import { EditorContext, type EditorContextValue } from "../component/context";
import { editorHarness } from "../testing/harness";
import { stubPointerEvents } from "../testing/jsdom";
import { setTool } from "../tools/tools";
import { GradientLineOverlay } from "./GradientLine";
import { commitGradient } from "./tool";

beforeAll(stubPointerEvents);
afterEach(cleanup);

const stop = (location: number, v: number): GradientStop => ({ location, color: { r: v, g: v, b: v } });

/** The overlay over a 12 × 6 chart (cells 10 pixels square from the canvas's corner) whose gradient runs from (0, 0) to (11, 0). */
function mount() {
  const h = editorHarness({ cols: 12, rows: 6 });
  const core = h.ctl.core;
  setTool(core, "gradient");
  core.store.set({ gradientDraft: { name: "Grey", type: "linear", blend: "bands", steps: 2, stops: [stop(0, 0), stop(1, 255)] } });
  commitGradient(core, { col: 0, row: 0 }, { col: 11, row: 0 });
  h.ctl.setHooks({ getCanvasRect: () => ({ left: 0, top: 0, right: 400, bottom: 300, width: 400, height: 300, x: 0, y: 0, toJSON: () => ({}) }) });
  const value = { ctl: h.ctl, host: h.ctl.props } as unknown as EditorContextValue;
  render(
    <EditorContext.Provider value={value}>
      <GradientLineOverlay />
    </EditorContext.Provider>,
  );
  const entries = () => h.doc.history.position;
  return { ...h, entries };
}

const handle = (name: RegExp) => screen.getByRole("button", { name });

describe("the gradient line over the canvas", () => {
  it("puts a handle on each end's cell centre, named by its row and column", () => {
    mount();
    expect(handle(/^Start of the gradient, row 1, column 1$/).style.left).toBe("5px");
    expect(handle(/^End of the gradient, row 1, column 12$/).style.left).toBe("115px");
  });

  it.each([
    ["a release changes the layer once", "pointerUp", 1, /row 5, column 7$/],
    ["a cancelled pointer leaves it as it was", "pointerCancel", 0, /row 1, column 12$/],
    ["a lost capture leaves it as it was", "lostPointerCapture", 0, /row 1, column 12$/],
  ] as const)("drags the end across cells: %s", (_name, ending, added, where) => {
    const h = mount();
    const before = h.entries();
    const end = handle(/^End of the gradient/);
    end.setPointerCapture = () => undefined;
    act(() => {
      fireEvent.pointerDown(end, { button: 0, pointerId: 3, clientX: 115, clientY: 5 });
      fireEvent.pointerMove(end, { pointerId: 3, clientX: 95, clientY: 25 });
      fireEvent.pointerMove(end, { pointerId: 3, clientX: 65, clientY: 45 });
      fireEvent[ending](end, { pointerId: 3, clientX: 65, clientY: 45 });
    });
    expect(h.entries() - before).toBe(added);
    expect(h.ctl.core.ui.gradientLineDraft).toBeNull();
    expect(handle(/^End of the gradient/).getAttribute("aria-label")).toMatch(where);
  });

  it("drops a drag when another tool is chosen in the middle of it", () => {
    const h = mount();
    const before = h.entries();
    const end = handle(/^End of the gradient/);
    act(() => {
      fireEvent.pointerDown(end, { button: 0, pointerId: 3, clientX: 115, clientY: 5 });
      fireEvent.pointerMove(end, { pointerId: 3, clientX: 65, clientY: 45 });
    });
    expect(h.ctl.core.ui.gradientLineDraft).not.toBeNull();
    act(() => setTool(h.ctl.core, "draw"));
    expect(screen.queryByRole("button", { name: /^End of the gradient/ })).toBeNull();
    expect(h.ctl.core.ui.gradientLineDraft).toBeNull();
    expect(h.entries()).toBe(before);
  });

  it("moves an end a cell per arrow key, each its own step, and stops at the chart's edge", () => {
    const h = mount();
    const before = h.entries();
    act(() => void fireEvent.keyDown(handle(/^Start of the gradient/), { key: "ArrowDown" }));
    act(() => void fireEvent.keyDown(handle(/^Start of the gradient/), { key: "ArrowLeft" }));
    expect(h.entries() - before).toBe(1);
    expect(handle(/^Start of the gradient/).getAttribute("aria-label")).toMatch(/row 2, column 1$/);
  });
});
