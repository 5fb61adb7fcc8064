import { createHash } from "node:crypto";
import { describe, expect, it } from "vitest";
import { makeKey, nodeVerify, signCompact } from "../../base/signed/testing/keys";
import type { FontAnswer } from "../../base/services/types";
import { DEFAULT_LETTERING_SETTINGS } from "../../fonts";
import { CatalogueStore, DownloadedFontIndex, FontPrefs } from "../../fonts/stores";
import { memoryFontStorage } from "../../fonts/stores/testing/memory-storage";
import { fontService, loaderFor, okAnswer, TEST_FONT, webFontStack } from "../testing/font-stack";
import { editorHarness } from "../testing/harness";
import { specFont } from "./fonts";
import {
  canGetFont,
  chooseFont,
  fontHasItalic,
  getFont,
  getFontSize,
  getGoogleFont,
  setItalic,
  undoGetGoogleFont,
} from "./web-fonts";

const base = "/api/v1/fonts/google/open-sans";
const LIST = {
  families: [
    {
      id: "open-sans",
      family: "Open Sans",
      subsets: ["latin"],
      weights: [400, 700],
      styles: ["normal", "italic"],
      license: "OFL-1.1",
      category: "sans-serif",
    },
  ],
};

function webFontEditor() {
  const { downloads, fonts, service } = webFontStack({
    "/api/v1/fonts/google": okAnswer(JSON.stringify(LIST)),
    [`${base}/latin-400-normal.ttf`]: okAnswer(TEST_FONT),
    [`${base}/latin-400-italic.ttf`]: okAnswer(TEST_FONT),
    [`${base}/LICENSE`]: okAnswer("OFL"),
  });
  const h = editorHarness({
    cols: 30,
    rows: 20,
    props: { lettering: { fonts, settings: DEFAULT_LETTERING_SETTINGS, downloads } },
  });
  return { ...h, core: h.ctl.core, downloads, fonts, service };
}

describe("web fonts from the editor", () => {
  it("gets a listed font that is not here and draws with it; a failure is answered false", async () => {
    const { core, downloads, fonts, service } = webFontEditor();
    await downloads.open();
    chooseFont(core, "google:opensans");
    await fonts.load("google:opensans");
    expect(specFont(core, core.ui.textSpec).state).toBe("missing");
    expect(canGetFont(core, "google:opensans")).toBe(true);
    service.online = false;
    expect(await getFont(core, "google:opensans")).toBe(false);
    service.online = true;
    expect(await getFont(core, "google:opensans")).toBe(true);
    expect(canGetFont(core, "google:opensans")).toBe(false);
    expect(core.ui.fontLoading).toBeNull();
    await fonts.load("google:opensans");
    expect(specFont(core, core.ui.textSpec).state).toBe("ready");
  });

  it("fetches the italic before turning it on; offline it says so and leaves italic off", async () => {
    const { core, downloads, service, toastTexts } = webFontEditor();
    await downloads.open();
    await downloads.download("opensans");
    chooseFont(core, "google:opensans");
    expect(fontHasItalic(core, "google:opensans")).toBe(true);
    service.online = false;
    await setItalic(core, true);
    expect(core.ui.textSpec.italic).not.toBe(true);
    expect(toastTexts()).toEqual(["Couldn’t get the italic. Check your internet and try again."]);
    service.online = true;
    await setItalic(core, true);
    expect(core.ui.textSpec.italic).toBe(true);
    expect((await downloads.readDownloaded("opensans"))?.record.files.italic).toBe("latin-400-italic.ttf");
    // A font without italic turns it off.
    chooseFont(core, "google:anton");
    expect(fontHasItalic(core, "google:anton")).toBe(false);
    expect(core.ui.textSpec.italic).toBe(false);
  });
});

