// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { createCommandRegistry } from "../../shell/commands";
import { EditorContext, type EditorContextValue } from "../view-kit/context";
import { editorHarness } from "../testing/harness";
import { stubPointerEvents } from "../testing/jsdom";
import { updateTextSpec } from "./draft";
import { chooseTextFill } from "./effects";
import { textGradientFill } from "./gradient-line";
import { chooseTextTool } from "./open";
import { commitDraft } from "./place";
import { TextGradientEditor, TextGradientLineOverlay } from "./TextGradientLine";

beforeAll(stubPointerEvents);
afterEach(cleanup);

const grey = (v: number) => ({ r: v, g: v, b: v });

/** "HELLO" with a black-to-white gradient fill, its line and the text's Gradient Editor over a canvas at the window's corner. */
function mount() {
  const h = editorHarness({ cols: 80, rows: 60, props: { commands: createCommandRegistry() } });
  const core = h.ctl.core;
  core.store.set({ currentKey: 1 });
  chooseTextTool(core, { col: 20, row: 10 });
  updateTextSpec(core, { text: "HELLO" }, { record: false });
  core.store.set({
    textTab: "style",
    textEffectsOpen: true,
    gradientDraft: {
      name: "Ink",
      type: "linear",
      blend: "bands",
      steps: 2,
      stops: [
        { location: 0, color: grey(0) },
        { location: 1, color: grey(255) },
      ],
    },
  });
  chooseTextFill(core, "gradient");
  h.ctl.setHooks({
    getCanvasRect: () => ({
      left: 0,
      top: 0,
      right: 900,
      bottom: 700,
      width: 900,
      height: 700,
      x: 0,
      y: 0,
      toJSON: () => ({}),
    }),
  });
  const value = { core, host: h.ctl.props } as unknown as EditorContextValue;
  render(
    <EditorContext.Provider value={value}>
      <TextGradientLineOverlay />
      <TextGradientEditor />
    </EditorContext.Provider>,
  );
  return { core };
}

describe("a text's gradient stops on the canvas", () => {
  it("opens the Gradient Editor on the text's fill at a double-clicked stop, recolours it there, and closes it with the text", () => {
    const { core } = mount();
    act(() => void fireEvent.doubleClick(screen.getByRole("button", { name: "Color stop 2 of the gradient" })));
    const dialog = screen.getByRole("dialog", { name: "Gradient Editor" });
    expect(core.ui.textGradientEditorStop).toBe(1);
    act(() => void fireEvent.click(within(dialog).getByRole("button", { name: "Black" })));
    // both colour steps are black now: the palette's own black draws the letters
    expect(textGradientFill(core)?.swatchKeys).toEqual([2, 2]);
    act(() => void commitDraft(core));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(core.ui.textGradientEditorStop).toBeNull();
  });
});
