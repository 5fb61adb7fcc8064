import { FontsOfflineError } from "../../base/services/errors";
import type { FontAnswer } from "../../base/services/types";
import { builtinFont, FontLoader } from "../../fonts";
import { DownloadedFontIndex, WebFontListStore, type DownloadedFamily } from "../../fonts/stores";
import { memoryFontStorage } from "../../fonts/stores/testing/memory-storage";
import { builtinFileBytes } from "../../fonts/testing/builtin-files";
import { box, makeTestFont } from "../../fonts/testing/make-font";
import { probeFontFile } from "../../fonts/worker/probe";

/** A font file with one drawn letter, enough to probe and draw. */
export const TEST_FONT = makeTestFont({ glyphs: { A: { contours: [box(0, 0, 100, 700)] } } });

export const okAnswer = (body: Uint8Array | string): FontAnswer => ({
  status: 200,
  etag: null,
  retryAfter: null,
  body: typeof body === "string" ? new TextEncoder().encode(body) : body,
});

/** The font service as a table of paths (404 elsewhere) that a test can take offline. */
export function fontService(routes: Record<string, FontAnswer>) {
  const state = { online: true };
  const fonts = {
    available: true,
    get: async (path: string): Promise<FontAnswer> => {
      if (!state.online) throw new FontsOfflineError("could not reach the server");
      return routes[path] ?? { status: 404, etag: null, retryAfter: null, body: new Uint8Array() };
    },
  };
  return { state, fonts };
}

/** The editor's font loader over the built-in fonts' files. */
export function builtinFontLoader(): FontLoader {
  return new FontLoader(
    {
      builtinFont,
      builtin: async (e) => ({
        regular: builtinFileBytes(e.id, "regular")!,
        bold: builtinFileBytes(e.id, "bold") ?? null,
      }),
    },
    () => undefined,
  );
}

/** The editor's font loader over a store's downloaded families. */
export function loaderFor(downloads: { readDownloaded(familyId: string): Promise<DownloadedFamily | null> }) {
  return new FontLoader(
    {
      downloaded: async (familyId) => {
        const got = await downloads.readDownloaded(familyId);
        return got && { ...got, name: got.record.name };
      },
    },
    () => undefined,
  );
}

/** A web-font list store over the given routes, kept in memory, with the loader that reads its downloads. */
export function webFontStack(routes: Record<string, FontAnswer>) {
  const storage = memoryFontStorage();
  const { state: service, fonts: fontsService } = fontService(routes);
  const downloads = new WebFontListStore({
    fonts: fontsService,
    storage,
    index: new DownloadedFontIndex(storage),
    enabled: () => true,
    probe: probeFontFile,
    onError: () => undefined,
  });
  return { storage, service, downloads, fonts: loaderFor(downloads) };
}
