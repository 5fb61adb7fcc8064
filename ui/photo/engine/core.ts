/**
 * The photo engine core: owns the picture (or the pictures of a
 * composition), its turned and enlarged copies and the masks stored by id,
 * and runs conversion jobs in time slices. It runs in the photo engine
 * worker, or on the interface thread when there is none; either way it
 * answers through `post` and gives the same results.
 *
 * Single-threaded: messages are handled in order between slices, so a run,
 * load or cancel that arrives during a job is seen when the job next yields
 * to the event loop, and the job checks for its cancellation right after.
 * Only one job runs at a time and at most one waits; a new run replaces both.
 */
import { TimeSlices, type TimeSliceOptions } from "../../base/macrotask";
import { embroideryPictures } from "../../document";
import { composePictures } from "../compose/compose-pictures";
import { convertPicture } from "../convert/convert-picture";
import { PreparedCellsMemo } from "../convert/prepared-memo";
import type { ConversionProgress } from "../convert/progress";
import type { ConversionResult } from "../convert/result";
import { checkCrop, type ConversionSettings, type CroppedSettings, type PortraitSettings } from "../convert/settings";
import type { EyeSpot } from "../masks/keep-details";
import { analysePicture } from "../picture/analysis";
import { checkPicture } from "../picture/check";
import { clockwiseTurns, normaliseCrop, rotatePicture } from "../picture/geometry";
import { enlargePicture, enlargePlan } from "../retouch/enlarge";
import { inpaintPicture } from "../retouch/inpaint";
import type { PictureMask, RgbaPicture } from "../types";
import { downscalePicture, writePatch } from "./pictures";
import { portraitConversion, type PortraitSteps } from "../portrait/run";
import { buildFaceTensors } from "../faces/plan";
import { keysOf, messageOf, type EngineMessage, type PostAnswer } from "./protocol";
import { ranSettings, type EngineRunSettings } from "./run-settings";
import { BAND_POOL_MIN_PIXELS, passesAhead, warmUpPicture, type BandPool } from "./band-pool";

/**
 * Conversions of a small picture the core runs for nothing once its band
 * workers start, while it has nothing else to do: each pass of a
 * conversion runs once per run, so the compiler reaches its quickest code
 * for them only after several runs, and the user's next runs on the large
 * picture would otherwise pay for that.
 */
const ENGINE_WARM_UPS = 8;

interface WarmUps {
  left: number;
  readonly picture: RgbaPicture;
  readonly settings: ConversionSettings;
}

/** Subject masks kept at once; the oldest goes first. */
export const MAX_SUBJECT_MASKS = 8;

export interface EngineCoreOptions extends TimeSliceOptions {
  /** The band workers that run large photo conversions' pixel passes side by side. */
  readonly bands?: BandPool | null;
}

type RunRequest = Extract<EngineMessage, { type: "run" }>;

/** A conversion's progress records as the portrait branch yields them. */
function* relayed<T>(steps: Generator<ConversionProgress, T, void>): PortraitSteps<T> {
  for (;;) {
    const next = steps.next();
    if (next.done) return next.value;
    yield { progress: next.value };
  }
}

/** The buffers a result hands over with it. */
function resultBuffers(result: ConversionResult): Transferable[] {
  const buffers: Transferable[] = [result.cells.buffer];
  if (result.portraitChanged) buffers.push(result.portraitChanged.buffer);
  if (result.portraitBefore) buffers.push(result.portraitBefore.cells.buffer);
  return buffers;
}

