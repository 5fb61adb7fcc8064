// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import type { GradientStop } from "../../document";
import { EditorContext, type EditorContextValue } from "../view-kit/context";
import { editorHarness } from "../testing/harness";
import { boxAtOrigin, stubPointerEvents } from "../testing/jsdom";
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
  core.store.set({
    gradientDraft: { name: "Grey", type: "linear", blend: "bands", steps: 2, stops: [stop(0, 0), stop(1, 255)] },
  });
  commitGradient(core, { col: 0, row: 0 }, { col: 11, row: 0 });
  h.ctl.setHooks({ getCanvasRect: () => boxAtOrigin(400, 300) });
  const value = { core, host: h.ctl.props } as unknown as EditorContextValue;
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

describe("the stops on the gradient line over the canvas", () => {
  const stopButton = (n: number) => handle(new RegExp(`^Color stop ${n} of the gradient$`));
  const press = (el: Element, x: number, y: number, id = 4) =>
    act(() => void fireEvent.pointerDown(el, { button: 0, pointerId: id, clientX: x, clientY: y }));

  it("adds a stop where the line is pressed, then drags it off the line to remove it, each one step", () => {
    const h = mount();
    const before = h.entries();
    press(document.querySelector(".vqe-gradient-line-hit")!, 60, 6);
    expect(h.entries() - before).toBe(1);
    expect(stopButton(2).getAttribute("aria-pressed")).toBe("true");
    const added = stopButton(2);
    press(added, 60, 21);
    act(() => void fireEvent.pointerMove(added, { pointerId: 4, clientX: 70, clientY: 80 }));
    expect(added.dataset.leaving).toBe("true");
    act(() => void fireEvent.pointerUp(added, { pointerId: 4, clientX: 70, clientY: 80 }));
    expect(h.entries() - before).toBe(2);
    expect(screen.queryByRole("button", { name: /^Color stop 3/ })).toBeNull();
    expect(h.ctl.core.ui.gradientLineSelectedStop).toBeNull();
  });

  it("keeps a stop let go near the line, moved there in one step, and never removes one of the last two", () => {
    const h = mount();
    press(document.querySelector(".vqe-gradient-line-hit")!, 60, 6);
    const before = h.entries();
    const added = stopButton(2);
    press(added, 60, 21);
    expect(document.activeElement).toBe(added);
    act(() => void fireEvent.pointerMove(added, { pointerId: 4, clientX: 80, clientY: 40 }));
    act(() => void fireEvent.pointerMove(added, { pointerId: 4, clientX: 93, clientY: 30 }));
    act(() => void fireEvent.pointerUp(added, { pointerId: 4, clientX: 93, clientY: 30 }));
    expect(h.entries() - before).toBe(1);
    expect(stopButton(2).style.left).toBe("93px");
    act(() => void fireEvent.keyDown(stopButton(2), { key: "Delete" }));
    const first = stopButton(1);
    press(first, 5, 21);
    act(() => void fireEvent.pointerUp(first, { pointerId: 4, clientX: 5, clientY: 200 }));
    expect(h.entries() - before).toBe(2);
    expect(screen.getAllByRole("button", { name: /^Color stop/ })).toHaveLength(2);
  });

  it("opens the Gradient Editor at a double-clicked stop", () => {
    const h = mount();
    act(() => void fireEvent.doubleClick(stopButton(2)));
    expect(h.ctl.core.ui).toMatchObject({ gradientEditorOpen: true, gradientEditorFocusStop: 1 });
  });
});
