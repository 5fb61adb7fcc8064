// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, onTestFinished, vi } from "vitest";
import { listLayers } from "../../document";
import { mountEditor } from "../testing/inspector-mount";
import { stubMeasuring } from "../testing/jsdom";

beforeAll(stubMeasuring);
afterEach(cleanup);

async function textTool() {
  const mounted = mountEditor({ craft: "crossStitch", cols: 60, rows: 40 });
  await act(() => mounted.commands.execute("tool.text"));
  return mounted;
}

const words = () => screen.getByRole("textbox", { name: "Words" }) as HTMLTextAreaElement;
const tab = (name: string) => fireEvent.click(screen.getByRole("tab", { name }));

describe("the Text panel", () => {
  it("types live, places with Ctrl+Enter, and starts again with an empty field", async () => {
    const { doc } = await textTool();
    expect(screen.getByText("Click the chart where your words should go, then type.")).toBeTruthy();
    fireEvent.change(words(), { target: { value: "Hello" } });
    expect(screen.getByText("Sampler Block comes in 7, 14, 21… stitches tall.")).toBeTruthy();
    fireEvent.keyDown(words(), { key: "Enter", ctrlKey: true });
    expect(
      listLayers(doc.pattern)
        .filter((l) => l.kind === "text")
        .map((l) => l.name),
    ).toEqual(["Hello"]);
    expect(words().value).toBe("");
  });

  it("carries one selection in the words field and the chart's input, whichever the words are typed in", async () => {
    await textTool();
    fireEvent.change(words(), { target: { value: "HELLO" } });
    const chart = screen.getByRole("textbox", { name: "Words on the chart" }) as HTMLTextAreaElement;
    const selection = (el: HTMLTextAreaElement) => [el.selectionStart, el.selectionEnd, el.selectionDirection];
    chart.setSelectionRange(1, 3, "backward");
    fireEvent.select(chart);
    expect(selection(words())).toEqual([1, 3, "backward"]);
    words().setSelectionRange(0, 2, "forward");
    fireEvent.select(words());
    expect(selection(chart)).toEqual([0, 2, "forward"]);
    fireEvent.change(chart, { target: { value: "HELLO WORLD" } });
    expect(words().value).toBe("HELLO WORLD");
    expect(selection(words()).slice(0, 2)).toEqual([11, 11]);
  });

  it("lets a number be typed digit by digit, and brings it into range only when it is committed", async () => {
    await textTool();
    fireEvent.change(words(), { target: { value: "Hi" } });
    const size = screen.getByRole("spinbutton", { name: "Size" }) as HTMLInputElement;
    // the first digit of 14 is below the font's smallest size: it waits
    fireEvent.change(size, { target: { value: "1" } });
    expect(size.value).toBe("1");
    fireEvent.change(size, { target: { value: "14" } });
    expect(size.value).toBe("14");
    fireEvent.blur(size);
    expect(size.value).toBe("14");
    fireEvent.change(size, { target: { value: "1" } });
    fireEvent.keyDown(size, { key: "Enter" });
    expect(size.value).toBe(size.min);
  });

  it("keeps the words' markup as text", async () => {
    const { doc } = await textTool();
    fireEvent.change(words(), { target: { value: "<b>Hi</b>" } });
    fireEvent.keyDown(words(), { key: "Enter", ctrlKey: true });
    expect(listLayers(doc.pattern).find((l) => l.kind === "text")?.name).toBe("<b>Hi</b>");
  });

  it("turns 90° four times back to the start, and resets the angle", async () => {
    await textTool();
    fireEvent.change(words(), { target: { value: "Hi" } });
    tab("Style");
    const angle = () => (screen.getByRole("spinbutton", { name: "Angle" }) as HTMLInputElement).value;
    const reset = () => screen.getByRole("button", { name: "Reset the angle to 0°" }) as HTMLButtonElement;
    expect(reset().disabled).toBe(true);
    const seen = [];
    for (let i = 0; i < 4; i++) {
      fireEvent.click(screen.getByRole("button", { name: "Turn 90°" }));
      seen.push(angle());
    }
    expect(seen).toEqual(["90", "180", "-90", "0"]);
    fireEvent.change(screen.getByRole("spinbutton", { name: "Angle" }), { target: { value: "30" } });
    expect(screen.getByText(/expect a stair-step edge/)).toBeTruthy();
    fireEvent.click(reset());
    expect(angle()).toBe("0");
  });

  it("shows the outline as its own tile above the box and the angle, with the effects below them", async () => {
    await textTool();
    fireEvent.change(words(), { target: { value: "Hi" } });
    tab("Style");
    const outline = screen.getByRole("switch", { name: "Outline" });
    const effects = screen.getByRole("button", { name: /^Effects/ });
    const angle = screen.getByRole("spinbutton", { name: "Angle" });
    const before = (a: Element, b: Element) => !!(a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING);
    expect([before(outline, angle), before(angle, effects)]).toEqual([true, true]);
    fireEvent.click(outline);
    expect((screen.getByRole("switch", { name: "Outline" }) as HTMLInputElement).checked).toBe(true);
    expect(screen.getByRole("button", { name: /^Effects/ }).textContent).toMatch(/Outline$/);
    expect(screen.getByRole("radiogroup", { name: "Thickness" })).toBeTruthy();
  });

  it("scrolls a part of the effects into view as it opens, not when the tab shows it open", async () => {
    await textTool();
    fireEvent.change(words(), { target: { value: "Hi" } });
    const scrolled: string[] = [];
    const jsdomScroll = Element.prototype.scrollIntoView;
    onTestFinished(() => {
      Element.prototype.scrollIntoView = jsdomScroll;
    });
    Element.prototype.scrollIntoView = vi.fn(function (this: Element) {
      scrolled.push(this.textContent ?? "");
    });
    tab("Style");
    fireEvent.click(screen.getByRole("button", { name: /^Effects/ }));
    fireEvent.click(screen.getByRole("switch", { name: "Drop shadow" }));
    expect(scrolled).toEqual([expect.stringMatching(/^Fill/), expect.stringMatching(/^Color.*Direction.*Distance/)]);
    tab("Words");
    tab("Style");
    expect(scrolled).toHaveLength(2);
  });

  it("lists fonts by kind and filter, and chooses one", async () => {
    await textTool();
    fireEvent.click(screen.getByRole("button", { name: "Sampler Block" }));
    const list = screen.getByLabelText("Fonts");
    expect(within(list).getByRole("listbox", { name: "Made for stitching" })).toBeTruthy();
    expect((within(list).getByRole("button", { name: "Add a font" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(within(list).getByRole("searchbox"), { target: { value: "zzz" } });
    expect(within(list).getByText("No fonts match “zzz”.")).toBeTruthy();
    fireEvent.change(within(list).getByRole("searchbox"), { target: { value: "tiny" } });
    fireEvent.click(within(list).getByRole("img", { name: "Tiny Sans" }));
    expect(screen.getByRole("button", { name: "Tiny Sans" })).toBeTruthy();
    expect((screen.getByRole("spinbutton", { name: "Size" }) as HTMLInputElement).value).toBe("5");
  });
});