export class PhotoEngineCore {
  private image: RgbaPicture | null = null;
  /** Whether `image` is the core's own (a loaded picture may still be the caller's on the same thread). */
  private imageOwned = false;
  private readonly layers = new Map<number, RgbaPicture>();
  private rotated: { turns: number; image: RgbaPicture } | null = null;
  private enlarged: { key: string; image: RgbaPicture } | null = null;
  /** The last run's prepared cells, so a run that changes only the colouring skips the pixels and the edge pass. */
  private readonly prepared = new PreparedCellsMemo();
  private readonly subjects = new Map<number, PictureMask>();
  private protect: { id: number; mask: PictureMask; eyes: readonly EyeSpot[] } | null = null;
  private edges: { id: number; mask: PictureMask } | null = null;
  private pending: RunRequest | null = null;
  private active: number | null = null;
  private readonly cancelled = new Set<number>();
  private pumping = false;
  /** Warm-up conversions still to run (`ENGINE_WARM_UPS`), their picture, and the settings of the run that started them. */
  private warmUps: WarmUps | null = null;
  private warmedUp = false;
  private readonly slices: TimeSlices;
  private readonly bands: BandPool | null;

  constructor(
    private readonly post: PostAnswer,
    options: EngineCoreOptions = {},
  ) {
    this.slices = new TimeSlices(options);
    this.bands = options.bands ?? null;
  }

  /** Handles one message; every failure is answered as `error` with the request's key, and the state is kept. */
  handle(message: EngineMessage): void {
    try {
      this.dispatch(message);
    } catch (error) {
      this.post({ type: "error", message: messageOf(error), ...keysOf(message) }, []);
    }
  }

  private dispatch(m: EngineMessage): void {
    switch (m.type) {
      case "load":
        checkPicture(m.image);
        this.stopJobs();
        this.layers.clear();
        if (m.layerId !== undefined) this.layers.set(m.layerId, m.image);
        this.setImage(m.image, false);
        this.post({ type: "loaded", analysis: analysePicture(m.image) }, []);
        return;
      case "addLayer":
        checkPicture(m.image);
        this.layers.set(m.id, m.image);
        this.post({ type: "layerAdded", id: m.id }, []);
        return;
      case "dropLayer":
        this.layers.delete(m.id);
        return;
      case "compose": {
        this.stopJobs();
        const image = composePictures(this.layers, m.plan);
        this.setImage(image, true);
        this.post({ type: "composed", analysis: analysePicture(image), width: image.width, height: image.height }, []);
        return;
      }
      case "loadEmbroidery": {
        // The old picture goes before the file is read: a design that fails leaves no picture behind.
        this.stopJobs();
        this.layers.clear();
        this.setImage(null, true);
        const { info, working, display } = embroideryPictures(m.name, m.bytes);
        this.setImage(working, true);
        const answer = {
          analysis: analysePicture(working),
          info,
          width: working.width,
          height: working.height,
          display,
        };
        this.post({ type: "loadedEmbroidery", id: m.id, ...answer }, [display.data.buffer]);
        return;
      }
      case "run":
        this.stopJobs();
        this.pending = m;
        void this.pump();
        return;
      case "cancel":
        if (this.pending?.job === m.job) {
          this.pending = null;
          this.post({ type: "cancelled", job: m.job }, []);
        } else if (this.active === m.job) {
          this.cancelled.add(m.job);
        }
        return;
      case "subjectInput": {
        const image = downscalePicture(this.source(m.rotation), m.maxSide);
        this.post({ type: "subjectInput", id: m.id, image }, [image.data.buffer]);
        return;
      }
      case "faceInput": {
        const input = buildFaceTensors(this.source(m.rotation), m.settings);
        this.post({ type: "faceInput", id: m.id, ...input }, [input.tensors.buffer]);
        return;
      }
      case "picture": {
        const image = downscalePicture(this.source(m.rotation), m.maxSide);
        this.post({ type: "picture", id: m.id, image }, [image.data.buffer]);
        return;
      }
      case "inpaint": {
        const image = inpaintPicture(m.image, m.mask);
        this.post({ type: "picture", id: m.id, image }, [image.data.buffer]);
        return;
      }
      case "patch": {
        const image = this.ownImage();
        writePatch(image, m.image, m.x, m.y, m.rotation);
        this.rotated = null;
        this.enlarged = null;
        this.prepared.clear();
        const display = downscalePicture(image, m.displayMaxSide);
        this.post({ type: "patched", id: m.id, display }, [display.data.buffer]);
        return;
      }
      case "subjectMask":
        this.subjects.delete(m.id);
        if (m.mask) this.subjects.set(m.id, m.mask);
        while (this.subjects.size > MAX_SUBJECT_MASKS) this.subjects.delete(this.subjects.keys().next().value!);
        return;
      case "protect":
        this.protect = m.mask ? { id: m.id, mask: m.mask, eyes: m.eyes } : null;
        return;
      case "edgeMask":
        this.edges = m.mask ? { id: m.id, mask: m.mask } : null;
        return;
    }
  }

