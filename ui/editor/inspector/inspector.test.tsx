// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { ChartDocument, setCells, type PaletteKey } from "../../document";
import { stubMeasuring } from "../testing/jsdom";
import { mountEditor } from "../testing/inspector-mount";

beforeAll(stubMeasuring);

afterEach(cleanup);

const mount = (uiMode: "simple" | "advanced" = "advanced") => mountEditor({ uiMode });

const paint = (doc: ChartDocument, i: number) => act(() => void doc.execute(setCells([i], 2 as PaletteKey)));

describe("the tool rail and tool options", () => {
  it("picks a tool from the rail and shows its options; disabled tools say why", () => {
    mount();
    const rail = screen.getByRole("toolbar", { name: "Tools" });
    fireEvent.click(within(rail).getByRole("button", { name: "Fill" }));
    expect(within(rail).getByRole("button", { name: "Fill" }).getAttribute("aria-pressed")).toBe("true");
    expect(screen.getByRole("heading", { name: "Fill" })).toBeTruthy();
    fireEvent.click(screen.getByRole("radio", { name: "Everywhere" }));
    expect(screen.getByRole("radio", { name: "Everywhere" }).getAttribute("aria-checked")).toBe("true");
    expect(within(rail).getByRole("button", { name: "Select" }).getAttribute("aria-disabled")).toBeNull();
    fireEvent.click(within(rail).getByRole("button", { name: "Clip art" }));
    expect(screen.getByRole("dialog", { name: "Clip art" })).toBeTruthy();
    expect(within(rail).getByRole("button", { name: "Undo" }).getAttribute("aria-disabled")).toBe("true");
  });

  it("moves among enabled rail buttons with the arrow keys, skipping the disabled ones", () => {
    mount();
    const rail = screen.getByRole("toolbar", { name: "Tools" });
    const draw = within(rail).getByRole("button", { name: "Draw" });
    expect(draw.tabIndex).toBe(0);
    draw.focus();
    fireEvent.keyDown(draw, { key: "ArrowUp" });
    expect(document.activeElement?.getAttribute("aria-label")).toBe("Clip art");
    fireEvent.keyDown(document.activeElement!, { key: "ArrowDown" });
    expect(document.activeElement?.getAttribute("aria-label")).toBe("Draw");
  });
});

describe("the history panel", () => {
  it("marks undone steps and jumps to any step, back to the opened chart", async () => {
    const { doc, commands } = mount();
    for (const i of [0, 1, 2]) paint(doc, i);
    await act(() => commands.execute("view.history"));
    const list = () =>
      screen.getAllByRole("listitem").map((li) => {
        const b = li.querySelector("button")!;
        return `${b.textContent}${b.getAttribute("aria-current") ? " (current)" : ""}${b.hasAttribute("data-undone") ? " (undone)" : ""}`;
      });
    expect(list()).toEqual(["✓Draw (current)", "Draw", "Draw", "Opened chart"]);
    act(() => {
      doc.undo();
      doc.undo();
    });
    expect(list()).toEqual(["Draw (undone)", "Draw (undone)", "✓Draw (current)", "Opened chart"]);
    fireEvent.click(screen.getByRole("button", { name: "Opened chart" }));
    expect(doc.history.position).toBe(0);
    fireEvent.click(within(screen.getByRole("list")).getAllByRole("button", { name: /Draw/ })[0]);
    expect([doc.history.position, doc.pattern.cells[2]]).toEqual([3, 2]);
  });
});

describe("the chart settings", () => {
  it("resizes from the chart row's form, anchored at the bottom centre, and undoes it", async () => {
    const { doc, commands } = mount();
    fireEvent.click(screen.getByRole("button", { name: /^Chart settings: Graphghan · 20 × 10 blocks/ }));
    fireEvent.click(screen.getByRole("button", { name: "Change size…" }));
    fireEvent.change(screen.getByRole("spinbutton", { name: "Width" }), { target: { value: "2001" } });
    expect([
      screen.getByRole("alert").textContent,
      (screen.getByRole("button", { name: "Apply" }) as HTMLButtonElement).disabled,
    ]).toEqual(["Charts can be up to 2,000 × 2,000 blocks.", true]);
    fireEvent.change(screen.getByRole("spinbutton", { name: "Width" }), { target: { value: "24" } });
    fireEvent.change(screen.getByRole("spinbutton", { name: "Height" }), { target: { value: "12" } });
    fireEvent.click(screen.getByRole("button", { name: "Apply" }));
    expect([doc.pattern.grid.cols, doc.pattern.grid.rows, doc.history.entries.at(-1)?.label]).toEqual([
      24,
      12,
      "Changed size to 24 × 12",
    ]);
    expect(screen.getByText("24 × 12 blocks", { selector: "p" })).toBeTruthy();
    await act(() => commands.execute("edit.undo"));
    expect([doc.pattern.grid.cols, doc.pattern.grid.rows]).toEqual([20, 10]);
  });

  it("offers Tidy rows and colors, and shows shading disabled until an area is selected", () => {
    mount();
    fireEvent.click(screen.getByRole("button", { name: /^Chart settings:/ }));
    const tidy = screen.getByRole("button", { name: "Tidy rows and colors" }) as HTMLButtonElement;
    expect(tidy.disabled).toBe(false);
    const shade = screen.getByRole("button", { name: "Enhance" }) as HTMLButtonElement;
    expect([shade.disabled, shade.nextElementSibling?.textContent]).toEqual([true, "Select an area first."]);
  });

  it.each([
    ["advanced mode with the rulers on", "advanced", true, true],
    ["advanced mode with the rulers off", "advanced", false, false],
    ["simple mode", "simple", true, false],
  ] as const)("offers the rulers' units on the Display tab in %s: %s", async (_, uiMode, rulersOn, offered) => {
    const { commands } = mount(uiMode);
    if (rulersOn) await act(() => commands.execute("view.rulers"));
    fireEvent.click(screen.getByRole("button", { name: /^Chart settings:/ }));
    fireEvent.click(screen.getByRole("tab", { name: "Display" }));
    const units = screen.queryByRole("radiogroup", { name: "Rulers" });
    expect(units !== null).toBe(offered);
    if (!units) return;
    const checked = () =>
      within(units)
        .getAllByRole("radio")
        .filter((r) => r.getAttribute("aria-checked") === "true")
        .map((r) => r.textContent);
    expect(checked()).toEqual(["Count"]);
    fireEvent.click(within(units).getByRole("radio", { name: "Centimeters" }));
    expect(checked()).toEqual(["Centimeters"]);
  });
});
