import { describe, expect, it } from "vitest";
import {
  carryFontFileCommand,
  DEFAULT_LETTERING_SETTINGS,
  findEmbeddedFont,
  FontLoader,
  userFontIdOf,
} from "../../fonts";
import { listLayers } from "../../document";
import { UserFontLibrary } from "../../fonts/stores";
import { memoryFontStorage } from "../../fonts/stores/testing/memory-storage";
import { box, makeTestFont } from "../../fonts/testing/make-font";
import { probeFontFile } from "../../fonts/worker/probe";
import { performCommand } from "../gateway/run";
import { editorHarness } from "../testing/harness";
import { updateTextSpec } from "./draft";
import { fontFileReadAhead, fontFileToCarry } from "./font-carry";
import { chooseTextTool } from "./open";
import { commitDraft } from "./place";
import { letteringOf } from "./state";
import { addFontFile, alphabetAllowed, chooseFontFile, removeFontFile, setFontFileSharing } from "./font-files";

const A = { contours: [box(0, 0, 100, 700)] };
const OFL = makeTestFont({
  glyphs: { A },
  names: { familyName: "Open Hand", licenseDescription: "Licensed under the SIL Open Font License, Version 1.1." },
});
const PLAIN = makeTestFont({ glyphs: { A }, names: { familyName: "Loop Script" } });
const RESTRICTED = makeTestFont({ glyphs: { A }, names: { familyName: "Kept Close" }, fsType: 2 });

function fontEditor(options: { pick?: () => Promise<{ name: string; bytes: Uint8Array | "tooBig" } | null> } = {}) {
  const library = new UserFontLibrary(memoryFontStorage(), probeFontFile);
  const fonts = new FontLoader(
    {
      user: async (id) => {
        const kept = await library.read(id);
        return kept ? { bytes: kept.bytes, name: kept.record.family } : null;
      },
    },
    () => undefined,
  );
  const h = editorHarness({
    cols: 20,
    rows: 20,
    props: {
      lettering: {
        fonts,
        settings: { ...DEFAULT_LETTERING_SETTINGS, userFontEmbedMaxBytes: 4096 },
        userFonts: { library, ...(options.pick ? { pick: options.pick } : {}) },
      },
    },
  });
  return { ...h, core: h.ctl.core, library, fonts };
}

