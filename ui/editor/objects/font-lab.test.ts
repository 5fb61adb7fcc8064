import { describe, expect, it } from "vitest";
import { carryFontCommand, readStitchAlphabet, saveFontPackage, type StitchAlphabet } from "../../fonts";
import { builtinAlphabets, type AlphabetItem, type LibraryItem } from "../../lettering";
import type { FontPackageFiles } from "../host/props";
import { editorHarness } from "../testing/harness";
import { setTool } from "../tools/tools";
import {
  changeFontLab,
  chartOnlyFonts,
  editFont,
  exportFont,
  importFont,
  keepChartFont,
  newFont,
  requestCloseFontLab,
  saveFont,
} from "./font-lab";
import { ensureLibrary } from "./library";
import { sessionLibrary } from "./state";

const sprig = readStitchAlphabet({
  id: "font.sprig",
  name: "Sprig",
  height: 3,
  glyphs: { I: { width: 1, rows: ["#", "#", "#"] } },
})!;

const itemOf = (alphabet: StitchAlphabet, id = `alphabet.${alphabet.id}`): AlphabetItem => ({
  id,
  kind: "alphabet",
  name: alphabet.name,
  category: "Fonts",
  tags: [],
  createdAt: "2026-01-01T00:00:00.000Z",
  updatedAt: "2026-01-01T00:00:00.000Z",
  alphabet,
});

async function fontEditor(options: { items?: LibraryItem[]; fonts?: FontPackageFiles; docReadOnly?: boolean } = {}) {
  const library = sessionLibrary();
  await library.update(() => options.items ?? []);
  const h = editorHarness({
    cols: 20,
    rows: 20,
    props: { library, ...(options.fonts ? { fonts: options.fonts } : {}) },
    ...(options.docReadOnly ? { docReadOnly: true } : {}),
  });
  const core = h.ctl.core;
  await ensureLibrary(core);
  const messages = () => h.toasts.map((t) => t.message);
  return { ...h, core, library, messages, alphabets: () => library.list().filter((i) => i.kind === "alphabet") };
}

/** Package files that hand out `opened` and keep what is saved. */
function packageFiles(opened: string | null | Error) {
  const saved: { name: string; text: string }[] = [];
  const files: FontPackageFiles = {
    save: async (name, text) => {
      saved.push({ name, text });
      return true;
    },
    open: async () => {
      if (opened instanceof Error) throw opened;
      return opened;
    },
  };
  return { files, saved };
}

describe("the font maker from the editor", () => {
  it("a blank start closes without asking; a start from a built-in alphabet asks", async () => {
    const e = await fontEditor();
    await newFont(e.core);
    expect(e.core.ui.fontLab?.font.name).toBe("My font");
    requestCloseFontLab(e.core);
    expect(e.core.ui.fontLab).toBeNull();
    await newFont(e.core, builtinAlphabets()[0]);
    requestCloseFontLab(e.core);
    expect([e.core.ui.fontLab !== null, e.core.ui.fontLabAsk]).toEqual([true, true]);
  });

  it("saves a new font named like an item in another case as “{name} 2”, gives it to the text tool, and saves changes into the same item", async () => {
    const e = await fontEditor({ items: [itemOf({ ...sprig, name: "sprig" })] });
    await newFont(e.core);
    changeFontLab(e.core, { op: "rename", name: "  " });
    expect(await saveFont(e.core)).toBe(false);
    expect(e.messages()).toContain("Give this font a name first.");
    changeFontLab(e.core, { op: "rename", name: "Sprig" });
    changeFontLab(e.core, { op: "paint", col: 0, row: 0 });
    expect(await saveFont(e.core)).toBe(true);
    const saved = e.alphabets().find((i) => i.name === "Sprig 2") as AlphabetItem;
    expect(saved).toMatchObject({ category: "Fonts", tags: ["font", "text"] });
    expect(e.core.ui.textSpec.alphabetId).toBe(saved.alphabet.id);
    expect(e.messages()).toContain("Saved “Sprig 2” for this session only.");
    changeFontLab(e.core, { op: "paint", col: 1, row: 0 });
    expect(await saveFont(e.core)).toBe(true);
    expect(e.alphabets().map((i) => i.name)).toEqual(["sprig", "Sprig 2"]);
    // a taken name of 60 characters is shortened to leave room for a number, within 60
    const long = "x".repeat(60);
    await newFont(e.core);
    changeFontLab(e.core, { op: "rename", name: long });
    await saveFont(e.core);
    await newFont(e.core);
    changeFontLab(e.core, { op: "rename", name: long });
    await saveFont(e.core);
    expect(
      e
        .alphabets()
        .slice(2)
        .map((i) => i.name),
    ).toEqual([long, "x".repeat(56)]);
    requestCloseFontLab(e.core);
    expect(e.core.ui.fontLab).toBeNull();
  });

  it("opens the user's own font as itself and a built-in one as a copy, and returns to the text tool on closing", async () => {
    const e = await fontEditor({ items: [itemOf(sprig)] });
    await editFont(e.core, sprig.id);
    expect(e.core.ui.fontLab).toMatchObject({ itemId: "alphabet.font.sprig", font: sprig });
    requestCloseFontLab(e.core);
    setTool(e.core, "text");
    const sampler = builtinAlphabets()[0]!;
    await editFont(e.core, sampler.id);
    expect(e.core.ui.fontLab?.font.name).toBe(`${sampler.name} copy`);
    expect(e.core.ui.fontLab?.font.id).not.toBe(sampler.id);
    expect(await saveFont(e.core)).toBe(true);
    setTool(e.core, "draw");
    requestCloseFontLab(e.core);
    expect([e.core.ui.fontLab, e.core.ui.tool]).toEqual([null, "text"]);
  });

  it("refuses saving while the chart is read-only", async () => {
    const e = await fontEditor({ docReadOnly: true });
    await newFont(e.core);
    changeFontLab(e.core, { op: "paint", col: 0, row: 0 });
    expect(await saveFont(e.core)).toBe(false);
    expect(e.alphabets()).toEqual([]);
  });
});

