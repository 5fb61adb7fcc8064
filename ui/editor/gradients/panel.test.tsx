// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { ChartDocument, createPattern } from "../../document";
import { RENDER_THEME_DEFAULTS } from "../../render";
import { createCommandRegistry } from "../../shell/commands";
import { Editor } from "../component/Editor";
import { EDITOR_SETTINGS_DEFAULTS, type EditorProps, type SavedGradient } from "../host/props";
import { t } from "../testing/harness";
import { stubMeasuring, stubPointerEvents } from "../testing/jsdom";

beforeAll(() => {
  stubMeasuring();
  stubPointerEvents();
});

afterEach(cleanup);

const barBox = () => ({
  left: 0,
  top: 0,
  width: 200,
  height: 20,
  right: 200,
  bottom: 20,
  x: 0,
  y: 0,
  toJSON: () => ({}),
});

function mount(extra: Partial<EditorProps> = {}) {
  const doc = new ChartDocument(createPattern({ craft: "crossStitch", cols: 20, rows: 10, title: "Owl" }));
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
    ...extra,
  };
  const view = render(<Editor {...props} />);
  const rail = screen.getByRole("toolbar", { name: "Tools" });
  return {
    doc,
    props,
    rerender: (more: Partial<EditorProps>) => view.rerender(<Editor {...props} {...more} />),
    pick: (name: string) => fireEvent.click(within(rail).getByRole("button", { name })),
  };
}

describe("the stitch and gradient tools' panels", () => {
  it("shows the fractional and backstitch options from the rail", () => {
    const { pick } = mount();
    pick("Fractional stitch");
    fireEvent.click(screen.getByRole("radio", { name: "Quarter" }));
    expect(screen.getByRole("radio", { name: "Quarter" }).getAttribute("aria-checked")).toBe("true");
    expect((screen.getByRole("switch", { name: "Let two colors share a square" }) as HTMLInputElement).checked).toBe(
      true,
    );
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
    bar.getBoundingClientRect = () => ({
      left: 0,
      top: 0,
      width: 200,
      height: 20,
      right: 200,
      bottom: 20,
      x: 0,
      y: 0,
      toJSON: () => ({}),
    });
    fireEvent.click(bar, { clientX: 50 });
    expect(within(dialog).getAllByRole("button", { name: /^Color stop/ })).toHaveLength(4);
    expect(within(dialog).getByRole("button", { name: "Color stop 2" }).getAttribute("aria-pressed")).toBe("true");
    act(() => void fireEvent.click(within(dialog).getByRole("button", { name: "Remove color stop" })));
    expect(within(dialog).getAllByRole("button", { name: /^Color stop/ })).toHaveLength(3);
    fireEvent.click(within(dialog).getByRole("button", { name: "Done" }));
    expect(screen.queryByRole("dialog", { name: "Gradient Editor" })).toBeNull();
  });

  /** The Gradient Editor on the "Sky Fade" preset (stops at 0, 0.5 and 1), its bar 200 pixels wide. */
  function openSkyFade() {
    const { doc, pick } = mount();
    pick("Gradient");
    fireEvent.click(screen.getByRole("button", { name: "Gradient Editor…" }));
    const dialog = screen.getByRole("dialog", { name: "Gradient Editor" });
    fireEvent.click(within(dialog).getByRole("button", { name: "Sky Fade" }));
    const bar = within(dialog).getByRole("group", { name: "Gradient bar" });
    bar.getBoundingClientRect = barBox;
    const stops = () => within(dialog).getAllByRole("button", { name: /^Color stop/ });
    const position = () =>
      Number((within(dialog).getByRole("spinbutton", { name: "Position" }) as HTMLInputElement).value);
    const drag = (
      handle: HTMLElement,
      moves: readonly (readonly [number, number])[],
      end: "pointerUp" | "pointerCancel" = "pointerUp",
    ) => {
      const captured = vi.fn();
      handle.setPointerCapture = captured;
      fireEvent.pointerDown(handle, { button: 0, pointerId: 7, clientX: 100, clientY: 10 });
      expect(captured).toHaveBeenCalledWith(7);
      for (const [x, y] of moves) fireEvent.pointerMove(handle, { pointerId: 7, clientX: x, clientY: y });
      fireEvent[end](handle, { pointerId: 7, clientX: moves.at(-1)?.[0] ?? 100, clientY: moves.at(-1)?.[1] ?? 10 });
      // As a browser does, the press and release on the same element end in a click.
      if (end === "pointerUp") fireEvent.click(handle);
    };
    return { doc, dialog, stops, position, drag };
  }

  it.each([
    [
      "along the bar",
      1,
      [
        [60, 12],
        [150, 14],
      ],
      75,
    ],
    ["past its right neighbour, stopping 0.001 short", 0, [[199, 10]], 50],
    ["past its left neighbour, stopping 0.001 short", 2, [[-40, 10]], 50],
    ["off the bar's end, to the end", 2, [[260, 10]], 100],
  ] as const)("drags a stop %s, keeping it selected", (_, index, moves, percent) => {
    const { stops, position, drag } = openSkyFade();
    drag(stops()[index], moves);
    expect(stops()).toHaveLength(3);
    expect(stops()[index].getAttribute("aria-pressed")).toBe("true");
    expect(position()).toBe(percent);
  });

  it("removes a stop dragged more than 48 pixels off the bar, never below two, and keeps one let go on the bar or cancelled", () => {
    const { dialog, stops, drag } = openSkyFade();
    drag(stops()[1], [[100, 58]]);
    expect(stops()).toHaveLength(3);
    drag(stops()[1], [[100, 80]], "pointerCancel");
    expect(stops()).toHaveLength(3);
    drag(stops()[1], [
      [110, 70],
      [100, -50],
    ]);
    expect(stops()).toHaveLength(2);
    expect(stops().map((s) => s.getAttribute("aria-pressed"))).toEqual(["false", "false"]);
    expect(within(dialog).queryByRole("spinbutton", { name: "Position" })).toBeNull();
    drag(stops()[1], [[100, 100]]);
    expect(stops()).toHaveLength(2);
  });

  it("drags a diamond to set where its gap blends evenly", () => {
    const { dialog, drag } = openSkyFade();
    const diamond = () => within(dialog).getByRole("slider", { name: "Blend point 2" });
    expect(diamond().getAttribute("aria-valuenow")).toBe("50");
    drag(diamond(), [
      [130, 10],
      [125, 40],
    ]);
    expect(diamond().getAttribute("aria-valuenow")).toBe("25");
    expect(diamond().style.left).toBe("62.5%");
    expect(within(dialog).getByRole("slider", { name: "Blend point 1" }).getAttribute("aria-valuenow")).toBe("50");
  });
});

