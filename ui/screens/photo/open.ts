// Opening the photo screen's source: decoding a picture (or reading an
// embroidery design) and handing it to a photo engine. A worker that fails
// while opening is replaced once by a same-thread engine.
import {
  createPhotoEngine,
  type PhotoEngine,
  type PhotoEngineOptions,
  type PictureAnalysis,
  type RgbaPicture,
} from "../../photo";
import { isEmbroideryFileName, PhotoDecodeError } from "../../photo/intake";
import { decodePicture, type ReadFile } from "../../shell/intake";
import { canvasOf, type DisplayPicture, type OpenedPhoto } from "./kit/picture";
import { markOpening } from "./preview/first-preview";
import { smallArtworkOf } from "./small-artwork";

export { enlargesFirst, smallArtworkOf } from "./small-artwork";

/** Each opening call of the engine gives up after this long, so a hung worker does not leave the screen loading. */
export const OPEN_TIMEOUT_MS = 20_000;

export function withTimeout<T>(work: Promise<T>, ms: number): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`Timed out after ${ms} ms.`)), ms);
    work.then(
      (value) => {
        clearTimeout(timer);
        resolve(value);
      },
      (error: unknown) => {
        clearTimeout(timer);
        reject(error instanceof Error ? error : new Error(String(error)));
      },
    );
  });
}

async function openWith(engine: PhotoEngine, source: ReadFile): Promise<OpenedPhoto> {
  if (isEmbroideryFileName(source.name)) {
    const design = await withTimeout(engine.loadEmbroidery(source.name, source.bytes), OPEN_TIMEOUT_MS);
    markOpening("analysed");
    return {
      engine,
      width: design.width,
      height: design.height,
      display: canvasOf(design.display),
      big: false,
      analysis: design.analysis,
      embroidery: design.info,
      small: null,
    };
  }
  // The engine takes the working copy and analyses it while the display copy is drawn.
  let small: RgbaPicture | null = null;
  let loading: Promise<PictureAnalysis> | null = null;
  const decoded = await decodePicture(source.bytes, source.name, {
    onWorkCopy: (image) => {
      small = smallArtworkOf(image);
      loading = engine.load(image, 1);
      // Awaited once the display copy is made; a failure before then is not left unhandled meanwhile.
      loading.catch(() => undefined);
    },
  });
  markOpening("decoded");
  const { width, height } = decoded.image;
  const analysis = await withTimeout(loading!, OPEN_TIMEOUT_MS);
  markOpening("analysed");
  return {
    engine,
    width,
    height,
    display: decoded.display as DisplayPicture | null,
    big: decoded.big,
    analysis,
    embroidery: null,
    small,
  };
}

/** A failure that another engine would not mend: the file itself cannot be read. */
const isFileFault = (error: unknown) =>
  error instanceof PhotoDecodeError || (error instanceof Error && error.name === "EmbroideryReadError");

/**
 * Opens the source in a new engine; when that fails in a worker for a
 * reason other than the file, logs it and tries once more on the calling
 * thread. `alive` tells whether the screen still wants the answer; an
 * engine whose answer nobody wants is disposed.
 */
export async function openSource(
  source: ReadFile,
  alive: () => boolean,
  onWorkerFailed: (message: string) => void,
  create: (options: PhotoEngineOptions) => PhotoEngine = createPhotoEngine,
): Promise<OpenedPhoto> {
  const first = create({});
  try {
    return await openWith(first, source);
  } catch (error) {
    first.dispose();
    if (isFileFault(error) || first.mode !== "worker" || !alive()) throw error;
    onWorkerFailed((error instanceof Error ? error.message : String(error)).slice(0, 120));
    const local = create({ forceLocal: true });
    try {
      return await openWith(local, source);
    } catch (again) {
      local.dispose();
      throw again;
    }
  }
}
