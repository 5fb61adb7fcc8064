// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { chart } from "../app-commands/testing";
import { APP_MENU } from "./app-menu";
import { buildAppMenus, buildMenuItems } from "./build-menu";
import type { MenuItemModel } from "./model";
import { editorCommand, menusHarness, type MenusHarnessOptions } from "./testing/harness";

const menu = (id: string) => APP_MENU.find((m) => m.id === id)!;

/** A menu as text: labels, "—" for separators, "(disabled: reason)" where disabled. */
const shown = (items: readonly MenuItemModel[]) =>
  items.map((item) => {
    if (item.kind === "separator") return "—";
    if (item.kind === "heading") return `# ${item.label}`;
    return item.disabled ? `${item.label} (disabled: ${item.reason})` : item.label;
  });

function build(id: string, options: MenusHarnessOptions = {}, focused: Element | null = null) {
  const harness = menusHarness(options);
  return { ...harness, items: buildMenuItems(harness.core, menu(id), focused) };
}

afterEach(() => {
  document.body.innerHTML = "";
  vi.restoreAllMocks();
});

describe("menus with no chart open", () => {
  it.each([
    ["edit", "advanced", ["Paste picture (disabled: Pasting a picture into a new chart isn't in this build yet.)"]],
    [
      "view",
      "advanced",
      [
        "Instructions (disabled: Open a chart first)",
        "Track progress (disabled: Open a chart first)",
        "—",
        "Command palette…",
        "Simple / Advanced mode",
        "Full screen",
      ],
    ],
    [
      "chart",
      "advanced",
      [
        "Rename (disabled: Open a chart first)",
        "Duplicate chart (disabled: Open a chart first)",
        "Show in folder (disabled: Open a chart first)",
      ],
    ],
    ["colors", "advanced", ["My yarn…"]],
    ["tools", "advanced", []],
    ["tools", "simple", ["Turn on Advanced mode for more tools…"]],
  ] as const)("%s in %s mode", (id, mode, expected) => {
    expect(shown(build(id, { mode }).items)).toEqual(expected);
  });

  it("menus left empty are dropped from the More menu", () => {
    const { core } = menusHarness({ mode: "advanced" });
    expect(buildAppMenus(core).map((m) => m.label)).toEqual([
      "File",
      "Edit",
      "View",
      "Chart",
      "Colors",
      "Account",
      "Help",
    ]);
  });
});

describe("simple mode", () => {
  it("Tools and View end with the advanced-mode hint, and advanced commands are left out", () => {
    const harness = menusHarness({ tabs: [chart("a")], mode: "simple" });
    harness.registry.register([
      editorCommand("tool.draw"),
      editorCommand("tool.shapes", { advanced: true }),
      editorCommand("view.zoomIn"),
    ]);
    const tools = shown(buildMenuItems(harness.core, menu("tools")));
    expect(tools).toEqual(["Draw", "—", "Turn on Advanced mode for more tools…"]);
    expect(shown(buildMenuItems(harness.core, menu("view"))).slice(-2)).toEqual([
      "—",
      "Turn on Advanced mode for more tools…",
    ]);
    const hint = buildMenuItems(harness.core, menu("tools")).at(-1);
    if (hint?.kind === "item") hint.onSelect();
    expect(shown(buildMenuItems(harness.core, menu("tools")))).toEqual(["Draw", "Shapes"]);
  });
});

describe("text fields", () => {
  it("with a text field focused, Edit > Copy copies the field's text even with no chart open", () => {
    const input = document.body.appendChild(document.createElement("input"));
    input.value = "Roses";
    const exec = vi.fn(() => true);
    Object.defineProperty(document, "execCommand", { value: exec, configurable: true });
    const { items } = build("edit", { mode: "advanced" }, input);
    expect(shown(items)).toEqual([
      "Undo",
      "Redo",
      "—",
      "Cut",
      "Copy",
      "Paste",
      "Paste picture (disabled: Pasting a picture into a new chart isn't in this build yet.)",
      "—",
      "Select all",
    ]);
    const copy = items.find((item) => item.kind === "item" && item.label === "Copy");
    if (copy?.kind === "item") copy.onSelect();
    expect(exec).toHaveBeenCalledWith("copy");
    expect(document.activeElement).toBe(input);
  });

  it("from the More menu (no focused field) Copy runs the chart's command", async () => {
    const harness = menusHarness({ tabs: [chart("a")], mode: "advanced" });
    const copy = editorCommand("edit.copy");
    harness.registry.register([copy]);
    const edit = buildAppMenus(harness.core).find((m) => m.id === "edit")!;
    const item = edit.items.find((entry) => entry.kind === "item" && entry.id === "edit.copy");
    if (item?.kind === "item") item.onSelect();
    await vi.waitFor(() => expect(copy.run).toHaveBeenCalledTimes(1));
  });

  it("a text action the document refuses ends with the toast", async () => {
    const input = document.body.appendChild(document.createElement("input"));
    Object.defineProperty(document, "execCommand", { value: () => false, configurable: true });
    const { items, overlays } = build("edit", { mode: "advanced" }, input);
    const cut = items.find((item) => item.kind === "item" && item.label === "Cut");
    if (cut?.kind === "item") cut.onSelect();
    await vi.waitFor(() =>
      expect(overlays.getSnapshot().toasts[0]?.message).toBe(
        "This text action is unavailable here. Use its keyboard shortcut.",
      ),
    );
  });
});

describe("open recent", () => {
  const recent = (count: number) => build("file", { recents: count }).items.find((item) => item.id === "openRecent");

  it("is disabled with its reason while there are no recent charts", () => {
    expect(recent(0)).toMatchObject({
      kind: "submenu",
      label: "Open recent",
      disabled: true,
      reason: "Open or save a pattern to see it here.",
      items: [],
    });
  });

  it("lists the first 10 of 15 and opens one with the source recent", () => {
    const { items, documents } = build("file", { recents: 15 });
    const submenu = items.find((item) => item.id === "openRecent");
    if (submenu?.kind !== "submenu") throw new Error("no Open recent");
    expect(submenu.items.map((item) => (item.kind === "item" ? item.label : item.kind))).toEqual(
      Array.from({ length: 10 }, (_, i) => `Recent ${i}`),
    );
    const third = submenu.items[2];
    if (third.kind === "item") third.onSelect();
    expect(documents.openPath).toHaveBeenCalledWith("/charts/r2.marrowlace", { source: "recent" });
  });
});

describe("separators", () => {
  it("never start, end or double a menu, whatever is missing", () => {
    const harness = menusHarness({ tabs: [chart("a")], mode: "advanced" });
    harness.registry.register([editorCommand("chart.trim"), editorCommand("layers.new")]);
    for (const m of APP_MENU) {
      const items = buildMenuItems(harness.core, m);
      const kinds = items.map((item) => item.kind);
      expect(kinds[0], m.id).not.toBe("separator");
      expect(kinds.at(-1), m.id).not.toBe("separator");
      expect(kinds.join(",").includes("separator,separator"), m.id).toBe(false);
    }
    expect(shown(buildMenuItems(harness.core, menu("chart")))).toEqual([
      "test.chart.trim",
      "—",
      "test.layers.new",
      "—",
      "Rename",
      "Duplicate chart",
      "Show in folder",
    ]);
  });
});
