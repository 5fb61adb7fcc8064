// The scratch page of the prepared-garment check: the decorated varsity
// jacket in S, M and L prepared in the program's preparation worker and on
// this thread, each written as one file through the "pages" job (in the
// worker, then here), with the same creation date.
import { ENGLISH_CHOICE } from "../../print/languages/languages";
import { runPrintPages, runPrintPreparation } from "../../print/prepare/client";
import { fetchPrintFontBytes, jacketRequest } from "../../print/testing/prepared-jacket";

const base64 = (bytes: Uint8Array) => {
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
};

/** What the page answers its runner. */
type Checks = () => Promise<{ worker: string; thread: string; ledes: string[]; sizes: string[][] }>;

(window as unknown as { runChecks: Checks }).runChecks = async () => {
  const fontBytes = await fetchPrintFontBytes();
  const request = jacketRequest(fontBytes, ["S", "M", "L"]);
  const written = {
    fontBytes,
    strings: {},
    locale: "en-US",
    choice: ENGLISH_CHOICE,
    creationDate: Date.UTC(2026, 0, 1),
  };
  const there = await runPrintPreparation(request);
  const here = await runPrintPreparation(request, { createWorker: undefined });
  const inWorker = await runPrintPages({ ...written, documents: there.documents });
  const onThread = await runPrintPages({ ...written, documents: here.documents }, { createWorker: undefined });
  const lede = (docs: typeof here.documents) => docs[0].wording.materialsLede("yarn", "worsted", 3);
  return {
    worker: base64(inWorker.bytes),
    thread: base64(onThread.bytes),
    ledes: [lede(there.documents), lede(here.documents)],
    sizes: [there.multisize?.sizes ?? [], here.multisize?.sizes ?? []].map((list) => [...list]),
  };
};
