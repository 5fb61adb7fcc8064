import { describe, expect, it } from "vitest";
import { fontEmbeddable, licenceName, licenceText, type EmbeddingFont } from "./fonts";

describe("font licences", () => {
  it.each([
    ["OFL-1.1", "SIL Open Font License 1.1", "SIL OPEN FONT LICENSE Version 1.1"],
    ["Apache-2.0", "Apache License 2.0", "Apache License"],
    ["UFL-1.0", "Ubuntu Font Licence 1.0", "UBUNTU FONT LICENCE Version 1.0"],
  ])("%s is the %s, with its full text", async (id, name, heading) => {
    expect(licenceName(id)).toBe(name);
    const text = await licenceText(id);
    expect(text).toContain(heading);
    expect(await licenceText(id)).toBe(text);
  });

  it("knows no other licence", async () => {
    expect(licenceName("MIT")).toBeUndefined();
    expect(licenceName("toString")).toBeUndefined();
    expect(await licenceText("GPL-3.0")).toBeUndefined();
  });
});

describe("fontEmbeddable", () => {
  it.each<[EmbeddingFont, boolean]>([
    [{ kind: "alphabet" }, true],
    [{ kind: "program" }, true],
    [{ kind: "catalogue" }, true],
    [{ kind: "system" }, false],
    [{ kind: "user", licence: { id: "OFL-1.1" }, embedding: "installable" }, true],
    [{ kind: "user", licence: { id: "OFL-1.1" }, embedding: "editable" }, false],
    [{ kind: "user", licence: { id: "Proprietary" }, embedding: "installable" }, false],
    [{ kind: "user", embedding: "installable" }, false],
  ])("%j: %s", (font, embeddable) => {
    expect(fontEmbeddable(font)).toBe(embeddable);
  });
});
