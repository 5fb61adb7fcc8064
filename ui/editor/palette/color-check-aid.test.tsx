// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { ChartDocument, createPattern, updatePaletteEntry, type PaletteKey } from "../../document";
import { RENDER_THEME_DEFAULTS } from "../../render";
import { createCommandRegistry } from "../../shell/commands";
import { Editor } from "../component/Editor";
import { EDITOR_SETTINGS_DEFAULTS, type EditorProps } from "../host/props";
import { t } from "../testing/harness";
import { stubMeasuring } from "../testing/jsdom";

beforeAll(stubMeasuring);
afterEach(cleanup);

/** Equally light red and green side by side, green the smaller: the colour the check suggests changing. */
function mount() {
  const palette = [
    { key: 1 as PaletteKey, name: "Red", abbrev: "R", rgb: { r: 255, g: 80, b: 40 }, symbolId: "", order: 0 },
    { key: 2 as PaletteKey, name: "Green", abbrev: "G", rgb: { r: 60, g: 155, b: 40 }, symbolId: "", order: 1 },
  ];
  const pattern = createPattern({ craft: "graphghan", cols: 4, rows: 2, palette, title: "Leaves" });
  pattern.cells.set([1, 1, 1, 2, 1, 1, 2, 2]);
  const doc = new ChartDocument(pattern);
  const commands = createCommandRegistry();
  const props: EditorProps = {
    doc,
    commands,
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
  return { doc, commands };
}

describe("changing a colour of a hard pair from the colour check", () => {
  it("opens the colour with its verdict against the partner, follows its edits, and ends with another colour", async () => {
    const { doc, commands } = mount();
    await act(() => commands.execute("color.check"));
    fireEvent.click(await screen.findByRole("button", { name: "Change Green" }));
    const panel = within(screen.getByRole("region", { name: /^Green/ }));
    const verdict = panel.getByRole("status");
    expect(verdict.textContent?.trim()).toBe("Against Red: Still hard for red-weak and green-weak eyes, and in gray.");
    // The built-in yarn library holds no lines, which the panel says instead of suggesting shades.
    expect(panel.getByRole("note").textContent).toMatch(/^The yarn library in this build has no yarn lines yet/);
    act(() => void doc.execute(updatePaletteEntry(2 as PaletteKey, { rgb: { r: 0, g: 92, b: 0 } })));
    expect(verdict.textContent?.trim()).toBe("Against Red: ✓ Clear for everyone.");
    await act(() => commands.execute("color.edit", { key: 1 }));
    expect(screen.getByRole("region", { name: /^Red/ })).toBeTruthy();
    expect(screen.queryByText(/^Against /)).toBeNull();
  });
});
