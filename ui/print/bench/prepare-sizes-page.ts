// The benchmark page of garment preparation: the decorated varsity jacket
// in all nine sizes prepared in the print preparation worker and its file
// written through the "pages" job, as the print dialog does, then the same
// work on the page's own thread as the yardstick. It measures the time to
// the file's bytes, the time to the first progress report and the longest
// task the page's thread ran meanwhile.
import { checkOtherSizes } from "../garment/other-sizes";
import { runPrintPages, runPrintPreparation, type RunPrepareOptions } from "../prepare/client";
import type { PrintPrepareRequest } from "../prepare/garments";
import { decoratedJacket } from "../testing/graded-garment";
import { fetchPrintFontBytes, jacketRequest, withLongestTask } from "../testing/prepared-jacket";

interface Timing {
  readonly ms: number;
  readonly firstProgressMs: number;
  readonly longestTaskMs: number;
  readonly pages: number;
  readonly size: number;
}

async function timed(request: PrintPrepareRequest, place: Pick<RunPrepareOptions, "createWorker">) {
  let first = -1;
  const { value, longestTaskMs } = await withLongestTask(async () => {
    const start = performance.now();
    const prepared = await runPrintPreparation(request, {
      ...place,
      onProgress: () => {
        if (first < 0) first = performance.now() - start;
      },
    });
    const { fontBytes, strings, locale, choice } = request;
    const written = await runPrintPages(
      { documents: prepared.documents, fontBytes, strings, locale, choice, creationDate: Date.UTC(2026, 0, 1) },
      place,
    );
    return { written, ms: performance.now() - start };
  });
  const { bytes, pageCount } = value.written;
  const timing: Timing = { ms: value.ms, firstProgressMs: first, longestTaskMs, pages: pageCount, size: bytes.length };
  return { timing, bytes };
}

/** What the page answers its runner. */
type Checks = () => Promise<{ worker: Timing; thread: Timing; same: boolean }>;

(window as unknown as { runChecks: Checks }).runChecks = async () => {
  const request = jacketRequest(await fetchPrintFontBytes(), checkOtherSizes(decoratedJacket()).sizes);
  const inWorker = await timed(request, {});
  const onThread = await timed(request, { createWorker: undefined });
  const [a, b] = [inWorker.bytes, onThread.bytes];
  return {
    worker: inWorker.timing,
    thread: onThread.timing,
    same: a.length === b.length && a.every((v, i) => v === b[i]),
  };
};
