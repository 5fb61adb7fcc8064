import { describe, expect, it } from "vitest";
import { createConstructionLabels } from "./construction";
import { buildCatalogue, overlayTables } from "./tables";

describe("overlayTables", () => {
  it("lets a later table win and takes only text values, never authoring notes", () => {
    const merged = overlayTables(
      { "a.x": "first", "a.y": "kept" },
      { _meta: { author: "notes" }, "a.x": "second", "_meta.a.x": "says why", "a.n": 3 },
    );
    expect(merged).toEqual({ "a.x": "second", "a.y": "kept" });
    expect(Object.isFrozen(merged)).toBe(true);
  });
});

describe("buildCatalogue", () => {
  const shell = { "k.shared": "shell", "k.shell": "only shell" };
  const editor = { "k.shared": "editor", "k.editor": "only editor" };

  it("overlays the editor's strings with the shell's table", () => {
    expect(buildCatalogue(shell, editor)).toEqual({
      "k.shared": "shell",
      "k.shell": "only shell",
      "k.editor": "only editor",
    });
  });

  it("is the shell's table alone without the editor's strings", () => {
    expect(buildCatalogue(shell, null)).toBe(shell);
  });
});

describe("construction labels", () => {
  const label = createConstructionLabels({ de: { "construction.edge.hem": "Saum" } });

  it.each([
    ["construction.edge.hem", "de", "Saum"],
    ["construction.edge.hem", "de-AT", "Saum"],
    ["construction.edge.hem", "en", "Hem"],
    ["construction.edge.hem", "ja", "Hem"],
    ["construction.edge.hem", "", "Hem"],
    ["construction.edge.neck", "de", "construction.edge.neck"],
    ["construction.nope", "en-GB", "construction.nope"],
  ])("%s in %j gives %j", (key, tag, expected) => {
    expect(label(key, tag)).toBe(expected);
  });
});