describe("font files from the editor", () => {
  it.each([
    [
      "an open licence",
      OFL,
      "Added “Open Hand” to your fonts. It’s a free, open-license font, so charts you share include it.",
    ],
    ["no known licence", PLAIN, "Added “Loop Script” to your fonts."],
    [
      "restricted embedding",
      RESTRICTED,
      "Added “Kept Close” to your fonts. Its maker doesn’t allow it to be shared inside files, so charts you share carry its stitches but not the font.",
    ],
  ])("adds a file with %s, chooses it and clears the font search", async (_, bytes, toast) => {
    const { core, toastTexts } = fontEditor();
    core.store.set({ fontQuery: "hand" });
    const outcome = await addFontFile(core, "f.ttf", bytes);
    expect(outcome?.ok).toBe(true);
    expect(core.ui.textSpec.alphabetId).toBe(await userFontIdOf(bytes));
    expect(core.ui.fontQuery).toBe("");
    expect(toastTexts()).toEqual([toast]);
    await addFontFile(core, "again.ttf", bytes);
    expect(toastTexts()[1]).toMatch(/is already in your fonts\.$/);
  });

  it("tells refusals, an unreadable pick and a missing dialog in words", async () => {
    const refused = fontEditor({ pick: async () => ({ name: "huge.otf", bytes: "tooBig" }) });
    await chooseFontFile(refused.core);
    await addFontFile(refused.core, "logo.ttf", makeTestFont({ glyphs: { "!": A } }));
    const failing = fontEditor({ pick: () => Promise.reject(new Error("gone")) });
    await chooseFontFile(failing.core);
    const noDialog = fontEditor();
    await chooseFontFile(noDialog.core);
    expect([...refused.toastTexts(), ...failing.toastTexts(), ...noDialog.toastTexts()]).toEqual([
      "“huge.otf” is too large to use as a stitching font.",
      "“logo.ttf” has no letters to stitch. It may be a symbol or emoji font.",
      "That file could not be read.",
      "Font files can’t be added here.",
    ]);
  });

  it("carries only a file that may travel and fits the embedding limit", async () => {
    const { core } = fontEditor();
    const ids = await Promise.all(
      [OFL, PLAIN, RESTRICTED].map(async (b) => {
        const o = await addFontFile(core, "f.ttf", b);
        return o?.ok ? o.record.id : "";
      }),
    );
    const [open, optIn, never] = ids;
    expect((await fontFileToCarry(core, open))?.family).toBe("Open Hand");
    expect(await fontFileToCarry(core, optIn)).toBeNull();
    await setFontFileSharing(core, optIn, true);
    expect((await fontFileToCarry(core, optIn))?.bytes).toEqual(PLAIN);
    await setFontFileSharing(core, never, true);
    expect(await fontFileToCarry(core, never)).toBeNull();
    const big = fontEditor();
    const large = makeTestFont({
      glyphs: { A, B: A, C: A },
      names: { familyName: "Large", copyright: "x".repeat(5000) },
    });
    const added = await addFontFile(big.core, "large.ttf", large);
    if (!added?.ok) throw new Error("not added");
    await setFontFileSharing(big.core, added.record.id, true);
    expect(large.length).toBeGreaterThan(4096);
    expect(await fontFileToCarry(big.core, added.record.id)).toBeNull();
    expect([open, optIn, never, "system:Ember", "vq.tiny-sans"].map((id) => alphabetAllowed(core, id))).toEqual([
      true,
      false,
      false,
      false,
      true,
    ]);
  });

  it("carries a file that may travel in the same step as the words, and not once its sharing is turned off", async () => {
    const { core, doc, fonts } = fontEditor();
    const added = await addFontFile(core, "loop.ttf", PLAIN);
    if (!added?.ok) throw new Error("not added");
    const { id } = added.record;
    await setFontFileSharing(core, id, true);
    const texts = () => listLayers(core.pattern).filter((l) => l.kind === "text");
    const typeInFont = async () => {
      await fonts.load(id);
      chooseTextTool(core, { col: 2, row: 2 });
      updateTextSpec(core, { text: "A", alphabetId: id, sizeRows: 8 });
      expect(letteringOf(core).draft!.stamp.cols).toBeGreaterThan(0);
    };
    await typeInFont();
    await expect.poll(() => fontFileReadAhead(core, id)).toBeTruthy();
    const steps = doc.history.entries.length;
    expect(commitDraft(core)).toBe(true);
    expect(doc.history.entries.length).toBe(steps + 1);
    expect(findEmbeddedFont(core.pattern, id)?.bytes).toEqual(PLAIN);
    doc.undo();
    expect([texts().length, findEmbeddedFont(core.pattern, id)]).toEqual([0, null]);

    // Read ahead while sharing was on, placed after it went off: the file stays out.
    await typeInFont();
    await expect.poll(() => fontFileReadAhead(core, id)).toBeTruthy();
    await setFontFileSharing(core, id, false);
    expect(commitDraft(core)).toBe(true);
    // The late step reads the library again, and finds nothing to carry.
    expect(await fontFileToCarry(core, id)).toBeNull();
    expect(texts()).toHaveLength(1);
    expect(findEmbeddedFont(core.pattern, id)).toBeNull();
  });

  it("removes a file, and the text tool falls back unless the chart carries the file", async () => {
    const { core, toastTexts } = fontEditor();
    const added = await addFontFile(core, "loop.ttf", PLAIN);
    if (!added?.ok) throw new Error("not added");
    const { id } = added.record;
    await removeFontFile(core, id);
    expect(core.ui.textSpec.alphabetId).not.toBe(id);
    expect(toastTexts().at(-1)).toBe("Removed “Loop Script” from your fonts.");

    const carrying = fontEditor();
    const again = await addFontFile(carrying.core, "loop.ttf", PLAIN);
    if (!again?.ok) throw new Error("not added");
    performCommand(carrying.core, carryFontFileCommand({ id, family: "Loop Script", bytes: PLAIN }), "carry");
    updateTextSpec(carrying.core, { alphabetId: id });
    await removeFontFile(carrying.core, id);
    expect(carrying.core.ui.textSpec.alphabetId).toBe(id);
  });
});
