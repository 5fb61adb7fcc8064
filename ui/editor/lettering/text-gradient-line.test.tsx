// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { EditorContext, type EditorContextValue } from "../view-kit/context";
import { boxAtOrigin, stubPointerEvents } from "../testing/jsdom";
import { wordsWithGradient } from "./gradient-fixture";
import { textGradientFill } from "./gradient-line";
import { commitDraft } from "./place";
import { TextGradientEditor, TextGradientLineOverlay } from "./TextGradientLine";

beforeAll(stubPointerEvents);
afterEach(cleanup);

/** The gradient-filled words' line and the text's Gradient Editor, over a canvas at the window's corner. */
function mount() {
  const { h, core } = wordsWithGradient();
  h.ctl.setHooks({ getCanvasRect: () => boxAtOrigin(900, 700) });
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
