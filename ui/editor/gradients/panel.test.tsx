// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { ChartDocument, createPattern } from "../../document";
import { RENDER_THEME_DEFAULTS } from "../../render";
import { createCommandRegistry } from "../../shell/commands";
import { Editor } from "../component/Editor";
import { EDITOR_SETTINGS_DEFAULTS, type EditorProps } from "../host/props";
import { t } from "../testing/harness";
import { stubMeasuring } from "../testing/jsdom";

beforeAll(stubMeasuring);

afterEach(cleanup);

function mount() {
  const doc = new ChartDocument(createPattern({ craft: "crossStitch", cols: 20, rows: 10, title: "Owl" }));
  const props: EditorProps = { doc, commands: createCommandRegistry(), docId: "tab", readOnly: false, uiMode: "advanced", settings: EDITOR_SETTINGS_DEFAULTS, t, renderTheme: RENDER_THEME_DEFAULTS, active: true, onStatus: () => undefined, platform: "linux" };
  render(<Editor {...props} />);
  const rail = screen.getByRole("toolbar", { name: "Tools" });
  return { doc, pick: (name: string) => fireEvent.click(within(rail).getByRole("button", { name })) };
}

describe("the stitch and gradient tools' panels", () => {
  it("shows the fractional and backstitch options from the rail", () => {
    const { pick } = mount();
    pick("Fractional stitch");
    fireEvent.click(screen.getByRole("radio", { name: "Quarter" }));
    expect(screen.getByRole("radio", { name: "Quarter" }).getAttribute("aria-checked")).toBe("true");
    expect((screen.getByRole("switch", { name: "Let two colors share a square" }) as HTMLInputElement).checked).toBe(true);
    pick("Backstitch");
    expect(screen.getByRole("switch", { name: "Keep going from the last point" })).toBeTruthy();
  });

  it("chooses a preset in the Gradient Editor for the draft, and adds and removes a stop", () => {
    mount();
    fireEvent.click(within(screen.getByRole("toolbar", { name: "Tools" })).getByRole("button", { name: "Gradient" }));
    fireEvent.click(screen.getByRole("button", { name: "Gradient Editor…" }));
    const dialog = screen.getByRole("dialog", { name: "Gradient Editor" });
    fireEvent.click(within(dialog).getByRole("button", { name: "Sky Fade" }));
    expect(within(dialog).getAllByRole("button", { name: /^Color stop/ })).toHaveLength(3);
    const bar = within(dialog).getByRole("group", { name: "Gradient bar" });
    bar.getBoundingClientRect = () => ({ left: 0, top: 0, width: 200, height: 20, right: 200, bottom: 20, x: 0, y: 0, toJSON: () => ({}) });
    fireEvent.click(bar, { clientX: 50 });
    expect(within(dialog).getAllByRole("button", { name: /^Color stop/ })).toHaveLength(4);
    expect(within(dialog).getByRole("button", { name: "Color stop 2" }).getAttribute("aria-pressed")).toBe("true");
    act(() => void fireEvent.click(within(dialog).getByRole("button", { name: "Remove color stop" })));
    expect(within(dialog).getAllByRole("button", { name: /^Color stop/ })).toHaveLength(3);
    fireEvent.click(within(dialog).getByRole("button", { name: "Done" }));
    expect(screen.queryByRole("dialog", { name: "Gradient Editor" })).toBeNull();
  });
});
