// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { ProgressStore } from "../../app/progress";
import { ChartDocument, createPattern } from "../../document";
import { stubMeasuring } from "../testing/jsdom";
import { c2cDoc, memoryStorage, mount, options, selectedIndex } from "../testing/panel-mount";

beforeAll(stubMeasuring);

afterEach(cleanup);

describe("the instruction panel", () => {
  it("opens from its command, lists the rows and moves the selection with clicks, arrows and its buttons", async () => {
    const store = new ProgressStore(memoryStorage());
    const { registry } = await mount(c2cDoc(), store);
    expect(registry.get("instructions.toggle")?.isEnabled?.() ?? true).toBe(true);
    await act(() => registry.execute("instructions.toggle"));
    expect(screen.getByRole("heading", { name: "Written instructions" })).toBeTruthy();
    expect(options("Rows")).toHaveLength(6);
    expect(selectedIndex("Rows")).toBe(-1);

    fireEvent.click(options("Rows")[2] as HTMLElement);
    expect(selectedIndex("Rows")).toBe(2);
    fireEvent.keyDown(screen.getByRole("listbox", { name: "Rows" }), { key: "ArrowDown" });
    expect(selectedIndex("Rows")).toBe(3);
    fireEvent.click(screen.getByRole("button", { name: "Previous row" }));
    fireEvent.click(screen.getByRole("button", { name: "Previous row" }));
    fireEvent.click(screen.getByRole("button", { name: "Previous row" }));
    expect(selectedIndex("Rows")).toBe(0);
    expect((screen.getByRole("button", { name: "Previous row" }) as HTMLButtonElement).disabled).toBe(true);

    await act(() => registry.execute("instructions.nextRow"));
    expect(selectedIndex("Rows")).toBe(1);
    // Without the application's read-aloud host there is nothing to read with.
    expect(screen.queryByRole("button", { name: /aloud/i })).toBeNull();

    await act(() => registry.execute("instructions.toggle"));
    expect(screen.queryByRole("listbox", { name: "Rows" })).toBeNull();
  });
});

describe("the instruction panel of a craft worked from the chart", () => {
  it.each([
    ["crossStitch", "Cross stitch uses the chart and color key instead of written rows."],
    [
      "diamondPainting",
      "Diamond painting is worked by symbol, not by row: the chart and the drill counts are the pattern.",
    ],
  ] as const)("opens on a %s chart and says why it has no rows", async (craft, why) => {
    const doc = new ChartDocument(createPattern({ craft, cols: 6, rows: 4, title: "Rose" }));
    const { registry } = await mount(doc, new ProgressStore(memoryStorage()));
    await act(() => registry.execute("instructions.toggle"));
    expect(registry.get("instructions.toggle")?.isChecked?.()).toBe(true);
    expect(screen.getByRole("heading", { name: "Written instructions" })).toBeTruthy();
    expect(screen.getByText(why)).toBeTruthy();
    // Nothing to read aloud or to write differently.
    expect(screen.queryByRole("listbox", { name: "Rows" })).toBeNull();
    expect(screen.queryByRole("button", { name: /aloud/i })).toBeNull();
  });
});

describe("the progress panel", () => {
  it("marks rows done in the store, undoes and redoes them, and keeps them for the next opening", async () => {
    const storage = memoryStorage();
    const store = new ProgressStore(storage);
    await store.load();
    const doc = c2cDoc();
    const first = await mount(doc, store);
    await act(() => first.registry.execute("progress.toggle"));
    const nextButton = () => screen.getByRole("button", { name: "Next diagonal" });
    for (let i = 0; i < 3; i++) fireEvent.click(nextButton());
    const subject = { kind: "chart", key: "/charts/tiles.marrowlace" } as const;
    expect(store.get(subject)).toMatchObject({ unit: "diagonals", total: 6, done: [0, 1, 2], current: 3 });
    expect(options("Track progress").filter((o) => o.getAttribute("aria-description") === "Completed")).toHaveLength(3);
    expect(screen.getByText("4 of 6 · 50%")).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "Undo progress" }));
    expect(store.get(subject)?.done).toEqual([0, 1]);
    await act(() => first.registry.execute("edit.redo"));
    expect(store.get(subject)?.done).toEqual([0, 1, 2]);
    await act(() => first.registry.execute("edit.undo"));
    expect(store.get(subject)?.done).toEqual([0, 1]);
    expect(doc.canUndo).toBe(false);

    fireEvent.click(nextButton());
    await store.flush();
    first.view.unmount();
    expect(JSON.parse(storage.files.get("progress.json") ?? "[]")).toEqual([
      expect.objectContaining({ key: "/charts/tiles.marrowlace", done: [0, 1, 2], current: 3 }),
    ]);

    const reloaded = new ProgressStore(storage);
    await reloaded.load();
    const second = await mount(c2cDoc(), reloaded);
    await act(() => second.registry.execute("progress.toggle"));
    expect(screen.getByText("4 of 6 · 50%")).toBeTruthy();
    expect(selectedIndex("Track progress")).toBe(3);
  });

  it("locks the chart while open: keys move the progress, Start over can be undone", async () => {
    const store = new ProgressStore(memoryStorage());
    await store.load();
    const { registry } = await mount(c2cDoc(), store);
    await act(() => registry.execute("progress.toggle"));
    const panel = screen.getByRole("heading", { name: "Track progress" }).closest("section") as HTMLElement;
    fireEvent.keyDown(panel, { key: "ArrowRight" });
    fireEvent.keyDown(panel, { key: "PageDown" });
    fireEvent.keyDown(panel, { key: "End" });
    const subject = { kind: "chart", key: "/charts/tiles.marrowlace" } as const;
    expect(store.get(subject)).toMatchObject({ done: [0, 1], current: 5 });
    fireEvent.keyDown(panel, { key: "ArrowRight", ctrlKey: true });
    expect(store.get(subject)?.done).toEqual([0, 1]);

    fireEvent.click(screen.getByRole("button", { name: "Start over" }));
    expect(store.get(subject)).toBeNull();
    expect(screen.getByText("Started over — 2 diagonals unmarked")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Undo progress" }));
    expect(store.get(subject)?.done).toEqual([0, 1]);

    expect(registry.get("edit.clear")?.isEnabled?.()).not.toBe(true);
  });

  it.each([
    ["ArrowRight", {}, { done: [0], current: 1 }],
    ["End", {}, { done: [], current: 5 }],
    ["ArrowRight", { shiftKey: true }, null],
  ] as const)("on the chart itself, %s %j moves the progress to %j", async (key, modifiers, expected) => {
    const store = new ProgressStore(memoryStorage());
    await store.load();
    const { registry, view } = await mount(c2cDoc(), store);
    await act(() => registry.execute("progress.toggle"));
    const canvas = view.container.querySelector(".vqe-canvas") as HTMLElement;
    fireEvent.keyDown(canvas, { key, ...modifiers });
    const subject = { kind: "chart", key: "/charts/tiles.marrowlace" } as const;
    if (expected === null) expect(store.get(subject)).toBeNull();
    else expect(store.get(subject)).toMatchObject(expected);
  });
});