/** An editor over the signed catalogue listing one family, Blocky, whose files the service holds. */
function catalogueEditor() {
  const key = makeKey();
  const licence = new TextEncoder().encode("SIL Open Font License");
  const listed = (name: string, bytes: Uint8Array) => ({
    name,
    gitBlobSha1: createHash("sha1").update(`blob ${bytes.length}\0`).update(bytes).digest("hex"),
    bytes: bytes.length,
  });
  const files = [listed("Blocky-Regular.ttf", TEST_FONT), listed("OFL.txt", licence)];
  const family = {
    id: "blocky",
    name: "Blocky",
    designer: "",
    license: "OFL-1.1",
    categories: ["DISPLAY"],
    subsets: ["latin"],
    axes: [],
    styles: [{ style: "normal", weight: 400, file: "Blocky-Regular.ttf" }],
    files,
    licenseFile: "OFL.txt",
  };
  const document = signCompact(key, "fonts+v1", {
    v: 1,
    serial: 1,
    issuedAt: "2026-12-01T00:00:00Z",
    source: { repo: "google/fonts", commit: "0".repeat(40) },
    blocked: [],
    families: [family],
  });
  const routes: Record<string, FontAnswer> = {
    "/api/v1/fonts/catalogue": okAnswer(JSON.stringify({ catalogue: document })),
    [`/api/v1/fonts/files/${files[0].gitBlobSha1}`]: okAnswer(TEST_FONT),
    [`/api/v1/fonts/files/${files[1].gitBlobSha1}`]: okAnswer(licence),
  };
  const storage = memoryFontStorage();
  const downloads = new CatalogueStore({
    fonts: fontService(routes).fonts,
    storage,
    index: new DownloadedFontIndex(storage),
    enabled: () => true,
    keys: { [key.kid]: key.publicKey },
    verify: nodeVerify,
    onError: () => undefined,
  });
  const fonts = loaderFor(downloads);
  const prefs = new FontPrefs(storage, () => undefined);
  const { ctl } = editorHarness({
    cols: 30,
    rows: 20,
    props: { lettering: { fonts, settings: DEFAULT_LETTERING_SETTINGS, downloads, prefs } },
  });
  return { core: ctl.core, downloads, fonts, storage, prefs, size: TEST_FONT.length + licence.length };
}

describe("web fonts from the signed catalogue", () => {
  it("offers a listed family with its size, gets it and draws with it", async () => {
    const { core, downloads, fonts, size } = catalogueEditor();
    await downloads.open();
    chooseFont(core, "google:blocky");
    expect(canGetFont(core, "google:blocky")).toBe(true);
    expect(fontHasItalic(core, "google:blocky")).toBe(false);
    expect(getFontSize(core, "google:blocky")).toBe(size);
    expect(await getFont(core, "google:blocky")).toBe(true);
    expect(canGetFont(core, "google:blocky")).toBe(false);
    await fonts.load("google:blocky");
    expect(specFont(core, core.ui.textSpec).state).toBe("ready");
  });

  it("gets a family into the text tool and undoes it, removing a download that was new", async () => {
    const { core, downloads, storage, prefs } = catalogueEditor();
    await downloads.open();
    const before = core.ui.textSpec.alphabetId;
    const got = await getGoogleFont(core, "blocky");
    expect(got).toEqual({ id: "google:blocky", previous: before, previousItalic: false, wasNew: true });
    expect(core.ui.textSpec.alphabetId).toBe("google:blocky");
    expect(prefs.getState().recents).toEqual(["google:blocky"]);
    await undoGetGoogleFont(core, got);
    expect(core.ui.textSpec.alphabetId).toBe(before);
    expect(await downloads.downloaded()).toEqual([]);
    expect(await storage.readBytes("local", "fonts/blocky/Blocky-Regular.ttf")).toBeNull();
    // Got again while it is here: undoing keeps the download.
    await getGoogleFont(core, "blocky");
    const again = await getGoogleFont(core, "blocky");
    expect(again.wasNew).toBe(false);
    await undoGetGoogleFont(core, again);
    expect((await downloads.downloaded()).map((r) => r.familyId)).toEqual(["blocky"]);
  });

  it("needs a web-font store", async () => {
    const { ctl } = editorHarness({ cols: 10, rows: 10 });
    await expect(getGoogleFont(ctl.core, "blocky")).rejects.toThrow("Browse Fonts is not available");
  });
});
