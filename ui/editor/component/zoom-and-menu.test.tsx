// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { ChartDocument, createPattern } from "../../document";
import { RENDER_THEME_DEFAULTS } from "../../render";
import { createCommandRegistry } from "../../shell/commands";
import { parseZoomField } from "../canvas/zoom-scale";
import { EDITOR_SETTINGS_DEFAULTS, type EditorProps } from "../host/props";
import type { EditorStatus } from "../host/status";
import { t } from "../testing/harness";
import { stubMeasuring } from "../testing/jsdom";
import { Editor } from "./Editor";
import { layoutFor } from "../view-kit/layout";
import { COMMAND_ORDER } from "../testing/command-order";

beforeAll(stubMeasuring);

afterEach(cleanup);

function hostProps(overrides: Partial<EditorProps> = {}): EditorProps & { statuses: EditorStatus[] } {
  const statuses: EditorStatus[] = [];
  const doc = new ChartDocument(createPattern({ craft: "graphghan", cols: 20, rows: 10, title: "Owl" }));
  return {
    statuses,
    doc,
    docId: "tab",
    readOnly: false,
    uiMode: "simple",
    settings: EDITOR_SETTINGS_DEFAULTS,
    t,
    renderTheme: RENDER_THEME_DEFAULTS,
    active: true,
    onStatus: (s) => statuses.push(s),
    platform: "linux",
    ...overrides,
  };
}

describe("the zoom field", () => {
  it.each([
    ["150%", 150],
    ["150", 150],
    [" 42.5 % ", 42.5],
    ["800", 800],
    ["5", null],
    ["801", null],
    ["1e3", null],
    ["", null],
  ])("reads %j within 10..800 as %s", (text, expected) => {
    expect(parseZoomField(text, { min: 10, max: 800 })).toBe(expected);
  });
});

describe("layout", () => {
  it.each([
    [1280, 800, 1, "regular", "docked", false],
    [599, 800, 1, "compact", "sheet", false],
    [800, 450, 1, "medium", "overlay", true],
    [2000, 1000, 2, "medium", "docked", false],
  ] as const)("%i × %i at scale %i is %s with the inspector %s", (w, h, scale, size, inspector, short) => {
    expect(layoutFor(w, h, scale, true)).toEqual({ size, inspector, short });
  });
});

describe("Editor", () => {
  it("registers its commands only while active and reports its status", async () => {
    const registry = createCommandRegistry();
    const props = hostProps({ commands: registry });
    const { rerender } = render(<Editor {...props} />);
    expect(registry.list().map((c) => c.id)).toEqual(COMMAND_ORDER);
    await waitFor(() => expect(props.statuses).toHaveLength(1));
    expect(props.statuses[0]).toMatchObject({
      toolId: "draw",
      zoomPercent: 100,
      colorUnderPointer: { key: 2, count: 0 },
    });
    rerender(<Editor {...props} active={false} />);
    expect(registry.list()).toEqual([]);
    rerender(<Editor {...props} active />);
    expect(registry.list().map((c) => c.id)).toEqual(COMMAND_ORDER);
    expect(screen.getByRole("application").getAttribute("aria-label")).toBe("Owl: Graphghan chart, 20 by 10 blocks");
  });

  it("shows the host's read-only message as a banner, else its own", () => {
    render(<Editor {...hostProps({ readOnly: true, readOnlyMessage: "This chart is open in another window." })} />);
    expect(screen.getByRole("note").textContent).toBe("This chart is open in another window.");
    cleanup();
    render(<Editor {...hostProps({ readOnly: true })} />);
    expect(screen.getByRole("note").textContent).toBe("This chart is read-only.");
  });

  it("opens its own chart menu, shows a disabled command and does not run it", async () => {
    const registry = createCommandRegistry();
    const ran: string[] = [];
    const props = hostProps({ commands: registry });
    render(<Editor {...props} />);
    registry.register([
      { id: "view.zoomFit", labelKey: "context.zoomFit", isEnabled: () => false, run: () => ran.push("fit") },
    ]);
    await act(async () => {
      await registry.execute("canvas.contextMenu");
    });
    const items = screen.getAllByRole("menuitem");
    expect(items.map((i) => i.textContent)).toEqual([
      "UndoCtrl+Z",
      "RedoCtrl+Shift+Z",
      "Zoom inCtrl+=",
      "Zoom outCtrl+-",
      "Zoom to fitCtrl+0",
    ]);
    const fit = items[4];
    expect(fit.getAttribute("aria-disabled")).toBe("true");
    fireEvent.click(fit);
    expect(ran).toEqual([]);
    expect(screen.queryByRole("menu")).not.toBeNull();
    fireEvent.keyDown(items[0], { key: "Escape" });
    expect(screen.queryByRole("menu")).toBeNull();
  });
});