  /** The ids of the subject masks kept, oldest first. */
  subjectMaskIds(): number[] {
    return [...this.subjects.keys()];
  }

  private setImage(image: RgbaPicture | null, owned: boolean): void {
    this.image = image;
    this.imageOwned = owned;
    this.rotated = null;
    this.enlarged = null;
    this.prepared.clear();
  }

  /** The picture, made the core's own before it is written. */
  private ownImage(): RgbaPicture {
    if (!this.image) throw new Error("No picture loaded.");
    if (!this.imageOwned)
      this.setImage(
        { width: this.image.width, height: this.image.height, data: new Uint8ClampedArray(this.image.data) },
        true,
      );
    return this.image!;
  }

  /** Ends the active job and drops the waiting one (which answers `cancelled` at once). */
  private stopJobs(): void {
    if (this.active !== null) this.cancelled.add(this.active);
    if (this.pending) {
      this.post({ type: "cancelled", job: this.pending.job }, []);
      this.pending = null;
    }
  }

  /** The picture turned by `rotation` quarter turns; one turned copy is kept. */
  private source(rotation = 0): RgbaPicture {
    if (!this.image) throw new Error("No picture loaded.");
    const turns = clockwiseTurns(rotation);
    if (turns === 0) return this.image;
    if (this.rotated?.turns !== turns) this.rotated = { turns, image: rotatePicture(this.image, turns) };
    return this.rotated.image;
  }

  private async pump(): Promise<void> {
    if (this.pumping) return;
    this.pumping = true;
    try {
      while (this.pending || this.warmUps) {
        // One turn of the event loop first, so that requests sent right
        // after this one (a newer run replacing it) are seen before any work:
        // a small picture would otherwise be converted whole inside one slice.
        await this.slices.yieldToEvents();
        if (!this.pending) {
          if (this.warmUps) await this.warmUp(this.warmUps);
          continue;
        }
        const request = this.pending;
        this.pending = null;
        await this.execute(request);
      }
    } finally {
      this.pumping = false;
    }
  }

  private async execute(request: RunRequest): Promise<void> {
    const job = request.job;
    this.active = job;
    try {
      const settings = this.resolve(request.settings);
      const picture = this.runPicture(request.settings);
      const portrait = request.settings.portrait;
      const passes = portrait ? null : await passesAhead(this.bands, picture, settings, this.prepared);
      if (this.cancelled.has(job)) {
        this.post({ type: "cancelled", job }, []);
        return;
      }
      const steps = portrait
        ? portraitConversion(picture, settings, portrait, this.softenMask(portrait))
        : relayed(
            convertPicture(picture, settings, {
              recommend: !!request.recommend,
              recommendMax: 20,
              prepared: this.prepared,
              ...(passes && { passes }),
            }),
          );
      // After the settings passed the conversion's checks: the record describes a run that happened.
      const ran = ranSettings({ ...request.settings, crop: settings.crop });
      this.slices.begin();
      for (;;) {
        const next = steps.next();
        if (next.done) {
          const result = next.value;
          this.post({ type: "result", job, result: { ...result, ran } }, resultBuffers(result));
          // The band workers start once a large picture's first chart is out, so that they neither hold
          // it up nor compete with it, and are warm for the runs that follow.
          if (picture.width * picture.height >= BAND_POOL_MIN_PIXELS && this.bands) {
            this.bands.start();
            this.startWarmUps(settings);
          }
          return;
        }
        if (next.value.progress) this.post({ type: "progress", job, ...next.value.progress }, []);
        if (next.value.stepEnd) {
          await this.slices.yieldToEvents();
          this.slices.begin();
        } else {
          await this.slices.pause();
        }
        if (this.cancelled.has(job)) {
          this.post({ type: "cancelled", job }, []);
          return;
        }
      }
    } catch (error) {
      this.post({ type: "error", job, message: messageOf(error) }, []);
    } finally {
      this.active = null;
      this.cancelled.delete(job);
    }
  }

