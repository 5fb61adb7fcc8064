// Pages that prepare the decorated varsity jacket in the browser: the four
// print fonts fetched as the bundle serves them, the print dialog's request
// for the jacket in the given sizes, and the longest task of the page's
// thread while something runs.
import sans from "@expo-google-fonts/schibsted-grotesk/400Regular/SchibstedGrotesk_400Regular.ttf?url";
import sansBold from "@expo-google-fonts/schibsted-grotesk/600SemiBold/SchibstedGrotesk_600SemiBold.ttf?url";
import mono from "@expo-google-fonts/ibm-plex-mono/400Regular/IBMPlexMono_400Regular.ttf?url";
import monoBold from "@expo-google-fonts/ibm-plex-mono/700Bold/IBMPlexMono_700Bold.ttf?url";
import { ENGLISH_CHOICE } from "../languages/languages";
import type { PrintFontBytes, PrintPrepareRequest } from "../prepare/garments";
import { decoratedJacket } from "./graded-garment";
import { patternSettings } from "./pattern-document";

const bytesOf = async (url: string) => new Uint8Array(await (await fetch(url)).arrayBuffer());

export async function fetchPrintFontBytes(): Promise<PrintFontBytes> {
  const [a, b, c, d] = await Promise.all([sans, sansBold, mono, monoBold].map(bytesOf));
  return { sans: a, sansBold: b, mono: c, monoBold: d };
}

/** The whole pattern of the jacket with making essentials and its painted cover, in the sizes asked for. */
export function jacketRequest(fontBytes: PrintFontBytes, requestedSizes: readonly string[]): PrintPrepareRequest {
  const pieces = decoratedJacket();
  return {
    pieces,
    pieceNames: pieces.map((chart) => chart.meta.title),
    title: "Varsity jacket",
    settings: patternSettings(4, {
      sections: { cover: true, notes: true, materials: true, chart: true, instructions: true, terms: true },
    }),
    fontBytes,
    strings: {},
    locale: "en-US",
    choice: ENGLISH_CHOICE,
    inputOptions: { includeMakingEssentials: true },
    coverPicture: null,
    renderGarmentCover: true,
    includeCurrentMakingNotes: false,
    requestedSizes,
    yarnLookup: { facts: [], lots: [] },
  };
}

/** What `work` gives and the longest task the page's thread ran meanwhile, in milliseconds (0 with none over 50). */
export async function withLongestTask<T>(work: () => Promise<T>): Promise<{ value: T; longestTaskMs: number }> {
  // What the caller made before is its own work: let that task end before measuring.
  await new Promise((resolve) => setTimeout(resolve, 0));
  let longest = 0;
  const observer = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) longest = Math.max(longest, entry.duration);
  });
  observer.observe({ type: "longtask", buffered: false });
  const value = await work();
  // Long tasks are reported after they end; one more turn lets the last one in.
  await new Promise((resolve) => setTimeout(resolve, 50));
  observer.disconnect();
  return { value, longestTaskMs: longest };
}
