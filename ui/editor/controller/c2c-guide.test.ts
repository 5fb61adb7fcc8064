import type { Craft } from "../../base/vocabulary";
import { describe, expect, it } from "vitest";
import { setCraft, setInstructionSettings } from "../../document";
import { createCommandRegistry, describeCommand } from "../../shell/commands";
import { registerEditorCommands } from "../commands/register";
import { buildEditorCommands } from "../commands/table";
import { editorHarness, t } from "../testing/harness";
import { RecordingRenderer } from "../testing/recording-renderer";

function c2cEditor(craft: Craft = "c2c") {
  const registry = createCommandRegistry();
  const h = editorHarness({ craft, cols: 6, rows: 5, props: { commands: registry } });
  registerEditorCommands(h.ctl.core, registry, buildEditorCommands(h.ctl.core));
  const guide = () => h.renderer.named("setC2C").at(-1)?.args[0];
  return { h, registry, guide };
}

describe("corner-to-corner guides", () => {
  it("are only for C2C charts: elsewhere the command is disabled with its reason and no guide is drawn", async () => {
    const { h, registry, guide } = c2cEditor("graphghan");
    const command = registry.get("view.c2cDiagonals")!;
    expect(describeCommand(command, t, "linux").reason).toBe("Diagonals show on corner-to-corner charts.");
    expect(await registry.execute("view.c2cDiagonals")).toBe(false);
    // A row chosen in the instructions panel of another craft outlines its line, not a diagonal.
    h.ctl.store.set({ instructionsOpen: true, instructionsRow: 2 });
    expect(guide()).toBeNull();
    expect(h.ctl.ui.showC2C).toBe(false);
  });

  it("show the diagonals from the chart's start corner and follow the written row chosen while the panel is open", async () => {
    const { h, registry, guide } = c2cEditor();
    expect(guide()).toBeNull();
    await registry.execute("view.c2cDiagonals");
    expect(registry.get("view.c2cDiagonals")!.isChecked!()).toBe(true);
    expect(guide()).toEqual({ startCorner: "bottomRight", showDiagonals: true, highlightHover: true, current: null });

    // Row index 3 is the fourth diagonal.
    h.ctl.store.set({ instructionsOpen: true, instructionsRow: 3 });
    expect(guide()).toMatchObject({ showDiagonals: true, current: 4 });

    // With the diagonals off, the chosen row alone keeps its diagonal marked, without the hover.
    await registry.execute("view.c2cDiagonals");
    expect(guide()).toEqual({ startCorner: "bottomRight", showDiagonals: false, highlightHover: false, current: 4 });

    // A closed panel has no current row: nothing is left to show.
    h.ctl.store.set({ instructionsOpen: false });
    expect(guide()).toBeNull();
  });

  it("follow the chart's settings: a new start corner moves them, another craft removes them", async () => {
    const { h, registry, guide } = c2cEditor();
    await registry.execute("view.c2cDiagonals");
    h.doc.execute(setInstructionSettings({ startCorner: "topLeft" }));
    expect(guide()).toMatchObject({ startCorner: "topLeft", showDiagonals: true });
    h.doc.execute(setCraft("graphghan"));
    expect(guide()).toBeNull();
    expect(registry.get("view.c2cDiagonals")!.isEnabled!()).toBe(false);
  });

  it("are handed to a renderer attached later", async () => {
    const { h, registry } = c2cEditor();
    await registry.execute("view.c2cDiagonals");
    const next = new RecordingRenderer();
    h.ctl.attachRenderer(next);
    expect(next.named("setC2C").at(-1)?.args[0]).toMatchObject({ showDiagonals: true });
  });
});
