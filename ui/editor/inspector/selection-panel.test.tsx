// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { boxMask, ChartDocument, createPattern, setCells, type PaletteKey } from "../../document";
import { RENDER_THEME_DEFAULTS } from "../../render";
import { createCommandRegistry } from "../../shell/commands";
import { Editor } from "../component/Editor";
import { EDITOR_SETTINGS_DEFAULTS, type EditorProps } from "../host/props";
import { t } from "../testing/harness";
import { stubMeasuring } from "../testing/jsdom";

beforeAll(stubMeasuring);

afterEach(cleanup);

function mount(readOnly = false) {
  const doc = new ChartDocument(createPattern({ craft: "graphghan", cols: 20, rows: 10, title: "Owl" }));
  act(() => {
    doc.execute(setCells([0, 1, 2], 2 as PaletteKey));
    doc.execute(setCells([3, 4], 1 as PaletteKey));
  });
  const props: EditorProps = {
    doc,
    commands: createCommandRegistry(),
    docId: "tab",
    readOnly,
    uiMode: "advanced",
    settings: EDITOR_SETTINGS_DEFAULTS,
    t,
    renderTheme: RENDER_THEME_DEFAULTS,
    active: true,
    onStatus: () => undefined,
    platform: "linux",
  };
  render(<Editor {...props} />);
  return doc;
}

describe("the selection panel and the select tool's options", () => {
  it("names the selection's size and lists its colours, most cells first, with no stitch for empty cells", () => {
    const doc = mount();
    act(() => void doc.setSelection(boxMask(0, 0, 5, 0, 20, 10)));
    expect(screen.getByRole("heading", { name: "Selection · 6 × 1 blocks" })).toBeTruthy();
    const items = within(screen.getByRole("list"))
      .getAllByRole("listitem")
      .map((li) => li.textContent);
    expect(items).toEqual(["Black (B)3 blocks", "White (A)2 blocks", "No stitch1 block"]);
  });

  it("on a read-only chart still copies, and its Clear button says why it cannot", () => {
    const doc = mount(true);
    act(() => void doc.setSelection(boxMask(0, 0, 1, 0, 20, 10)));
    const button = (name: string) => screen.getByRole("button", { name }) as HTMLButtonElement;
    expect([button("Copy").disabled, button("Clear").disabled]).toEqual([false, true]);
    fireEvent.click(button("Deselect"));
    expect(doc.selection).toBeUndefined();
  });

  it("the select tool offers the mode and, in the advanced mode, what to select by", () => {
    mount();
    fireEvent.click(within(screen.getByRole("toolbar", { name: "Tools" })).getByRole("button", { name: "Select" }));
    fireEvent.click(screen.getByRole("radio", { name: "Adds" }));
    fireEvent.click(screen.getByRole("radio", { name: "Lasso" }));
    expect(screen.getByRole("radio", { name: "Adds" }).getAttribute("aria-checked")).toBe("true");
    expect(screen.getByRole("radio", { name: "Lasso" }).getAttribute("aria-checked")).toBe("true");
  });

  it("a pasted piece gets its own page: its name and note, an angle with a reset that is only offered off 0°, and Place it", async () => {
    const doc = mount();
    act(() => void doc.setSelection(boxMask(0, 0, 4, 0, 20, 10)));
    const button = (name: string) => screen.getByRole("button", { name }) as HTMLButtonElement;
    fireEvent.click(button("Copy"));
    fireEvent.click(button("Paste"));
    expect(screen.getByRole("heading", { name: "Pasted 1" })).toBeTruthy();
    expect(screen.getByText("On its own layer · not placed yet")).toBeTruthy();
    expect(button("Reset the angle to 0°").disabled).toBe(true);
    const angle = screen.getByRole("spinbutton", { name: /Angle/ });
    fireEvent.change(angle, { target: { value: "30" } });
    fireEvent.keyDown(angle, { key: "Enter" });
    await waitFor(() => expect(button("Reset the angle to 0°").disabled).toBe(false));
    fireEvent.click(button("Reset the angle to 0°"));
    await waitFor(() => expect(button("Reset the angle to 0°").disabled).toBe(true));
    fireEvent.click(button("Place it"));
    expect(screen.queryByRole("heading", { name: "Pasted 1" })).toBeNull();
    expect(doc.history.entries.at(-1)?.label).toBe("Pasted on a new layer, Pasted 1");
  });
});
