// The finished look in chromium: each look's sheet as a golden scene, and the
// determinism tiles drawn on the page's thread and in a worker.
import { getContext2d } from "../index";
import type { YarnLook } from "../yarn/model";
import { DETERMINISM_CASES, tileDigests } from "./finished-determinism";
import { FINISHED_SHEET_LOOKS, finishedLookSheet } from "./finished-sheet";

function sheetScene(look: YarnLook): HTMLCanvasElement {
  const sheet = finishedLookSheet(look);
  const canvas = document.createElement("canvas");
  canvas.width = sheet.width;
  canvas.height = sheet.height;
  const image = new ImageData(sheet.width, sheet.height);
  image.data.set(sheet.data);
  getContext2d(canvas).putImageData(image, 0, 0);
  return canvas;
}

export const FINISHED_SCENES: Record<string, () => HTMLCanvasElement> = Object.fromEntries(
  (Object.keys(FINISHED_SHEET_LOOKS) as YarnLook[]).map((look) => [`finished-${look}`, () => sheetScene(look)]),
);

/** The digests of a case's tiles drawn in a new module worker (bundled beside the page as finished-worker.js). */
function workerDigests(name: string): Promise<string[]> {
  const worker = new Worker("/finished-worker.js", { type: "module" });
  return new Promise((resolve, reject) => {
    worker.onmessage = (event: MessageEvent<string[]>) => {
      worker.terminate();
      resolve(event.data);
    };
    worker.onerror = (event) => {
      worker.terminate();
      reject(new Error(event.message));
    };
    worker.postMessage(name);
  });
}

export const finishedTest = {
  cases: () => Object.keys(DETERMINISM_CASES),
  threadDigests: tileDigests,
  workerDigests,
};