describe("font packages", () => {
  const pkg = (font: StitchAlphabet) => saveFontPackage(font, new Date("2026-12-01T00:00:00Z"));

  it.each<[string, string | Error, string]>([
    ["a damaged package", pkg({ ...sprig, name: "" }), "That font file is damaged, so nothing was added."],
    [
      "a newer package",
      JSON.stringify({ format: "marrowlace-font", version: 2, font: sprig }),
      "That font was made in a newer Marrowlace. Update, then open it again.",
    ],
    ["a file that is not a font", "\u0000PNG", "That is not a Marrowlace font file."],
    ["a file that cannot be read", new Error("gone"), "That file could not be read."],
  ])("refuses %s and adds nothing", async (_, opened, message) => {
    const e = await fontEditor({ fonts: packageFiles(opened).files });
    await importFont(e.core);
    expect(e.messages()).toEqual([message]);
    expect(e.alphabets()).toEqual([]);
  });

  it("an opened font whose id and name are taken keeps both fonts, and becomes the text's font", async () => {
    const e = await fontEditor({ items: [itemOf(sprig)], fonts: packageFiles(pkg(sprig)).files });
    await importFont(e.core);
    const [kept, added] = e.alphabets() as AlphabetItem[];
    expect(kept!.alphabet).toEqual(sprig);
    expect(added!.name).toBe("Sprig 2");
    expect(added!.alphabet.id).toMatch(/^font\.[0-9a-z]+\.[0-9a-z]+$/);
    expect(e.core.ui.textSpec.alphabetId).toBe(added!.alphabet.id);
    expect(e.messages()).toEqual(["Added “Sprig 2” to your fonts."]);
  });

  it("a cancelled dialog says nothing; without the host's files sharing is unavailable", async () => {
    const e = await fontEditor({ fonts: packageFiles(null).files });
    await importFont(e.core);
    expect(e.messages()).toEqual([]);
    const bare = await fontEditor();
    await exportFont(bare.core);
    expect(bare.messages()).toEqual(["Sharing fonts is not available in this build."]);
  });

  it("saves the font maker's font under its proposed name", async () => {
    const { files, saved } = packageFiles(null);
    const e = await fontEditor({ items: [itemOf({ ...sprig, name: "../Sprig" })], fonts: files });
    await editFont(e.core, sprig.id);
    await exportFont(e.core);
    expect(saved.map((s) => s.name)).toEqual(["Sprig.marrowlace-font"]);
    expect(JSON.parse(saved[0]!.text)).toMatchObject({ format: "marrowlace-font", version: 1, font: { id: sprig.id } });
    expect(e.messages()).toEqual(["Saved “../Sprig”. Send that file to anyone with Marrowlace."]);
  });
});

describe("keeping a chart's font", () => {
  it("adds the chart's alphabet once, under a unique name, and keeps its id", async () => {
    const e = await fontEditor({ items: [itemOf({ ...sprig, id: "font.other" }, "alphabet.other")] });
    e.doc.execute(carryFontCommand(sprig));
    expect(chartOnlyFonts(e.core).map((a) => a.id)).toEqual([sprig.id]);
    await keepChartFont(e.core, sprig.id);
    expect(e.alphabets().map((i) => [i.name, (i as AlphabetItem).alphabet.id])).toEqual([
      ["Sprig", "font.other"],
      ["Sprig 2", sprig.id],
    ]);
    expect(chartOnlyFonts(e.core)).toEqual([]);
    await keepChartFont(e.core, sprig.id);
    expect(e.alphabets()).toHaveLength(2);
    expect(e.messages()).toEqual(["Added “Sprig 2” to your fonts."]);
  });
});
