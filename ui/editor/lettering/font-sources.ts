// What the font list shows beyond the built-in fonts, followed as it changes:
// the stitch alphabets of the user's object library, the user's font files,
// the downloaded web fonts, the installed families (their list asked for when
// the list first shows) and the measures of fonts that are not built in.
import { useEffect, useSyncExternalStore } from "react";
import type { FontMeasureFacts, StitchAlphabet, SystemFontFamily } from "../../fonts";
import type { DownloadedFontRecord, UserFontRecord, WebFontEntry } from "../../fonts/stores";
import type { EditorCore } from "../core/core";
import { libraryAlphabets } from "./fonts";

const noSubscribe = () => () => undefined;
const NONE: readonly never[] = [];

export interface FontListLive {
  readonly libraryAlphabets: readonly StitchAlphabet[];
  readonly userFonts: readonly UserFontRecord[];
  readonly systemFamilies: readonly SystemFontFamily[] | undefined;
  readonly systemStatus: "off" | "loading" | "ready" | "failed";
  readonly measured: (key: string) => FontMeasureFacts | undefined;
  readonly downloaded: readonly DownloadedFontRecord[];
  readonly webEntry: (familyId: string) => WebFontEntry | null;
  /** The web-font store's families once it has listed them, else 0. */
  readonly webFamilies: number;
}

export function useFontSources(core: EditorCore): FontListLive {
  const lettering = core.props.lettering;
  const library = lettering?.userFonts?.library;
  const system = lettering?.systemFonts;
  const measures = lettering?.measures;
  const downloads = lettering?.downloads;
  const objects = core.props.library;
  useEffect(() => {
    void objects?.load();
    void library?.list();
    void system?.open();
    void downloads?.open();
  }, [objects, library, system, downloads]);
  useSyncExternalStore(objects?.subscribe ?? noSubscribe, () => objects?.list());
  useSyncExternalStore(downloads?.subscribe ?? noSubscribe, () => downloads?.revision ?? 0);
  const webState = useSyncExternalStore(downloads?.subscribe ?? noSubscribe, () => downloads?.getState());
  useSyncExternalStore(library?.subscribe ?? noSubscribe, () => library?.revision ?? 0);
  const systemState = useSyncExternalStore(system?.subscribe ?? noSubscribe, () => system?.getState());
  useSyncExternalStore(measures?.subscribe ?? noSubscribe, () => measures?.getRevision() ?? 0);
  return {
    libraryAlphabets: libraryAlphabets(core),
    userFonts: library?.cached() ?? NONE,
    systemFamilies: systemState?.status === "ready" ? systemState.families : undefined,
    systemStatus: systemState?.status ?? "off",
    measured: (key) => measures?.get(key),
    downloaded: downloads?.cachedDownloaded() ?? NONE,
    webEntry: (familyId) => downloads?.entry(familyId) ?? null,
    webFamilies: webState?.status === "ready" ? webState.families.length : 0,
  };
}
