// The benchmark page: prepares the whole pattern of a 200 x 200 chart in the
// print preparation worker, as the print dialog does, and measures the time
// to the file's bytes and the longest task the page's own thread ran meanwhile.
import { ENGLISH_CHOICE } from "../languages/languages";
import { runPrintPdf } from "../prepare/client";
import { patternSettings, ringChart } from "../testing/pattern-document";
import { fetchPrintFontBytes, withLongestTask } from "../testing/prepared-jacket";

declare global {
  interface Window {
    runChecks(): Promise<{ ms: number; longestTaskMs: number; pages: number; size: number }>;
  }
}

window.runChecks = async () => {
  const request = {
    pattern: ringChart(200, 200, 40),
    settings: patternSettings(3.6, { mode: "blocksSymbols", bwSheet: true }),
    fontBytes: await fetchPrintFontBytes(),
    info: { title: "Benchmark" },
    locale: "en-US",
    choice: ENGLISH_CHOICE,
    creationDate: 0,
  };
  const { value, longestTaskMs } = await withLongestTask(async () => {
    const start = performance.now();
    const result = await runPrintPdf(request);
    return { result, ms: performance.now() - start };
  });
  return { ms: value.ms, longestTaskMs, pages: value.result.pageCount, size: value.result.bytes.length };
};
