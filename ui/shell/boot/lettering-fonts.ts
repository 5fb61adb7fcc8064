// The fonts lettering draws with, built once, when the editor first needs them: the user's font
// files, the installed fonts, the web-font list with the downloaded
// families and the measures of them, all behind the one loader. Installed
// faces, added files and web fonts pass the font worker's check before the
// loader or the web view sees their bytes.
import {
  builtinFont,
  builtinSource,
  createFontProbe,
  findEmbeddedFont,
  FontLoader,
  MAX_FONT_FILE_BYTES,
  normalizeLetteringSettings,
  SystemFontLibrary,
  userSource,
} from "../../fonts";
import {
  CatalogueStore,
  DownloadedFontIndex,
  FontMeasures,
  FontPrefs,
  UserFontLibrary,
  WebFontListStore,
  type WebFontStore,
} from "../../fonts/stores";
import { createFontMeasurer } from "../../lettering";
import type { Services } from "../../base/services/types";
import type { PickedFontFile } from "../../editor";
import type { LetteringFonts } from "../core";
import type { AppLog } from "../log";
import type { Translate } from "../text";
import type { RemoteConfigStore } from "../remote-config";
import type { SignedDocuments } from "./remote-config";

/** The largest installed face the interface takes (the host refuses files over 48 MiB). */
const SYSTEM_FACE_MAX_BYTES = 50_331_648;

export const FONT_FILE_EXTENSIONS = ["ttf", "otf", "woff", "woff2"] as const;

export function createLetteringFonts(deps: {
  readonly services: Services;
  readonly t: Translate;
  readonly log: AppLog;
  readonly remoteConfig: Pick<RemoteConfigStore, "config">;
  /** The service's checked keys and the native check, for the signed font catalogue. */
  readonly signed: SignedDocuments;
  /** The pattern of the chart being edited, whose carried font files the loader may open. */
  readonly activePattern: () => Parameters<typeof findEmbeddedFont>[0] | null;
}): LetteringFonts {
  const { services, t, log } = deps;
  const warn = (what: string) => (error: unknown) => log.warn(what, { error: String(error) });
  // The `lettering` group as the remote settings held it at start; the loader and font lists keep it for the run.
  const settings = normalizeLetteringSettings(deps.remoteConfig.config.flags.lettering);
  const prefs = new FontPrefs(services.storage, warn("fonts.prefs"));
  void prefs.load();
  const probe = createFontProbe();
  const library = new UserFontLibrary(services.storage, probe, () => settings.userFontMaxBytes);
  const installed = services.systemFonts;
  const systemFonts = new SystemFontLibrary(
    {
      list: (refresh) => installed!.list(refresh),
      bytes: async (key) => {
        const checked = await probe(await installed!.bytes(key), SYSTEM_FACE_MAX_BYTES);
        if (!checked.ok) throw new Error(`installed font ${key}: ${checked.reason}`);
        return checked.bytes;
      },
    },
    () => installed !== null,
    warn("fonts.system"),
  );
  const fontService = services.fonts;
  // One web-font store lists and reads the downloaded families: the signed catalogue when the setting turns it
  // on (a family it blocks is then no longer opened), else the web-font list.
  const downloads: WebFontStore | undefined = !fontService?.available
    ? undefined
    : settings.moreFonts
      ? new CatalogueStore({
          fonts: fontService,
          storage: services.storage,
          index: new DownloadedFontIndex(services.storage),
          enabled: () => settings.moreFonts,
          keys: deps.signed.keys,
          verify: deps.signed.verify,
          onError: warn("fonts.catalogue.failed"),
        })
      : new WebFontListStore({
          fonts: fontService,
          storage: services.storage,
          index: new DownloadedFontIndex(services.storage),
          enabled: () => settings.fontsource,
          probe,
          onError: warn("fonts.fontsource.failed"),
        });
  const measures = new FontMeasures(services.storage, createFontMeasurer(), warn("fonts.measures"));
  void measures.load();
  const fonts = new FontLoader(
    {
      builtinFont,
      builtin: builtinSource((url) => fetch(url)),
      system: (family, italic) => systemFonts.files(family, italic),
      downloaded: async (familyId) => {
        const family = await downloads?.readDownloaded(familyId);
        if (!family) return null;
        const { regular, bold, italic, boldItalic, record } = family;
        return { regular, bold, italic, boldItalic, name: record.name };
      },
      user: userSource(
        async (id) => {
          const kept = await library.read(id);
          return kept && { bytes: kept.bytes, family: kept.record.family };
        },
        (id) => {
          const pattern = deps.activePattern();
          return pattern ? findEmbeddedFont(pattern, id) : null;
        },
      ),
    },
    () => undefined,
  );
  const pick = async (): Promise<PickedFontFile | null> => {
    const picked = await services.files.pickFile({
      title: t("font.file.pickTitle"),
      filterName: t("font.file.filter"),
      extensions: FONT_FILE_EXTENSIONS,
      allFilesName: t("shell.openDialog.allFiles"),
    });
    if (!picked) return null;
    const status = await services.files.stat(picked.path).catch(() => null);
    // Too large to add either way: refused without reading it.
    if (status && status.size > MAX_FONT_FILE_BYTES) return { name: picked.name, bytes: "tooBig" };
    return { name: picked.name, bytes: await services.files.read(picked.path) };
  };
  return { fonts, prefs, settings, userFonts: { library, pick }, systemFonts, measures, downloads };
}
