// @vitest-environment jsdom
import { cleanup, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { createCommandRegistry } from "../commands/registry";
import type { CommandDefinition } from "../commands/types";
import { createTranslator } from "../text";
import { buildShortcutSheet } from "./shortcut-sheet";
import { ShortcutsDialog } from "./ShortcutsDialog";

afterEach(cleanup);

const t = createTranslator({
  "menu.file": "&File",
  "menu.view": "&View",
  "cp.group.commands": "Commands",
  "cmd.shortcuts": "&Keyboard shortcuts…",
  "a11y.dialogClose": "Close",
  "cmd.save": "&Save",
  "cmd.closeTab": "&Close tab",
  "cmd.print": "&Print…",
  "cmd.next": "Next region",
  "cmd.secret": "Secret",
  "cmd.ctx": "Context only",
  "cmd.locked": "Locked",
  "reason.locked": "Open a chart first",
});

const command = (id: string, labelKey: string, extra: Partial<CommandDefinition> = {}): CommandDefinition => ({
  id,
  labelKey,
  run: () => {},
  ...extra,
});

function registryWithCommands() {
  const registry = createCommandRegistry();
  registry.register([
    command("file.save", "cmd.save", { shortcuts: [{ key: "s", mod: true }] }),
    command("file.closeTab", "cmd.closeTab", {
      shortcuts: [
        { key: "w", mod: true },
        { key: "F4", ctrl: true },
      ],
    }),
    command("file.print", "cmd.print"),
    command("app.nextRegion", "cmd.next", { shortcuts: [{ key: "F6", platforms: ["windows", "linux"] }] }),
    command("app.secret", "cmd.secret", { hidden: true, shortcuts: [{ key: "k", mod: true }] }),
    command("edit.ctx", "cmd.ctx", { contextOnly: true, shortcuts: [{ key: "j", mod: true }] }),
  ]);
  return registry;
}

const menus = [
  {
    labelKey: "menu.file",
    items: ["file.save", { separator: true }, "file.print", { submenu: "recent" }, "file.closeTab"],
  },
  { labelKey: "menu.view", items: ["file.print"] },
];

describe("shortcut sheet", () => {
  it("lists each menu's commands with shortcuts, then every other one, leaving out empty sections", () => {
    const sheet = buildShortcutSheet(registryWithCommands(), menus, t, "linux");
    expect(sheet.map((s) => [s.title, s.rows.map((r) => `${r.label} ${r.shortcut}`)])).toEqual([
      ["File", ["Save Ctrl+S", "Close tab Ctrl+W"]],
      ["Commands", ["Next region F6"]],
    ]);
  });

  it("shows only shortcuts of the platform", () => {
    const sheet = buildShortcutSheet(registryWithCommands(), menus, t, "macos");
    expect(sheet.map((s) => s.title)).toEqual(["File"]);
    expect(sheet[0].rows.map((r) => r.shortcut)).toEqual(["⌘S", "⌘W"]);
  });

  it("draws the sheet in a large dialog titled by the command's label", () => {
    render(
      <ShortcutsDialog registry={registryWithCommands()} menus={menus} t={t} platform="windows" close={() => {}} />,
    );
    const dialog = screen.getByRole("dialog", { name: "Keyboard shortcuts" });
    expect(dialog.className).toContain("vq-dialog--lg");
    expect(within(dialog).getByText("Ctrl+W").getAttribute("aria-label")).toBe("Control+W");
  });

  it("marks a disabled command and shows why beside its shortcut", () => {
    const registry = registryWithCommands();
    registry.register([
      command("app.locked", "cmd.locked", {
        shortcuts: [{ key: "l", mod: true }],
        isEnabled: () => false,
        disabledReasonKey: () => "reason.locked",
      }),
    ]);
    render(<ShortcutsDialog registry={registry} menus={menus} t={t} platform="linux" close={() => {}} />);
    const locked = screen.getByText("Ctrl+L").closest(".vq-shortcuts__row")!;
    expect(locked.hasAttribute("data-disabled")).toBe(true);
    expect(within(locked as HTMLElement).getByText("Open a chart first")).toBeTruthy();
    expect(screen.getByText("Ctrl+S").closest(".vq-shortcuts__row")!.hasAttribute("data-disabled")).toBe(false);
  });
});
