// The yardstick of the first-preview benchmark: the photo screen's first
// preview without the screen. The picture decoded and brought to the
// working size by ImageMagick, then loaded into a photo engine core on this
// thread (its analysis) and converted with the settings a newly opened
// picture's first preview runs (the start screen's default craft, the
// whole picture, a colour count recommended).
import { spawnSync } from "node:child_process";
import { PhotoEngineCore } from "../ui/photo/engine/core.ts";
import { MAGICK } from "../ui/photo/bench/photos.ts";
import { WORK_MAX_SIDE } from "../ui/photo/intake/index.ts";
import { DEFAULT_CRAFT } from "../ui/shell/settings/defaults.ts";
import { projectForCraft } from "../ui/screens/start/start-view.ts";
import { enlargesFirst, smallArtworkOf } from "../ui/screens/photo/small-artwork.ts";
import { fitPlaceFor } from "../ui/screens/photo/crop/shape.ts";
import { initialSettings, planFor } from "../ui/screens/photo/settings/state.ts";
import { runSettings } from "../ui/screens/photo/settings/run.ts";

/** The picture file as RGBA pixels, at most the working size on its long side, as the screen decodes it. */
function decodeToWorkSize(file) {
  const size = `${WORK_MAX_SIDE}x${WORK_MAX_SIDE}>`;
  const pam = spawnSync(MAGICK, [file, "-resize", size, "-depth", "8", "-alpha", "on", "pam:-"], {
    maxBuffer: 1 << 30,
  });
  if (pam.status !== 0) throw new Error(`convert could not decode ${file}: ${pam.stderr}`);
  // The PAM header names the size and ends with ENDHDR; the RGBA rows follow.
  const headerEnd = pam.stdout.indexOf("ENDHDR\n") + "ENDHDR\n".length;
  const header = pam.stdout.subarray(0, headerEnd).toString("latin1");
  const width = Number(/WIDTH (\d+)/.exec(header)?.[1]);
  const height = Number(/HEIGHT (\d+)/.exec(header)?.[1]);
  const data = new Uint8ClampedArray(pam.stdout.buffer, pam.stdout.byteOffset + headerEnd, width * height * 4);
  return { width, height, data };
}

/** One first preview of `file` by the engine alone: the decoding, the analysis and the conversion timed, in ms. */
export async function engineAlone(file) {
  const decodeStart = performance.now();
  const image = decodeToWorkSize(file);
  const decode = performance.now() - decodeStart;

  let answered = () => undefined;
  const core = new PhotoEngineCore((answer) => answered(answer));
  const next = () => new Promise((resolve) => (answered = resolve));

  const small = smallArtworkOf(image);
  const analysisStart = performance.now();
  const loaded = next();
  core.handle({ type: "load", image, layerId: 1 });
  const load = await loaded;
  const analysis = performance.now() - analysisStart;
  if (load.type !== "loaded") throw new Error(`the engine answered ${load.type} to the picture`);

  const settings = initialSettings(projectForCraft(DEFAULT_CRAFT));
  const plan = planFor(settings, image.width, image.height, load.analysis.pixelScale);
  const run = runSettings(settings, plan, {
    place: fitPlaceFor(settings, plan.cols, plan.rows, image.width, image.height),
    preEnlarge: enlargesFirst({ analysis: load.analysis, small }, plan.cols, plan.rows),
    distinctColors: load.analysis.distinctColors,
    background: null,
    fill: null,
    lines: null,
    catalog: null,
    keep: null,
  });
  const conversionStart = performance.now();
  const converted = next();
  core.handle({ type: "run", job: 1, settings: run, recommend: true });
  let answer = await converted;
  while (answer.type === "progress") answer = await next();
  const conversion = performance.now() - conversionStart;
  if (answer.type !== "result") throw new Error(`the engine answered ${answer.type} to the run`);
  return { decode, analysis, conversion, cols: plan.cols, rows: plan.rows };
}
