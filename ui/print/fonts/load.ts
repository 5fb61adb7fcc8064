// The four print fonts, shipped in the asset table as the makers' files and
// read once per page load: the print preview and picture watermarks parse
// them here, the preparation worker gets the bytes with each request.
import sans from "@expo-google-fonts/schibsted-grotesk/400Regular/SchibstedGrotesk_400Regular.ttf?url";
import sansBold from "@expo-google-fonts/schibsted-grotesk/600SemiBold/SchibstedGrotesk_600SemiBold.ttf?url";
import mono from "@expo-google-fonts/ibm-plex-mono/400Regular/IBMPlexMono_400Regular.ttf?url";
import monoBold from "@expo-google-fonts/ibm-plex-mono/700Bold/IBMPlexMono_700Bold.ttf?url";
import type { FontKey } from "../core/target";
import { printFontSetFromBytes, type PrintFontSet } from "./print-fonts";

export interface LoadedPrintFonts {
  /** The font files, as the preparation worker takes them. */
  readonly bytes: Readonly<Record<FontKey, Uint8Array>>;
  readonly fonts: PrintFontSet;
}

const URLS = { sans, sansBold, mono, monoBold } as const;
let loading: Promise<LoadedPrintFonts> | undefined;

async function fetchBytes(url: string): Promise<Uint8Array> {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  return new Uint8Array(await response.arrayBuffer());
}

/** Loads and parses the print fonts once; a failed load is tried again on the next call. */
export function loadPrintFonts(): Promise<LoadedPrintFonts> {
  loading ??= (async () => {
    const [a, b, c, d] = await Promise.all([URLS.sans, URLS.sansBold, URLS.mono, URLS.monoBold].map(fetchBytes));
    const bytes = { sans: a, sansBold: b, mono: c, monoBold: d };
    return { bytes, fonts: printFontSetFromBytes(bytes) };
  })();
  loading.catch(() => {
    loading = undefined;
  });
  return loading;
}
