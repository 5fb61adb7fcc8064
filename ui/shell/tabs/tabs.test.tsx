// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { ChartTab } from "../../app/manager";
import { saveIndicatorState } from "./tab-model";
import { revealTab, stripScroll } from "./strip-scroll";
import { TabBar } from "./TabBar";
import { chartTab, pdfTab, startTab, testCore, type TestCoreOptions } from "./testing/core";

afterEach(cleanup);

function strip(options: TestCoreOptions) {
  const harness = testCore(options);
  render(harness.wrap(<TabBar />));
  return harness;
}

const tabButton = (name: string) => screen.getByRole("tab", { name: new RegExp(`^${name}`) });
/** Menus run the chosen item once they have closed. */
const choose = (item: HTMLElement) => act(async () => void fireEvent.click(item));
const failed = { state: "failed", lastSavedAt: null, savingSince: null, error: "diskFull" } as const;

describe("tab strip", () => {
  it("arrow keys move the one focusable tab and wrap, without activating; Home and End reach the ends", () => {
    const { documents } = strip({ tabs: ["a", "b", "c", "d"].map((id) => chartTab(id)), activeId: "d" });
    const d = tabButton("d");
    expect(d.tabIndex).toBe(0);
    d.focus();
    fireEvent.keyDown(d, { key: "ArrowRight" });
    expect(document.activeElement).toBe(tabButton("a"));
    expect(tabButton("a").tabIndex).toBe(0);
    expect(tabButton("d").tabIndex).toBe(-1);
    fireEvent.keyDown(tabButton("a"), { key: "ArrowLeft" });
    expect(document.activeElement).toBe(tabButton("d"));
    fireEvent.keyDown(tabButton("d"), { key: "Home" });
    fireEvent.keyDown(tabButton("a"), { key: "End" });
    expect(document.activeElement).toBe(tabButton("d"));
    expect(documents.activate).not.toHaveBeenCalled();
    expect(documents.getSnapshot().activeId).toBe("d");
    fireEvent.click(tabButton("b"));
    expect(documents.getSnapshot().activeId).toBe("b");
    expect(tabButton("b").getAttribute("aria-selected")).toBe("true");
    expect(tabButton("b").getAttribute("aria-controls")).toBe("view-b");
  });

  it.each([
    ["a read-only chart", chartTab("ro", { readOnly: "openElsewhere" }), "ro"],
    ["the start tab", startTab("s"), "New pattern"],
  ])("double-clicking %s does not start renaming", (_case, tab, label) => {
    const { overlays } = strip({ tabs: [tab], texts: [{ "tabs.newPattern": "New pattern" }] });
    fireEvent.doubleClick(tabButton(label));
    expect(overlays.getSnapshot().renamingTabId).toBeNull();
    expect(screen.queryByRole("textbox")).toBeNull();
  });

  it.each([
    ["the same name", "Rose", "Enter", null],
    ["spaces only", "   ", "Enter", null],
    ["Escape", "Tulip", "Escape", null],
    ["a new name (kept as typed)", " Tulip ", "Enter", " Tulip "],
    ["a new name, leaving the field", "Tulip", "blur", "Tulip"],
  ])("renaming with %s", (_case, typed, ending, expected) => {
    const { documents, overlays } = strip({ tabs: [chartTab("r", { name: "Rose" })] });
    fireEvent.doubleClick(tabButton("Rose"));
    const field = screen.getByRole("textbox", { name: "Rename" }) as HTMLInputElement;
    expect(document.activeElement).toBe(field);
    expect([field.selectionStart, field.selectionEnd]).toEqual([0, 4]);
    expect(field.getAttribute("data-keys")).toBe("local");
    fireEvent.change(field, { target: { value: typed } });
    if (ending === "blur") fireEvent.blur(field);
    else fireEvent.keyDown(field, { key: ending });
    expect(overlays.getSnapshot().renamingTabId).toBeNull();
    expect(documents.rename.mock.calls).toEqual(expected === null ? [] : [["r", expected]]);
  });

  it("a PDF tab shows its kind and is named apart from the chart of the same name", () => {
    strip({ tabs: [chartTab("c", { name: "coffee 1" }), { ...pdfTab("p"), name: "coffee 1" }] });
    const pdf = screen.getByRole("tab", { name: "coffee 1 — PDF" });
    expect(within(pdf).getByText("PDF").getAttribute("aria-hidden")).toBe("true");
    expect(screen.getByRole("tab", { name: "coffee 1" })).not.toBe(pdf);
    expect(screen.getByRole("button", { name: "Close coffee 1 — PDF" })).toBeTruthy();
    expect(screen.getByRole("button", { name: "Close coffee 1" })).toBeTruthy();
  });

  it("charts of the same name show their folders, in the strip, the compact title and the switcher; a name of its own shows none", () => {
    const tabs = [
      chartTab("a", { name: "astronaut", path: "/home/ann/Charts/astronaut.marrowlace" }),
      chartTab("b", { name: "Astronaut", path: "C:\\Users\\ann\\Gifts\\Astronaut.marrowlace", unsaved: true }),
      chartTab("c", { name: "rose" }),
    ];
    const { tooltips, layout } = strip({ tabs, activeId: "b" });
    const gifts = screen.getByRole("tab", { name: "Astronaut — Gifts (Not saved)" });
    expect(within(gifts).getByText("Gifts").getAttribute("aria-hidden")).toBe("true");
    fireEvent.pointerEnter(screen.getByRole("tab", { name: "astronaut — Charts" }), { pointerType: "mouse" });
    expect(tooltips.at(-1)?.label).toBe("astronaut — Charts");
    expect(screen.getByRole("button", { name: "Close Astronaut — Gifts" })).toBeTruthy();
    expect(tabButton("rose").textContent).toBe("rose");

    act(() => layout.update(500, 800, 1));
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Astronaut — Gifts");
    fireEvent.click(screen.getByRole("button", { name: "Tabs" }));
    const entries = [...screen.getByRole("menu", { name: "Tabs" }).querySelectorAll("[role^=menuitem]")];
    expect(entries.slice(0, 3).map((entry) => entry.textContent)).toEqual([
      "astronaut — Charts",
      "Astronaut — Gifts",
      "rose",
    ]);
  });

  it("a chart whose save failed shows the dot, 'Not saved' in its tooltip and a Retry button", () => {
    const { tooltips, registry } = strip({ tabs: [chartTab("r", { name: "Rose", save: failed })] });
    registry.register([{ id: "file.save", labelKey: "cmd.save", run: () => undefined }]);
    const button = tabButton("Rose");
    expect(button.textContent).toBe("RoseNot saved");
    expect(button.querySelector(".vq-tab__dot--failed")).not.toBeNull();
    fireEvent.pointerEnter(button, { pointerType: "mouse" });
    expect(tooltips.at(-1)).toEqual({ label: "Rose (Not saved)", hint: "/charts/r.marrowlace" });
    expect(screen.getByRole("button", { name: "Retry" })).toBeTruthy();
    expect(document.querySelector("[data-save-state]")?.getAttribute("data-save-state")).toBe("failed");
  });

  it("the tooltip leaves out the path when files live in memory", () => {
    const { tooltips } = strip({ tabs: [chartTab("r", { name: "Rose", unsaved: true })], inMemory: true });
    fireEvent.pointerEnter(tabButton("Rose"), { pointerType: "mouse" });
    expect(tooltips.at(-1)).toEqual({ label: "Rose (Not saved)" });
  });

  it("'Close other tabs' is disabled with one tab and closes the others with two", async () => {
    const { documents } = strip({ tabs: [chartTab("a")] });
    fireEvent.contextMenu(tabButton("a"));
    const menu = screen.getByRole("menu", { name: "a" });
    expect(within(menu).getByRole("menuitem", { name: "Close other tabs" }).getAttribute("aria-disabled")).toBe("true");
    fireEvent.keyDown(menu, { key: "Escape" });
    act(() => documents.setTabs([chartTab("a"), pdfTab("p")], "a"));
    fireEvent.contextMenu(tabButton("p"));
    expect(documents.getSnapshot().activeId).toBe("p");
    await choose(within(screen.getByRole("menu", { name: "p" })).getByRole("menuitem", { name: "Close other tabs" }));
    expect(documents.closeOthers).toHaveBeenCalledWith("p");
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it("the context menu of a chart lists its registered commands; a PDF offers Show in folder when files can be revealed", async () => {
    const revealed: string[] = [];
    const { registry } = strip({
      tabs: [chartTab("a"), pdfTab("p")],
      reveal: async (path) => void revealed.push(path),
    });
    registry.register(
      ["file.rename", "file.duplicate", "file.closeTab"].map((id) => ({ id, labelKey: id, run: () => undefined })),
    );
    fireEvent.contextMenu(tabButton("a"));
    expect(
      within(screen.getByRole("menu"))
        .getAllByRole("menuitem")
        .map((item) => item.textContent),
    ).toEqual(["file.rename", "file.duplicate", "file.closeTab", "Close other tabs"]);
    fireEvent.keyDown(screen.getByRole("menu"), { key: "Escape" });
    fireEvent.contextMenu(tabButton("p"));
    await choose(screen.getByRole("menuitem", { name: "Show in folder" }));
    expect(revealed).toEqual(["/pdfs/p.pdf"]);
  });

  it("the compact switcher lists the tabs, New tab and at most five recent charts less those open", async () => {
    const recents = [1, 2, 3, 4, 5, 6].map((n) => ({ path: `/charts/r${n}.marrowlace`, name: `Recent ${n}` }));
    const { layout, documents } = strip({
      tabs: [chartTab("r1"), chartTab("r2"), startTab()],
      activeId: "r2",
      recents,
    });
    act(() => layout.update(500, 800, 1));
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("r2");
    fireEvent.click(screen.getByRole("button", { name: "Tabs" }));
    const entries = [...screen.getByRole("menu", { name: "Tabs" }).querySelectorAll("[role^=menuitem]")];
    expect(entries.map((e) => [e.textContent, e.getAttribute("aria-checked")])).toEqual([
      ["r1", "false"],
      ["r2", "true"],
      ["tabs.newPattern", "false"],
      ["New tab", null],
      ["Recent 3", null],
      ["Recent 4", null],
      ["Recent 5", null],
    ]);
    await choose(screen.getByRole("menuitem", { name: "Recent 4" }));
    expect(documents.openPath).toHaveBeenCalledWith("/charts/r4.marrowlace", { source: "recent" });
  });
});

describe("tools of screens that are not built", () => {
  const texts = [
    { "cmd.settings": "Settings", "reason.settings": "No settings yet.", "reason.palette": "No palette yet." },
  ];
  it.each([
    ["the wide strip", 1400],
    ["the compact strip", 500],
  ])("in %s, the gear and the search box are marked disabled, say why on hover and do nothing", (_case, width) => {
    const { registry, overlays, tooltips, layout } = strip({ tabs: [chartTab("a")], texts });
    act(() => layout.update(width, 800, 1));
    const ran: string[] = [];
    const disabled = (id: string, reason: string) => ({
      id,
      labelKey: id,
      isEnabled: () => false,
      disabledReasonKey: () => reason,
      run: () => void ran.push(id),
    });
    act(
      () =>
        void registry.register([
          disabled("app.settings", "reason.settings"),
          disabled("app.commandPalette", "reason.palette"),
        ]),
    );
    const gear = document.querySelector<HTMLElement>("[data-vq-settings=gear]")!;
    const search = screen.getByRole("button", { name: /search|palette/i });
    for (const [control, reason] of [
      [gear, "No settings yet."],
      [search, "No palette yet."],
    ] as const) {
      expect(control.getAttribute("aria-disabled")).toBe("true");
      fireEvent.pointerEnter(control, { pointerType: "mouse" });
      expect(tooltips.at(-1)?.hint).toBe(reason);
      fireEvent.click(control);
    }
    expect(ran).toEqual([]);
    expect(overlays.getSnapshot().palette).toBe(false);
  });

  it("an enabled gear and search box run their commands", () => {
    const { registry, overlays } = strip({ tabs: [chartTab("a")], texts });
    const ran: string[] = [];
    act(
      () =>
        void registry.register([
          { id: "app.settings", labelKey: "cmd.settings", run: () => void ran.push("settings") },
        ]),
    );
    const gear = document.querySelector<HTMLElement>("[data-vq-settings=gear]")!;
    expect(gear.hasAttribute("aria-disabled")).toBe(false);
    fireEvent.click(screen.getByRole("button", { name: /search|palette/i }));
    expect(overlays.getSnapshot().palette).toBe(true);
    return act(async () => void fireEvent.click(gear)).then(() => expect(ran).toEqual(["settings"]));
  });
});

describe("save indicator state", () => {
  const save = (state: ChartTab["save"]["state"]) => ({ state, lastSavedAt: null, savingSince: null, error: null });
  it.each([
    [{ save: save("failed"), unsaved: true }, "failed"],
    [{ save: save("saving"), unsaved: true }, "saving"],
    [{ save: save("conflict") }, "conflict"],
    [{ unsaved: true }, "unsaved"],
    [{}, "saved"],
    [{ path: null }, "notSaved"],
  ] as [Partial<ChartTab>, string][])("%o is %s", (fields, expected) => {
    expect(saveIndicatorState(chartTab("x", fields))).toBe(expected);
  });
});

describe("strip scrolling", () => {
  /** A strip `view` pixels wide holding `content` pixels of tabs, scrolled by `at`. */
  const measured = (view: number, content: number, at: number) =>
    ({ clientWidth: view, scrollWidth: content, scrollLeft: at }) as HTMLElement;
  it.each([
    ["tabs that fit", measured(600, 600, 0), { overflowing: false, atStart: true, atEnd: true }],
    ["at the start", measured(600, 900, 0), { overflowing: true, atStart: true, atEnd: false }],
    ["in the middle", measured(600, 900, 150), { overflowing: true, atStart: false, atEnd: false }],
    ["at the end, within a pixel", measured(600, 900, 299.5), { overflowing: true, atStart: false, atEnd: true }],
    ["right to left, at the end", measured(600, 900, -300), { overflowing: true, atStart: false, atEnd: true }],
  ])("%s", (_case, strip, expected) => {
    expect(stripScroll(strip)).toEqual(expected);
  });

  /** A strip from x 100 to 700 scrolled by 200, and a tab at `left`..`right` on screen. */
  const scene = (left: number, right: number) => {
    const strip = {
      clientLeft: 0,
      clientWidth: 600,
      scrollLeft: 200,
      getBoundingClientRect: () => ({ left: 100, right: 700 }),
    } as unknown as HTMLElement;
    const tab = { getBoundingClientRect: () => ({ left, right }) } as unknown as HTMLElement;
    revealTab(strip, tab);
    return strip.scrollLeft;
  };
  it.each([
    ["a tab in view stays put", 150, 300, 200],
    ["a tab cut at the start is scrolled to the start edge", 40, 190, 140],
    ["a tab cut at the end is scrolled to the end edge", 620, 760, 260],
    ["a tab wider than the strip shows its start", 650, 1400, 750],
  ])("%s", (_case, left, right, scrolled) => {
    expect(scene(left, right)).toBe(scrolled);
  });

  /**
   * Lays out a strip as a browser does: 500 px wide from x 100, tabs 120 px
   * wide 2 px apart, the room after them as wide as its style says, and a
   * scroll that stops where the content ends.
   */
  function layOutStrip() {
    const view = 500;
    let scrolled = 0;
    const isStrip = (el: Element) => el.getAttribute("role") === "tablist";
    const width = (el: Element) =>
      el.classList.contains("vq-tab") ? 120 : parseFloat((el as HTMLElement).style.inlineSize) || 0;
    const startOf = (el: Element) => {
      const before = [...el.parentElement!.children].slice(0, [...el.parentElement!.children].indexOf(el));
      return before.reduce((x, sibling) => x + width(sibling) + 2, 0);
    };
    const contentWidth = (strip: Element) => {
      const last = strip.lastElementChild;
      return Math.max(view, last ? startOf(last) + width(last) : 0);
    };
    const rect = (left: number, w: number) => ({ left, right: left + w, width: w, top: 0, bottom: 36, height: 36 });
    vi.spyOn(Element.prototype, "getBoundingClientRect").mockImplementation(function (this: Element) {
      if (isStrip(this)) return rect(100, view) as DOMRect;
      if (this.parentElement && isStrip(this.parentElement))
        return rect(100 + startOf(this) - scrolled, width(this)) as DOMRect;
      return rect(0, 0) as DOMRect;
    });
    vi.spyOn(Element.prototype, "clientWidth", "get").mockImplementation(function (this: Element) {
      return isStrip(this) ? view : 0;
    });
    vi.spyOn(Element.prototype, "scrollWidth", "get").mockImplementation(function (this: Element) {
      return isStrip(this) ? contentWidth(this) : 0;
    });
    vi.spyOn(Element.prototype, "scrollLeft", "get").mockImplementation(function (this: Element) {
      return isStrip(this) ? scrolled : 0;
    });
    vi.spyOn(Element.prototype, "scrollLeft", "set").mockImplementation(function (this: Element, left: number) {
      if (!isStrip(this)) return;
      scrolled = Math.min(Math.max(0, left), contentWidth(this) - view);
      this.dispatchEvent(new Event("scroll"));
    });
    Element.prototype.scrollTo = function (this: Element, options?: ScrollToOptions | number) {
      this.scrollLeft = (options as ScrollToOptions).left ?? 0;
    } as Element["scrollTo"];
    return () => scrolled;
  }

  it("scrolled to the active last tab or by its buttons, the strip starts with a whole tab", () => {
    const scrolled = layOutStrip();
    try {
      const tabs = ["a", "b", "c", "d", "e", "f", "g", "h", "i", "j"].map((id) => chartTab(id));
      strip({ tabs, activeId: "j" });
      const stops = [scrolled()];
      for (const name of ["Show earlier tabs", "Show earlier tabs", "Show later tabs", "Show later tabs"]) {
        fireEvent.click(screen.getByRole("button", { name }));
        stops.push(scrolled());
      }
      // Tabs start every 122 px; the last four fill the view from the seventh on.
      expect(stops).toEqual([732, 366, 0, 366, 732]);
      const last = tabButton("j").parentElement!.getBoundingClientRect();
      expect(last.right).toBeLessThanOrEqual(600);
    } finally {
      vi.restoreAllMocks();
      delete (Element.prototype as Partial<Element>).scrollTo;
    }
  });
});