describe("saved gradients in the Gradient Editor", () => {
  const openEditor = (extra: Partial<EditorProps> = {}) => {
    const mounted = mount(extra);
    mounted.pick("Gradient");
    fireEvent.click(screen.getByRole("button", { name: "Gradient Editor…" }));
    return { ...mounted, dialog: screen.getByRole("dialog", { name: "Gradient Editor" }) };
  };

  it("offers neither saving nor My gradients when the application keeps none", () => {
    const { dialog } = openEditor();
    expect(within(dialog).queryByRole("button", { name: "Save as preset…" })).toBeNull();
    expect(within(dialog).queryByRole("region", { name: "My gradients" })).toBeNull();
  });

  it("saves the gradient under the name typed, shows it under My gradients, and applies it when chosen", () => {
    const list: SavedGradient[] = [];
    const onSave = vi.fn((g: SavedGradient) => void list.push(g));
    const { dialog, rerender } = openEditor({ userGradients: { list, onSave } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Sky Fade" }));
    fireEvent.click(within(dialog).getByRole("button", { name: "Save as preset…" }));
    fireEvent.change(within(dialog).getByRole("textbox", { name: "Name" }), { target: { value: "  Evening  " } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Save" }));
    expect(onSave).toHaveBeenCalledTimes(1);
    expect(onSave.mock.calls[0][0]).toMatchObject({ name: "Evening", family: "blues", steps: 5 });
    expect(onSave.mock.calls[0][0]).not.toHaveProperty("presetId");
    expect(within(dialog).queryByRole("textbox", { name: "Name" })).toBeNull();
    rerender({ userGradients: { list: [...list], onSave } });
    const mine = within(dialog).getByRole("region", { name: "My gradients" });
    fireEvent.click(within(dialog).getByRole("button", { name: "Cherry Blossom" }));
    expect(within(dialog).getAllByRole("button", { name: /^Color stop/ })).toHaveLength(2);
    fireEvent.click(within(mine).getByRole("button", { name: "Evening" }));
    expect(within(dialog).getAllByRole("button", { name: /^Color stop/ })).toHaveLength(3);
  });

  it('saves an unnamed gradient as "Save this gradient", and Cancel saves nothing', () => {
    const onSave = vi.fn();
    const { dialog } = openEditor({ userGradients: { list: [], onSave } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Save as preset…" }));
    fireEvent.click(within(dialog).getByRole("button", { name: "Cancel" }));
    expect(onSave).not.toHaveBeenCalled();
    fireEvent.click(within(dialog).getByRole("button", { name: "Save as preset…" }));
    fireEvent.submit(within(dialog).getByRole("textbox", { name: "Name" }));
    expect(onSave.mock.calls.map(([g]) => g.name)).toEqual(["Save this gradient"]);
  });
});
