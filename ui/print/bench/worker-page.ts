// The benchmark page: prepares the whole pattern of a 200 x 200 chart in the
// print preparation worker, as the print dialog does, and measures the time
// to the file's bytes and the longest task the page's own thread ran meanwhile.
import sans from "@expo-google-fonts/schibsted-grotesk/400Regular/SchibstedGrotesk_400Regular.ttf?url";
import sansBold from "@expo-google-fonts/schibsted-grotesk/600SemiBold/SchibstedGrotesk_600SemiBold.ttf?url";
import mono from "@expo-google-fonts/ibm-plex-mono/400Regular/IBMPlexMono_400Regular.ttf?url";
import monoBold from "@expo-google-fonts/ibm-plex-mono/700Bold/IBMPlexMono_700Bold.ttf?url";
import { ENGLISH_CHOICE } from "../languages/languages";
import { runPrintPreparation } from "../prepare/client";
import { patternSettings, ringChart } from "../testing/pattern-document";

const bytesOf = async (url: string) => new Uint8Array(await (await fetch(url)).arrayBuffer());

declare global {
  interface Window {
    runChecks(): Promise<{ ms: number; longestTaskMs: number; pages: number; size: number }>;
  }
}

window.runChecks = async () => {
  const [a, b, c, d] = await Promise.all([sans, sansBold, mono, monoBold].map(bytesOf));
  const request = {
    pattern: ringChart(200, 200, 40),
    settings: patternSettings(3.6, { mode: "blocksSymbols", bwSheet: true }),
    fontBytes: { sans: a, sansBold: b, mono: c, monoBold: d },
    info: { title: "Benchmark" },
    locale: "en-US",
    choice: ENGLISH_CHOICE,
    creationDate: 0,
  };
  // Making the chart is the benchmark's own work: let its task end before measuring.
  await new Promise((resolve) => setTimeout(resolve, 0));
  let longest = 0;
  const observer = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) longest = Math.max(longest, entry.duration);
  });
  observer.observe({ type: "longtask", buffered: false });
  const start = performance.now();
  const result = await runPrintPreparation(request);
  const ms = performance.now() - start;
  // Long tasks are reported after they end; one more turn lets the last one in.
  await new Promise((resolve) => setTimeout(resolve, 50));
  observer.disconnect();
  return { ms, longestTaskMs: longest, pages: result.pageCount, size: result.bytes.length };
};