  /** Queues the warm-up conversions, once per core, at the grid, colours and dithering of `run`. */
  private startWarmUps(run: ConversionSettings): void {
    if (this.warmedUp) return;
    this.warmedUp = true;
    const { craft, cols, rows, maxColors, dither } = run;
    this.warmUps = {
      left: ENGINE_WARM_UPS,
      picture: warmUpPicture(),
      settings: { craft, cols, rows, maxColors, dither, mode: "photo" },
    };
  }

  /** One warm-up conversion in slices, given up (to be run again later) as soon as a run waits. */
  private async warmUp(warmUps: WarmUps): Promise<void> {
    try {
      const steps = convertPicture(warmUps.picture, warmUps.settings);
      this.slices.begin();
      while (!steps.next().done) {
        await this.slices.pause();
        if (this.pending) return;
      }
      if (--warmUps.left === 0) this.warmUps = null;
    } catch {
      // Settings this picture cannot take (none are expected): no warm-up, the runs are the same.
      this.warmUps = null;
    }
  }

  /** The stored subject mask a portrait run softens the background around, when it asks for one. */
  private softenMask(portrait: PortraitSettings): PictureMask | null {
    if (!portrait.softenBackground || portrait.subjectMaskId == null) return null;
    return this.subjects.get(portrait.subjectMaskId) ?? null;
  }

  /**
   * The conversion settings with the stored masks put in place of their ids
   * and the crop made for the whole run; a crop the conversion would refuse
   * is refused here, before it could be mended.
   */
  private resolve(run: EngineRunSettings): CroppedSettings {
    const {
      rotation: _rotation,
      fit: _fit,
      subjectMaskId,
      keepDetailsId,
      keepSimplify,
      keepSettings,
      edgeMaskId,
      preEnlarge: _preEnlarge,
      portrait: _portrait,
      ...settings
    } = run;
    checkCrop(settings.crop);
    const subjectOn = settings.removeBackground && settings.backgroundMethod === "subject";
    const subjectMask = subjectOn && subjectMaskId != null ? (this.subjects.get(subjectMaskId) ?? null) : null;
    const protect = keepDetailsId != null && keepSettings && this.protect?.id === keepDetailsId ? this.protect : null;
    const lines =
      settings.mode === "lines" && settings.lines
        ? { ...settings.lines, edges: this.edges && this.edges.id === edgeMaskId ? this.edges.mask : null }
        : settings.lines;
    return {
      ...settings,
      crop: normaliseCrop(settings.crop),
      ...(subjectOn && { subjectMask }),
      ...(keepDetailsId != null && {
        keepDetails: protect
          ? { mask: protect.mask, eyes: protect.eyes, simplify: keepSimplify ?? 0, settings: keepSettings! }
          : null,
      }),
      lines,
    };
  }

  /** The run's picture: turned, and in photo mode enlarged first when asked (one enlarged copy is kept). */
  private runPicture(run: EngineRunSettings): RgbaPicture {
    const source = this.source(run.rotation ?? 0);
    if (!run.preEnlarge || (run.mode ?? "photo") !== "photo") return source;
    const plan = enlargePlan(source.width, source.height, run.cols, run.rows);
    if (!plan) return source;
    const key = `${run.rotation ?? 0}|${plan.width}x${plan.height}`;
    if (this.enlarged?.key !== key) this.enlarged = { key, image: enlargePicture(source, plan.width, plan.height) };
    return this.enlarged.image;
  }
}
