import { describe, expect, it } from "vitest";
import { setMeta } from "../../document";
import { createCommandRegistry } from "../../shell/commands";
import { editorHarness } from "../testing/harness";
import { registerEditorCommands, runEditorCommand } from "./register";
import { buildEditorCommands } from "./table";

describe("editor commands in the application registry", () => {
  it("ends the document's merge group before any command runs and when it leaves the registry", async () => {
    const registry = createCommandRegistry();
    const h = editorHarness({ props: { commands: registry } });
    const off = registerEditorCommands(h.ctl.core, registry, buildEditorCommands(h.ctl.core));
    registry.register([{ id: "app.other", labelKey: "x", run: () => {} }]);

    h.ctl.perform(setMeta({ notes: "a" }), "Changed notes", { mergeKey: "notes" });
    h.ctl.perform(setMeta({ notes: "ab" }), "Changed notes", { mergeKey: "notes" });
    await registry.execute("app.other");
    h.ctl.perform(setMeta({ notes: "abc" }), "Changed notes", { mergeKey: "notes" });
    expect(h.doc.history.entries).toHaveLength(2);

    off();
    expect(registry.get("edit.undo")).toBeUndefined();
    h.ctl.perform(setMeta({ notes: "abcd" }), "Changed notes", { mergeKey: "notes" });
    expect(h.doc.history.entries).toHaveLength(3);
    // The hook went with the commands: a command run now splits nothing.
    await registry.execute("app.other");
    h.ctl.perform(setMeta({ notes: "abcde" }), "Changed notes", { mergeKey: "notes" });
    expect(h.doc.history.entries).toHaveLength(3);
  });

  it("runs through the registry while active, else the editor's own enabled command", async () => {
    const registry = createCommandRegistry();
    const h = editorHarness({ props: { commands: registry } });
    const table = buildEditorCommands(h.ctl.core);
    const ran: string[] = [];
    registry.register([{ id: "view.zoomFit", labelKey: "x", run: () => ran.push("host fit") }]);
    runEditorCommand(h.ctl.core, table, "view.zoomFit");
    await Promise.resolve();
    expect(ran).toEqual(["host fit"]);

    h.ctl.setProps({ ...h.ctl.props, active: false });
    const zoomBefore = h.renderer.viewport.zoom;
    runEditorCommand(h.ctl.core, table, "view.zoomIn");
    expect(h.renderer.viewport.zoom).toBeCloseTo(zoomBefore * 1.25);
    // Pan commands need the canvas focused.
    runEditorCommand(h.ctl.core, table, "view.panLeft");
    expect(h.renderer.named("panBy")).toHaveLength(0);
    h.ctl.core.hooks.isCanvasFocused = () => true;
    runEditorCommand(h.ctl.core, table, "view.panLeft");
    expect(h.renderer.named("panBy")[0].args).toEqual([200, 0]);
  });
});
